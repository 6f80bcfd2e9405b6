// The performance results window: cell texts, copies, tabs, keys and size limits, on results
// filled into a test state.
#include "golden.h"
#include "resultsframe.h"

#include "app/appwindows.h"
#include "model/uihooks.h"
#include "output/performanceresults.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace pvz;
using pvz::test::countOf;

namespace {

// Plausible-looking synthetic results: solar and efficiency by daylight hour, a load profile,
// and the fraction, sold and bought energies derived from them. Month totals and the year row
// are sums (efficiency and fraction as ratios), as a calculation leaves them.
void fillSynthetic(AppState& st) {
    // Indexing is r[month][hour][column]: months 1 to 12, month 13 as the year row, hour 0 as a
    // month's total row. Every cell is cleared first because the totals below are built with +=,
    // so leftover values would be added into them.
    auto& r = st.perf.hourly;
    for (int m = 1; m <= 13; ++m)
        for (int h = 0; h <= 24; ++h) r[m][h] = {};
    for (int m = 1; m <= 12; ++m) {
        // The season factor peaks between June and July (about 1.35) and is lowest around January
        // (m = 1 gives about 0.66).
        const double season = 1.0 + 0.35 * std::cos((m - 6.5) * 3.14159265 / 6.0);
        for (int h = 1; h <= 24; ++h) {
            // The sine is positive only for hours 7 to 19 (h = 13 gives 1), so every month has
            // daylight and a positive solar total.
            const double sun = std::max(0.0, std::sin((h - 6.5) * 3.14159265 / 13.0));
            auto& c = r[m][h];
            c[1] = 31.0 * season * sun * 7.3;
            // Efficiency is in percent and is zero for dark hours, so it never inflates the
            // solar-weighted mean computed below.
            c[2] = sun > 0 ? 16.9 - 1.3 * season * sun : 0.0;
            // Load is a positive base plus a morning bump near hour 8 and an evening bump near
            // 19.5, so every hour's load and each month's load total are above zero.
            c[3] = 31.0 * (0.55 + 0.4 * std::exp(-std::pow(h - 8.0, 2) / 4) +
                           0.6 * std::exp(-std::pow(h - 19.5, 2) / 5));
            // Output is solar times efficiency over 100. The load met is the smaller of output and
            // load; for example, output 50 and load 30 give f = 100, sell 20 and buy 0.
            const double out = c[1] * c[2] / 100.0;
            const double met = std::min(out, c[3]);
            c[4] = c[3] > 0 ? 100.0 * met / c[3] : 0.0;
            c[5] = out - met;
            c[6] = c[3] - met;
        }
        // The total row sums solar, load, sell and buy. Efficiency is weighted by solar,
        // sum(solar*eff)/sum(solar), and the fraction is 100*sum(load-buy)/sum(load), since load
        // minus buy is the load met.
        auto& tot = r[m][0];
        double effNum = 0, metSum = 0;
        for (int h = 1; h <= 24; ++h) {
            for (int c : {1, 3, 5, 6}) tot[c] += r[m][h][c];
            effNum += r[m][h][1] * r[m][h][2];
            metSum += r[m][h][3] - r[m][h][6];
        }
        tot[2] = effNum / tot[1];
        tot[4] = 100.0 * metSum / tot[3];
        // The year row gathers the month sums as each month finishes; its ratio columns are set
        // after the loop.
        for (int c : {1, 3, 5, 6}) r[13][0][c] += tot[c];
    }
    // The year's efficiency and fraction use the same weighting as the months, taken from the
    // twelve month totals.
    double effNum = 0, metSum = 0;
    for (int m = 1; m <= 12; ++m) {
        effNum += r[m][0][1] * r[m][0][2];
        metSum += r[m][0][3] - r[m][0][6];
    }
    r[13][0][2] = effNum / r[13][0][1];
    r[13][0][4] = 100.0 * metSum / r[13][0][3];
}

// This recorder refuses every clipboard write, which drives the copy-failure path in
// clipboardFailureShowsErrorAndKeepsSelection.
class FailingClipboard : public RecordingUiHooks {
public:
    bool setClipboardText(const std::string&) override { return false; }
};

} // namespace

class TstResults : public QObject {
    Q_OBJECT

    std::unique_ptr<AppState> st;
    RecordingUiHooks hooks;
    std::unique_ptr<QMainWindow> frame;
    QMdiArea* mdi = nullptr;
    PerformanceResultsWindow* win = nullptr;

private slots:
    // Each test gets a fresh state with system type 1, the utility interface. The recording hooks
    // are installed before the window is built, so its clipboard writes, boxes and beeps land in
    // hooks. Waiting for exposure gives the grid real geometry for grabs and visual rectangles.
    void init() {
        st = std::make_unique<AppState>();
        st->calc.systemType = 1;
        hooks = RecordingUiHooks();
        setUiHooks(&hooks);
        mdi = test::makeMdiFrame(frame);
        win = new PerformanceResultsWindow(*st);
        test::showInMdiFrame(*frame, mdi, win);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }
    void cleanup() {
        // The frame goes before the hooks are cleared, so anything done while the window is torn
        // down still reaches the recorder.
        frame.reset();
        setUiHooks(nullptr);
    }

    // Deleting the window has to clear its slot in the window table, which shows that the entry
    // does not outlive the window.
    void registersItselfAsWindowThree() {
        QCOMPARE(windowTable()[3].data(), static_cast<ChildWindow*>(win));
        QCOMPARE(thePerformanceResultsWindow(), win);
        QCOMPARE(win->tag(), 3);
        QCOMPARE(win->windowTitle(), QString("System Performance Results"));
        delete win;
        QVERIFY(windowTable()[3].isNull());
    }

    void cellMap_data() {
        QTest::addColumn<int>("im");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // Column 0 holds no value in any of these rows; the labels come from the layout and not
        // from the state.
        QTest::addColumn<double>("value"); // stored in the cell the text comes from (NaN: none)
        QTest::addColumn<QString>("text");
        const double none = std::nan("");
        // The summary tab has 14 rows: the heading row, months 1 to 12, and the year at 13. A
        // month tab has 26 rows: the heading row, hours 1 to 24 and the total at 25. A '|' in a
        // heading marks where its two lines split.
        QTest::newRow("summary heading col 0") << 0 << 0 << 0 << none << " ";
        QTest::newRow("heading solar") << 0 << 0 << 1 << none << "Solar|[kW-hrs]";
        QTest::newRow("heading efficiency") << 3 << 0 << 2 << none << "Efficiency|[%]";
        QTest::newRow("heading load") << 0 << 0 << 3 << none << "Load|[kW-hrs]";
        QTest::newRow("heading f") << 0 << 0 << 4 << none << "f|[%]";
        QTest::newRow("heading buy") << 12 << 0 << 6 << none << "Buy|[kW-hrs]";
        QTest::newRow("January label") << 0 << 1 << 0 << none << "Jan";
        QTest::newRow("year label keeps its blank") << 0 << 13 << 0 << none << " Yr";
        QTest::newRow("first hour label") << 5 << 1 << 0 << none << "0 - 1";
        QTest::newRow("last hour label") << 5 << 24 << 0 << none << "23 - 24";
        QTest::newRow("month total label") << 5 << 25 << 0 << none << "Total";
        // Values show one decimal, except efficiency in column 2, which shows two; for example,
        // 12.3449 shows as "12.34" and 0.04 as "0.0".
        QTest::newRow("one decimal") << 0 << 4 << 1 << 1234.56 << "1234.6";
        QTest::newRow("efficiency two decimals") << 0 << 13 << 2 << 12.3449 << "12.34";
        QTest::newRow("hour cell") << 7 << 13 << 5 << 0.04 << "0.0";
        QTest::newRow("month total cell") << 7 << 25 << 6 << 987.25 << "987.2";
        QTest::newRow("negative") << 2 << 3 << 4 << -3.06 << "-3.1";
        QTest::newRow("infinity value") << 0 << 2 << 3 << 1e99 << "inf";
        // Any cell outside the layout gives an empty text instead of failing: row 14 of the
        // summary, row 26 of a month, column 7, tab 13 and a negative row.
        QTest::newRow("row past the summary") << 0 << 14 << 1 << none << "";
        QTest::newRow("row past a month") << 1 << 26 << 1 << none << "";
        QTest::newRow("column past the table") << 1 << 3 << 7 << none << "";
        QTest::newRow("tab past December") << 13 << 1 << 1 << none << "";
        QTest::newRow("negative row") << 0 << -1 << 1 << none << "";
    }
    void cellMap() {
        QFETCH(int, im);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(double, value);
        QFETCH(QString, text);
        if (!std::isnan(value)) {
            // On the summary a row is a month's total (hour 0), with row 13 as the year. On a
            // month tab a row is an hour, except row 25, which is the total. For example, "month
            // total cell" writes hourly[7][0][6], and "hour cell" writes hourly[7][13][5].
            const int month = im == 0 ? row : im;
            const int hour = im == 0 || row == 25 ? 0 : row;
            st->perf.hourly[month][hour][col] = value;
        }
        QCOMPARE(QString::fromStdString(win->cellText(im, row, col)), text);
    }

    // A battery-storage month's storage correction is the difference of the month's row and the
    // sum of the hours as the two show, so that the shown rows add up to the last digit: an
    // increase carries its '+', and no change reads "0.0", never "-0.0".
    void storageCorrectionIsTheShownDifference_data() {
        QTest::addColumn<double>("sumOfHours");
        QTest::addColumn<double>("month");
        QTest::addColumn<QStringList>("shown"); // sum, correction, month
        // The sum row rounds the raw sum of the hours, and the correction is the shown month minus
        // the shown sum. For example, 27.46 shows as 27.5 and 4.14 as 4.1, so the correction is
        // 4.1 - 27.5 = -23.4; an increase such as 24.4 - 5.9 reads "+18.5".
        QTest::newRow("rounded apart") << 27.46 << 4.14 << QStringList{"27.5", "-23.4", "4.1"};
        QTest::newRow("increase") << 5.94 << 24.36 << QStringList{"5.9", "+18.5", "24.4"};
        QTest::newRow("a change too small to show") << 3.04 << 3.01 << QStringList{"3.0", "0.0", "3.0"};
        QTest::newRow("no change") << 12.0 << 12.0 << QStringList{"12.0", "0.0", "12.0"};
        QTest::newRow("all used") << 0.04 << 0.0 << QStringList{"0.0", "0.0", "0.0"};
    }
    void storageCorrectionIsTheShownDifference() {
        QFETCH(double, sumOfHours);
        QFETCH(double, month);
        QFETCH(QStringList, shown);
        // System type 2, battery storage, is what brings in the storage rows.
        st->calc.systemType = 2;
        auto& jan = st->perf.hourly[1];
        for (int c : {5, 6}) {
            // Splitting the sum over hours 11 and 12 makes each hour show 13.7, yet the sum row
            // must still show 27.5. This shows that the sum is rounded from raw values, not added
            // up from the texts.
            jan[11][c] = sumOfHours / 2; // two hours hold it all
            jan[12][c] = sumOfHours / 2;
            jan[0][c] = month;
        }
        // Tab 1 is January, the month whose rows were filled above.
        win->setTabIndex(1);
        for (int c : {5, 6}) {
            QStringList got;
            for (int row : {SumBeforeStorageRow, StorageCorrectionRow, MonthWithStorageRow})
                got << QString::fromStdString(win->cellText(1, row, c));
            QCOMPARE(got, shown);
        }
    }

    // The layout of a tab follows the system kind of the last calculation: a battery-storage
    // month has 28 rows and a first column wide enough for the storage rows' names, and the
    // table stays as wide as the others; the Summary and the months of other systems keep
    // theirs. A later calculation of another kind brings its layout when the window is shown.
    void storageLayoutFollowsTheCalculation() {
        fillSynthetic(*st);
        st->calc.systemType = 2;
        win->setTabIndex(3);
        OwnerDrawnGrid* grid = win->Grid;
        // A battery month has two more rows than the 26 of other months, to hold its storage rows.
        QCOMPARE(grid->RowCount(), 28);
        auto tableWidth = [&] {
            int w = 0;
            for (int c = 0; c < grid->ColCount(); ++c) w += grid->ColWidth(c);
            return w;
        };
        const int storageWidth = tableWidth();
        const QFontMetrics metrics(grid->font());
        for (int row : {SumBeforeStorageRow, StorageCorrectionRow, MonthWithStorageRow}) {
            const QString name = QString::fromStdString(win->cellText(3, row, 0));
            // Each storage row's name, plus a margin of 8 pixels, has to fit inside column 0.
            QVERIFY2(metrics.horizontalAdvance(name) + 8 <= grid->ColWidth(0), qPrintable(name));
        }
        // In its normal state the window still grows to the whole table and no further.
        win->resize(3000, 3000);
        // The brief wait lets the resize settle, so the scroll bar's visibility and the last
        // cell's rectangle reflect the new size.
        QTest::qWait(1);
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(27, 6))));

        win->setTabIndex(0);
        // The summary keeps a narrow first column but still has the same total table width as the
        // storage layout.
        QCOMPARE(grid->RowCount(), 14);
        QVERIFY(grid->ColWidth(0) < grid->ColWidth(1));
        QCOMPARE(tableWidth(), storageWidth);

        win->setTabIndex(3);
        // Changing the system type alone does not rebuild the layout; showWindow is what brings in
        // the 26-row layout with "Total" at row 25, and later the 28-row layout again.
        st->calc.systemType = 3;
        win->showWindow();
        QCOMPARE(grid->RowCount(), 26);
        QCOMPARE(QString::fromStdString(win->cellText(3, 25, 0)), QString("Total"));
        QCOMPARE(tableWidth(), storageWidth);
        st->calc.systemType = 2;
        win->showWindow();
        QCOMPARE(grid->RowCount(), 28);
    }

    // The sold/excess column is named after the system kind of the last calculation, read at the
    // moment of painting or copying.
    void column5HeadingFollowsSystemKind_data() {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<QString>("heading");
        QTest::newRow("utility interface") << 1 << "Sell [kW-hrs]";
        QTest::newRow("battery storage") << 2 << "Excess [kW-hrs]";
        QTest::newRow("stand-alone") << 3 << "Excess [kW-hrs]";
    }
    void column5HeadingFollowsSystemKind() {
        QFETCH(int, systemType);
        QFETCH(QString, heading);
        // Both the summary and a month tab have to pick up the heading that matches the current
        // system type.
        st->calc.systemType = static_cast<std::int16_t>(systemType);
        for (int im : {0, 9}) {
            win->setTabIndex(im);
            win->copyWindow();
            const QStringList lines = QString::fromStdString(hooks.clipboard).split("\r\n");
            QCOMPARE(lines.front().split('\t').value(5), heading);
        }
        // In the model data the heading's space becomes '|', its line split; the copied text has a
        // plain space instead.
        QCOMPARE(win->Grid->model()->index(0, 5).data().toString(), QString(heading).replace(' ', '|'));
    }

    void emptyTableShowsZeros() {
        // An untouched state copies as zeros in every column's format, and the year label copies
        // as "Yr", without its on-screen blank.
        win->copyWindow();
        const QStringList lines = QString::fromStdString(hooks.clipboard).split("\r\n");
        QCOMPARE(lines.size(), 14);
        QCOMPARE(lines[1], QString("Jan\t0.0\t0.00\t0.0\t0.0\t0.0\t0.0"));
        QCOMPARE(lines[13], QString("Yr\t0.0\t0.00\t0.0\t0.0\t0.0\t0.0"));
    }

    void copyWindowMatchesReviewedText_data() {
        QTest::addColumn<int>("systemType");
        QTest::addColumn<int>("im");
        QTest::addColumn<QString>("golden");
        QTest::newRow("summary") << 1 << 0 << "results_summary.txt";
        QTest::newRow("July, stand-alone") << 3 << 7 << "results_july_standalone.txt";
    }
    void copyWindowMatchesReviewedText() {
        QFETCH(int, systemType);
        QFETCH(int, im);
        QFETCH(QString, golden);
        fillSynthetic(*st);
        st->calc.systemType = static_cast<std::int16_t>(systemType);
        win->setTabIndex(im);
        win->copyWindow();
        const std::string& text = hooks.clipboard;
        // A copy of the whole tab separates rows with CRLF but leaves none after the last row, and
        // puts 6 tabs in each row of 7 columns.
        const int rows = im == 0 ? 14 : 26;
        QCOMPARE(countOf(text, "\r\n"), rows - 1);
        QCOMPARE(countOf(text, "\t"), rows * 6);
        QVERIFY(text.back() != '\n');
        PVZ_COMPARE_GOLDEN(text, golden);
    }

    void selectionCopiesExactlyTheRectangle_data() {
        QTest::addColumn<int>("im");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QString>("text");
        QTest::newRow("single value cell") << 0 << 1 << 1 << 1 << 1 << "100.0";
        QTest::newRow("heading of column 1") << 0 << 1 << 0 << 1 << 0 << "Solar [kW-hrs]";
        QTest::newRow("two by two") << 0 << 1 << 1 << 2 << 2 << "100.0\t10.00\r\n200.0\t20.00";
        QTest::newRow("labels and year") << 0 << 0 << 12 << 1 << 13 << "Dec\t1200.0\r\nYr\t1300.0";
        QTest::newRow("month total row") << 4 << 0 << 24 << 1 << 25 << "23 - 24\t424.0\r\nTotal\t400.0";
        QTest::newRow("column past the last is cut")
            << 0 << 5 << 0 << 9 << 0 << "Sell [kW-hrs]\tBuy [kW-hrs]";
    }
    void selectionCopiesExactlyTheRectangle() {
        QFETCH(int, im);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(QString, text);
        // Values are filled so that each cell names itself: a month total holds 100*m in column 1
        // and 10*m in column 2, and hour h holds 100*m + h. For example, hour 24 of April is 424.0
        // and its total is 400.0.
        auto& r = st->perf.hourly;
        for (int m = 1; m <= 13; ++m) {
            r[m][0][1] = 100.0 * m;
            r[m][0][2] = 10.0 * m;
            for (int h = 1; h <= 24; ++h) r[m][h][1] = 100.0 * m + h;
        }
        win->setTabIndex(im);
        // A selection that runs past column 6 is cut at the last column, as in the row that ends
        // at column 9.
        win->Grid->setSelection({left, top, right, bottom});
        win->copySelection();
        QCOMPARE(QString::fromStdString(hooks.clipboard), text);
        // The selection shrinks to its top-left cell.
        QCOMPARE(win->Grid->Selection(), (GridRect{left, top, left, top}));
    }

    // A drag from row 2, column 1 to row 4, column 3 must give GridRect{1, 2, 3, 4}, with columns
    // as left and right and rows as top and bottom. That is 3 rows of 3 cells, hence 2 CRLFs and 6
    // tabs.
    void mouseSelectionIsTheCopiedRectangle() {
        fillSynthetic(*st);
        auto* view = win->Grid;
        const QRect a = view->visualRect(view->model()->index(2, 1));
        const QRect b = view->visualRect(view->model()->index(4, 3));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, a.center());
        QTest::mouseMove(view->viewport(), b.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, b.center());
        QCOMPARE(view->Selection(), (GridRect{1, 2, 3, 4}));
        win->copySelection();
        QCOMPARE(countOf(hooks.clipboard, "\r\n"), 2);
        QCOMPARE(countOf(hooks.clipboard, "\t"), 6);
        QVERIFY(hooks.clipboard.rfind("Feb\t", 0) == std::string::npos); // column 0 not included
    }

    // When the clipboard write fails there is one error box of kind 1 and one beep, and the
    // selection is kept, unlike a successful copy, which shrinks it to its top-left cell.
    void clipboardFailureShowsErrorAndKeepsSelection() {
        FailingClipboard failing;
        setUiHooks(&failing);
        win->Grid->setSelection({1, 1, 3, 3});
        win->copySelection();
        QCOMPARE(failing.boxes.size(), std::size_t(1));
        QCOMPARE(failing.boxes[0].text, std::string("Error #404"));
        QCOMPARE(failing.boxes[0].kind, 1);
        QCOMPARE(failing.beeps, 1);
        QCOMPARE(win->Grid->Selection(), (GridRect{1, 1, 3, 3}));
        setUiHooks(&hooks);
    }

    void tabsSwitchRowCounts() {
        QCOMPARE(win->Grid->RowCount(), 14);
        QCOMPARE(win->Grid->ColCount(), 7);
        win->setTabIndex(12);
        QCOMPARE(win->Grid->RowCount(), 26);
        // A selection reaching row 25 must be clamped when the summary, with only 14 rows, is
        // shown.
        win->Grid->setSelection({2, 20, 4, 25});
        win->setTabIndex(0);
        QCOMPARE(win->Grid->RowCount(), 14);
        const GridRect sel = win->Grid->Selection();
        QVERIFY(sel.bottom <= 13 && sel.top <= sel.bottom);
        // The heading row height is 48/20 of a body row, in integer arithmetic; for example,
        // 20-pixel rows give a 48-pixel heading.
        QCOMPARE(win->Grid->RowHeight(0), win->Grid->RowHeight(1) * 48 / 20);
        QCOMPARE(win->Tabs->count(), 13);
        QCOMPARE(win->Tabs->tabText(0), QString("Summary"));
        QCOMPARE(win->Tabs->tabText(12), QString("Dec"));
    }

    // Nothing is cached: a repaint shows the results as they are now, without any notice.
    void paintReadsTheCurrentResults() {
        // Grabbing the viewport repaints it from the state, so changing one month total changes
        // the image, and restoring the value reproduces the first image exactly.
        const QImage before = win->Grid->viewport()->grab().toImage();
        st->perf.hourly[1][0][1] = 98765.4;
        const QImage after = win->Grid->viewport()->grab().toImage();
        QVERIFY(before != after);
        st->perf.hourly[1][0][1] = 0.0;
        QCOMPARE(win->Grid->viewport()->grab().toImage(), before);
    }

    // The grid neither edits nor copies by itself: F2 reaches Calculate, Ctrl+X the program's Copy,
    // and Ctrl+C copies nothing by itself (in the program it is Copy's second key).
    void keysReachTheFrame() {
        QAction calculate("Calculate", frame.get());
        calculate.setShortcut(Qt::Key_F2);
        frame->addAction(&calculate);
        QSignalSpy calculated(&calculate, &QAction::triggered);
        QAction copy("Copy", frame.get());
        copy.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        frame->addAction(&copy);
        QSignalSpy copied(&copy, &QAction::triggered);

        frame->activateWindow();
        win->Grid->setFocus();
        QGuiApplication::clipboard()->setText("untouched");
        win->Grid->setSelection({1, 1, 1, 1});
        QTest::keyClick(win->Grid, Qt::Key_F2);
        QCOMPARE(calculated.count(), 1);
        QVERIFY(win->Grid->findChildren<QLineEdit*>().isEmpty()); // no editor opened
        QTest::keyClick(win->Grid, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(copied.count(), 1);
        // No action holds Ctrl+C here, so both the system clipboard and the recorder stay as they
        // were.
        QTest::keyClick(win->Grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
        QVERIFY(hooks.clipboard.empty());
        // Typing moves nothing either.
        QTest::keyClicks(win->Grid, "Jul");
        QCOMPARE(win->Grid->Selection(), (GridRect{1, 1, 1, 1}));
        QTest::mouseDClick(win->Grid->viewport(), Qt::LeftButton, {},
                           win->Grid->visualRect(win->Grid->model()->index(2, 2)).center());
        QVERIFY(win->Grid->findChildren<QLineEdit*>().isEmpty()); // no editor opened
    }

    // The column headings stay in place while the hours scroll beneath them; every row can still
    // be scrolled into view, and none is left under the headings.
    void headingStaysWhileRowsScroll() {
        fillSynthetic(*st);
        win->setTabIndex(7);
        // A height of 320 forces the month's 26 rows to scroll; posting the layout request applies
        // the resize before the scroll bar is read.
        win->resize(win->width(), 320);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        OwnerDrawnGrid* grid = win->Grid;
        QScrollBar* bar = grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The rectangle covers the heading row from the viewport's origin to the right edge of
        // column 6, in grid coordinates.
        const QRect head(grid->viewport()->mapTo(grid, QPoint(0, 0)),
                         QSize(grid->columnViewportPosition(6) + grid->ColWidth(6), grid->RowHeight(0)));
        const QImage before = grid->grab(head).toImage();
        bar->setValue(bar->maximum());
        QCOMPARE(grid->grab(head).toImage(), before);
        // After scrolling to the end, the total row lies fully in view and below the heading row.
        const QRect last = grid->visualRect(grid->model()->index(25, 1));
        QVERIFY(grid->viewport()->rect().contains(last));
        QVERIFY(last.top() >= grid->RowHeight(0));
        grid->scrollTo(grid->model()->index(1, 1));
        QVERIFY(grid->visualRect(grid->model()->index(1, 1)).top() >= grid->RowHeight(0));
        // Sideways the headings go with their columns.
        win->resize(300, 320);
        // At 300 pixels wide the columns scroll sideways, and the heading has to move with them,
        // so its image changes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage left = grid->grab(head).toImage();
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QVERIFY(grid->grab(head).toImage() != left);
    }

    // A number too wide for its column: exponent form with the digits that fit, or the overflow
    // mark; never a number cut short. Texts that are not numbers stay.
    void fitNumberText_data() {
        QTest::addColumn<QString>("text");
        // The measurer counts 7 pixels per character. For example, 8 characters of room give
        // "1.00E+30" and 5 give "1E+30"; with 2 the overflow mark is shown.
        QTest::addColumn<int>("chars"); // room, in characters of 7 pixels
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "123.4" << 5 << "123.4";
        QTest::newRow("huge") << "1000000000000000000000000000000.0" << 8 << "1.00E+30";
        QTest::newRow("huge, little room") << "1000000000000000000000000000000.0" << 5 << "1E+30";
        QTest::newRow("negative") << "-3250000000000000000000000000000.0" << 9 << "-3.25E+30";
        QTest::newRow("no room") << "1000000000000000000000000000000.0" << 2 << "###";
        // A text that is not a number is returned unchanged even when it does not fit.
        QTest::newRow("label") << "Total" << 2 << "Total";
    }
    void fitNumberText() {
        QFETCH(QString, text);
        QFETCH(int, chars);
        QFETCH(QString, shown);
        QCOMPARE(pvz::fitNumberText(text, 7 * chars, [](const QString& s) { return 7 * int(s.size()); }),
                 shown);
    }

    // In its normal state the window never grows past the whole table; maximized it is free.
    void sizeIsLimitedToTheTable() {
        // Resizing the summary to 3000 by 3000 is clamped to the table's size, with no vertical
        // scroll bar.
        win->resize(3000, 3000);
        const QSize limited = win->size();
        QVERIFY(limited.height() < 3000 && limited.width() < 3000);
        QTest::qWait(1);
        QVERIFY(!win->Grid->verticalScrollBar()->isVisible());
        // Tab 6 is a month, whose 26 rows make the clamped window taller than the 14-row summary,
        // though still under 3000.
        win->setTabIndex(6);
        win->resize(3000, 3000);
        QVERIFY(win->height() > limited.height());
        QVERIFY(win->height() < 3000);
        // Maximized, the window takes the MDI viewport's whole size, free of the table limit.
        win->showMaximized();
        QCOMPARE(win->size(), mdi->viewport()->size());
    }
};

QTEST_MAIN(TstResults)
#include "tst_performanceresults.moc"
