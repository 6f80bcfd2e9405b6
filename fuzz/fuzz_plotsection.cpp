// libFuzzer target: any bytes given to the plot-section reader give plots or a clean refusal.
// Plots that were read write out and read back to the same bytes, the plots shown are those the
// drawing check lets through, and everything the drawing computes from them (ticks of every
// axis, curve paths with and without smoothing, symbol positions) ends.
// Seeds: fuzz/seeds/fuzz_plotsection/: a section of two plots (six smoothed curves with a
// legend and a right-hand scale; a logarithmic axis), five plots of two curves with titles and
// legends, the same five with tick lengths, a frame, label and text sizes and text places of
// +-2^31, and the empty section.
#include "plot/core/plotaxes.h"
#include "plot/core/plotcurve.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Plot> plots;
    std::string error;
    if (!readPlotSection(std::span(data, size), plots, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    const std::vector<std::uint8_t> written = serializePlotSection(plots);
    std::vector<Plot> again;
    if (!readPlotSection(written, again, error) || serializePlotSection(again) != written) std::abort();

    // The plots the window shows: those the one check lets through, with a message exactly when
    // it refused some.
    std::vector<Plot> shown;
    const std::string refused = readPlotsToShow(std::span(data, size), "case", shown);
    std::size_t faulty = 0;
    for (const Plot& p : plots) faulty += plotDrawingFault(p).has_value() ? 1 : 0;
    if (shown.size() + faulty != plots.size() || refused.empty() != (faulty == 0)) std::abort();
    for (const Plot& p : shown)
        if (plotDrawingFault(p)) std::abort();
    for (const Plot& p : plots)
        for (const char c : p.title.bytes())
            if (static_cast<unsigned char>(c) < 0x20) std::abort(); // control characters read as blanks

    for (const Plot& p : plots) {
        const PlotRect frame = limitCoordinates(p.frame);
        for (const Curve& c : p.curves) {
            const AxisScale xs = AxisScale::x(c.axis[AxisX], frame), ys = AxisScale::y(c.axis[AxisY], frame);
            for (const AxisScale* s : {&xs, &ys}) {
                TickGenerator ticks(*s);
                Tick t;
                int n = 0;
                while (ticks.next(t))
                    if (++n > MaxTicksPerAxis) std::abort();
            }
            if (curvePath(c, xs, ys, true).size() > static_cast<std::size_t>(MaxCurvePoints)) std::abort();
            curvePath(c, xs, ys, false);
            symbolPositions(c, xs, ys, frame);
        }
    }
    return 0;
}
