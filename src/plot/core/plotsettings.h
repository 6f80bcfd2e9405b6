#pragma once
// The rules of the Modify Plot dialog: what it shows of a plot's axes and curves, how its
// entries are checked, and how they reach the plot.
//
// Axes: the X axis and the left Y axis are labelled from the first curve, the right-hand Y
// axis from a second curve with its own Y scale. Every curve is drawn against the X axis; every
// curve but that second one against the left Y axis. Settings of an axis go to every curve drawn
// against it, so the drawn data and the labelled axes agree.
//
// Every entry is checked before anything changes: finite bounds with the minimum below the
// maximum, a logarithmic axis only where its bounds and every value drawn against it are
// positive, an interval that divides the axis into 1 to 1000 major intervals at which labels can
// read the ticks apart, and label font sizes of 6 to 99.
#include "model/numfmt.h"
#include "plot/core/plotmodel.h"

#include <optional>
#include <string>
#include <vector>

namespace pvz::plot {

// Why a number field's text (name: "minimum", "maximum", "low value", ...) is refused, as the
// plot dialogs say it: "the <name> must be a number." for a text that reads as none, "the <name>
// must lie above -1e99 and below 1e99." for a number beyond what a plot holds, "the <name> is too
// close to 0 to be held: it would be kept as 0." for a number other than 0 that a double holds
// only as 0 ("1e-400").
std::string numberRefusal(const std::string& name, const std::string& text);
// A number field's text as a plot bound: a number whose magnitude is below 1e99 and that a double
// holds as it is or as a number other than 0; nothing for any other text (numberRefusal words why).
std::optional<double> plotNumber(const std::string& text);
// Why an axis is refused whose ticks lie closer together than labels with all the digits of a
// double can tell apart.
inline constexpr const char* TicksTooClose =
    "the ticks lie too close together for their labels to tell them apart: choose a wider range or a "
    "larger interval.";

// The labelled axes of a plot whose labels read its ticks in no digits, which the dialog refuses
// with TicksTooClose: a plot read from a file. They are drawn without labels (drawnLabelFormat).
std::vector<LabelRole> axesWithoutLabels(const Plot& plot);

// Axes of the dialog, named by their label roles: LabelRoleX, LabelRoleLeftY, LabelRoleRightY.
// Whether the plot has a right-hand Y axis (its second curve has its own Y scale).
bool hasRightAxis(const Plot& plot);
// The Y axis curve index is drawn against.
LabelRole yAxisOf(const Plot& plot, int curveIndex);
// The curve whose settings an axis is labelled with.
const Curve& labelledCurve(const Plot& plot, LabelRole axis);
// Name of an axis in messages: "X axis", "Y axis", "right-hand Y axis".
const char* axisName(LabelRole axis);

// A number field. While its text is what the program wrote there, the field stands for the exact
// value it was written from (a format with fewer digits does not round an axis bound away).
struct NumberEntry {
    std::string text;
    std::optional<double> exact;
    std::string exactText; // the text exact was written as

    // The value in form, with the more digits that reading it to within tolerance takes, never as
    // 0 for another value (fieldText).
    static NumberEntry shown(double value, NumberFormat form, Extended tolerance = 0);
    // The value shown as text, which stands for it while the field holds that text.
    static NumberEntry standingFor(double value, std::string text);
    static NumberEntry typed(std::string text);
    // The exact value while the text is unchanged, else the text read as a finite number.
    std::optional<double> value() const;
};

// One axis as the dialog shows it.
struct AxisEntry {
    NumberFormat format; // tick labels: "E" (FloatDecimal) or "F" (FixedDecimal) and digits
    NumberEntry minimum, maximum;
    NumberEntry interval; // between major ticks, on a linear axis
    bool logarithmic = false;
    bool gridLines = false;
    std::string fontSize; // of the tick labels
};

// The line, symbol, colour and smoothing of one curve.
struct CurveStyle {
    std::int16_t line = SolidLine;
    std::int16_t symbol = 0;
    std::int16_t colour = 0;
    bool smooth = false;
    bool operator==(const CurveStyle&) const = default;
};

struct PlotSettings {
    AxisEntry x, leftY;
    std::optional<AxisEntry> rightY; // when the plot has a right-hand Y axis
    std::vector<CurveStyle> curves;  // in list order

    // The entry of an axis; nullptr for a right-hand axis the plot does not have.
    AxisEntry* axis(LabelRole role);
    const AxisEntry* axis(LabelRole role) const;
};

// The dialog's entries from the plot (which must have a curve).
PlotSettings plotSettingsOf(const Plot& plot);
AxisEntry axisEntryOf(const Plot& plot, LabelRole axis);
CurveStyle curveStyleOf(const Curve& curve);

// The interval between the major ticks of an axis (the whole range when it has no interval),
// in its label format, read to within LabelTolerance of itself (the entry keeps the exact
// interval while its text is unchanged).
NumberEntry intervalEntryOf(const CurveAxis& axis);

// A new label format chosen: the bounds and interval that are numbers are shown in it, each
// read as the labels of the axis they describe read their ticks.
void setEntryFormat(AxisEntry& entry, NumberFormat form);
// Logarithmic or linear chosen; a logarithmic axis gets fixed labels without digits (the bounds
// keep their texts).
void setEntryLogarithmic(AxisEntry& entry, bool logarithmic);

// Major intervals for an interval over minimum..maximum: the range over the interval, rounded,
// when the interval divides the range into that many whole parts: each tick that steps of the
// interval would give, the last included, lies within LabelTolerance of a part from the tick
// drawn, as a label from its tick. Nothing for an interval that is not a positive number, does
// not divide the range so, or would give more than MaxMajorIntervals intervals.
std::optional<int> majorIntervalsFor(double minimum, double maximum, double interval);
// The whole number of parts nearest to the range over the interval, 1 to MaxMajorIntervals;
// nothing for an interval that is not a positive number, more than twice the range, or that
// would give more than MaxMajorIntervals intervals.
std::optional<int> nearestMajorIntervals(double minimum, double maximum, double interval);
// Why the plot dialogs refuse an interval (typed as text, read as interval) over
// minimum..maximum; empty when majorIntervalsFor takes it. An interval that does not divide the
// axis into whole parts is refused with the nearest intervals that do, written in format.
std::string intervalRefusal(double minimum, double maximum, std::optional<double> interval,
                            const std::string& text, NumberFormat format);

// The entry of the dialog a refusal points at.
enum class SettingsField { Minimum, Maximum, Scale, Interval, FontSize };
struct SettingsError {
    LabelRole axis = LabelRoleX;
    SettingsField field = SettingsField::Minimum;
    std::string message;
};

// Checks every entry and, when all are valid, stores them into the plot: each axis into every
// curve drawn against it, its label font size into the plot, each style into its curve. When an
// entry is refused nothing changes and the first refusal is returned (X axis, left Y, right Y;
// within an axis minimum, maximum, scale, interval, font size).
std::optional<SettingsError> applyPlotSettings(Plot& plot, const PlotSettings& settings);

// The curve list entry: its number, ". ", its Y title, " vs. " and its X title (UTF-8).
std::string curveListEntry(const Curve& curve);

// Removes curve index with its legend entries; the other legends follow their curves'
// new numbers, and the axes are made to agree with the new first (and second) curve. Returns false,
// changing nothing, when it is the only curve: then the plot itself is to be removed.
bool deleteCurve(Plot& plot, int index);

// Gives every curve the settings of the axes it is drawn against.
void alignAxes(Plot& plot);

} // namespace pvz::plot
