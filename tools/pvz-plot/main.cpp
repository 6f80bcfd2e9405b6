// pvz-plot CASE.PVZ OUT_DIR: draws every plot saved in a case file as the plot window shows it
// (screen scale) into OUT_DIR/plot-N.png, and lists, TAB-separated, each plot and the major
// ticks its drawing generated, so a plot can be checked without the windows:
//   plot  N  TITLE
//   tick  N  CURVE  AXIS  VALUE  PIXEL  LABEL
// AXIS is x (the first curve's X axis) or y (each curve's Y axis); VALUE is printed with %.17g;
// PIXEL is the tick's pixel on the frame; LABEL is the label as drawn ("1.5 x 10^3" or "10^-5"
// for an exponent label) or "-" where none was drawn. A file or plot section that cannot be
// read ends the tool with status 1 and one line on stderr; a case without plots is said so on
// stderr, with status 0. A plot that the program would not show either (plotDrawingFault: a
// frame, text position, tick length or font size beyond what is drawn, an axis limit that is no
// number) gets no picture and no ticks but one line on stderr; the other plots are drawn, and
// the status is 1. Each picture is the plot's drawing with a margin of 50 pixels right and below,
// at most PlotPictureLimit pixels each way.
#include "model/terminaltext.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"
#include "plot/plotrender.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

// The largest picture the tool writes: all that a plot the program shows draws, and the margin.
constexpr int MaxImageSide = PlotPictureLimit;

// The tool's own messages are its only output on stderr; the toolkit's notes are dropped.
void dropToolkitNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", oneLineText(message).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(dropToolkitNotes);
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pvz-plot CASE.PVZ OUT_DIR\n");
        return 2;
    }
    std::vector<Plot> plots;
    std::string error;
    if (!readCasePlots(argv[1], plots, error)) return fail(error);
    if (plots.empty()) {
        // a sound case with nothing to draw: said on stderr, not a failure
        std::fprintf(stderr, "%s\n", oneLineText("\"" + std::string(argv[1]) + "\" holds no plots.").c_str());
        return 0;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(outDir)) return fail("Cannot create the folder \"" + std::string(argv[2]) + "\".");

    int status = 0;
    for (std::size_t i = 0; i < plots.size(); ++i) {
        Plot& plot = plots[i];
        const int n = static_cast<int>(i + 1);
        std::printf("plot\t%d\t%s\n", n, oneLineText(plot.title.utf8()).c_str());
        if (const auto fault = plotDrawingFault(plot)) {
            std::fflush(stdout);
            std::fprintf(stderr, "Plot %d cannot be drawn: %s.\n", n, oneLineText(*fault).c_str());
            status = 1;
            continue;
        }
        // A first drawing finds the plot's extent (and centres texts not yet placed), as the
        // window's first paint does.
        measurePlot(plot);
        const QSize area = plotAreaSize(plot);
        QImage image(std::clamp(area.width(), 1, MaxImageSide), std::clamp(area.height(), 1, MaxImageSide),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        std::vector<TickReport> ticks;
        {
            QPainter painter(&image);
            RenderOptions options;
            options.onTick = [&](const TickReport& t) { ticks.push_back(t); };
            renderPlot(plot, painter, options);
        }
        const QString file = QDir(outDir).filePath(QStringLiteral("plot-%1.png").arg(n));
        if (!image.save(file, "PNG")) return fail("Cannot write \"" + file.toStdString() + "\".");
        for (const TickReport& t : ticks)
            std::printf("tick\t%d\t%d\t%s\t%.17g\t%d\t%s\n", n, t.curve, t.axis == AxisX ? "x" : "y",
                        static_cast<double>(t.value), t.pixel,
                        t.label.empty() ? "-" : oneLineText(t.label).c_str());
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
