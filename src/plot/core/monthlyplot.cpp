#include "plot/core/monthlyplot.h"

#include "engine/calcmsg.h"
#include "engine/resultcolumns.h"
#include "model/calcmath.h"
#include "model/numfmt.h"
#include "plot/core/plotaxes.h"
#include "plot/core/plotcurve.h"
#include "plot/core/plotsettings.h"
#include "plot/core/plotstyle.h"
#include "plot/core/rangerounding.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pvz::plot {

namespace {

MonthlyQuantity resultsQuantity(const AppState& st, int col) {
    MonthlyQuantity q;
    q.number = col;
    const std::string heading = performanceColumnHeading(st.calc.systemType, col);
    const std::size_t bar = heading.find('|');
    q.name = heading.substr(0, bar);
    q.unit = bar == std::string::npos ? " " : " " + heading.substr(bar + 1);
    for (std::size_t m = 1; m <= 12; ++m) q.values[m] = st.perf.hourly[m][0][col];
    return q;
}

MonthlyQuantity weatherQuantity(const AppState& st, int number) {
    const bool english = st.cs.unitSystem == Eng;
    const WeatherRecord& c = st.loc.weather;
    MonthlyQuantity q;
    q.number = number;
    switch (number) {
    case 1:
        q.name = "Hor. Solar";
        q.unit = english ? " [Btu/ft2]" : " [kJ/m2]";
        q.values = c.horizontalRadiation;
        break;
    case 2:
        q.name = "Amb. Temp.";
        q.unit = english ? " [°F]" : " [°C]";
        q.values = c.meanTemperature;
        break;
    default:
        q.name = "Ground Reflec."; // a ratio: no unit
        q.values = c.groundReflectance;
        break;
    }
    return q;
}

// The interval that splits the rounded range into 9 .. 3 whole parts (tried in that order), or
// into 5 when none does.
int intervalCount(const RoundedRange& r) {
    Extended parts = (r.maximum - r.minimum) / r.step;
    for (int i = 0; i < 400 && parts < 10; ++i) parts *= 10;
    for (int n = 9; n >= 3; --n)
        if (std::fabs(std::nearbyint(parts / n) * n - parts) < 1e-6L) return n;
    return 5;
}

// Decimals that suit an interval: one more than the interval's leading decimal place below the
// point, none for intervals of 10 and above. Limited to the 0 .. 9 the format offers.
int decimalsFor(Extended interval) {
    const Extended d = std::nearbyint(Log10(interval));
    const Extended decimals = d <= 0 ? 1 - d : 0;
    return static_cast<int>(std::clamp<Extended>(decimals, 0, 9));
}

// The values a quantity's curve reaches as drawn: its months, and when smoothed the spline
// through them (fitted to the logarithms on a logarithmic axis) at the abscissas the drawing
// samples.
std::vector<Extended> drawnMonthValues(const MonthlyQuantity& q, bool smooth, bool logAxis) {
    std::vector<Extended> months, values, drawn;
    for (std::size_t m = 1; m <= 12; ++m) {
        drawn.push_back(q.values[m]);
        if (logAxis && !(q.values[m] > 0)) continue; // no place on the axis, as in the drawing
        months.push_back(static_cast<Extended>(m));
        values.push_back(logAxis ? Log10(q.values[m]) : Extended{q.values[m]});
    }
    const auto spline = smooth ? CubicSpline::fit(months, values) : std::nullopt;
    if (!spline) return drawn;
    const Extended first = months.front(), last = months.back();
    for (int j = 1; j <= SplineSamples; ++j) {
        const Extended v = (*spline)(first + (last - first) / (SplineSamples - 1) * (j - 1));
        drawn.push_back(logAxis ? std::pow(10.0L, v) : v);
    }
    return drawn;
}

// The value cut to its leading digit: the largest single-digit multiple of a power of ten at or
// below it (v > 0).
Extended leadingDigitBelow(Extended v) {
    const Extended power = std::pow(10.0L, std::floor(Log10(v)));
    const Extended digit = std::max(std::floor(v / power), 1.0L);
    const Extended below = digit * power;
    return below <= v ? below : (digit - 1 >= 1 ? (digit - 1) * power : power / 10);
}

CurveAxis monthAxis(bool gridLines) {
    CurveAxis a;
    a.quantity = 0;
    a.title.assignUtf8("Month");
    a.minimum = 1;
    a.maximum = 12;
    a.majorIntervals = 11;
    a.minorTicks = 0;
    a.labelFormat = NumberFormat{FixedDecimal, 0};
    a.gridLines = gridLines;
    return a;
}

// A refusal of a Y-axis field, worded as the Modify Plot dialog words it.
std::string yAxisRefusal(const std::string& reason) {
    return "Y axis: " + reason;
}

MonthlyPlotOutcome refuse(MonthlyField field, std::string message = {}) {
    MonthlyPlotOutcome o;
    o.refused = field;
    o.message = std::move(message);
    return o;
}

} // namespace

std::string monthlyIntervalText(Extended interval, NumberFormat format) {
    std::string text = formatReal(interval, format);
    for (Extended shown = 0; parseReal(text, shown) && shown != interval && format.Digits < MaxDigitsChoice;)
        text = formatReal(interval, NumberFormat{format.Style, static_cast<std::int16_t>(++format.Digits)});
    // Beyond the decimals the format offers: as many as reading the interval takes.
    return fieldText(interval, format, LabelTolerance * std::fabs(interval));
}

namespace {

// The Y axis of a suggestion with its labels in format; nothing while the interval is no
// number that divides a linear axis.
std::optional<CurveAxis> suggestedAxis(const MonthlySuggestion& s, bool logAxis, NumberFormat format) {
    const auto minimum = static_cast<double>(s.minimum), maximum = static_cast<double>(s.maximum);
    Extended interval = 0;
    if (!logAxis && !(parseReal(s.interval, interval) && interval > 0)) return std::nullopt;
    const Extended parts = logAxis ? 1 : std::nearbyint((maximum - minimum) / interval);
    if (!(parts >= 1 && parts <= MaxMajorIntervals)) return std::nullopt;
    return labelledAxis(minimum, maximum, static_cast<int>(parts), logAxis, format);
}

// The suggested format, or the fewest more decimals at which the labels of the suggested axis read
// its ticks: a narrow range far from 0 needs more than its interval.
NumberFormat labelsApart(const MonthlySuggestion& s, bool logAxis) {
    const std::optional<CurveAxis> axis = suggestedAxis(s, logAxis, s.format);
    return axis ? builtLabelFormat(*axis, MaxDigitsChoice) : s.format;
}

} // namespace

MonthlyLimitTexts monthlyLimitTexts(const MonthlySuggestion& s, bool logAxis, NumberFormat format) {
    const std::optional<CurveAxis> axis = suggestedAxis(s, logAxis, format);
    const FieldTolerances tolerance = axis ? fieldTolerances(*axis) : FieldTolerances{};
    return {fieldText(s.minimum, format, tolerance.minimum), fieldText(s.maximum, format, tolerance.maximum)};
}

std::vector<MonthlyQuantity> monthlyQuantities(const AppState& st, MonthlySource source) {
    std::vector<MonthlyQuantity> list;
    if (source == MonthlySource::Results)
        for (int col = 1; col <= 6; ++col) list.push_back(resultsQuantity(st, col));
    else
        for (int n = 1; n <= 3; ++n) list.push_back(weatherQuantity(st, n));
    return list;
}

std::string monthlyAxisTitle(const MonthlyQuantity& q) {
    if (q.unit.find_first_not_of(' ') == std::string::npos) return q.name;
    return q.name + " " + q.unit;
}

namespace {

// The value of a month that a log axis cannot show: "Amb. Temp. in Jan is -19.3 °C".
std::string logAxisRuledOut(const MonthlyQuantity& q, int month) {
    std::string unit = q.unit;
    std::erase_if(unit, [](char c) { return c == '[' || c == ']'; });
    trimBlanks(unit);
    const std::string value = calcmsg::num(q.values[static_cast<std::size_t>(month)]);
    return q.name + " in " + calcmsg::monthName(month) + " is " + value + (unit.empty() ? "" : " " + unit);
}

} // namespace

MonthlySuggestion suggestMonthlyAxis(const std::vector<MonthlyQuantity>& selected, bool logAxis,
                                     const std::string& intervalText, bool smooth) {
    MonthlySuggestion s;
    s.any = !selected.empty();
    s.interval = intervalText;
    // A log axis has no place for a value of 0 or below: no range is suggested for it, and the
    // first such value says why.
    if (logAxis)
        for (const MonthlyQuantity& q : selected)
            for (int m = 1; m <= 12; ++m)
                if (!(q.values[static_cast<std::size_t>(m)] > 0)) {
                    s.logRuledOut = logAxisRuledOut(q, m) + ": a log axis shows values above 0 only.";
                    s.format = NumberFormat{FixedDecimal, 0};
                    return s;
                }
    Extended minimum = 9.99e20L, maximum = -9.99e20L;
    Extended lowest = 0;
    for (const MonthlyQuantity& q : selected) {
        for (const Extended v : drawnMonthValues(q, smooth, logAxis)) {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            if (v > 0 && (lowest == 0 || v < lowest)) lowest = v;
        }
        s.format.Digits = 2;
        if (!(maximum - minimum > 0)) continue;
        const RoundedRange r = roundRangeOutward(minimum, maximum, !logAxis);
        minimum = r.minimum;
        maximum = r.maximum;
        if (logAxis) {
            // A whole step of a range wider than its lowest value reaches 0 or below: the lowest
            // value's leading digit instead (5234 -> 5000, 0.153 -> 0.1).
            if (!(minimum > 0)) minimum = leadingDigitBelow(lowest);
            // No interval on a log axis: whole numbers, or the decimals its labels need (below).
            if (std::abs(r.exponent) < 5) s.format.Digits = 0;
            continue;
        }
        const Extended interval = (maximum - minimum) / intervalCount(r);
        if (std::abs(r.exponent) < 5) s.format.Digits = static_cast<std::int16_t>(decimalsFor(interval));
        s.interval = monthlyIntervalText(interval, s.format);
    }
    s.minimum = minimum;
    s.maximum = maximum;
    if (s.any) s.format = labelsApart(s, logAxis);
    return s;
}

MonthlyPlotOutcome buildMonthlyCurves(const AppState& st, const MonthlyPlotRequest& request) {
    if (request.quantities.empty()) return refuse(MonthlyField::None);
    const std::vector<MonthlyQuantity> all = monthlyQuantities(st, request.source);
    auto chosen = [&](int number) -> const MonthlyQuantity* {
        if (number < 1 || number > static_cast<int>(all.size())) return nullptr;
        return &all[static_cast<std::size_t>(number - 1)];
    };

    // Months that cannot be plotted rule the plot out whatever its limits (a log axis has no
    // limits to suggest for them).
    for (const int number : request.quantities) {
        const MonthlyQuantity* q = chosen(number);
        if (!q) continue;
        for (int m = 1; m <= 12; ++m) {
            const double v = q->values[static_cast<std::size_t>(m)];
            if (request.source == MonthlySource::Weather && v == NoWeatherValue)
                return refuse(MonthlyField::None, "The location has no " + q->name + " value for " +
                                                      calcmsg::monthName(m) +
                                                      " (-999): the month cannot be plotted.");
            if (request.logAxis && !(v > 0))
                return refuse(MonthlyField::None, "Log of zero or negative number in point " +
                                                      std::to_string(m) + ": " + logAxisRuledOut(*q, m) + ".");
        }
    }

    // The limits a plot holds, as Modify Plot takes them.
    const std::optional<double> low = request.minimum.value();
    if (!low)
        return refuse(MonthlyField::Minimum, yAxisRefusal(numberRefusal("minimum", request.minimum.text)));
    const std::optional<double> high = request.maximum.value();
    if (!high)
        return refuse(MonthlyField::Maximum, yAxisRefusal(numberRefusal("maximum", request.maximum.text)));
    const double minimum = *low, maximum = *high;
    if (!(maximum > minimum))
        return refuse(MonthlyField::Maximum, yAxisRefusal("the maximum must be greater than the minimum."));
    if (request.logAxis) {
        if (minimum <= 0)
            return refuse(MonthlyField::Minimum,
                          yAxisRefusal("a logarithmic axis needs a minimum greater than 0."));
        if (maximum <= 0)
            return refuse(MonthlyField::Maximum,
                          yAxisRefusal("a logarithmic axis needs a maximum greater than 0."));
    }
    // The interval matters on a linear axis only; a logarithmic axis keeps it for a later
    // switch to linear when it is usable there.
    std::int16_t majorIntervals = CurveAxis{}.majorIntervals;
    Extended typed = 0;
    const std::optional<double> interval =
        parseReal(request.interval, typed) ? std::optional<double>(static_cast<double>(typed)) : std::nullopt;
    if (const auto parts = interval ? majorIntervalsFor(minimum, maximum, *interval) : std::nullopt)
        majorIntervals = static_cast<std::int16_t>(*parts);
    else if (!request.logAxis)
        return refuse(
            MonthlyField::Interval,
            yAxisRefusal(intervalRefusal(minimum, maximum, interval, request.interval, request.format)));

    if (!labelsReadable(labelledAxis(minimum, maximum, majorIntervals, request.logAxis, request.format)))
        return refuse(request.logAxis ? MonthlyField::Maximum : MonthlyField::Interval,
                      yAxisRefusal(TicksTooClose));

    MonthlyPlotOutcome outcome;
    std::int16_t count = 0;
    for (const int number : request.quantities) {
        const MonthlyQuantity* quantity = chosen(number);
        if (!quantity) continue;
        const MonthlyQuantity& q = *quantity;
        ++count;
        Curve c;
        c.kind = CurveKind::Lines;
        c.smooth = request.smooth;
        c.ownYScale = false;
        c.line = SolidLine;
        c.number = c.symbol = count;
        c.colour = static_cast<std::int16_t>(defaultCurveColour(count));
        c.firstSourceRow = 1;
        c.lastSourceRow = 12;
        c.axis[AxisX] = monthAxis(request.gridLines);
        CurveAxis& y = c.axis[AxisY];
        y.quantity = static_cast<std::int16_t>(q.number);
        y.title.assignUtf8(monthlyAxisTitle(q));
        y.labelFormat = request.format;
        y.logarithmic = request.logAxis;
        y.gridLines = request.gridLines;
        y.minorTicks = 0;
        y.minimum = minimum;
        y.maximum = maximum;
        y.majorIntervals = majorIntervals;
        c.x.resize(12);
        c.y.resize(12);
        for (std::size_t m = 1; m <= 12; ++m) {
            c.x[m - 1] = static_cast<double>(m);
            c.y[m - 1] = q.values[m];
        }
        outcome.curves.push_back(std::move(c));
    }
    if (outcome.curves.empty()) return refuse(MonthlyField::None);
    return outcome;
}

} // namespace pvz::plot
