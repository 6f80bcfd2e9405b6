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

// Text of one cell of the performance results: tab im (0 Summary, 1..12 a month), row, column.
// Row 0 holds the column headings, name and unit joined by '|' (column 5 reads "Sell" for a
// utility-interface system and "Excess" otherwise, at the moment of the call); column 0 the row
// labels (" Yr" for the year, "Total" for row 25 of a month); other cells the formatted values.
// A cell outside the table is empty. Used for copying, printing and the monthly plot's names.
std::string performanceCell(const AppState& st, const std::array<NumberFormat, 7>& forms, int im, int row,
                            int col);

// The number format of each column: one decimal, two for the efficiency (column 2).
std::array<NumberFormat, 7> performanceColumnFormats();

class PerformanceResultsWindow : public ResultsGridWindow {
    Q_OBJECT
public:
    static constexpr int WindowNo = 3;
    static constexpr int ColCount = PerformanceColumns.columns;
    // Rows of a tab: 14 on the Summary, 26 on a month.
    static int RowCountOf(int im) { return im < 1 ? 14 : 26; }

    explicit PerformanceResultsWindow(const AppState& st, QWidget* parent = nullptr);
    ~PerformanceResultsWindow() override;

    std::string cellText(int im, int Row, int Col) const override;
    QSize limitSize(QSize proposed) const override;

    std::array<NumberFormat, 7> ColumnFormats;

protected:
    void tabChanged() override;
    void drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) override;

private:
    const AppState& st_;
};

// The performance results window of the window table, if it exists.
PerformanceResultsWindow* thePerformanceResultsWindow();

} // namespace pvz
