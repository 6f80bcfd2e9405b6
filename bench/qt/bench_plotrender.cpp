// Drawing a monthly plot of six curves (symbols, smoothing, grid lines, a legend and a right-hand
// scale) onto a 700 x 500 image (target: 5 ms), and the plot window with that plot: drawn again
// after a change and painted (target: one frame, 16 ms), and painted from its picture.
#include "plot/core/plotmodel.h"
#include "plot/plotrender.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace pvz;
using namespace pvz::plot;

Plot sixCurvePlot() {
    const char* names[] = {"Solar energy", "Load", "Energy sold", "Energy bought", "Efficiency", "Fraction"};
    std::vector<Curve> curves;
    for (int k = 0; k < 6; ++k) {
        Curve c;
        for (int m = 1; m <= 12; ++m) {
            c.x.push_back(m);
            c.y.push_back(50 + 35 * std::sin(m * 0.5 + k));
        }
        c.axis[AxisX] =
            CurveAxis{false, true, 1, 12, 11, 0, {FixedDecimal, 0}, 0, PStr<80>::fromUtf8("Month")};
        c.axis[AxisY] =
            CurveAxis{false, true, 0, 100, 5, 1, {FixedDecimal, 0}, 0, PStr<80>::fromUtf8(names[k])};
        c.smooth = true;
        c.line = static_cast<std::int16_t>(1 + k % 4);
        c.symbol = static_cast<std::int16_t>(2 * k + 1);
        c.colour = static_cast<std::int16_t>(k + 1);
        curves.push_back(std::move(c));
    }
    curves[1].ownYScale = true;
    QFont legendFont("Liberation Sans");
    legendFont.setPointSize(12);
    const QFontMetrics fm(legendFont);
    auto width = [&](std::string_view t) {
        return fm.horizontalAdvance(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    };
    return *makePlot(std::move(curves), MonthlyPlot, "Plot 1", width);
}

void BM_RenderMonthlyPlot(benchmark::State& state) {
    Plot plot = sixCurvePlot();
    QImage image(700, 500, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        renderPlot(plot, painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (plot.drawn.extent.right <= plot.frame.right) state.SkipWithError("the plot was not drawn");
}
BENCHMARK(BM_RenderMonthlyPlot)->Unit(benchmark::kMillisecond);

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The plot window on the screen with the six-curve plot.
struct ShownWindow {
    PlotWindow window;
    PaintCounter counter;
    ShownWindow() {
        window.addPlot(sixCurvePlot());
        window.show();
        // On a real display the window is mapped a little later: paints wait for it.
        QElapsedTimer t;
        t.start();
        do QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (!(window.windowHandle() && window.windowHandle()->isExposed()) && t.elapsed() < 5000);
        window.view()->installEventFilter(&counter);
    }
};

// Each round the plot is drawn again (as after an edit) and the view painted.
void BM_PlotWindowRedraw(benchmark::State& state) {
    ShownWindow shown;
    for (auto _ : state) {
        shown.window.plotChanged();
        shown.window.view()->repaint();
    }
    if (shown.counter.paints < static_cast<int>(state.iterations()))
        state.SkipWithError("the view was not painted");
}
BENCHMARK(BM_PlotWindowRedraw)->Unit(benchmark::kMillisecond);

// A paint without a change (an exposed or scrolled window): the picture copied to the screen.
void BM_PlotWindowExpose(benchmark::State& state) {
    ShownWindow shown;
    for (auto _ : state) shown.window.view()->repaint();
    if (shown.counter.paints < static_cast<int>(state.iterations()))
        state.SkipWithError("the view was not painted");
}
BENCHMARK(BM_PlotWindowExpose)->Unit(benchmark::kMillisecond);

} // namespace
