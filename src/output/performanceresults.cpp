/*
 * Builds the text and painting of the performance results grid. performanceCell turns a tab, row
 * and column into text read from st.perf.hourly at the moment of the call, handing the three rows
 * under a battery-storage month to storageRowCell, while performanceRowCount and
 * performanceColumnLayout give each tab its shape. The window keeps a reference to the shared
 * AppState, sets the grid's shape again through applyLayout on each tab change and each refresh
 * before repainting, and drawCell paints every cell from the same cellText that copying and
 * printing use. The window enters itself in the window table at WindowNo and clears that entry on
 * destruction only while it still points to it.
 */
#include "output/performanceresults.h"

#include "engine/resultcolumns.h"
#include "gui/childwindow.h"
#include "gui/helpcontext.h"

#include <QPainter>
#include <QStyle>

namespace pvz {

namespace {

// Tab index 0 is the Summary and 1..12 the months, the same im that every function here takes.
constexpr const char* TabNames[13] = {"Summary", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul",     "Aug", "Sep", "Oct", "Nov", "Dec"};

// The heading text depends on the system type of the last calculation, so it can change after a
// recalculation without the tab changing.
std::string heading(const AppState& st, int col) {
    return col == 0 ? " " : performanceColumnHeading(st.calc.systemType, col);
}

// Row r of a month tab is the hour ending at r: row 1 reads "0 - 1", row 24 "23 - 24".
std::string hourLabel(int row) {
    return std::to_string(row - 1) + " - " + std::to_string(row);
}

// The Summary never has storage rows; a month has them only when the last calculation's system
// type adds the storage correction to its monthly rows.
bool storageMonth(const AppState& st, int im) {
    return im > 0 && monthIncludesStorage(st.calc.systemType);
}

// The change from `from` to `to` as the two values show in format f: the difference of the two
// shown numbers, so that the rows shown add up to the last digit; an increase carries a '+'.
std::string shownChange(double from, double to, NumberFormat f) {
    // If either shown text fails to parse, the raw difference is kept. Example with one decimal:
    // from 12.34 to 12.46 shows 12.3 and 12.5, so the change is 0.2 and reads "+0.2", where the
    // raw 0.12 would read "0.1".
    Extended shownTo = 0, shownFrom = 0;
    double change = to - from;
    if (parseReal(formatValue(to, f), shownTo) && parseReal(formatValue(from, f), shownFrom))
        change = static_cast<double>(shownTo - shownFrom);
    std::string text = formatValue(change, f);
    Extended shown = 0;
    // A change such as -0.04 formats as a negative zero with one decimal; zero's own text replaces
    // it and carries no '+'.
    if (parseReal(text, shown) && shown == 0) return formatValue(0.0, f); // never "-0.0"
    return change > 0 ? "+" + text : text;
}

// The storage rows of a battery-storage month (SumBeforeStorageRow .. MonthWithStorageRow).
std::string storageRowCell(const AppState& st, const std::array<NumberFormat, 7>& forms, int m, int row,
                           int col) {
    // Only rows 25..27 reach here, so the default branch is row 27.
    if (col == 0) {
        switch (row) {
        case SumBeforeStorageRow:
            return "Sum before storage";
        case StorageCorrectionRow:
            return "Storage correction";
        default:
            return "Month with storage";
        }
    }
    const NumberFormat f = forms[static_cast<std::size_t>(col)];
    // Hour index 0 of a month holds the month's own row, the one that includes the storage
    // correction.
    const HourResult& month = st.perf.hourly[static_cast<std::size_t>(m)][0];
    if (row == MonthWithStorageRow) return formatValue(month[col], f);
    // The hours are added up at each call.
    const HourResult sum = sumOfHours(st.perf, m);
    if (row == SumBeforeStorageRow) return formatValue(sum[col], f);
    // The correction changes only the fraction met, the excess and the energy bought.
    return col >= 4 ? shownChange(sum[col], month[col], f) : std::string();
}

} // namespace

int performanceRowCount(const AppState& st, int im) {
    // The heading row plus rows 1..13, the twelve months and the year.
    if (im < 1) return 14;
    // A month has the heading, 24 hours and a total at row 25 (26 rows), or the three storage rows
    // 25..27 (28 rows).
    return storageMonth(st, im) ? MonthWithStorageRow + 1 : MonthTotalRow + 1;
}

const ColumnLayout& performanceColumnLayout(const AppState& st, int im) {
    return storageMonth(st, im) ? StorageMonthColumns : PerformanceColumns;
}

// Index 0 is the label column and never formats a value; the array is indexed by column.
std::array<NumberFormat, 7> performanceColumnFormats() {
    std::array<NumberFormat, 7> f;
    f.fill(NumberFormat{FixedDecimal, 1});
    f[2].Digits = 2;
    return f;
}

std::string performanceCell(const AppState& st, const std::array<NumberFormat, 7>& forms, int im, int row,
                            int col) {
    // The row bound follows the tab's current shape, so a storage row asked for on an ordinary
    // month is empty.
    if (im < 0 || im > 12 || col < 0 || col >= PerformanceResultsWindow::ColCount || row < 0 ||
        row >= performanceRowCount(st, im))
        return {};
    if (row == 0) return heading(st, col);
    // Checked before the total test because SumBeforeStorageRow and MonthTotalRow share row 25.
    if (storageMonth(st, im) && row >= SumBeforeStorageRow) return storageRowCell(st, forms, im, row, col);
    const bool total = im > 0 && row == 25;
    if (col == 0) {
        if (im == 0) return MonthNames[static_cast<std::size_t>(row)];
        return total ? "Total" : hourLabel(row);
    }
    // On the Summary row r is month r at hour index 0; on a month the hour is the row, and the
    // Total row reads hour index 0. Example: im 3, row 7 reads hourly[3][7]; im 0, row 3 reads
    // hourly[3][0].
    const int month = im == 0 ? row : im;
    const int hour = im == 0 || total ? 0 : row;
    const double v = st.perf.hourly[static_cast<std::size_t>(month)][static_cast<std::size_t>(hour)][col];
    return formatValue(v, forms[static_cast<std::size_t>(col)]);
}

PerformanceResultsWindow::PerformanceResultsWindow(const AppState& st, QWidget* parent)
    : ResultsGridWindow(WindowNo, parent), ColumnFormats(performanceColumnFormats()), st_(st) {
    setObjectName("Results");
    setWindowTitle("System Performance Results");

    // The blocker keeps addTab and setCurrentIndex from reaching tabChanged before the grid has
    // its shape.
    const QSignalBlocker block(Tabs);
    for (const char* name : TabNames) Tabs->addTab(name);
    Tabs->setCurrentIndex(0);

    Grid->setColCount(ColCount);
    Grid->setRowCount(RowCountOf(0));
    Grid->setDefaultColWidth(px(PerformanceColumns.width));
    Grid->setDefaultRowHeight(px(20));
    // The heading row is taller so headingOut's second line, 25 pixels down, fits.
    Grid->setRowHeight(0, px(48));
    // After the default width, so the layout's own widths override it.
    applyLayout();
    Grid->setGridLines(true);
    Grid->setSelection({0, 0, 0, 0});
    // F1 anywhere in the window (the grid, the tab strip) finds the window's help.
    setHelpContext(Grid, 2100);
    setHelpContext(widget(), 2100);

    setClientSize({px(690), px(360)});
    windowTable()[WindowNo] = this;
}

// A newer window already entered at the same number stays entered.
PerformanceResultsWindow::~PerformanceResultsWindow() {
    auto& entry = windowTable()[WindowNo];
    if (entry == this) entry = nullptr;
}

std::string PerformanceResultsWindow::cellText(int im, int Row, int Col) const {
    return performanceCell(st_, ColumnFormats, im, Row, Col);
}

void PerformanceResultsWindow::applyLayout() {
    const int im = tabIndex();
    // Row count first, then widths for the layout's columns only.
    Grid->setRowCount(RowCountOf(im));
    const ColumnLayout& layout = performanceColumnLayout(st_, im);
    for (int c = 0; c < layout.columns; ++c) Grid->setColWidth(c, px(layout.widthOf(c)));
}

void PerformanceResultsWindow::tabChanged() {
    // The shape first, so the refresh paints the new tab's rows and columns.
    applyLayout();
    Grid->refresh();
}

void PerformanceResultsWindow::refreshFromState() {
    // A recalculation may change the system kind, and with it the rows and column widths.
    applyLayout();
    Grid->refresh();
}

QSize PerformanceResultsWindow::limitSize(QSize proposed) const {
    const int caption = frameOverhead().height();
    const int tabs = px(28);
    const int rowStep = Grid->DefaultRowHeight() + 2;
    const int rows = Grid->RowCount() - 1;
    // Each row below the heading counts its default height plus 2 for the grid line. Example on
    // the Summary with heights 48 and 20: 48 + 13 × 22 = 334, plus the tab strip and the caption.
    const int maxHeight = Grid->RowHeight(0) + rows * rowStep + tabs + caption - (tabIndex() < 1 ? 0 : 2);
    int tableWidth = Grid->ColWidth(0) + 2;
    for (int c = 1; c < ColCount; ++c) tableWidth += Grid->ColWidth(c) + 2;
    const int vScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int hScroll = vScroll;
    QSize out = proposed;
    if (out.height() > maxHeight) out.setHeight(maxHeight);
    if (out.width() > tableWidth + vScroll + hScroll) out.setWidth(tableWidth + vScroll);
    return out;
}

void PerformanceResultsWindow::drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) {
    using namespace griddraw;
    const int im = tabIndex();
    QFont regular = p.font();
    regular.setBold(false);
    QFont bold = regular;
    bold.setBold(true);

    // Row 0 and column 0 sit on the button face; a month's own row stands out the same way.
    const int monthRow = RowCountOf(im) - 1;
    // Face cells ignore the selection: only value cells take the highlight colours.
    const bool face = row == 0 || col == 0 || (im > 0 && row == monthRow);
    p.fillRect(rect, face ? buttonFace(this) : selected ? highlight(this) : windowColour(this));
    p.setPen(!face && selected ? highlightText(this) : windowText(this));

    auto centred = [&](const QString& s, int offset) {
        textOut(p, rect.left() + (rect.width() - textWidth(p, s)) / 2, rect.top() + offset, s);
    };

    const QString text = QString::fromStdString(cellText(im, row, col));
    if (row == 0) {
        p.setFont(bold);
        headingOut(p, rect, text);
        p.setFont(regular);
    } else if (col == 0) {
        // On an ordinary month row 25 shows the month's name, while its text for copying and
        // printing stays "Total".
        if (im > 0 && row == MonthTotalRow && monthRow == MonthTotalRow) {
            p.setFont(regular);
            centred(MonthNames[static_cast<std::size_t>(im)], 4); // the month's own name on screen
        } else if (im > 0 && row >= MonthTotalRow) {
            p.setFont(regular); // the storage rows: their names, as copied and printed
            centred(text, 4);
        } else {
            p.setFont(bold);
            centred(text, 4);
            p.setFont(regular);
        }
    } else {
        // A value too wide for its column shows in exponent form, never cut.
        centred(fitNumberText(text, rect.width() - 4, [&](const QString& s) { return textWidth(p, s); }), 4);
    }
}

PerformanceResultsWindow* thePerformanceResultsWindow() {
    // The cast gives null when the entry is empty or holds a window of another type.
    return qobject_cast<PerformanceResultsWindow*>(windowTable()[PerformanceResultsWindow::WindowNo].data());
}

} // namespace pvz
