#include "plot/core/plotsettings.h"

#include "plot/core/plotaxes.h"
#include "plot/core/plotstyle.h"
#include "plot/core/textsettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace pvz::plot {

bool hasRightAxis(const Plot& plot) {
    return plot.curves.size() > 1 && plot.curves[1].ownYScale;
}

LabelRole yAxisOf(const Plot& plot, int curveIndex) {
    return curveIndex == 1 && hasRightAxis(plot) ? LabelRoleRightY : LabelRoleLeftY;
}

const Curve& labelledCurve(const Plot& plot, LabelRole axis) {
    return plot.curves[axis == LabelRoleRightY ? 1 : 0];
}

const char* axisName(LabelRole axis) {
    switch (axis) {
    case LabelRoleX:
        return "X axis";
    case LabelRoleRightY:
        return "right-hand Y axis";
    default:
        return "Y axis";
    }
}

namespace {

Axis curveAxisOf(LabelRole role) {
    return role == LabelRoleX ? AxisX : AxisY;
}

bool drawnAgainst(const Plot& plot, int curveIndex, LabelRole role) {
    return role == LabelRoleX || yAxisOf(plot, curveIndex) == role;
}

} // namespace

std::vector<LabelRole> axesWithoutLabels(const Plot& plot) {
    std::vector<LabelRole> without;
    if (plot.curves.empty()) return without;
    for (LabelRole role : {LabelRoleX, LabelRoleLeftY, LabelRoleRightY}) {
        if (role == LabelRoleRightY && !hasRightAxis(plot)) continue;
        const CurveAxis& a = labelledCurve(plot, role).axis[curveAxisOf(role)];
        if (a.labelFormat.Style != NoShow && !labelsReadable(a)) without.push_back(role);
    }
    return without;
}

namespace {

// A number other than 0 that a double holds only as 0.
bool keptAsZero(Extended v) {
    return v != 0 && static_cast<double>(v) == 0;
}

} // namespace

std::optional<double> plotNumber(const std::string& text) {
    Extended v = 0;
    if (!parseReal(text, v)) return std::nullopt;
    if (!std::isfinite(v) || std::fabs(v) >= InfinityValue || keptAsZero(v)) return std::nullopt;
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::string numberRefusal(const std::string& name, const std::string& text) {
    Extended v = 0;
    if (parseReal(text, v) && keptAsZero(v))
        return "the " + name + " is too close to 0 to be held: it would be kept as 0.";
    if (parseReal(text, v) && !std::isnan(v)) return "the " + name + " must lie above -1e99 and below 1e99.";
    return "the " + name + " must be a number.";
}

NumberEntry NumberEntry::shown(double value, NumberFormat form, Extended tolerance) {
    return standingFor(value, fieldText(value, form, tolerance));
}

NumberEntry NumberEntry::standingFor(double value, std::string text) {
    NumberEntry e;
    e.text = std::move(text);
    e.exact = value;
    e.exactText = e.text;
    return e;
}

NumberEntry NumberEntry::typed(std::string text) {
    NumberEntry e;
    e.text = std::move(text);
    return e;
}

std::optional<double> NumberEntry::value() const {
    if (exact && text == exactText && std::isfinite(*exact)) return exact;
    return plotNumber(text);
}

AxisEntry* PlotSettings::axis(LabelRole role) {
    switch (role) {
    case LabelRoleX:
        return &x;
    case LabelRoleRightY:
        return rightY ? &*rightY : nullptr;
    default:
        return &leftY;
    }
}

const AxisEntry* PlotSettings::axis(LabelRole role) const {
    return const_cast<PlotSettings*>(this)->axis(role);
}

NumberEntry intervalEntryOf(const CurveAxis& a) {
    const double range = a.maximum - a.minimum;
    const double interval = a.majorIntervals >= 1 ? range / a.majorIntervals : range;
    return NumberEntry::shown(interval, a.labelFormat, LabelTolerance * std::fabs(interval));
}

AxisEntry axisEntryOf(const Plot& plot, LabelRole role) {
    const CurveAxis& a = labelledCurve(plot, role).axis[curveAxisOf(role)];
    const FieldTolerances tolerance = fieldTolerances(a);
    AxisEntry e;
    e.format = a.labelFormat;
    e.minimum = NumberEntry::shown(a.minimum, a.labelFormat, tolerance.minimum);
    e.maximum = NumberEntry::shown(a.maximum, a.labelFormat, tolerance.maximum);
    e.interval = intervalEntryOf(a);
    e.logarithmic = a.logarithmic;
    e.gridLines = a.gridLines;
    e.fontSize = std::to_string(plot.labelFont[static_cast<std::size_t>(role)].size);
    return e;
}

CurveStyle curveStyleOf(const Curve& c) {
    return {c.line, c.symbol, c.colour, c.smooth};
}

PlotSettings plotSettingsOf(const Plot& plot) {
    PlotSettings s;
    s.x = axisEntryOf(plot, LabelRoleX);
    s.leftY = axisEntryOf(plot, LabelRoleLeftY);
    if (hasRightAxis(plot)) s.rightY = axisEntryOf(plot, LabelRoleRightY);
    for (const Curve& c : plot.curves) s.curves.push_back(curveStyleOf(c));
    return s;
}

void setEntryFormat(AxisEntry& e, NumberFormat form) {
    e.format = form;
    // The bounds read as the labels of the axis they describe would read its first and last tick.
    FieldTolerances tolerance;
    const auto minimum = e.minimum.value(), maximum = e.maximum.value(), interval = e.interval.value();
    if (minimum && maximum && interval)
        tolerance = fieldTolerances(
            labelledAxis(*minimum, *maximum, nearestMajorIntervals(*minimum, *maximum, *interval).value_or(0),
                         e.logarithmic, form));
    if (minimum) e.minimum = NumberEntry::shown(*minimum, form, tolerance.minimum);
    if (maximum) e.maximum = NumberEntry::shown(*maximum, form, tolerance.maximum);
    if (interval) e.interval = NumberEntry::shown(*interval, form, LabelTolerance * std::fabs(*interval));
}

void setEntryLogarithmic(AxisEntry& e, bool logarithmic) {
    e.logarithmic = logarithmic;
    if (logarithmic) e.format = {FixedDecimal, 0};
}

std::optional<int> nearestMajorIntervals(double minimum, double maximum, double interval) {
    if (!std::isfinite(interval) || !(interval > 0)) return std::nullopt;
    const Extended ratio = (static_cast<Extended>(maximum) - minimum) / interval;
    if (!std::isfinite(ratio) || ratio < 0.5L || ratio > MaxMajorIntervals + 0.5L) return std::nullopt;
    const int n = std::max(roundToInt(ratio), 1);
    if (n > MaxMajorIntervals) return std::nullopt;
    return n;
}

namespace {

// Whether the interval divides the range into n parts: every tick that steps of the interval
// would give lies as near to the tick drawn as a label to its tick, the last one included.
bool dividesInto(double minimum, double maximum, Extended interval, int n) {
    const Extended part = (static_cast<Extended>(maximum) - minimum) / n;
    return n * std::fabs(part - interval) <= LabelTolerance * part;
}

} // namespace

std::optional<int> majorIntervalsFor(double minimum, double maximum, double interval) {
    const std::optional<int> n = nearestMajorIntervals(minimum, maximum, interval);
    if (!n || !dividesInto(minimum, maximum, interval, *n)) return std::nullopt;
    return n;
}

std::string intervalRefusal(double minimum, double maximum, std::optional<double> interval,
                            const std::string& text, NumberFormat format) {
    if (interval && majorIntervalsFor(minimum, maximum, *interval)) return {};
    const std::string anyParts = "the interval must be a positive number that divides the axis into 1 to " +
                                 std::to_string(MaxMajorIntervals) + " parts.";
    if (!interval || !std::isfinite(*interval) || !(*interval > 0)) return anyParts;
    const Extended range = static_cast<Extended>(maximum) - minimum;
    const Extended ratio = range / *interval;
    if (!std::isfinite(ratio) || ratio > MaxMajorIntervals) return anyParts;
    // The whole parts on either side of the interval typed: fewer and larger, more and smaller.
    std::vector<int> nearest;
    const int below = static_cast<int>(std::max<Extended>(std::floor(ratio), 1));
    nearest.push_back(below);
    if (ratio > below && below < MaxMajorIntervals) nearest.push_back(below + 1);
    std::string offer;
    for (const int n : nearest) {
        const Extended part = range / n;
        offer += (offer.empty() ? "" : " and ") + fieldText(part, format, LabelTolerance * part / n) + " (" +
                 std::to_string(n) + (n == 1 ? " part)" : " parts)");
    }
    std::string typed = text;
    trimBlanks(typed);
    return "the interval " + typed + " does not divide the axis into whole parts; " +
           (nearest.size() == 1 ? "the nearest that does is " : "the nearest that do are ") + offer + ".";
}

namespace {

// One axis's entries, checked: the settings every curve drawn against the axis takes (in a
// curve axis) and its label font size.
struct AxisSettings {
    CurveAxis axis;
    int fontSize = 12;
};

SettingsError refusal(LabelRole role, SettingsField field, const std::string& text) {
    std::string m = axisName(role);
    m[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(m[0])));
    return {role, field, m + ": " + text};
}

std::optional<SettingsError> checkAxis(const Plot& plot, LabelRole role, const AxisEntry& e,
                                       AxisSettings& out) {
    const auto minimum = e.minimum.value();
    if (!minimum) return refusal(role, SettingsField::Minimum, numberRefusal("minimum", e.minimum.text));
    const auto maximum = e.maximum.value();
    if (!maximum) return refusal(role, SettingsField::Maximum, numberRefusal("maximum", e.maximum.text));
    if (!(*maximum > *minimum) || !std::isfinite(*maximum - *minimum))
        return refusal(role, SettingsField::Maximum, "the maximum must be greater than the minimum.");
    if (e.logarithmic) {
        if (!(*minimum > 0))
            return refusal(role, SettingsField::Minimum,
                           "a logarithmic axis needs a minimum greater than 0.");
        const Axis a = curveAxisOf(role);
        for (std::size_t i = 0; i < plot.curves.size(); ++i) {
            if (!drawnAgainst(plot, static_cast<int>(i), role)) continue;
            const Curve& c = plot.curves[i];
            const std::vector<double>& values = a == AxisX ? c.x : c.y;
            const auto n = static_cast<std::size_t>(c.pointCount());
            if (std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                            [](double v) { return !(v > 0); }))
                return refusal(role, SettingsField::Scale,
                               "a logarithmic axis needs positive values, and curve " +
                                   std::to_string(i + 1) + " has a value of 0 or below.");
        }
    }
    const auto interval = e.interval.value();
    std::optional<int> majors = interval ? majorIntervalsFor(*minimum, *maximum, *interval) : std::nullopt;
    if (!majors) {
        // A logarithmic axis has no interval field to mend: its count stays.
        if (!e.logarithmic)
            return refusal(role, SettingsField::Interval,
                           intervalRefusal(*minimum, *maximum, interval, e.interval.text, e.format));
        majors = labelledCurve(plot, role).axis[curveAxisOf(role)].majorIntervals;
    }
    if (!labelsReadable(labelledAxis(*minimum, *maximum, *majors, e.logarithmic, e.format)))
        return refusal(role, e.logarithmic ? SettingsField::Maximum : SettingsField::Interval, TicksTooClose);
    const auto size = parseFontSize(e.fontSize);
    if (!size)
        return refusal(role, SettingsField::FontSize,
                       "the font size must be a whole number from " + std::to_string(MinFontSize) + " to " +
                           std::to_string(MaxFontSize) + ".");
    out.axis.minimum = *minimum;
    out.axis.maximum = *maximum;
    out.axis.majorIntervals = static_cast<std::int16_t>(*majors);
    out.axis.logarithmic = e.logarithmic;
    out.axis.gridLines = e.gridLines;
    out.axis.labelFormat = e.format;
    out.fontSize = *size;
    return std::nullopt;
}

// The settings an axis passes on to the curves drawn against it (not the minor ticks, the source
// quantity or the title).
void copyAxisSettings(CurveAxis& to, const CurveAxis& from) {
    to.minimum = from.minimum;
    to.maximum = from.maximum;
    to.majorIntervals = from.majorIntervals;
    to.logarithmic = from.logarithmic;
    to.gridLines = from.gridLines;
    to.labelFormat = from.labelFormat;
}

constexpr std::array<LabelRole, 3> Roles{LabelRoleX, LabelRoleLeftY, LabelRoleRightY};

} // namespace

std::optional<SettingsError> applyPlotSettings(Plot& plot, const PlotSettings& settings) {
    if (plot.curves.empty()) return std::nullopt;
    std::array<std::optional<AxisSettings>, 4> checked;
    for (LabelRole role : Roles) {
        const AxisEntry* e = settings.axis(role);
        if (!e || (role == LabelRoleRightY && !hasRightAxis(plot))) continue;
        AxisSettings s;
        if (auto error = checkAxis(plot, role, *e, s)) return error;
        checked[static_cast<std::size_t>(role)] = s;
    }

    for (LabelRole role : Roles) {
        const auto& s = checked[static_cast<std::size_t>(role)];
        if (!s) continue;
        plot.labelFont[static_cast<std::size_t>(role)].size = s->fontSize;
        for (std::size_t i = 0; i < plot.curves.size(); ++i)
            if (drawnAgainst(plot, static_cast<int>(i), role))
                copyAxisSettings(plot.curves[i].axis[curveAxisOf(role)], s->axis);
    }
    for (std::size_t i = 0; i < plot.curves.size() && i < settings.curves.size(); ++i) {
        Curve& c = plot.curves[i];
        const CurveStyle& st = settings.curves[i];
        c.line = st.line;
        c.symbol = st.symbol;
        c.colour = st.colour;
        c.smooth = st.smooth;
    }
    return std::nullopt;
}

std::string curveListEntry(const Curve& c) {
    return std::to_string(c.number) + ". " + c.axis[AxisY].title.utf8() + " vs. " +
           c.axis[AxisX].title.utf8();
}

void alignAxes(Plot& plot) {
    if (plot.curves.empty()) return;
    const auto first = plot.curves.front().axis;
    for (std::size_t i = 1; i < plot.curves.size(); ++i) {
        Curve& c = plot.curves[i];
        copyAxisSettings(c.axis[AxisX], first[AxisX]);
        if (yAxisOf(plot, static_cast<int>(i)) == LabelRoleLeftY)
            copyAxisSettings(c.axis[AxisY], first[AxisY]);
    }
}

bool deleteCurve(Plot& plot, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= plot.curves.size() || plot.curves.size() < 2)
        return false;
    plot.renumberCurves();
    const int number = index + 1;
    std::erase_if(plot.texts, [number](const TextItem& t) { return t.legendOf == number; });
    for (TextItem& t : plot.texts)
        if (t.legendOf > number) --t.legendOf;
    plot.curves.erase(plot.curves.begin() + index);
    plot.renumberCurves();
    alignAxes(plot);
    return true;
}

} // namespace pvz::plot
