// The economics results window: cell texts, the two layouts, copies and the cash-flow rows, on
// economics results filled into a test state.
#include "golden.h"
#include "resultsframe.h"

#include "app/appwindows.h"
#include "model/uihooks.h"
#include "output/economicsresults.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QtTest>
#include <memory>

using namespace pvz;
using pvz::test::countOf;

namespace {

// A plausible 10-year analysis: a 30 m2 array at 350 $/m2 plus 2000 $, 20 % down, and savings
// growing with the electricity price. The summary figures agree with the table's totals.
void fillSynthetic(EconomicsResults& e, int years = 10) {
    e = EconomicsResults{};
    e.numYears = years;
    e.firstYearCostNoPV = 1182.6;
    e.firstYearCostPV = 642.31;
    e.firstYearSoldValue = 212.4;
    e.initialInvestment = 12500.0;
    e.downPaymentNet = 2500.0;
    e.mortgagePayment = 1029.63;
    e.resaleValue = 0.0;
    e.annualizedPayment = 1029.63;
    double pwTotal = 0;
    for (int y = 0; y <= years; ++y) {
        auto& row = e.cashFlow[y];
        const double growth = 1.0 + 0.02 * y;
        row[1] = y == 0 ? 0.0 : -125.0 * growth;
        row[2] = 0.0;
        row[3] = y == 0 ? -2500.0 : 540.29 * growth - 1029.63;
        row[4] = y == 0 ? 0.0 : 0.3 * (125.0 * growth + 600.0 * (1.0 - 0.08 * y));
        row[5] = row[1] + row[2] + row[3] + row[4];
        row[6] = row[5] / std::pow(1.05, y);
        for (int c = 1; c <= 6; ++c) e.cashFlow[years + 1][c] += row[c];
        pwTotal += row[6];
    }
    e.lifeCycleSavings = pwTotal;
    e.lccElectricity = 5121.77;
    e.lccEquipment = 10183.52;
    e.lccTotal = e.lccElectricity + e.lccEquipment;
    e.lccDownPayment = 2500.0;
    e.lccMortgage = 7950.41;
    e.lccMaintenanceInsurance = 1068.9;
    e.lccPropertyTax = 0.0;
    e.lccInterest = 855.12;
    e.lccDepreciation = 0.0;
    e.taxCredit = 0.0;
}

} // namespace

class TstEconOut : public QObject {
    Q_OBJECT

    std::unique_ptr<AppState> st;
    RecordingUiHooks hooks;
    std::unique_ptr<QMainWindow> frame;
    QMdiArea* mdi = nullptr;
    EconomicsResultsWindow* win = nullptr;

private slots:
    void init() {
        st = std::make_unique<AppState>();
        hooks = RecordingUiHooks();
        setUiHooks(&hooks);
        mdi = test::makeMdiFrame(frame);
        win = new EconomicsResultsWindow(*st);
        test::showInMdiFrame(*frame, mdi, win);
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }
    void cleanup() {
        frame.reset();
        setUiHooks(nullptr);
    }

    void registersItselfAsWindowFour() {
        QCOMPARE(windowTable()[4].data(), static_cast<ChildWindow*>(win));
        QCOMPARE(theEconomicsResultsWindow(), win);
        QCOMPARE(win->tag(), 4);
        QCOMPARE(win->windowTitle(), QString("Economic Results"));
        delete win;
        QVERIFY(windowTable()[4].isNull());
    }

    void cellMap_data() {
        QTest::addColumn<int>("im");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << 0 << 0 << 0 << "ECONOMICS SUMMARY";
        QTest::newRow("dollar heading keeps its blanks") << 0 << 0 << 1 << "$   ";
        QTest::newRow("first value") << 0 << 1 << 1 << "1182.60";
        QTest::newRow("any other column is the value") << 0 << 2 << 5 << "642.31";
        QTest::newRow("blank line label") << 0 << 10 << 0 << " ";
        QTest::newRow("blank line value") << 0 << 10 << 1 << " ";
        QTest::newRow("empty value of the breakdown") << 0 << 11 << 1 << "";
        QTest::newRow("indented item") << 0 << 12 << 0 << "     Electricity";
        QTest::newRow("sub-heading keeps its marker") << 0 << 17 << 0 << "_Expenses";
        QTest::newRow("resale twice") << 0 << 25 << 0 << "     Resale";
        QTest::newRow("last line") << 0 << 26 << 0 << "     Tax Credit";
        QTest::newRow("past the summary") << 0 << 27 << 0 << "";
        QTest::newRow("year heading") << 1 << 0 << 0 << "Year";
        QTest::newRow("two-part heading") << 1 << 0 << 1 << "Maint & Ins|[$]";
        QTest::newRow("last heading") << 1 << 0 << 6 << "Pres Worth|[$]";
        QTest::newRow("year 0") << 1 << 1 << 0 << "0";
        QTest::newRow("year 10") << 1 << 11 << 0 << "10";
        QTest::newRow("down payment year") << 1 << 1 << 3 << "-2500.00";
        QTest::newRow("total label") << 1 << 12 << 0 << "Total";
        QTest::newRow("past the total") << 1 << 13 << 0 << "";
        QTest::newRow("column past the table") << 1 << 3 << 7 << "";
    }
    void cellMap() {
        QFETCH(int, im);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        fillSynthetic(st->econ);
        QCOMPARE(QString::fromStdString(win->cellText(im, row, col)), text);
    }

    void totalRowReadsTheTotals() {
        fillSynthetic(st->econ, 3);
        st->econ.cashFlow[4][6] = 1234.567;
        QCOMPARE(QString::fromStdString(win->cellText(1, 5, 6)), QString("1234.57"));
    }

    void copyWindowMatchesReviewedText_data() {
        QTest::addColumn<int>("im");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<int>("lines");
        QTest::newRow("summary") << 0 << "econ_summary.txt" << 27;
        QTest::newRow("cash flow") << 1 << "econ_cashflow.txt" << 13;
    }
    void copyWindowMatchesReviewedText() {
        QFETCH(int, im);
        QFETCH(QString, golden);
        QFETCH(int, lines);
        fillSynthetic(st->econ);
        win->setTabIndex(im);
        win->copyWindow();
        const std::string& text = hooks.clipboard;
        QCOMPARE(countOf(text, "\r\n"), lines - 1);
        QCOMPARE(countOf(text, "_"), 0);
        QCOMPARE(countOf(text, "|"), 0);
        PVZ_COMPARE_GOLDEN(text, golden);
    }

    void selectionCopies_data() {
        QTest::addColumn<int>("im");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QString>("text");
        QTest::newRow("blank line and the breakdown")
            << 0 << 0 << 10 << 1 << 11 << "\t\r\nBreakdown of Life Cycle Costs\t"; // no stray blanks
        QTest::newRow("sub-headings lose their marker")
            << 0 << 0 << 17 << 0 << 22
            << "Expenses\r\n     Down Payment\r\n     Mortgage\r\n"
               "     Maint. & Insurance\r\n     Property Tax\r\nCredits";
        QTest::newRow("dollar heading") << 0 << 1 << 0 << 1 << 0 << "$"; // the screen's alignment blanks go
        QTest::newRow("cash-flow headings") << 1 << 0 << 0 << 2 << 0 << "Year\tMaint & Ins [$]\tProp Tax [$]";
        QTest::newRow("total row") << 1 << 0 << 12 << 1 << 12 << "Total\t-1387.50";
    }
    void selectionCopies() {
        QFETCH(int, im);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(QString, text);
        fillSynthetic(st->econ);
        win->setTabIndex(im);
        win->Grid->setSelection({left, top, right, bottom});
        win->copySelection();
        QCOMPARE(QString::fromStdString(hooks.clipboard), text);
        QCOMPARE(win->Grid->Selection(), (GridRect{left, top, left, top}));
    }

    void layoutsFollowTheTab() {
        fillSynthetic(st->econ, 25);
        auto* g = win->Grid;
        const int summaryWidth = win->width();
        // The creation layout: 27 rows with a 20-pixel first row, no grid lines.
        QCOMPARE(g->ColCount(), 2);
        QCOMPARE(g->RowCount(), 27);
        QCOMPARE(g->RowHeight(0), 20);
        QCOMPARE(g->ColWidth(0), 220);
        QVERIFY(!g->GridLines());
        win->setTabIndex(1);
        QCOMPARE(g->ColCount(), 7);
        QCOMPARE(g->RowCount(), 28);
        QCOMPARE(g->RowHeight(0), 48);
        QCOMPARE(g->ColWidth(0), 64);
        QCOMPARE(g->ColWidth(6), 96);
        QVERIFY(g->GridLines());
        QCOMPARE(win->width(), 667);
        win->setTabIndex(0);
        QCOMPARE(win->width(), summaryWidth); // the cash flow's width goes with it
        QCOMPARE(g->ColCount(), 2);
        QCOMPARE(g->RowCount(), 27);
        QCOMPARE(g->RowHeight(0), 24);
        QCOMPARE(g->ColWidth(0), 220);
        QVERIFY(!g->GridLines());
        win->copyWindow();
        QVERIFY(QString::fromStdString(hooks.clipboard).endsWith("     Tax Credit\t0.00"));
        // Both layouts paint.
        QVERIFY(!g->viewport()->grab().isNull());
        win->setTabIndex(1);
        QVERIFY(!g->viewport()->grab().isNull());
    }

    // Widened for the cash flow near the frame's right edge, the window moves in; back on the
    // Summary it takes its width and place again, or the place the user has moved it to.
    void summaryTakesBackItsPlace() {
        const int right = mdi->viewport()->width();
        const QRect summary(right - 360, 20, win->width(), win->height());
        win->setGeometry(summary);
        win->setTabIndex(1);
        QCOMPARE(win->width(), 667);
        QVERIFY(win->geometry().right() < right);
        win->setTabIndex(0);
        QCOMPARE(win->geometry(), summary);

        win->setTabIndex(1);
        win->move(30, 40);
        win->setTabIndex(0);
        QCOMPARE(win->geometry(), QRect(30, 40, summary.width(), summary.height()));
    }

    // A width the user gave the window stays: on the Summary after the cash flow widened it, and
    // on the cash flow when it is wide enough already.
    void userWidthStays() {
        win->setTabIndex(1);
        win->resize(700, win->height());
        win->setTabIndex(0);
        QCOMPARE(win->width(), 700);
        win->setTabIndex(1);
        QCOMPARE(win->width(), 700);
        win->resize(400, win->height());
        win->setTabIndex(0);
        win->setTabIndex(1);
        QCOMPARE(win->width(), 667);
        win->resize(500, win->height());
        win->setTabIndex(0);
        QCOMPARE(win->width(), 500);
    }

    // The table holds years 0..39 and the totals row: whatever the period says, the grid never
    // reads past it.
    void cashFlowRowsStayInsideTheTable_data() {
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastYear");
        QTest::newRow("no years") << 0 << 3 << "0";
        QTest::newRow("one year") << 1 << 4 << "1";
        QTest::newRow("39 years, the most") << 39 << 42 << "39";
        QTest::newRow("period past the table") << 40 << 42 << "39";
        QTest::newRow("far past the table") << 100000 << 42 << "39";
        QTest::newRow("negative period") << -7 << 3 << "0";
    }
    void cashFlowRowsStayInsideTheTable() {
        QFETCH(int, years);
        QFETCH(int, rows);
        QFETCH(QString, lastYear);
        st->econ.numYears = years;
        for (int r = 0; r < CashFlowRows; ++r) st->econ.cashFlow[r][1] = r;
        win->setTabIndex(1);
        QCOMPARE(win->Grid->RowCount(), rows);
        win->copyWindow();
        const QStringList lines = QString::fromStdString(hooks.clipboard).split("\r\n");
        QCOMPARE(lines.size(), rows);
        QCOMPARE(lines[rows - 2].section('\t', 0, 0), lastYear);
        QCOMPARE(lines[rows - 1].section('\t', 0, 1), QString("Total\t%1.00").arg(rows - 2));
        QVERIFY(!win->Grid->viewport()->grab().isNull());
    }

    // A new calculation with another period, shown while the Cash Flow tab is up.
    void cashFlowFollowsANewPeriodWhenShown() {
        fillSynthetic(st->econ, 10);
        win->setTabIndex(1);
        QCOMPARE(win->Grid->RowCount(), 13);
        win->Grid->setSelection({1, 12, 3, 12});
        fillSynthetic(st->econ, 4);
        win->showWindow();
        QCOMPARE(win->Grid->RowCount(), 7);
        QVERIFY(win->Grid->Selection().bottom <= 6);
        win->hideWindow();
        fillSynthetic(st->econ, 20);
        win->showWindow();
        QCOMPARE(win->Grid->RowCount(), 23);
    }

    void heightIsLimited() {
        win->resize(400, 3000);
        QVERIFY(win->height() < 3000);
        QCOMPARE(win->width(), 400);
        win->showMaximized();
        QCOMPARE(win->size(), mdi->viewport()->size());
    }
};

QTEST_MAIN(TstEconOut)
#include "tst_economicsresults.moc"
