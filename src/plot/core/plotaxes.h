#pragma once
// Axes of a curve: the mapping of values to pixels (linear or base-10 logarithmic), the major
// ticks with their labels, the split of an exponent label, the minor tick positions and the
// rules for tick labels: the digits that tell an axis's ticks apart and the stride at which its
// labels are drawn without touching.
#include "model/appstate.h"
#include "plot/core/plotmodel.h"

#include <optional>
#include <string>
#include <vector>

namespace pvz::plot {

// The most major intervals a linear axis is divided into by the plot dialogs.
inline constexpr int MaxMajorIntervals = 1000;
// No axis gets more major ticks than this, whatever its settings: a linear axis of
// MaxMajorIntervals parts keeps its last tick, also when the accumulated steps stop just short
// of the maximum and the maximum follows as one more tick.
inline constexpr int MaxTicksPerAxis = MaxMajorIntervals + 2;

// One axis of a curve laid over one edge of the frame.
class AxisScale {
public:
    // origin: the pixel of the minimum (the frame's left edge for X, its bottom edge for Y);
    // span: the pixels up to the maximum (right - left for X, top - bottom for Y, negative).
    AxisScale(const CurveAxis& axis, Extended origin, Extended span);
    static AxisScale x(const CurveAxis& axis, const PlotRect& frame);
    static AxisScale y(const CurveAxis& axis, const PlotRect& frame);

    const CurveAxis& axis() const { return axis_; }
    bool logarithmic() const { return axis_.logarithmic; }
    // The limits are finite numbers, the minimum lies below the maximum and, on a logarithmic
    // axis, above 0. Nothing is drawn against an axis that is not usable.
    bool usable() const { return usable_; }
    // Whole decades between the limits of a logarithmic axis (0 on a linear one).
    int decades() const { return decades_; }

    // The value, or its base-10 logarithm on a logarithmic axis.
    Extended transform(Extended v) const;
    // True when the value has a place on the axis: a number, and above 0 on a logarithmic axis.
    bool placeable(Extended v) const;
    // The pixel of a placeable value on a usable axis, limited to +-CoordinateLimit.
    int pixel(Extended v) const;
    // The pixel of a value, or nothing when the axis is not usable or the value not placeable.
    std::optional<int> pixelOf(Extended v) const;
    // The pixel of an already transformed value (spline points), limited the same way.
    int pixelOfTransformed(Extended t) const;

private:
    CurveAxis axis_;
    Extended origin_, span_;
    bool usable_ = false;
    int decades_ = 0;
    Extended low_ = 0, high_ = 1; // transformed limits
};

struct Tick {
    Extended value = 0;
    int pixel = 0;
    bool labelled = false;
    std::string label; // the value in the axis's label format
};

// The major ticks of an axis, from its minimum to its maximum. A linear axis gets its major
// intervals + 1 ticks, all labelled; a logarithmic axis of up to 3 decades a tick at every
// integer mantissa, wider ones at the powers of ten only, labelled at the minimum and the powers
// of ten. The last tick is the maximum. On a linear axis a tick within rounding of zero is 0.
// An unusable axis, a linear axis without intervals or whose step is no positive number gives
// no tick; no axis gives more than MaxTicksPerAxis.
class TickGenerator {
public:
    // Labels in the axis's own format, or in labelFormat.
    explicit TickGenerator(const AxisScale& scale);
    TickGenerator(const AxisScale& scale, NumberFormat labelFormat);
    // The next tick; false when the axis has no more.
    bool next(Tick& tick);

private:
    Extended nextLogValue(Extended previous, bool& powerOfTen) const;

    AxisScale scale_;
    NumberFormat labelFormat_;
    Extended step_ = 0;
    Extended previous_ = 0;
    int count_ = 0;
    bool done_ = false;
};

// The label of a tick value in the axis's format. Zero never shows a sign ("0.0", not "-0.0",
// also for a value that only rounds to zero in the format) and shows without an exponent ("0",
// not "0E+00").
std::string tickLabelText(Extended value, NumberFormat format);

// The values of an axis's labelled ticks in tick order, as its drawing generates them. A tick
// that only repeats the one before (the maximum after steps that stopped a rounding error short
// of it) is left out: it stands at the same place.
std::vector<Extended> labelledTickValues(const CurveAxis& axis);

// A format in which no two of the values get the same label: `format` itself when it is one,
// else the same style with the fewest more digits (decimals, or the mantissa's digits in exponent
// form) that is, up to mostDigits; mostDigits when none up to it is. A format without labels
// (NoShow), or one with mostDigits digits or more, stays as it is.
NumberFormat distinguishingFormat(const std::vector<Extended>& values, NumberFormat format, int mostDigits);

// The most digits the drawing adds to an axis's label format to tell its ticks apart.
inline constexpr int MaxExtraLabelDigits = 6;

// The format an axis's tick labels are drawn in: its own, or, where that would give two of its
// ticks the same label, the distinguishing format with at most MaxExtraLabelDigits more digits.
// The axis keeps its own format.
NumberFormat drawnLabelFormat(const CurveAxis& axis);

// A tick label in exponent form ("1.5E+03"): what is drawn of it. The mantissa is empty for
// "1" and "-" for "-1"; otherwise it is followed by a multiplication sign.
struct ExponentLabel {
    std::string mantissa;
    bool timesSign = false;
    std::string exponent; // without a plus sign or leading zeros: "3", "-5", "12"
    // The label as text: "1.5 x 10^3", "10^-5", "-10^12".
    std::string text() const;
};
// Nothing for a label without an "E".
std::optional<ExponentLabel> splitExponentLabel(const std::string& label);

// Minor ticks drawn between two major pixels: the axis's count, but no more than the pixels
// between them hold (more would only draw over each other).
int minorTickCount(int from, int to, int minorTicks);
// Position of minor tick i (1..count) between the major pixels from and to.
int minorTickPixel(int from, int to, int i, int count);

// Whether a label's box keeps at least gap pixels from another's (always, when there is none).
bool labelKeepsClear(const std::optional<PlotRect>& lastDrawn, const PlotRect& label, int gap);

// Which tick labels of an axis are drawn, the same on every output. boxes are the boxes the
// labels would fill, in tick order. Drawn are every k-th label from the first, k the smallest
// stride at which no two drawn labels come within gap pixels of each other; when lastAtMaximum
// (the last label belongs to the tick at the axis maximum), that label is left out of the stride
// and drawn when it keeps clear of the last label drawn before it.
std::vector<bool> labelsAtStride(const std::vector<PlotRect>& boxes, int gap, bool lastAtMaximum);
// The gap between two tick labels, and between labels and the axis titles: two screen pixels
// at the output's scale.
int labelGap(double scale);

} // namespace pvz::plot
