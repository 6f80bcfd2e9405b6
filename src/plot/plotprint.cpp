#include "plot/plotprint.h"

#include "gui/printjob.h"
#include "plot/core/plotpage.h"
#include "plot/plotrender.h"

#include <QPrinter>

namespace pvz::plot {

namespace {

// The first line of a page's body: the page header ends at line 5 and the page break feeds
// one line more.
constexpr int FirstBodyLine = 6;

} // namespace

double printPlotOnJob(PrintJob& job, Plot& plot, QSize windowClientSize) {
    const PlotRect& extent = plot.drawn.extent;
    if (extent.right <= extent.left || extent.bottom <= extent.top) {
        // Never drawn on the screen: its bounding box comes from a drawing like the window's.
        measurePlot(plot);
    }
    const PageMetrics& e = job.page();
    PrintPageMetrics page;
    page.pageWidth = e.pageWidth;
    page.pageHeight = e.pageHeight;
    page.landscape = e.pageWidth > e.pageHeight;
    page.pixelsPerInch = e.pixelsPerInch;
    const int printableWidth = e.pageWidth - 2 * e.leftMargin;
    const double scale =
        fitPrintScale(windowPrintScale(page, windowClientSize.width(), windowClientSize.height()), extent,
                      printableWidth, maxPrintedPlotHeight(e.linesPerPage, e.lineHeight, FirstBodyLine));
    const int lines = printBlockLines(extent, scale, e.lineHeight);
    job.lineFeed(lines);
    if (!job.isOpen()) return scale;
    RenderOptions options;
    options.output = PlotOutput::Paper;
    options.scale = scale;
    options.page = {printableWidth, e.leftMargin, (job.lineNo() - lines + 2) * e.lineHeight};
    return renderPlot(plot, job.painter(), options);
}

} // namespace pvz::plot
