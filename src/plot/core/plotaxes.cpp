#include "plot/core/plotaxes.h"

#include "model/calcmath.h"
#include "model/numfmt.h"
#include "plot/core/plotstyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace pvz::plot {

AxisScale::AxisScale(const CurveAxis& axis, Extended origin, Extended span)
    : axis_(axis), origin_(origin), span_(span) {
    const Extended lo = axis.minimum, hi = axis.maximum;
    usable_ = std::isfinite(lo) && std::isfinite(hi) && lo < hi && (!axis.logarithmic || lo > 0);
    if (!usable_) return;
    low_ = transform(lo);
    high_ = transform(hi);
    // Two limits closer than the logarithm can tell apart leave nothing to divide by.
    usable_ = high_ > low_;
    if (usable_ && axis.logarithmic) decades_ = roundToInt(high_ - low_);
}

AxisScale AxisScale::x(const CurveAxis& axis, const PlotRect& frame) {
    return AxisScale(axis, frame.left, static_cast<Extended>(frame.right) - frame.left);
}

AxisScale AxisScale::y(const CurveAxis& axis, const PlotRect& frame) {
    return AxisScale(axis, frame.bottom, static_cast<Extended>(frame.top) - frame.bottom);
}

Extended AxisScale::transform(Extended v) const {
    return axis_.logarithmic ? Log10(v) : v;
}

bool AxisScale::placeable(Extended v) const {
    return !std::isnan(v) && (!axis_.logarithmic || v > 0);
}

int AxisScale::pixel(Extended v) const {
    const Extended f = (transform(v) - low_) / (high_ - low_);
    return roundCoordinate(std::nearbyint(f * span_) + origin_);
}

std::optional<int> AxisScale::pixelOf(Extended v) const {
    if (!usable_ || !placeable(v)) return std::nullopt;
    return pixel(v);
}

int AxisScale::pixelOfTransformed(Extended t) const {
    return roundCoordinate(origin_ + span_ * (t - low_) / (high_ - low_));
}

namespace {

// A linear tick closer to 0 than this part of the step is 0.
constexpr Extended ZeroTolerance = 1e-6L;

bool allZeroDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c < '1' || c > '9'; });
}

} // namespace

bool fixedTextTooLong(const std::string& text) {
    if (text.find('E') != std::string::npos) return true;
    const auto first = text.find_first_of("0123456789");
    if (first == std::string::npos) return false;
    // A lone 0 before the point is no digit the value shows.
    const bool loneZero = text[first] == '0' && first + 1 < text.size() && text[first + 1] == '.';
    const auto digits = std::count_if(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
    return digits - (loneZero ? 1 : 0) > DoubleDigits;
}

std::string tickLabelText(Extended value, const TickLabelFormat& format) {
    std::string s = formatValue(value, format.format);
    // A fixed text too long to read: the mantissa with the digits the axis needs.
    if (format.format.Style == FixedDecimal && format.exponentDigits >= 0 && fixedTextTooLong(s))
        s = formatReal(value, NumberFormat{FloatDecimal, format.exponentDigits});
    const auto e = s.find('E');
    const std::string mantissa = s.substr(0, e);
    if (!allZeroDigits(mantissa) || mantissa.find('0') == std::string::npos) return s;
    // Zero, or a value the format rounds to zero: its digits without a sign or an exponent.
    return mantissa.front() == '-' || mantissa.front() == '+' ? mantissa.substr(1) : mantissa;
}

TickGenerator::TickGenerator(const AxisScale& scale) : TickGenerator(scale, {scale.axis().labelFormat}) {}

TickGenerator::TickGenerator(const AxisScale& scale, TickLabelFormat labelFormat)
    : scale_(scale), labelFormat_(labelFormat) {
    done_ = !scale_.usable();
    if (done_) return;
    if (scale_.logarithmic()) {
        labelEveryTick_ = powersOfTen() < 2;
        return;
    }
    const CurveAxis& a = scale_.axis();
    const int intervals = std::abs(static_cast<int>(a.majorIntervals));
    if (intervals == 0) {
        done_ = true;
        return;
    }
    intervals_ = intervals;
    step_ = (static_cast<Extended>(a.maximum) - a.minimum) / intervals;
    done_ = !(std::isfinite(step_) && step_ > 0);
}

Extended TickGenerator::nextLogValue(Extended previous, bool& powerOfTen) const {
    Extended e = std::trunc(Log10(previous));
    Extended m = previous / powerOrZero(10, e);
    if (m < 1) {
        e -= 1;
        m *= 10;
    }
    if (m >= 9.9999999L) {
        e += 1;
        m /= 10;
    }
    // The next integer mantissa; on an axis of more than 3 decades the next power of ten.
    const bool wholeDecades = std::abs(scale_.decades()) > 3;
    int taken = 0;
    for (int j = 1; j <= 10; ++j) {
        if (wholeDecades && j != 1 && j != 10) continue;
        if (j > 1.001L * m) {
            m = j;
            taken = j;
            break;
        }
    }
    powerOfTen = taken == 1 || taken == 10;
    Extended v = m * powerOrZero(10, e);
    if (v == previous) v *= 10;
    return v;
}

namespace {

// Whether a value is a power of ten, to the precision of the logarithm and the power.
bool isPowerOfTen(Extended v) {
    const Extended e = std::nearbyint(Log10(v));
    return std::fabs(v / powerOrZero(10, e) - 1) < 1e-9L;
}

} // namespace

int TickGenerator::powersOfTen() const {
    const Extended hi = scale_.axis().maximum;
    Extended v = scale_.axis().minimum;
    int count = isPowerOfTen(v) ? 1 : 0;
    // The ticks after the first as next() makes them; one cut back to the maximum is a power of
    // ten only when it is the maximum itself.
    for (int k = 1; k < MaxTicksPerAxis && count < 2 && v < hi; ++k) {
        bool powerOfTen = false;
        const Extended n = nextLogValue(v, powerOfTen);
        if (!(n > v) || n > hi) break;
        if (powerOfTen) ++count;
        v = n;
    }
    return count;
}

bool TickGenerator::next(Tick& tick) {
    if (done_ || count_ >= MaxTicksPerAxis) return false;
    const CurveAxis& a = scale_.axis();
    const Extended hi = a.maximum;
    const bool show = labelFormat_.format.Style != NoShow;
    bool labelled = show;
    Extended v = a.minimum;
    if (count_ > 0) {
        if (scale_.logarithmic()) {
            bool powerOfTen = false;
            v = nextLogValue(previous_, powerOfTen);
            labelled = show && (powerOfTen || labelEveryTick_);
        } else {
            // Each tick from its own number, never from a sum of steps: a sum carries the
            // rounding of every step, and on an axis far from 0 it can stop short of the
            // maximum by more than a label can tell, so that the maximum would follow as one
            // more tick a hair away. The last tick is the maximum itself.
            v = count_ >= intervals_ ? hi : static_cast<Extended>(a.minimum) + count_ * step_;
            // A tick within rounding of zero is 0.
            if (std::abs(v) < step_ * ZeroTolerance) v = 0;
        }
        // A step too small to move the value any further ends the axis at its maximum.
        if (!(v > previous_)) v = hi;
    }
    if ((count_ > 0 || scale_.logarithmic()) && v >= hi) {
        v = hi;
        done_ = true;
    }
    ++count_;
    previous_ = v;
    tick.value = v;
    tick.pixel = scale_.pixel(v);
    tick.labelled = labelled;
    tick.label = labelled ? tickLabelText(v, labelFormat_) : std::string();
    return true;
}

bool sameTickPlace(const AxisScale& scale, Extended a, Extended b) {
    const Extended span = scale.transform(scale.axis().maximum) - scale.transform(scale.axis().minimum);
    return std::fabs(scale.transform(b) - scale.transform(a)) <= span * 1e-9L;
}

std::vector<TickPlace> tickPlaces(const CurveAxis& axis) {
    // Only the values matter: any span does.
    const AxisScale scale(axis, 0, 1000);
    std::vector<TickPlace> places;
    if (!scale.usable()) return places;
    TickGenerator ticks(scale);
    for (Tick t; ticks.next(t);) {
        if (!places.empty() && sameTickPlace(scale, places.back().value, t.value)) {
            places.back().labelled = places.back().labelled || t.labelled;
            continue;
        }
        places.push_back({t.value, t.labelled, 0});
    }
    // Each label reads its value to a part of the distance to the nearest other tick.
    for (std::size_t i = 0; i < places.size(); ++i) {
        Extended gap = std::numeric_limits<Extended>::infinity();
        if (i > 0) gap = std::min(gap, places[i].value - places[i - 1].value);
        if (i + 1 < places.size()) gap = std::min(gap, places[i + 1].value - places[i].value);
        places[i].tolerance = std::isfinite(gap) ? LabelTolerance * gap : 0;
    }
    return places;
}

std::vector<Extended> labelledTickValues(const CurveAxis& axis) {
    std::vector<Extended> values;
    for (const TickPlace& p : tickPlaces(axis))
        if (p.labelled) values.push_back(p.value);
    return values;
}

namespace {

// The number a text shows; nothing for one that shows none.
std::optional<Extended> shownNumber(const std::string& text) {
    bool ok = false;
    const Extended v = parseRealOrInfinity(text, ok);
    if (!ok) return std::nullopt;
    return v;
}

// Whether the labels of places in format read their values and differ from each other.
bool labelsRead(const std::vector<const TickPlace*>& places, const TickLabelFormat& format) {
    std::vector<std::string> labels;
    labels.reserve(places.size());
    for (const TickPlace* p : places) {
        std::string label = tickLabelText(p->value, format);
        const std::optional<Extended> shown = shownNumber(label);
        if (!shown || !(std::fabs(*shown - p->value) <= p->tolerance)) return false;
        labels.push_back(std::move(label));
    }
    std::sort(labels.begin(), labels.end());
    return std::adjacent_find(labels.begin(), labels.end()) == labels.end();
}

// Decimals that fixed notation never gets past: the label stays within a program text.
constexpr int MostFixedDecimals = 230;

// The fewest digits from `from` up to `to` at which the labels of places, written in
// formatWith(digits), read; `to` when none do, and then readable is false.
template <class FormatWith>
std::int16_t fewestDigits(const std::vector<const TickPlace*>& places, int from, int to,
                          FormatWith formatWith, bool& readable) {
    readable = true;
    for (int d = from; d <= std::max(from, to); ++d)
        if (labelsRead(places, formatWith(static_cast<std::int16_t>(d)))) return static_cast<std::int16_t>(d);
    readable = false;
    return static_cast<std::int16_t>(std::max(from, to));
}

} // namespace

LabelChoice chooseLabelFormat(const std::vector<TickPlace>& places, NumberFormat format) {
    LabelChoice choice{{format}, true};
    if (format.Style == NoShow) return choice;
    std::vector<const TickPlace*> labelled;
    for (const TickPlace& p : places)
        if (p.labelled) labelled.push_back(&p);
    const int own = std::max<int>(format.Digits, 0);
    const int mostMantissaDigits = DoubleDigits - 1;
    if (format.Style != FixedDecimal) {
        // A mantissa never shows more digits than a double holds.
        const int from = std::min(own, mostMantissaDigits);
        choice.format.format.Digits = fewestDigits(
            labelled, from, mostMantissaDigits,
            [&](std::int16_t d) {
                return TickLabelFormat{{format.Style, d}};
            },
            choice.readable);
        return choice;
    }
    // Fixed style: the fewest decimals at which the labels read, each label too long for fixed
    // notation at them read in exponent form with all the mantissa digits a double holds. Past
    // DoubleDigits + 1 decimals every label is too long: more change nothing.
    const int mostDecimals = std::max(own, DoubleDigits + 1);
    const auto decimals = fewestDigits(
        labelled, own, mostDecimals,
        [&](std::int16_t d) {
            return TickLabelFormat{{FixedDecimal, d}, static_cast<std::int16_t>(mostMantissaDigits)};
        },
        choice.readable);
    choice.format.format.Digits = decimals;
    // Then the fewest mantissa digits for the labels in exponent form, when there are any.
    const bool anyTooLong = std::any_of(labelled.begin(), labelled.end(), [&](const TickPlace* p) {
        return fixedTextTooLong(formatReal(p->value, choice.format.format));
    });
    if (anyTooLong) {
        bool mantissaRead = false;
        choice.format.exponentDigits = fewestDigits(
            labelled, 0, mostMantissaDigits,
            [&](std::int16_t k) {
                return TickLabelFormat{choice.format.format, k};
            },
            mantissaRead);
        choice.readable = choice.readable && mantissaRead;
    }
    return choice;
}

TickLabelFormat drawnLabelFormat(const CurveAxis& axis) {
    const LabelChoice choice = chooseLabelFormat(tickPlaces(axis), axis.labelFormat);
    if (choice.readable) return choice.format;
    return TickLabelFormat{{NoShow, axis.labelFormat.Digits}};
}

bool labelsReadable(const CurveAxis& axis) {
    return chooseLabelFormat(tickPlaces(axis), axis.labelFormat).readable;
}

CurveAxis labelledAxis(double minimum, double maximum, int majorIntervals, bool logarithmic,
                       NumberFormat labelFormat) {
    CurveAxis a;
    a.minimum = minimum;
    a.maximum = maximum;
    a.majorIntervals = static_cast<std::int16_t>(majorIntervals);
    a.logarithmic = logarithmic;
    a.labelFormat = labelFormat;
    return a;
}

NumberFormat builtLabelFormat(const CurveAxis& axis, int mostDigits) {
    NumberFormat f = chooseLabelFormat(tickPlaces(axis), axis.labelFormat).format.format;
    f.Digits = static_cast<std::int16_t>(std::clamp<int>(f.Digits, axis.labelFormat.Digits,
                                                         std::max<int>(mostDigits, axis.labelFormat.Digits)));
    return f;
}

NumberFormat fieldFormat(Extended value, NumberFormat format, Extended tolerance) {
    if (!std::isfinite(value) || format.Digits < 0 || isInfinityValue(value)) return format;
    auto reads = [&](NumberFormat f) {
        const std::optional<Extended> shown = shownNumber(formatReal(value, f));
        if (!shown || (value != 0 && *shown == 0)) return false;
        return !(tolerance > 0) || std::fabs(*shown - value) <= tolerance;
    };
    const int exponent = value != 0 ? static_cast<int>(std::floor(Log10(std::fabs(value)))) : 0;
    if (format.Style == FixedDecimal) {
        const int most = std::clamp(DoubleDigits - 1 - exponent, 0, MostFixedDecimals);
        while (!reads(format) && format.Digits < most) ++format.Digits;
        if (!fixedTextTooLong(formatReal(value, format))) return format;
        // Past the digits a double holds fixed notation shows noise or rows of zeros: the value
        // in exponent form, as a label shows it, with the fewest digits that read it (to within
        // tolerance, or as the double itself where any distance would do).
        NumberFormat e{FloatDecimal, 0};
        auto readsExactly = [&](NumberFormat f) {
            const std::optional<Extended> shown = shownNumber(formatReal(value, f));
            return shown && static_cast<double>(*shown) == static_cast<double>(value);
        };
        while (e.Digits < DoubleDigits - 1 && !(tolerance > 0 ? reads(e) : readsExactly(e))) ++e.Digits;
        return e;
    }
    while (!reads(format) && format.Digits < DoubleDigits - 1) ++format.Digits;
    return format;
}

std::string fieldText(Extended value, NumberFormat format, Extended tolerance) {
    return formatReal(value, fieldFormat(value, format, tolerance));
}

FieldTolerances fieldTolerances(const CurveAxis& axis) {
    const std::vector<TickPlace> places = tickPlaces(axis);
    FieldTolerances t;
    if (places.empty()) return t;
    t.minimum = places.front().tolerance;
    t.maximum = places.back().tolerance;
    const int intervals = std::abs(static_cast<int>(axis.majorIntervals));
    if (intervals > 0)
        t.interval = LabelTolerance * (static_cast<Extended>(axis.maximum) - axis.minimum) / intervals;
    return t;
}

std::string ExponentLabel::text() const {
    return mantissa + (timesSign ? " x " : "") + "10^" + exponent;
}

std::optional<ExponentLabel> splitExponentLabel(const std::string& label) {
    const auto p = label.find('E');
    if (p == std::string::npos) return std::nullopt;
    ExponentLabel e;
    e.mantissa = label.substr(0, p);
    e.exponent = label.substr(p + 1);
    if (e.mantissa == "1")
        e.mantissa.clear();
    else if (e.mantissa == "-1")
        e.mantissa = "-";
    else
        e.timesSign = true;
    if (e.exponent.starts_with("+0"))
        e.exponent.erase(0, 2);
    else if (e.exponent.starts_with("-0"))
        e.exponent.erase(1, 1);
    else if (e.exponent.starts_with("+"))
        e.exponent.erase(0, 1);
    return e;
}

int minorTickCount(int from, int to, int minorTicks) {
    const std::int64_t room = std::abs(static_cast<std::int64_t>(to) - from);
    return minorTicks <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(minorTicks, room));
}

int minorTickPixel(int from, int to, int i, int count) {
    const std::int64_t d = (static_cast<std::int64_t>(to) - from) * i / (count + 1);
    return static_cast<int>(d + from);
}

bool labelKeepsClear(const std::optional<PlotRect>& lastDrawn, const PlotRect& label, int gap) {
    if (!lastDrawn) return true;
    const PlotRect& p = *lastDrawn;
    const std::int64_t g = gap;
    return static_cast<std::int64_t>(label.left) >= p.right + g ||
           static_cast<std::int64_t>(p.left) >= label.right + g ||
           static_cast<std::int64_t>(label.top) >= p.bottom + g ||
           static_cast<std::int64_t>(p.top) >= label.bottom + g;
}

namespace {

std::vector<bool> stridedLabels(const std::vector<PlotRect>& boxes, int gap, bool lastAtMaximum,
                                const std::vector<bool>* drawnThere) {
    const std::size_t n = boxes.size();
    std::vector<bool> drawn(n, false);
    if (n == 0) return drawn;
    if (drawnThere && drawnThere->size() != n) drawnThere = nullptr;
    // The labels the stride runs over: all, or all but the maximum's.
    const std::size_t strided = lastAtMaximum && n > 1 ? n - 1 : n;
    auto fits = [&](std::size_t k) {
        for (std::size_t i = k; i < strided; i += k)
            if (!labelKeepsClear(boxes[i - k], boxes[i], gap)) return false;
        return true;
    };
    // The stride there: from its first label to its second among those the stride runs over.
    std::size_t most = strided;
    if (drawnThere)
        for (std::size_t i = 1; i < strided; ++i)
            if ((*drawnThere)[i]) {
                most = i;
                break;
            }
    std::size_t k = 1;
    while (k < most && !fits(k)) ++k;
    std::size_t last = 0;
    for (std::size_t i = 0; i < strided; i += k) {
        drawn[i] = true;
        last = i;
    }
    if (strided < n)
        drawn[n - 1] = labelKeepsClear(boxes[last], boxes[n - 1], gap) || (drawnThere && drawnThere->back());
    return drawn;
}

} // namespace

std::vector<bool> labelsAtStride(const std::vector<PlotRect>& boxes, int gap, bool lastAtMaximum) {
    return stridedLabels(boxes, gap, lastAtMaximum, nullptr);
}

std::vector<bool> labelsAtStride(const std::vector<PlotRect>& boxes, int gap, bool lastAtMaximum,
                                 const std::vector<bool>& drawnThere) {
    return stridedLabels(boxes, gap, lastAtMaximum, &drawnThere);
}

int labelGap(double scale) {
    return std::max(roundToInt(2 * scale), 1);
}

} // namespace pvz::plot
