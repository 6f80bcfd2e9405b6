#pragma once
// The geometry of a curve: the path of its line (straight segments, or a smooth cubic spline
// through its points, fitted to the logarithms on a logarithmic axis), the positions of its
// symbols inside the frame, and the outlines of the 15 plot symbols.
#include "model/appstate.h"
#include "plot/core/plotaxes.h"
#include "plot/core/plotmodel.h"

#include <optional>
#include <span>
#include <vector>

namespace pvz::plot {

// A curve of more points than this is drawn with straight segments even when smoothing is on.
inline constexpr int MaxSmoothedPoints = 60;
// A smoothed curve is drawn through this many evenly spaced abscissas.
inline constexpr int SplineSamples = 60;

// The cubic spline through points with strictly monotonic abscissas whose third derivative at
// each end matches that of the cubic through the four end points (a parabola through three
// points, the straight line through two).
class CubicSpline {
public:
    // Nothing for fewer than 2 points, unequal column lengths, or abscissas that are not numbers
    // or not strictly increasing or decreasing.
    static std::optional<CubicSpline> fit(std::span<const Extended> x, std::span<const Extended> y);
    Extended operator()(Extended u) const;

private:
    std::vector<Extended> x_, y_, b_, c_, d_; // by ascending abscissa
};

// The points of a curve's line in pixels: its placeable points joined by straight segments
// (points that have no place on an axis, such as 0 on a logarithmic one, are left out), or, when
// smooth is asked and the curve has 2 to 60 points, the spline through them sampled at 60
// abscissas from the first point to the last. Empty when an axis is not usable.
std::vector<PlotPoint> curvePath(const Curve& curve, const AxisScale& xAxis, const AxisScale& yAxis,
                                 bool smooth);

// Whether a curve is drawn smooth: smoothing on and at most 60 points.
bool drawnSmooth(const Curve& curve);

// The pixels of the points that get a symbol: placeable points whose pixel lies in the frame
// grown by one pixel (left and top edges included, right and bottom edges excluded).
std::vector<PlotPoint> symbolPositions(const Curve& curve, const AxisScale& xAxis, const AxisScale& yAxis,
                                       const PlotRect& frame);

// ---- Symbols -----------------------------------------------------------------------------------
enum class SymbolShape { None, Circle, Square, TriangleUp, BowTie, TriangleDown, Hourglass, Diamond, Cross };

struct SymbolLook {
    SymbolShape shape = SymbolShape::None;
    bool filled = false;           // filled with the curve colour, else white
    bool halo = false;             // drawn over a white copy one plot-scale pixel larger
    bool diamondHighlight = false; // a white line along the lower right side of a filled diamond
};
// Symbol numbers: 1..15; larger numbers repeat them (16 is 1, 30 is 15); 0 and below none.
SymbolLook symbolLook(int symbolNo);

// The outline of a polygon symbol: five vertices, the first repeated to close it. Nothing for
// the circle, the cross and None.
std::optional<std::array<PlotPoint, 5>> symbolPolygon(SymbolShape shape, int x, int y, int halfSize);

} // namespace pvz::plot
