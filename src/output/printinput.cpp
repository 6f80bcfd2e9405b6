// Printing an input window: the same table that Copy Window puts on the clipboard, laid out on
// the page in three columns with the value in a box.
#include "gui/pathfit.h"
#include "gui/printjob.h"
#include "output/printsections.h"

#include <QPainter>

#include <algorithm>

namespace pvz {

namespace {

struct RowPrinter {
    PrintJob& job;
    int X = 0; // position on the current line, from the left margin

    // Label (column 1, starting the row's line) or unit (column 2) of a row.
    void cell(const QString& text, int column) {
        if (column == 1) job.lineFeed(1);
        const int y = job.lineY();
        const int left = job.leftMargin();
        const int caret = text.indexOf(QLatin1Char('^'));
        if (column == 2 && caret >= 0 && job.isOpen()) {
            // "m^2": the part after the '^' raised, in a font four fifths as large.
            const QString before = text.left(caret);
            job.textOut(left + X, y, before);
            X += job.textWidth(before);
            QPainter& p = job.painter();
            const QFont saved = p.font();
            QFont small = saved;
            if (saved.pointSize() > 0)
                small.setPointSize(std::max(1, saved.pointSize() * 4 / 5));
            else if (saved.pixelSize() > 0)
                small.setPixelSize(std::max(1, saved.pixelSize() * 4 / 5));
            p.setFont(small);
            job.textOut(left + X, y - job.lineHeight() / 8, text.mid(caret + 1));
            p.setFont(saved);
        } else {
            job.textOut(left + X, y, text);
        }
        X += 53 * job.charWidth();
    }

    void valueBox(const QString& text, int width) {
        const int y = job.lineY();
        job.textOut(job.leftMargin() + X, y, text);
        const double scale = job.designScale();
        const int pad = roundHalfEven(3 * scale);
        const int textW = job.textWidth(text);
        const int w = textW > width ? textW + pad : width;
        if (job.isOpen()) {
            const int left = job.leftMargin() + X - pad;
            const int top = y - roundHalfEven(scale);
            const int bottom = top + job.lineHeight();
            QPainter& p = job.painter();
            p.drawLine(left, top, left + w, top);
            p.drawLine(left + w, top, left + w, bottom);
            p.drawLine(left + w, bottom, left, bottom);
            p.drawLine(left, bottom, left, top);
        }
        X += w + roundHalfEven(5 * job.pixelsPerInch() / 96.0);
    }

    void seriesValues(const std::vector<QString>& values) {
        job.lineFeed(1);
        const int start = job.leftMargin() + 4 * job.charWidth();
        int pos = start;
        for (const QString& v : values) {
            job.textOut(pos, job.lineY(), v);
            pos += job.textWidth(v) + 2 * job.charWidth();
            // Wrap once the position has passed six inches from the page edge.
            if (job.pixelsPerInch() > 0 && pos / job.pixelsPerInch() > 6) {
                job.lineFeed(1);
                pos = start;
            }
        }
    }
};

// The table's title within the page's margins: a file path it begins with loses folders from
// its middle, keeping the file's name and the window's title after it.
QString fittedTitle(const PrintJob& job, const InputTable& t) {
    const int room = job.page().pageWidth - job.page().rightMargin - job.leftMargin();
    const auto width = [&job](const QString& s) { return job.textWidth(s); };
    if (t.captionFile.isEmpty() || !t.title.startsWith(t.captionFile)) return t.title.left(255);
    return fitPath(t.captionFile, room, width, QString(), t.title.mid(t.captionFile.size()));
}

} // namespace

void printInputTable(PrintJob& job, const InputTable& t) {
    RowPrinter rp{job};

    job.lineFeed(1);
    job.setBold(true);
    job.textOut(job.leftMargin(), job.lineY(), fittedTitle(job, t));
    job.setBold(false);

    for (const InputTableRow& r : t.rows) {
        rp.X = 0;
        rp.cell(r.label, 1);
        rp.valueBox(r.value, roundHalfEven(r.valueWidth * job.designScale()));
        rp.cell(r.unit, 2);
        if (!r.series.empty()) rp.seriesValues(r.series);
    }
}

} // namespace pvz
