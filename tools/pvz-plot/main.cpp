// pvz-plot CASE.PVZ OUT_DIR: draws every plot saved in a case file as the plot window shows it
// (screen scale) into OUT_DIR/plot-N.png, and lists, TAB-separated, each plot and the major
// ticks its drawing generated, so a plot can be checked without the windows:
//   plot  N  TITLE
//   tick  N  CURVE  AXIS  VALUE  PIXEL  LABEL
// AXIS is x (the first curve's X axis) or y (each curve's Y axis); VALUE is the tick's value with
// the digits the drawing holds it with (the fewest that read back to it, at least 17); PIXEL is
// the tick's pixel on the frame; LABEL is the label as drawn ("1.5 x 10^3" or "10^-5" for an
// exponent label) or "-" where none was drawn. Each place of an axis has one line: ticks at one
// place (within rounding of each other) are listed once, with the last one's value and the label
// drawn there. A file or plot section that cannot be read ends the tool with status 1 and one
// line on stderr, in the words the program opens such a case with; a case without plots is said so on stderr, with status 0. A
// plot that the program would not show either (plotDrawingFault: a frame, text position, tick
// length or font size beyond what is drawn, an axis limit that is no number) gets no picture and
// no ticks but one line on stderr; the other plots are drawn, and the status is 1. Each picture
// is the plot's drawing with a margin of 50 pixels right and below, at most PlotPictureLimit
// pixels each way. --help prints the usage on stdout.
#include "model/terminaltext.h"
#include "plot/core/plotaxes.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"
#include "plot/plotrender.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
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

constexpr const char* Usage =
    "usage: pvz-plot CASE.PVZ OUT_DIR\n"
    "Draws each plot saved in the case into OUT_DIR/plot-N.png and lists the plots\n"
    "and the ticks of their axes, TAB-separated:\n"
    "  plot  N  TITLE\n"
    "  tick  N  CURVE  AXIS  VALUE  PIXEL  LABEL\n";

// A tick's value with the digits it is held with: the fewest that read back to the same value,
// and at least the 17 of a double, so that whole numbers and the usual sizes show in full
// (39, 100000) and a value between two doubles shows the digits that tell it from both.
std::string heldValue(Extended value) {
    constexpr int MostDigits = std::numeric_limits<Extended>::max_digits10;
    char text[64];
    int digits = MostDigits;
    for (int p = 1; p < MostDigits; ++p) {
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, p);
        Extended back = 0;
        const auto read = std::from_chars(text, written.ptr, back, std::chars_format::general);
        if (read.ec == std::errc() && back == value) {
            digits = p;
            break;
        }
    }
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, std::max(digits, 17));
    return std::string(text, written.ptr);
}

// Whether two ticks reported one after the other stand at one place of their axis: within
// rounding of each other, by the measure in which the axis is divided.
bool samePlace(const Plot& plot, const TickReport& a, const TickReport& b) {
    if (a.curve != b.curve || a.axis != b.axis) return false;
    if (a.curve < 1 || a.curve > static_cast<int>(plot.curves.size())) return false;
    const CurveAxis& axis = plot.curves[static_cast<std::size_t>(a.curve - 1)].axis[a.axis];
    const AxisScale scale(axis, 0, 1000);
    return scale.usable() && sameTickPlace(scale, a.value, b.value);
}

// One tick a place: of the ticks at one place, the last (the maximum, where it ends the axis)
// with the label drawn at that place.
std::vector<TickReport> onePerPlace(const Plot& plot, const std::vector<TickReport>& ticks) {
    std::vector<TickReport> places;
    for (const TickReport& t : ticks) {
        if (!places.empty() && samePlace(plot, places.back(), t)) {
            std::string label = t.label.empty() ? places.back().label : t.label;
            places.back() = t;
            places.back().label = std::move(label);
            continue;
        }
        places.push_back(t);
    }
    return places;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", oneLineText(message).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(dropToolkitNotes);
    QGuiApplication app(argc, argv);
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
        for (const TickReport& t : onePerPlace(plot, ticks))
            std::printf("tick\t%d\t%d\t%s\t%s\t%d\t%s\n", n, t.curve, t.axis == AxisX ? "x" : "y",
                        heldValue(t.value).c_str(), t.pixel,
                        t.label.empty() ? "-" : oneLineText(t.label).c_str());
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
