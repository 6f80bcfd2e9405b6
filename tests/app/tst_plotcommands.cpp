// The plot commands of the running frame: Run/Plot > Monthly Plot and Parametric Plot make plots
// in the plot window from their set-up dialogs, and the plot shown there is edited with the
// mouse and the plot dialogs.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/casecommands.h"
#include "app/help.h"
#include "app/inputwindow.h"
#include "app/plotcommands.h"
#include "plot/modifyplotdialog.h"
#include "plot/monthlyplotdialog.h"
#include "plot/parametricstudydialog.h"
#include "plot/plotmouseeditor.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"
#include "plot/textitemdialog.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace pvz;
using pvz::test::AppSession;

namespace {

InputWindow* systemWindow() {
    return qobject_cast<InputWindow*>(windowTable()[1].data());
}

QPoint centre(const plot::PlotRect& r) {
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace

class TestPlotCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<AppSession> session;
    MainWindow* app = nullptr;

    plot::PlotWindow& plots() { return *thePlotWindow(); }

    void openRunMenu() { runMenuOpened(*app); }

    // Monthly Plot with the quantities at the given rows of the results list picked.
    void makeMonthlyPlot(std::vector<int> picked) {
        Dialogs::setNextDialogHandler([picked](QDialog& d) {
            auto& dialog = static_cast<MonthlyPlotDialog&>(d);
            dialog.ResultsSource->click();
            for (int row : picked) dialog.QuantityList->item(row)->setSelected(true);
            dialog.OkButton->click();
            return dialog.result();
        });
        app->action("actionMonthlyPlot")->trigger();
    }

private slots:
    void init() {
        session = std::make_unique<AppSession>();
        app = &session->start();
        QVERIFY(systemWindow());
        QVERIFY(thePlotWindow());
        app->resize(1200, 900);
    }

    void cleanup() {
        session.reset();
        app = nullptr;
    }

    // Monthly Plot is offered before a calculation too, with the weather data alone; its curves
    // become a plot tab, the plot window comes to the front and the case counts as changed.
    void monthlyPlotMakesAPlotTab() {
        openRunMenu();
        QVERIFY(app->action("actionMonthlyPlot")->isEnabled());
        QVERIFY(app->action("actionParametricPlot")->isEnabled());
        bool resultsOffered = true;
        QStringList offered;
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<MonthlyPlotDialog&>(d);
            resultsOffered = dialog.ResultsSource->isEnabled();
            for (int i = 0; i < dialog.QuantityList->count(); ++i)
                offered << dialog.QuantityList->item(i)->text();
            dialog.CancelButton->click();
            return dialog.result();
        });
        app->action("actionMonthlyPlot")->trigger();
        QVERIFY(!resultsOffered);
        QCOMPARE(offered, QStringList({"Hor. Solar", "Amb. Temp.", "Ground Reflec."}));
        QCOMPARE(plots().plotCount(), 0);
        QVERIFY(!app->document().changed());

        app->action("actionCalculate")->trigger();
        QVERIFY(app->document().resultsValid());
        openRunMenu();
        QVERIFY(app->action("actionMonthlyPlot")->isEnabled());

        makeMonthlyPlot({0, 2}); // solar energy and load
        QVERIFY(app->document().changed());
        QCOMPARE(plots().plotCount(), 1);
        QCOMPARE(plots().plot(0).origin, int(plot::MonthlyPlot));
        QCOMPARE(plots().plot(0).curves.size(), std::size_t(2));
        QCOMPARE(plots().tabBar()->tabText(0), QString("Plot 1"));
        QVERIFY(plots().ShownByUser);
        QCOMPARE(app->mdiArea()->activeSubWindow(), &plots());
        QCOMPARE(plots().view()->plot(), &plots().plot(0));

        // Cancel makes nothing; the dialog kept its source.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dialog = static_cast<MonthlyPlotDialog&>(d);
            dialog.QuantityList->item(0)->setSelected(true);
            dialog.CancelButton->click();
            return dialog.result();
        });
        app->action("actionMonthlyPlot")->trigger();
        QCOMPARE(plots().plotCount(), 1);

        // Results no longer valid: the weather data alone again.
        app->document().invalidateResults();
        resultsOffered = true;
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            auto& dialog = static_cast<MonthlyPlotDialog&>(d);
            resultsOffered = dialog.ResultsSource->isEnabled() || dialog.ResultsSource->isChecked();
            dialog.CancelButton->click();
            return dialog.result();
        });
        monthlyPlotCommand(*app);
        QVERIFY(!resultsOffered);
    }

    // Parametric Plot: the dialog starts from the bounds the system window remembers for its
    // rows and leaves its own with them; the study's curve is a plot tab, the results windows
    // are hidden and hold the case's own results again, and the parameters are as they were.
    void parametricPlotMakesAPlotTab() {
        app->action("actionCalculate")->trigger();
        QVERIFY(app->document().resultsValid());
        const auto paramsBefore = state().cs.params;
        QVERIFY(!app->document().changed());

        // The dialog lists the rows in the order studyRows gives them.
        const std::vector<plot::StudyRow> rows = plot::studyRows(state());
        int listRow = 0;
        while (listRow < int(rows.size()) && !rows[std::size_t(listRow)].caption.starts_with("Array area"))
            ++listRow;
        QVERIFY(listRow < int(rows.size()));
        const int areaItem = rows[std::size_t(listRow)].item;
        systemWindow()->Rows[static_cast<std::size_t>(areaItem)].Lo = 7;
        systemWindow()->Rows[static_cast<std::size_t>(areaItem)].Hi = 70;

        QString shownLow;
        Dialogs::setNextDialogHandler([&shownLow, listRow](QDialog& d) {
            auto& dialog = static_cast<ParametricStudyDialog&>(d);
            dialog.ParameterList->setCurrentRow(listRow);
            shownLow = dialog.LowField->text();
            dialog.LowField->setText("10");
            dialog.HighField->setText("20");
            dialog.OkButton->click();
            return dialog.result();
        });
        // The user was last in another window: the new plot comes above it all the same, and
        // keeps the focus, which the frame's return from the dialog would give back.
        ChildWindow* other = windowTable()[2] ? windowTable()[2].data() : systemWindow();
        other->bringToFront();
        other->widget()->setFocus();
        app->action("actionParametricPlot")->trigger();
        QCOMPARE(shownLow.toDouble(), 7.0);
        QCOMPARE(app->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), &plots());
        QVERIFY(plots().isAncestorOf(app->focusWidget()));

        QCOMPARE(plots().plotCount(), 1);
        const plot::Plot& made = plots().plot(0);
        QCOMPARE(made.origin, int(plot::ParametricStudy));
        QCOMPARE(made.curves.size(), std::size_t(1));
        QVERIFY(plots().ShownByUser);
        QCOMPARE(app->mdiArea()->activeSubWindow(), &plots());

        const InputRow& area = systemWindow()->Rows[static_cast<std::size_t>(areaItem)];
        QCOMPARE(area.Lo, 10.0);
        QCOMPARE(area.Hi, 20.0);
        QVERIFY(state().cs.params == paramsBefore);
        QVERIFY(app->document().changed()); // by the new plot, not by the study's runs
        QVERIFY(app->document().resultsValid());
        for (int n : {3, 4})
            if (ChildWindow* results = windowTable()[static_cast<std::size_t>(n)])
                QVERIFY(!results->ShownByUser);
    }

    // Parametric Plot hides the results windows while its dialog is open; Cancel runs nothing
    // and leaves them as they were: shown again where they were shown, hidden where hidden.
    void parametricPlotCancelLeavesTheResultsWindows() {
        app->action("actionCalculate")->trigger();
        QVERIFY(app->document().resultsValid());
        ChildWindow* performance = windowTable()[3];
        QVERIFY(performance && performance->ShownByUser);
        for (const bool economicsShown : {true, false}) {
            ChildWindow* economics = windowTable()[4];
            if (economics && !economicsShown) economics->hideWindow();
            const bool economicsBefore = economics && economics->ShownByUser;
            bool hiddenWhileOpen = false;
            Dialogs::setNextDialogHandler([&](QDialog& d) {
                hiddenWhileOpen = !performance->ShownByUser && !(economics && economics->ShownByUser);
                static_cast<ParametricStudyDialog&>(d).CancelButton->click();
                return int(QDialog::Rejected);
            });
            app->action("actionParametricPlot")->trigger();
            QVERIFY(hiddenWhileOpen);
            QVERIFY(performance->ShownByUser);
            if (economics) QCOMPARE(economics->ShownByUser, economicsBefore);
            QVERIFY(app->document().resultsValid());
            QCOMPARE(plots().plotCount(), 0);
        }
    }

    // The plot view hands the mouse to the editor: a drag moves a text item by the dragged
    // distance; a right click beside the texts opens Modify Plot, whose deletion of the only
    // curve removes the plot; a double click on a text opens its dialog.
    void thePlotIsEditedWithTheMouse() {
        app->action("actionCalculate")->trigger();
        makeMonthlyPlot({0});
        QCOMPARE(plots().plotCount(), 1);
        plot::PlotView* view = plots().view();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        plot::Plot& p = plots().plot(0);
        QVERIFY(!p.texts.empty());

        const plot::PlotRect before = p.texts[0].box;
        const QPoint from = centre(before);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(15, 10));
        QTest::mouseMove(view, from + QPoint(30, 20));
        QVERIFY(plots().mouseEditor()->dragging());
        QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(30, 20));
        QCOMPARE(p.texts[0].box.left, before.left + 30);
        QCOMPARE(p.texts[0].box.top, before.top + 20);
        QVERIFY(!plots().mouseEditor()->dragging());

        // A drag in progress ends when another plot is shown.
        makeMonthlyPlot({2});
        plots().showPlot(0);
        QTest::mousePress(view, Qt::LeftButton, {}, centre(p.texts[0].box));
        QTest::mouseMove(view, centre(p.texts[0].box) + QPoint(5, 5));
        QVERIFY(plots().mouseEditor()->dragging());
        plots().showPlot(1);
        QVERIFY(!plots().mouseEditor()->dragging());
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre(p.texts[0].box) + QPoint(5, 5));
        plots().showPlot(0);

        // A double click on the text: its dialog, whose edit reaches the plot. F1 in the editing
        // dialogs opens the plot window's page, which describes them.
        QStringList pages;
        auto pageOf = [](const QWidget& w) { return helpUrlForContext(helpContextOf(&w)).fileName(); };
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            pages << pageOf(d);
            auto& dialog = static_cast<plot::TextItemDialog&>(d);
            dialog.text->setText("Edited");
            dialog.okButton->click();
            return dialog.result();
        });
        QTest::mouseDClick(view, Qt::LeftButton, {}, centre(p.texts[0].box));
        QCOMPARE(p.texts[0].text.utf8(), std::string("Edited"));

        // A right click inside the frame away from the texts: Modify Plot; deleting the only
        // curve removes the plot.
        const QPoint inside(p.frame.left + 5, p.frame.top + 5);
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            pages << pageOf(d);
            auto& dialog = static_cast<plot::ModifyPlotDialog&>(d);
            dialog.deleteClicked();
            return dialog.result();
        });
        QTest::mouseClick(view, Qt::RightButton, {}, inside);
        QCOMPARE(plots().plotCount(), 1);
        QCOMPARE(pages, QStringList({"plots.html", "plots.html"}));
        QCOMPARE(plots().view()->plot(), &plots().plot(0));
    }
};

QTEST_MAIN(TestPlotCommands)
#include "tst_plotcommands.moc"
