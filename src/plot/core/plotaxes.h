#pragma once
// Axes of a curve: the mapping of values to pixels (linear or base-10 logarithmic), the major
// ticks with their labels, the split of an exponent label, the minor tick positions and the
// rules for tick labels: the digits at which they read their ticks' values and tell them apart,
// and the stride at which they are drawn without touching. The same rule gives the digits of
// the fields that show an axis's bounds and interval.
#include "model/appstate.h"
#include "plot/core/plotmodel.h"

#include <optional>
#include <string>
#include <vector>

namespace pvz::plot {

// The most decimals the plot dialogs offer for an axis's labels.
inline constexpr int MaxDigitsChoice = 9;

// The most major intervals a linear axis is divided into by the plot dialogs.
inline constexpr int MaxMajorIntervals = 1000;
// No axis gets more major ticks than this, whatever its settings (a damaged file may ask for
// thousands of intervals); a linear axis of MaxMajorIntervals parts keeps every tick.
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

// How the tick labels of an axis are written: in the format's style with its digits (decimals
// of the number, or of the mantissa in exponent form). In fixed style a value whose fixed text
// is too long to read (fixedTextTooLong: too large for fixed notation, or more digits than a
// double holds) is written in exponent form with exponentDigits decimals of its mantissa, or
// as formatReal writes it when exponentDigits is below 0.
struct TickLabelFormat {
    NumberFormat format;
    std::int16_t exponentDigits = -1;
    bool operator==(const TickLabelFormat&) const = default;
};

// The major ticks of an axis, from its minimum to its maximum. A linear axis gets its major
// intervals + 1 ticks, all labelled, tick k at minimum + k x (maximum - minimum) / intervals; a logarithmic axis of up to 3 decades a tick at every
// integer mantissa, wider ones at the powers of ten only, labelled at the minimum and the powers
// of ten. A logarithmic axis with fewer than two powers of ten among its ticks (3000 .. 6000,
// 2 .. 50) labels every tick: a single label would not tell how the axis runs. The last tick is
// the maximum. On a linear axis a tick within rounding of zero is 0. An unusable axis, a linear
// axis without intervals or whose step is no positive number gives no tick; no axis gives more
// than MaxTicksPerAxis.
class TickGenerator {
public:
    // Labels in the axis's own format, or in labelFormat.
    explicit TickGenerator(const AxisScale& scale);
    TickGenerator(const AxisScale& scale, TickLabelFormat labelFormat);
    // The next tick; false when the axis has no more.
    bool next(Tick& tick);

private:
    Extended nextLogValue(Extended previous, bool& powerOfTen) const;
    // Powers of ten among the ticks of a logarithmic axis, counted up to two.
    int powersOfTen() const;

    AxisScale scale_;
    TickLabelFormat labelFormat_;
    bool labelEveryTick_ = false; // a logarithmic axis with fewer than two powers of ten
    int intervals_ = 0; // of a linear axis
    Extended step_ = 0;
    Extended previous_ = 0;
    int count_ = 0;
    bool done_ = false;
};

// The label of a tick value in the axis's format. Zero never shows a sign ("0.0", not "-0.0",
// also for a value that only rounds to zero in the format) and shows without an exponent ("0",
// not "0E+00").
std::string tickLabelText(Extended value, const TickLabelFormat& format);
inline std::string tickLabelText(Extended value, NumberFormat format) {
    return tickLabelText(value, TickLabelFormat{format});
}

// Whether a text in fixed notation says more than a label can: it is in exponent form already
// (too large for fixed notation), or it shows more than DoubleDigits digits (a sign, the point
// and a lone 0 before it not counted), beyond which the digits of a double are rounding noise
// ("100000000000000005000000000000000") or the label is a row of zeros ("0.000...").
bool fixedTextTooLong(const std::string& text);

// ---- The labels' digits ------------------------------------------------------------------------
// A label reads its tick's value when the number it shows lies no further from that value than
// LabelTolerance of the distance to the nearest other tick of the axis. No two labels of an
// axis are equal, and they take the fewest digits at or above the axis's own at which both
// hold, up to the DoubleDigits significant digits a double holds.
inline constexpr Extended LabelTolerance = 0.02L;
inline constexpr int DoubleDigits = 17;

// A major tick of an axis at its place: whether it carries a label, and how far the label may lie
// from its value.
struct TickPlace {
    Extended value = 0;
    bool labelled = false;
    Extended tolerance = 0;
};
// The ticks of an axis, each place once, in tick order, as its drawing generates them: a tick
// that only repeats the one before (a logarithmic tick within rounding of the maximum that
// follows it) is left out, as it stands at the same place.
std::vector<TickPlace> tickPlaces(const CurveAxis& axis);
// Whether two ticks of a usable axis stand at one place: within 1e-9 of the axis's span of each
// other, in the measure in which the axis is divided (transform).
bool sameTickPlace(const AxisScale& scale, Extended a, Extended b);
// The values of its labelled places.
std::vector<Extended> labelledTickValues(const CurveAxis& axis);

struct LabelChoice {
    TickLabelFormat format;
    bool readable = false; // the labels read their values and tell them apart
};
// The format in which the labels of places read their values and tell them apart: the style of
// `format` with the fewest digits from its own at which they do. In exponent style at most
// DoubleDigits significant digits. In fixed style the fewest decimals, where a label too long
// for fixed notation at them (fixedTextTooLong) shows in exponent form with the fewest mantissa
// digits that read. When none does, the most digits, and readable is false. A format without
// labels (NoShow) stays as it is.
LabelChoice chooseLabelFormat(const std::vector<TickPlace>& places, NumberFormat format);

// The format an axis's tick labels are drawn in (the axis keeps its own): NoShow when its labels
// cannot read its ticks in any digits (a plot read from a file), as an axis draws no labels
// rather than labels that mislead.
TickLabelFormat drawnLabelFormat(const CurveAxis& axis);
// Whether an axis's labels can read its ticks' values and tell them apart.
bool labelsReadable(const CurveAxis& axis);
// An axis as the label rules see it: its limits, its major intervals (of a linear axis), its
// scale and its labels' format; the rest as a new axis has it.
CurveAxis labelledAxis(double minimum, double maximum, int majorIntervals, bool logarithmic,
                       NumberFormat labelFormat);
// The format a plot builder gives an axis: its own style with the digits at which its labels
// read (chooseLabelFormat), at most mostDigits.
NumberFormat builtLabelFormat(const CurveAxis& axis, int mostDigits);

// A bound or an interval of an axis as a field or a message shows it: in format, or with the
// fewest more digits at which it reads the value to within tolerance (none: any distance) and,
// unless the value is 0, does not read as 0; at most the digits a double holds. A fixed text
// that would say more than a label can (fixedTextTooLong: noise digits, a row of zeros) gives way
// to exponent form, as a label does, with the fewest mantissa digits that read the value (to
// within tolerance, or without one as the double itself). fieldFormat is the format it is
// written in.
std::string fieldText(Extended value, NumberFormat format, Extended tolerance);
NumberFormat fieldFormat(Extended value, NumberFormat format, Extended tolerance);
// How far the fields of an axis may lie from its minimum, its maximum and its interval: the
// tolerances of the labels at its first and last tick, and LabelTolerance of the interval. 0
// (any distance) for an axis without ticks.
struct FieldTolerances {
    Extended minimum = 0, maximum = 0, interval = 0;
};
FieldTolerances fieldTolerances(const CurveAxis& axis);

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
// The same for an output that must draw no fewer labels than another output of the axis draws
// (paper against the screen, whose fonts measure a little differently): drawnThere are the labels
// drawn there. The stride is the smallest that keeps the labels clear here, but no larger than
// the stride there (where none up to it keeps them clear, that stride), and the maximum's label is
// drawn also where it is drawn there. drawnThere of another length than boxes is no guide.
std::vector<bool> labelsAtStride(const std::vector<PlotRect>& boxes, int gap, bool lastAtMaximum,
                                 const std::vector<bool>& drawnThere);
// The gap between two tick labels, and between labels and the axis titles: two screen pixels
// at the output's scale.
int labelGap(double scale);

} // namespace pvz::plot
