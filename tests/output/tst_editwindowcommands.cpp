// The Edit and Windows menus in the running frame, with the results windows after Calculate:
// Copy Window by the active child's tag, Copy of the selected cells, the Edit drop-down's
// enabling, and stale results hidden and withdrawn from the Windows menu after a change.
#include "apptestsupport.h"
#include "golden.h"

#include "app/appwindows.h"
#include "app/editwindowcommands.h"
#include "app/inputwindow.h"
#include "output/economicsresults.h"
#include "output/performanceresults.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace pvz;
using pvz::test::AppSession;

namespace {

const QString ProgramDir = QStringLiteral(PVZ_PROGRAM_DIR);

// The results-window fixture (utility interface, economics on) as a case file at path.
QString buildFixture(const QString& path) {
    QProcess p;
    p.start(ProgramDir + "/mkdefaults",
            {PVZ_SOURCE_DIR "/tests/output/fixtures/results_case.txt", ProgramDir + "/USA.WEA", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "mkdefaults failed: " + QString::fromUtf8(p.readAllStandardError());
    return {};
}

std::string clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace

class TstEditWindowCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<AppSession> session;
    MainWindow* app = nullptr;

    QMdiArea* mdi() const { return app->mdiArea(); }
    ChildWindow* child(int n) const { return windowTable()[n]; }
    void activate(ChildWindow* w) {
        w->showWindow();
        mdi()->setActiveSubWindow(w);
        QCOMPARE(activeChildWindow(mdi()), w);
    }
    void openMenu(const char* name) { emit app->menu(name)->aboutToShow(); }
    void closeMenu(const char* name) {
        emit app->menu(name)->aboutToHide();
        QCoreApplication::processEvents();
    }
    bool enabled(const char* name) const { return app->action(name)->isEnabled(); }
    void calculate() {
        app->action("actionCalculate")->trigger();
        QVERIFY(state().run.resultsValid);
    }
    NumberField* someField(int window) const {
        auto* form = qobject_cast<InputWindow*>(child(window));
        if (!form) return nullptr;
        for (int i = 1; i <= form->rowCount(); ++i) {
            NumberField* e = form->Rows[i].Field;
            if (e && form->Rows[i].Kind == NumberRow && !e->isLocationField()) return e;
        }
        return nullptr;
    }

private slots:
    void init() {
        session = std::make_unique<AppSession>();
        const QString fixture = session->path("fixture.PVZ");
        const QString err = buildFixture(fixture);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        app = &session->start({fixture});
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QVERIFY(thePerformanceResultsWindow() && theEconomicsResultsWindow());
        QVERIFY(!child(3)->ShownByUser && !child(4)->ShownByUser);
        QVERIFY(qobject_cast<InputWindow*>(child(1)) && qobject_cast<InputWindow*>(child(2)));
        QGuiApplication::clipboard()->setText("before");
    }
    void cleanup() {
        session.reset();
        app = nullptr;
        editCommandHooks() = {};
    }

    // After Calculate, Copy Window on each results layout gives the reviewed texts of the same
    // case calculated without windows.
    void copyWindowAfterCalculate_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("golden");
        QTest::newRow("summary") << 3 << 0 << "calc_utility_summary.txt";
        QTest::newRow("July") << 3 << 7 << "calc_utility_july.txt";
        QTest::newRow("economics summary") << 4 << 0 << "calc_utility_econ_summary.txt";
        QTest::newRow("cash flow") << 4 << 1 << "calc_utility_cashflow.txt";
    }
    void copyWindowAfterCalculate() {
        QFETCH(int, window);
        QFETCH(int, tab);
        QFETCH(QString, golden);
        calculate();
        QVERIFY(child(3)->ShownByUser && child(4)->ShownByUser);
        auto* w = qobject_cast<ResultsGridWindow*>(child(window));
        activate(w);
        w->setTabIndex(tab);
        app->action("actionCopyWindow")->trigger();
        PVZ_COMPARE_GOLDEN(clipboardText(), golden);
    }

    void copyWindowGoesByTheActiveWindowsTag() {
        calculate();
        for (int window : {1, 2}) {
            auto* form = qobject_cast<InputWindow*>(child(window));
            activate(form);
            app->action("actionCopyWindow")->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), inputTableText(form->renderTable()));
        }

        // The plot window copies itself through its own hook.
        int plotCopies = 0;
        editCommandHooks().copyPlotWindow = [&](ChildWindow& w) {
            QCOMPARE(w.tag(), 6);
            ++plotCopies;
        };
        auto* plot = new ChildWindow(6);
        mdi()->addSubWindow(plot);
        QGuiApplication::clipboard()->setText("untouched");
        activate(plot);
        app->action("actionCopyWindow")->trigger();
        QCOMPARE(plotCopies, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));

        // Another tag, or no active child: nothing.
        auto* other = new ChildWindow(7);
        mdi()->addSubWindow(other);
        activate(other);
        app->action("actionCopyWindow")->trigger();
        for (ChildWindow* w : {child(1), child(2), child(3), child(4), plot, other}) w->hideWindow();
        app->action("actionCopyWindow")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        QCOMPARE(plotCopies, 1);
    }

    // Copy (menu or Ctrl+X in the grid) copies the selected cells of the active results window.
    void copyTakesTheSelectedCells() {
        calculate();
        auto* results = thePerformanceResultsWindow();
        activate(results);
        results->Grid->setSelection({0, 12, 1, 13});
        app->action("actionCopy")->trigger();
        // The year's label " Yr" copies without the blank that aligns it on screen.
        const std::string want = results->cellText(0, 12, 0) + '\t' + results->cellText(0, 12, 1) + "\r\n" +
                                 "Yr" + '\t' + results->cellText(0, 13, 1);
        QCOMPARE(clipboardText(), want);
        QVERIFY(clipboardText().rfind("Dec\t", 0) == 0);

        auto* econ = theEconomicsResultsWindow();
        activate(econ);
        econ->Grid->setFocus();
        econ->Grid->setSelection({0, 17, 0, 17});
        QTest::keyClick(econ->Grid, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Expenses"));
        // Ctrl+C is Copy as well.
        econ->Grid->setSelection({0, 22, 0, 22});
        QTest::keyClick(econ->Grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Credits"));
        QCOMPARE(app->action("actionCopy")->shortcuts(),
                 QList<QKeySequence>({QKeySequence("Ctrl+X"), QKeySequence("Ctrl+C")}));
    }

    void editDropDownEnabling() {
        calculate();
        auto& aw = appWindows();
        NumberField* field = someField(1);
        QVERIFY(field);

        // No input or plot window activated yet: only Copy Window changes.
        const QPointer<ChildWindow> lastActive = aw.LastActiveWindow;
        aw.LastActiveWindow = nullptr;
        openMenu("menuEdit");
        QVERIFY(!enabled("actionCopyWindow"));
        QVERIFY(enabled("actionCopy"));
        closeMenu("menuEdit");
        aw.LastActiveWindow = lastActive ? lastActive.data() : child(1);

        // A focused field with a selection; the clipboard holds text.
        activate(child(1));
        field->setFocus();
        field->selectAll();
        aw.CurrentField = field;
        openMenu("menuEdit");
        QVERIFY(enabled("actionCopyWindow"));
        QVERIFY(enabled("actionCut") && enabled("actionCopy") && enabled("actionPaste"));
        QCOMPARE(enabled("actionMonthly"), field->CanBeMonthly);
        closeMenu("menuEdit");

        // Nothing selected in it, and an empty clipboard.
        field->deselect();
        QGuiApplication::clipboard()->clear();
        openMenu("menuEdit");
        QVERIFY(!enabled("actionCut") && !enabled("actionCopy") && !enabled("actionPaste"));
        closeMenu("menuEdit");
        // Closed, the items are as before, so that their shortcuts still reach the commands.
        QVERIFY(enabled("actionCopy") && enabled("actionPaste"));

        // No focused field: Cut, Copy, Paste and Monthly off, unless a results window is active,
        // which turns Copy on.
        aw.CurrentField = nullptr;
        openMenu("menuEdit");
        QVERIFY(!enabled("actionCut") && !enabled("actionCopy") && !enabled("actionPaste") &&
                !enabled("actionMonthly"));
        closeMenu("menuEdit");
        activate(theEconomicsResultsWindow());
        openMenu("menuEdit");
        QVERIFY(enabled("actionCopy") && enabled("actionCopyWindow"));
        QVERIFY(!enabled("actionCut") && !enabled("actionPaste"));
        closeMenu("menuEdit");
    }

    // A committed change makes the results stale: both windows hide and the Windows menu
    // withdraws them until the next Calculate.
    void staleResultsHideAndLeaveTheWindowsMenu() {
        calculate();
        openMenu("menuWindows");
        QVERIFY(enabled("actionShowPerformanceResults") && enabled("actionShowEconomicsResults"));
        QVERIFY(!enabled("actionShowPlots"));
        closeMenu("menuWindows");

        // Closing a results window only hides it; the Windows menu shows it again.
        child(3)->close();
        QVERIFY(!child(3)->ShownByUser && child(3)->isHidden());
        app->action("actionShowPerformanceResults")->trigger();
        QVERIFY(child(3)->ShownByUser && child(3)->isVisible());

        NumberField* field = someField(1);
        QVERIFY(field);
        activate(child(1));
        field->setFocus();
        const double number = field->text().toDouble();
        test::enterText(field, QString::number(number + 1));
        QVERIFY(field->commit());
        QVERIFY(!state().run.resultsValid);
        QVERIFY(!child(3)->ShownByUser && !child(4)->ShownByUser);
        QVERIFY(child(3)->isHidden() && child(4)->isHidden());

        openMenu("menuWindows");
        QVERIFY(!enabled("actionShowPerformanceResults") && !enabled("actionShowEconomicsResults"));
        QVERIFY(enabled("actionShowSystemParameters") && enabled("actionTile") && enabled("actionCascade"));
        closeMenu("menuWindows");

        calculate();
        QVERIFY(child(3)->ShownByUser && child(4)->ShownByUser);
        openMenu("menuWindows");
        QVERIFY(enabled("actionShowPerformanceResults") && enabled("actionShowEconomicsResults"));
        closeMenu("menuWindows");
    }

    void tileAndCascadeArrangeTheShownWindows() {
        calculate();
        // Cascaded results windows take the size that shows their tables, as they were first
        // shown; the economics results as wide as the tab they show.
        const QSize performance = child(3)->size(), economics = child(4)->size();
        app->action("actionCascade")->trigger();
        QCOMPARE(child(3)->size(), performance);
        QCOMPARE(child(4)->size(), economics);
        auto* econ = qobject_cast<EconomicsResultsWindow*>(child(4));
        QVERIFY(econ);
        econ->setTabIndex(1);
        econ->resize(300, 200);
        app->action("actionCascade")->trigger();
        QCOMPARE(econ->width(), 667);
        QCOMPARE(econ->height(), econ->limitSize(economics).height()); // the whole cash flow
        app->action("actionTile")->trigger();
        QList<QRect> tiles;
        for (int n = 1; n <= 4; ++n) tiles << child(n)->geometry();
        for (int a = 0; a < tiles.size(); ++a)
            for (int b = a + 1; b < tiles.size(); ++b) QVERIFY(!tiles[a].intersects(tiles[b]));
        app->action("actionCascade")->trigger();
        QSet<int> lefts;
        for (int n = 1; n <= 4; ++n) lefts << child(n)->x();
        QCOMPARE(lefts.size(), 4);
    }
};

QTEST_MAIN(TstEditWindowCommands)
#include "tst_editwindowcommands.moc"
