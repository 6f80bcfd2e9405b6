// The child windows in the frame: input windows at the size of their rows and inside the frame
// for every system and array kind, through a kind switch and a maximise and restore; the results
// windows placed after Calculate where both can be read, and left where the user put them.
#include "apptestsupport.h"
#include "casefixture.h"

#include "app/appwindows.h"
#include "output/resultsgridwindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::inputWindow;

namespace {

const char* const SystemItems[] = {"actionUtilityInterface", "actionBatteryStorage", "actionStandAlone"};
const char* const ArrayItems[] = {"actionFlatPlateArray", "actionCPCArray", "actionOneAxisArray",
                                  "actionTwoAxisArray"};

QRect areaRect(MainWindow& f) {
    return QRect(QPoint(0, 0), f.mdiArea()->viewport()->size());
}

// Lets the scroll boxes lay themselves out.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// Inside the frame, whole rows, no horizontal scroll bar; all rows unless the frame is too short.
void checkInputWindow(MainWindow& f, int window) {
    InputWindow* w = inputWindow(window);
    QVERIFY(w);
    settle();
    const QString name = w->title();
    QVERIFY2(areaRect(f).contains(w->geometry()), qPrintable(name));
    QVERIFY2(w->ScrollArea->horizontalScrollBar()->maximum() == 0, qPrintable(name));
    const int rowsHeight = w->rowCount() * w->RowHeight + 2;
    const int client = w->ScrollArea->viewport()->height();
    QVERIFY2((client - 2) % w->RowHeight == 0, qPrintable(name + QString(" %1").arg(client)));
    const bool room = rowsHeight + (w->height() - w->ScrollArea->height()) <= areaRect(f).height();
    if (room) {
        QCOMPARE(client, rowsHeight);
        QVERIFY2(w->ScrollArea->verticalScrollBar()->maximum() == 0, qPrintable(name));
    }
}

// The tab strip and the first two columns of the performance results window.
QRect performanceHead(ChildWindow* perf) {
    const QRect g = perf->geometry();
    return QRect(g.topLeft(), QSize(g.width() * 2 / 5, g.height() / 3));
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void inputWindowsFitTheFrame_data();
    void inputWindowsFitTheFrame();
    void inputWindowsAtTheirStoredPlace();
    void shortFrameScrollsWholeRows();
    void shrunkFrameScrollsToItsWindows();
    void maximiseAndRestore();
    void resultsWindowsBothReadable_data();
    void resultsWindowsBothReadable();
    void resultsWindowsKeepTheUsersPlace();
};

void TestWindowLayout::inputWindowsFitTheFrame_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("array");
    for (int sys = 1; sys <= 3; ++sys)
        for (int arr = 1; arr <= 4; ++arr)
            QTest::newRow(qPrintable(QString("%1 %2").arg(SystemItems[sys - 1], ArrayItems[arr - 1])))
                << sys << arr;
}

void TestWindowLayout::inputWindowsFitTheFrame() {
    QFETCH(int, system);
    QFETCH(int, array);
    AppSession s;
    s.setFrameSize(QSize(1280, 900));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, true));
    checkInputWindow(f, 1);
    checkInputWindow(f, 2);
    // The system window moved by the user keeps its place through the kind switches.
    inputWindow(1)->move(40, 30);
    f.action(SystemItems[system - 1])->trigger();
    f.action(ArrayItems[array - 1])->trigger();
    QCOMPARE(state().cs.windowType[1], std::int16_t(system));
    QCOMPARE(state().cs.arrayKind, std::int16_t(array));
    checkInputWindow(f, 1);
    checkInputWindow(f, 2);
    QCOMPARE(inputWindow(1)->pos(), QPoint(40, 30));
}

// The input windows open where the case keeps them, at start-up and when a case is opened.
void TestWindowLayout::inputWindowsAtTheirStoredPlace() {
    AppSession s;
    s.setFrameSize(QSize(1280, 900));
    CaseData cs = pvz::testfix::frameCase(1, true);
    cs.windowPositions[1] = WindowRect{10, 20, 0, 0};
    cs.windowPositions[2] = WindowRect{580, 0, 0, 0};
    MainWindow& f = s.startOnCase(cs);
    QCOMPARE(inputWindow(1)->pos(), QPoint(10, 20));
    QCOMPARE(inputWindow(2)->pos(), QPoint(580, 0));
    cs.windowPositions[2] = WindowRect{600, 40, 0, 0};
    QVERIFY(test::writeCaseFile(s.path("other.PVZ"), cs));
    Dialogs::setNextFileName(s.path("other.PVZ"));
    f.action("actionOpen")->trigger();
    QCOMPARE(inputWindow(1)->pos(), QPoint(10, 20));
    QCOMPARE(inputWindow(2)->pos(), QPoint(600, 40));
}

void TestWindowLayout::shortFrameScrollsWholeRows() {
    AppSession s;
    s.setFrameSize(QSize(1280, 500));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, true));
    checkInputWindow(f, 2);
    InputWindow* econ = inputWindow(2);
    QVERIFY(econ->ScrollArea->verticalScrollBar()->maximum() > 0); // 29 rows do not fit
    QVERIFY(econ->ScrollArea->verticalScrollBar()->isVisible());
    // A window stored lower down is moved up into the frame.
    econ->move(0, 400);
    econ->fitToFrame();
    checkInputWindow(f, 2);
}

// A window that reaches past a frame made smaller stays reachable: the frame scrolls to its far
// corner.
void TestWindowLayout::shrunkFrameScrollsToItsWindows() {
    AppSession s;
    s.setFrameSize(QSize(1280, 900));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, true));
    QMdiArea* area = f.mdiArea();
    settle();
    QCOMPARE(area->verticalScrollBar()->maximum(), 0); // everything in view
    InputWindow* econ = inputWindow(2);
    econ->move(560, 0);
    const QSize before = econ->size();
    f.resize(700, 450);
    settle();
    QCOMPARE(econ->size(), before); // the window keeps its size
    QVERIFY(area->verticalScrollBar()->maximum() > 0);
    QVERIFY(area->horizontalScrollBar()->maximum() > 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    settle();
    const QRect view(QPoint(0, 0), area->viewport()->size());
    QVERIFY(view.contains(econ->geometry().bottomRight()));
}

void TestWindowLayout::maximiseAndRestore() {
    AppSession s;
    s.setFrameSize(QSize(1280, 900));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    InputWindow* w = inputWindow(1);
    const QRect before = w->geometry();
    w->showMaximized();
    settle();
    w->showNormal();
    settle();
    QCOMPARE(w->geometry(), before);
    checkInputWindow(f, 1);
}

void TestWindowLayout::resultsWindowsBothReadable_data() {
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("economics");
    QTest::addColumn<bool>("inputsFree"); // room to leave the input windows uncovered
    QTest::newRow("1280 x 900") << QSize(1280, 900) << true << false;
    QTest::newRow("1280 x 900 without economics") << QSize(1280, 900) << false << true;
    QTest::newRow("1400 x 1000") << QSize(1400, 1000) << true << false;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true << true;
}

void TestWindowLayout::resultsWindowsBothReadable() {
    QFETCH(QSize, frame);
    QFETCH(bool, economics);
    QFETCH(bool, inputsFree);
    AppSession s;
    s.setFrameSize(frame);
    // The input windows where the shipped default case keeps them.
    CaseData cs = pvz::testfix::frameCase(1, economics);
    cs.windowPositions[1] = WindowRect{0, 0, 0, 0};
    cs.windowPositions[2] = WindowRect{580, 0, 0, 0};
    MainWindow& f = s.startOnCase(cs);
    f.action("actionCalculate")->trigger();
    QVERIFY(state().run.resultsValid);
    ChildWindow* perf = windowTable()[3];
    ChildWindow* econ = windowTable()[4];
    QVERIFY(perf->isVisible());
    QCOMPARE(econ->isVisible(), economics);
    QVERIFY(areaRect(f).contains(perf->geometry()));
    if (economics) {
        QVERIFY(areaRect(f).contains(econ->geometry()));
        QVERIFY(!econ->geometry().intersects(perf->geometry()));
        QVERIFY(!econ->geometry().intersects(performanceHead(perf)));
    }
    if (inputsFree)
        for (int window : {1, 2})
            if (ChildWindow* in = windowTable()[static_cast<std::size_t>(window)]) {
                QVERIFY(!perf->geometry().intersects(in->geometry()));
                if (economics) QVERIFY(!econ->geometry().intersects(in->geometry()));
            }
    // The wider cash-flow layout stays inside the frame too.
    if (economics) {
        static_cast<ResultsGridWindow*>(econ)->setTabIndex(1);
        QVERIFY(areaRect(f).contains(econ->geometry()));
    }
}

void TestWindowLayout::resultsWindowsKeepTheUsersPlace() {
    AppSession s;
    s.setFrameSize(QSize(1280, 900));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, true));
    f.action("actionCalculate")->trigger();
    ChildWindow* perf = windowTable()[3];
    ChildWindow* econ = windowTable()[4];
    const QPoint econPlace = econ->pos();
    perf->move(100, 120);
    test::enterText(inputWindow(1)->Rows[3].Field, "0.15"); // a change hides the results
    QVERIFY(inputWindow(1)->Rows[3].Field->commit());
    QVERIFY(!perf->isVisible());
    f.action("actionCalculate")->trigger();
    QVERIFY(perf->isVisible() && econ->isVisible());
    QCOMPARE(perf->pos(), QPoint(100, 120));
    QCOMPARE(econ->pos(), econPlace);
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
