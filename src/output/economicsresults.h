#pragma once
// "Economic Results": the life-cycle economics of the last economics calculation, a "Summary"
// tab of 27 labelled lines and a "Cash Flow" tab with one row per year of the analysis and a
// totals row. Every paint, copy and print reads the economics results at that moment.
#include "model/appstate.h"
#include "model/numfmt.h"
#include "output/resultscolumns.h"
#include "output/resultsgridwindow.h"

#include <string>

namespace pvz {

// The years of the cash-flow table that can be shown: the table holds rows for years 0..39 and
// the totals row, so a period outside 0..39 is taken as the nearest of them.
int shownCashFlowYears(const EconomicsResults& econ);

// The format of every value of the economics results: fixed, two decimals.
inline constexpr NumberFormat EconomicsValueFormat{FixedDecimal, 2};

// Text of one cell of the economics results: im 0 the Summary (column 0 the label, any other
// column the value; a label beginning with '_' is an underlined sub-heading), im 1 the cash-flow
// table (row 0 the headings, name and unit joined by '|'; rows 1.. the years 0.. ; the last row
// "Total"). A cell outside the table is empty.
std::string economicsCell(const EconomicsResults& econ, NumberFormat form, int im, int row, int col);

class EconomicsResultsWindow : public ResultsGridWindow {
    Q_OBJECT
public:
    static constexpr int WindowNo = 4;
    static constexpr int SummaryRows = 27;
    static constexpr int CashFlowCols = CashFlowColumns.columns;
    // Rows of a layout: 27 on the Summary; the headings, the years and the totals on Cash Flow.
    int RowCountOf(int im) const { return im < 1 ? SummaryRows : shownCashFlowYears(st_.econ) + 3; }

    explicit EconomicsResultsWindow(const AppState& st, QWidget* parent = nullptr);
    ~EconomicsResultsWindow() override;

    std::string cellText(int im, int aRow, int aCol) const override;
    QSize limitSize(QSize proposed) const override;
    // The designed size; on the Cash Flow tab as wide as the table.
    QSize sizeHint() const override;
    void refreshFromState() override;

    NumberFormat ValueFormat = EconomicsValueFormat;

protected:
    void tabChanged() override;
    void drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) override;

private:
    // The window's width on the Cash Flow tab: the whole table.
    static constexpr int CashFlowWidth = 667;

    const AppState& st_;
    // While the Cash Flow tab has widened the window: its place and size then, and before.
    QRect widened_;
    QRect beforeCashFlow_;
};

// The economics results window of the window table, if it exists.
EconomicsResultsWindow* theEconomicsResultsWindow();

} // namespace pvz
