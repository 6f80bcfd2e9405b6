// Printing the results tables: the cells the grids show, from the grids' own cell functions,
// laid out on the grids' column edges (resultscolumns.h) scaled to the printer.
#include "gui/printjob.h"
#include "output/economicsresults.h"
#include "output/ownergrid.h"
#include "output/performanceresults.h"
#include "output/printsections.h"
#include "output/printtableheadings.h"
#include "output/resultscolumns.h"

#include <functional>

namespace pvz {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The parts of a heading: before and after its first '|'; the second part is a blank when
// there is none.
std::pair<QString, QString> headingParts(const QString& text) {
    const int bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return {text, QStringLiteral(" ")};
    return {text.left(bar), text.mid(bar + 1)};
}

void centred(PrintJob& job, const QString& s, int left, int right) {
    job.textOut(job.leftMargin() + left + (right - left - job.textWidth(s)) / 2, job.lineY(), s);
}

void rightAligned(PrintJob& job, const QString& s, int end) {
    job.textOut(job.leftMargin() + end - job.textWidth(s), job.lineY(), s);
}

// A value right-aligned to end, in exponent form when it would reach left of start.
void valueOut(PrintJob& job, const QString& s, int start, int end) {
    rightAligned(job, fitNumberText(s, end - start, [&job](const QString& t) { return job.textWidth(t); }),
                 end);
}

// The column edges of a layout on the printer, from the left margin.
struct PrintedColumns {
    PrintJob& job;
    ColumnLayout layout;

    int left(int c) const { return roundHalfEven(layout.left(c) * job.designScale() * layout.printScale); }
    int right(int c) const { return roundHalfEven(layout.right(c) * job.designScale() * layout.printScale); }

    // The two lines of the column headings (the parts of each heading), centred on their columns;
    // the first at the current line.
    template <class Heading> void headings(Heading heading) const {
        for (int c = 0; c < layout.columns; ++c) centred(job, heading(c).first, left(c), right(c));
        job.lineFeed(1);
        for (int c = 0; c < layout.columns; ++c) centred(job, heading(c).second, left(c), right(c));
    }
};

} // namespace

void printPerformanceTable(PrintJob& job, const AppState& st, int tab) {
    const ColumnLayout& layout = performanceColumnLayout(st, tab);
    const PrintedColumns cols{job, layout};
    const auto forms = performanceColumnFormats();
    auto cell = [&](int row, int c) { return q(performanceCell(st, forms, tab, row, c)); };

    const TableHeadings headings(job, 2, [&] {
        job.setBold(true);
        cols.headings([&](int c) {
            auto parts = headingParts(cell(0, c));
            // A month table is headed by the month's name.
            if (c == 0 && tab > 0)
                parts.first = QString::fromLatin1(MonthNames[static_cast<std::size_t>(tab)]);
            return parts;
        });
        job.setBold(false);
    });
    headings.start();

    const int lastRow = performanceRowCount(st, tab) - 1;
    const int inset = roundHalfEven(25 * job.designScale());
    for (int row = 1; row <= lastRow; ++row) {
        headings.rowFeed();
        centred(job, cell(row, 0), cols.left(0), cols.right(0));
        for (int c = 1; c < layout.columns; ++c)
            valueOut(job, cell(row, c), cols.left(c), cols.right(c) - inset);
    }
    job.lineFeed(1);
}

void printEconomicsTable(PrintJob& job, const EconomicsResults& econ, int tab) {
    const double k = job.designScale();
    const bool cashFlow = tab == 1;
    auto cell = [&](int row, int c) { return q(economicsCell(econ, EconomicsValueFormat, tab, row, c)); };
    const PrintedColumns cols{job, CashFlowColumns};

    const TableHeadings headings(job, 2,
                                 [&] { cols.headings([&](int c) { return headingParts(cell(0, c)); }); });
    job.setBold(false);
    if (cashFlow)
        headings.start();
    else
        job.lineFeed(1); // the Summary has no headings: its first row names it

    const int first = cashFlow ? 1 : 0;
    const int last = cashFlow ? shownCashFlowYears(econ) + 2 : EconomicsResultsWindow::SummaryRows - 1;
    const int columns = cashFlow ? CashFlowColumns.columns : 2;
    const int inset = roundHalfEven(25 * k);
    for (int row = first; row <= last; ++row) {
        if (cashFlow)
            headings.rowFeed();
        else
            job.lineFeed(1);
        for (int c = 0; c < columns; ++c) {
            QString text = cell(row, c);
            int shift = 0;
            const bool marked = text.startsWith(QLatin1Char('_'));
            if (marked) { // an underlined sub-heading, set in
                text.remove(0, 1);
                shift = roundHalfEven(22 * k);
                job.setUnderline(true);
            }
            if (cashFlow)
                valueOut(job, text, cols.left(c), cols.right(c) - inset + shift);
            else if (c == 0)
                job.textOut(job.leftMargin() + shift, job.lineY(), text);
            else // the value ends at 360; the labels take the first 220, and a gap of 10 stays
                valueOut(job, text, roundHalfEven(230 * k), roundHalfEven(360 * k) + shift);
            if (marked) job.setUnderline(false);
        }
    }
    job.lineFeed(1);
}

} // namespace pvz
