// Child windows: closing hides them, Show brings them back (restored when minimised), and the
// Windows menu shows the hidden ones again.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "gui/childwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;

namespace {

// A child that counts how often it was brought up to date.
class CountingForm : public ChildWindow {
public:
    using ChildWindow::ChildWindow;
    int refreshes = 0;
    void refreshFromState() override { ++refreshes; }
};

} // namespace

class TestGForms : public QObject {
    Q_OBJECT
private slots:
    void closeHidesAndShowRestores();
    void showRestoresMinimised();
    void windowsMenuShowsHiddenChildren();
    void windowsMenuEnablesResultsByValidity();
    void menuAccessKeys();
    void closingActiveChildActivatesAnother();
};

void TestGForms::closeHidesAndShowRestores() {
    AppSession s;
    MainWindow& f = s.start();
    auto* w = new CountingForm(3);
    f.addChildWindow(w);
    windowTable()[3] = w;
    w->showWindow();
    QVERIFY(w->isVisible());
    QVERIFY(w->ShownByUser);
    QCOMPARE(w->refreshes, 1);
    QVERIFY(!w->close()); // the close request is refused: the window only hides
    QVERIFY(!w->isVisible());
    QVERIFY(!w->ShownByUser);
    QCOMPARE(windowTable()[3].data(), w);
    QVERIFY(f.mdiArea()->subWindowList().contains(w));
    w->showWindow();
    QVERIFY(w->isVisible());
    QVERIFY(w->ShownByUser);
    QCOMPARE(w->refreshes, 2);
    QCOMPARE(w->tag(), 3);
}

void TestGForms::showRestoresMinimised() {
    AppSession s;
    MainWindow& f = s.start();
    auto* w = new ChildWindow(4);
    f.addChildWindow(w);
    w->resize(300, 200);
    w->showWindow();
    w->showMinimized();
    QVERIFY(w->isMinimized());
    w->hideWindow();
    w->showWindow();
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
    QCOMPARE(w->size(), QSize(300, 200));
}

void TestGForms::windowsMenuShowsHiddenChildren() {
    AppSession s;
    QVERIFY(test::writeCaseFile(s.path("e.PVZ"), testfix::frameCase(1, true)));
    MainWindow& f = s.start({s.path("e.PVZ")});
    for (int n : {1, 2}) {
        ChildWindow* w = windowTable()[static_cast<std::size_t>(n)];
        QVERIFY(w);
        QVERIFY(w->isVisible());
        w->close();
        QVERIFY(!w->isVisible());
        f.action(n == 1 ? "actionShowSystemParameters" : "actionShowEconomicsParameters")->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(w->ShownByUser);
        QCOMPARE(f.mdiArea()->activeSubWindow(), w);
    }
    // Without an economics window the command does nothing.
    QVERIFY(test::writeCaseFile(s.path("n.PVZ"), testfix::frameCase(1, false)));
    f.openCase(s.path("n.PVZ"));
    QVERIFY(!windowTable()[2]);
    f.action("actionShowEconomicsParameters")->trigger();
    QVERIFY(AppSession::messages().empty());
}

void TestGForms::windowsMenuEnablesResultsByValidity() {
    AppSession s;
    MainWindow& f = s.start();
    auto* results = new ChildWindow(3);
    f.addChildWindow(results);
    windowTable()[3] = results;
    QVERIFY(economicsOn(state().cs));
    // The economics only while they belong to the results: economics on, and calculated with them.
    for (bool valid : {false, true})
        for (bool withEconomics : {false, true}) {
            state().run.resultsValid = valid;
            state().run.economicsCalculated = withEconomics;
            emit f.menu("menuWindows")->aboutToShow();
            QCOMPARE(f.action("actionShowPerformanceResults")->isEnabled(), valid);
            QCOMPARE(f.action("actionShowEconomicsResults")->isEnabled(), valid && withEconomics);
            QVERIFY(!f.action("actionShowPlots")->isEnabled()); // no plot window
            QVERIFY(f.action("actionTile")->isEnabled());
            QVERIFY(f.action("actionShowEconomicsParameters")->isEnabled());
        }
    f.action("actionEconomicsOff")->trigger();
    emit f.menu("menuWindows")->aboutToShow();
    QVERIFY(!f.action("actionShowEconomicsResults")->isEnabled());
    QVERIFY(!f.action("actionShowEconomicsParameters")->isEnabled()); // there is no such window
    QVERIFY(f.action("actionShowSystemParameters")->isEnabled());
    f.action("actionEconomicsOn")->trigger();
    emit f.menu("menuWindows")->aboutToShow();
    QVERIFY(f.action("actionShowEconomicsParameters")->isEnabled());
    f.action("actionEconomicsOff")->trigger();
    // The shortcut path: the command checks validity again by itself.
    state().run.resultsValid = false;
    f.action("actionShowPerformanceResults")->setEnabled(true);
    f.action("actionShowPerformanceResults")->trigger();
    QVERIFY(!results->isVisible());
    state().run.resultsValid = true;
    f.action("actionShowPerformanceResults")->trigger();
    QVERIFY(results->isVisible());
}

// Every menu of the bar has an access key of its own, so Alt and the letter opens exactly it.
void TestGForms::menuAccessKeys() {
    AppSession s;
    MainWindow& f = s.start();
    QCOMPARE(f.menu("menuWindows")->title(), QString("Wi&ndows"));
    QSet<QChar> keys;
    for (QAction* a : f.menuBar()->actions()) {
        const QString t = a->text();
        const qsizetype amp = t.indexOf('&');
        QVERIFY2(amp >= 0 && amp + 1 < t.size(), qPrintable(t));
        const QChar key = t[amp + 1].toLower();
        QVERIFY2(!keys.contains(key), qPrintable(t));
        keys.insert(key);
    }
    QCOMPARE(keys.size(), 9);
}

void TestGForms::closingActiveChildActivatesAnother() {
    AppSession s;
    MainWindow& f = s.start();
    f.activateWindow();
    QApplication::setActiveWindow(&f);
    auto* a = new ChildWindow(3);
    auto* b = new ChildWindow(4);
    for (ChildWindow* w : {a, b}) {
        f.addChildWindow(w);
        w->resize(200, 100);
        w->showWindow();
    }
    f.mdiArea()->setActiveSubWindow(b);
    QCOMPARE(f.mdiArea()->activeSubWindow(), b);
    b->close();
    QVERIFY(!b->isVisible());
    QCOMPARE(f.mdiArea()->activeSubWindow(), a); // the one active before
    b->showWindow();
    f.mdiArea()->setActiveSubWindow(b);
    a->hideWindow(); // hiding another child leaves the active one alone
    QCOMPARE(f.mdiArea()->activeSubWindow(), b);
    b->hideWindow(); // the last visible child: none is active
    QVERIFY(!f.mdiArea()->activeSubWindow() || f.mdiArea()->activeSubWindow()->isVisible());
}

QTEST_MAIN(TestGForms)
#include "tst_childwindow.moc"
