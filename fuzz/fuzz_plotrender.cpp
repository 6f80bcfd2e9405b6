// libFuzzer target: every plot that the plot-section reader accepts is drawn as the plot window,
// a window copy and paper draw it, onto a small offscreen image. Whatever the records hold
// (frames, tick lengths, font sizes, text places, limits, formats), each drawing ends, keeps the
// tick count of every axis within its cap and reports a bounded drawing area.
// Seeds: those of fuzz_plotsection (sound and damaged plots with curves, titles and legends;
// the empty section).
#include "plot/core/plotaxes.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"
#include "plot/plotrender.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

void dropToolkitNotes(QtMsgType, const QMessageLogContext&, const QString&) {}

// Draws the plot and checks what the drawing reported.
void drawChecked(Plot& plot, QImage& image, const RenderOptions& base) {
    std::map<std::pair<int, int>, int> ticksPerAxis;
    RenderOptions options = base;
    options.onTick = [&](const TickReport& t) {
        if (++ticksPerAxis[{t.curve, t.axis}] > MaxTicksPerAxis) std::abort();
    };
    QPainter painter(&image);
    renderPlot(plot, painter, options);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(dropToolkitNotes);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Plot> plots;
    std::string error;
    if (!readPlotSection(std::span(data, size), plots, error)) return 0;
    static QImage image(160, 120, QImage::Format_RGB32);
    for (Plot& plot : plots) {
        image.fill(Qt::white);
        measurePlot(plot);
        drawChecked(plot, image, {});
        // Labels and the texts may reach beyond the coordinate range by their own size, no more.
        const QSize area = plotAreaSize(plot);
        const int bound = CoordinateLimit + 50 + 256 * MaxDrawnFontSize;
        if (area.width() > bound || area.height() > bound) std::abort();

        RenderOptions copy;
        copy.output = PlotOutput::Clipboard;
        drawChecked(plot, image, copy);

        RenderOptions paper;
        paper.output = PlotOutput::Paper;
        paper.scale = 2.5;
        paper.page = {150, 5, 10};
        drawChecked(plot, image, paper);
    }
    return 0;
}
