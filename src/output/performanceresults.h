#pragma once
// "System Performance Results": the monthly and hourly results of the last performance
// calculation in a grid, a "Summary" tab (the twelve months and the year) and one tab per month
// (the 24 hours and the month total). Every paint, copy and print reads the results table at
// that moment; nothing is cached.
#include "model/appstate.h"
#include "model/numfmt.h"
#include "output/resultscolumns.h"
#include "output/resultsgridwindow.h"

#include <array>
#include <string>

namespace pvz {

// The rows of a month table after its 24 hours. For a battery-storage system the month's row
// includes the storage correction and its hours do not, so the table says so in three rows: the
// sum of the hours, the correction (the month's row less that sum, as both show) and the month.
// Every other system has the month's row alone, which is the sum of its hours.
enum PerformanceMonthRow : int {
    MonthTotalRow = 25,        // "Total": the month's row (no storage)
    SumBeforeStorageRow = 25,  // "Sum before storage": the hours added up
    StorageCorrectionRow = 26, // "Storage correction": f, Excess and Buy as the battery changes them
    MonthWithStorageRow = 27,  // "Month with storage": the month's row
};

// Rows of a tab with its heading row: 14 on the Summary, 26 on a month, 28 on a month of a
// battery-storage system (by the system kind of the last calculation).
int performanceRowCount(const AppState& st, int im);
// The column layout of a tab: the storage months' or the ordinary one.
const ColumnLayout& performanceColumnLayout(const AppState& st, int im);

// Text of one cell of the performance results: tab im (0 Summary, 1..12 a month), row, column.
// Row 0 holds the column headings, name and unit joined by '|' (column 5 reads "Sell" for a
// utility-interface system and "Excess" otherwise, at the moment of the call); column 0 the row
// labels (" Yr" for the year, "Total" for row 25 of a month, or the three storage rows' names);
// other cells the formatted values ("+" before an increase in the storage correction, which leaves
// solar energy, efficiency and load empty). A cell outside the table is empty. Used for painting,
// copying, printing and the monthly plot's names.
std::string performanceCell(const AppState& st, const std::array<NumberFormat, 7>& forms, int im, int row,
                            int col);

// The number format of each column: one decimal, two for the efficiency (column 2).
std::array<NumberFormat, 7> performanceColumnFormats();

class PerformanceResultsWindow : public ResultsGridWindow {
    Q_OBJECT
public:
    static constexpr int WindowNo = 3;
    static constexpr int ColCount = PerformanceColumns.columns;
    // Rows of a tab for the last calculation (performanceRowCount).
    int RowCountOf(int im) const { return performanceRowCount(st_, im); }

    explicit PerformanceResultsWindow(const AppState& st, QWidget* parent = nullptr);
    ~PerformanceResultsWindow() override;

    std::string cellText(int im, int Row, int Col) const override;
    QSize limitSize(QSize proposed) const override;
    // A new calculation may be of another system kind: the rows and columns of the tab follow it.
    void refreshFromState() override;

    std::array<NumberFormat, 7> ColumnFormats;

protected:
    void tabChanged() override;
    // The row count and column widths of the current tab for the last calculation.
    void applyLayout();
    void drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) override;

private:
    const AppState& st_;
};

// The performance results window of the window table, if it exists.
PerformanceResultsWindow* thePerformanceResultsWindow();

} // namespace pvz
