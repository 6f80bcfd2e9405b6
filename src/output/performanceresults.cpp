#include "output/performanceresults.h"

#include "engine/resultcolumns.h"
#include "gui/childwindow.h"
#include "gui/helpcontext.h"

#include <QPainter>
#include <QStyle>

namespace pvz {

namespace {

constexpr const char* TabNames[13] = {"Summary", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul",     "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string heading(const AppState& st, int col) {
    return col == 0 ? " " : performanceColumnHeading(st.calc.systemType, col);
}

std::string hourLabel(int row) {
    return std::to_string(row - 1) + " - " + std::to_string(row);
}

} // namespace

std::array<NumberFormat, 7> performanceColumnFormats() {
    std::array<NumberFormat, 7> f;
    f.fill(NumberFormat{FixedDecimal, 1});
    f[2].Digits = 2;
    return f;
}

std::string performanceCell(const AppState& st, const std::array<NumberFormat, 7>& forms, int im, int row,
                            int col) {
    if (im < 0 || im > 12 || col < 0 || col >= PerformanceResultsWindow::ColCount || row < 0 ||
        row >= PerformanceResultsWindow::RowCountOf(im))
        return {};
    if (row == 0) return heading(st, col);
    const bool total = im > 0 && row == 25;
    if (col == 0) {
        if (im == 0) return MonthNames[static_cast<std::size_t>(row)];
        return total ? "Total" : hourLabel(row);
    }
    const int month = im == 0 ? row : im;
    const int hour = im == 0 || total ? 0 : row;
    const double v = st.perf.hourly[static_cast<std::size_t>(month)][static_cast<std::size_t>(hour)][col];
    return formatValue(v, forms[static_cast<std::size_t>(col)]);
}

PerformanceResultsWindow::PerformanceResultsWindow(const AppState& st, QWidget* parent)
    : ResultsGridWindow(WindowNo, parent), ColumnFormats(performanceColumnFormats()), st_(st) {
    setObjectName("Results");
    setWindowTitle("System Performance Results");

    const QSignalBlocker block(Tabs);
    for (const char* name : TabNames) Tabs->addTab(name);
    Tabs->setCurrentIndex(0);

    Grid->setColCount(ColCount);
    Grid->setRowCount(RowCountOf(0));
    Grid->setDefaultColWidth(px(PerformanceColumns.width));
    Grid->setDefaultRowHeight(px(20));
    Grid->setColWidth(0, px(PerformanceColumns.firstWidth));
    Grid->setRowHeight(0, px(48));
    Grid->setGridLines(true);
    Grid->setSelection({0, 0, 0, 0});
    setHelpContext(Grid, 2100);

    setClientSize({px(690), px(360)});
    windowTable()[WindowNo] = this;
}

PerformanceResultsWindow::~PerformanceResultsWindow() {
    auto& entry = windowTable()[WindowNo];
    if (entry == this) entry = nullptr;
}

std::string PerformanceResultsWindow::cellText(int im, int Row, int Col) const {
    return performanceCell(st_, ColumnFormats, im, Row, Col);
}

void PerformanceResultsWindow::tabChanged() {
    Grid->setRowCount(RowCountOf(tabIndex()));
    Grid->refresh();
}

QSize PerformanceResultsWindow::limitSize(QSize proposed) const {
    const int caption = frameOverhead().height();
    const int tabs = px(28);
    const int rowStep = Grid->DefaultRowHeight() + 2;
    const int maxHeight = tabIndex() < 1 ? Grid->RowHeight(0) + 13 * rowStep + tabs + caption
                                         : Grid->RowHeight(0) + 25 * rowStep + tabs + caption - 2;
    const int tableWidth = Grid->ColWidth(0) + 2 + 6 * (Grid->DefaultColWidth() + 2);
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

    // Row 0 and column 0 sit on the button face; a month's total row stands out the same way.
    const bool face = row == 0 || col == 0 || (im > 0 && row == 25);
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
        if (im > 0 && row == 25) {
            p.setFont(regular);
            centred(MonthNames[static_cast<std::size_t>(im)], 4); // the month's own name on screen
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
    return qobject_cast<PerformanceResultsWindow*>(windowTable()[PerformanceResultsWindow::WindowNo].data());
}

} // namespace pvz
