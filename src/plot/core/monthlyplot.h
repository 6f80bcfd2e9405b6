#pragma once
// The monthly plot set-up: the quantities it offers (the month totals of the performance
// results, or the monthly weather of the current location), the Y-axis limits, interval and
// number format it suggests for a selection of them, and the curves it builds: one 12-point
// curve per chosen quantity, all on the Y range typed for the first.
#include "model/appstate.h"
#include "model/numfmt.h"
#include "plot/core/plotmodel.h"
#include "plot/core/plotsettings.h"

#include <string>
#include <vector>

namespace pvz::plot {

enum class MonthlySource : int { Results = 1, Weather = 2 };

struct MonthlyQuantity {
    int number = 0;      // 1-based place in the source's list; the curve's Y quantity
    std::string name;    // the list text: "Solar", "Hor. Solar", ...
    std::string unit;    // what the axis title adds after a blank: " [kW-hrs]", " [°C]", ...
    MonthArray values{}; // [1..12]
};

// The quantities of a source, in list order, with their values now. Results: the six columns of
// the results table, named and united by the table's headings (a heading without '|' gives the
// unit text " "); weather: "Hor. Solar", "Amb. Temp." and "Ground Reflec." (no unit) of the
// current location in the current unit system.
std::vector<MonthlyQuantity> monthlyQuantities(const AppState& st, MonthlySource source);

// The Y-axis title of a quantity: its name, a blank and its unit text ("Solar  [kW-hrs]"); the
// name alone for a quantity without a unit.
std::string monthlyAxisTitle(const MonthlyQuantity& q);

// An interval as the labels show numbers (format), with the decimals it needs beyond them so that
// the text still reads as the interval (up to MaxDigitsChoice), and past those as many as reading
// it to within LabelTolerance of itself takes (it never shows as 0).
std::string monthlyIntervalText(Extended interval, NumberFormat format);

// What the set-up suggests for the Y axis of a selection.
struct MonthlySuggestion {
    bool any = false; // something is selected; without a selection nothing else is meaningful
    Extended minimum = 0, maximum = 0;
    NumberFormat format{FixedDecimal, 2};
    std::string interval; // the text the Interval field shows afterwards
    // On a logarithmic axis, a month of a chosen quantity at 0 or below rules out any range: why
    // ("Amb. Temp. in Jan is -19.3 °C: a log axis shows values above 0 only."); the limits are
    // then no suggestion.
    std::string logRuledOut;
};

// The suggestion for the selected quantities, in list order: the range widened by each in turn
// and rounded outward each time (finer steps on a linear axis only; a range of 0 is left as it
// is). It depends on the quantities and the scale alone. On a linear axis an interval that splits
// it into 9 .. 3 whole parts (else 5), and decimals that suit the interval. On a logarithmic axis
// no range at all when a value is 0 or below (logRuledOut says which); otherwise a minimum
// rounded to 0 or below becomes the lowest value cut to its leading digit, so that the axis can
// be drawn, and the labels are whole numbers. Either way, the fewest more decimals (up to 9) that
// tell the ticks of the suggested axis apart where those do not. intervalText is the Interval
// field's text now: it stays where no interval is suggested (a log axis, or a range of 0). With
// smooth, the range covers the smoothed curves as they are drawn, not only their months.
MonthlySuggestion suggestMonthlyAxis(const std::vector<MonthlyQuantity>& selected, bool logAxis,
                                     const std::string& intervalText, bool smooth = false);

// The texts of the Minimum and Maximum fields for a suggestion shown in format: each reads its
// limit as the labels of the suggested axis read their ticks, and is never 0 for another value
// (fieldText).
struct MonthlyLimitTexts {
    std::string minimum, maximum;
};
MonthlyLimitTexts monthlyLimitTexts(const MonthlySuggestion& s, bool logAxis, NumberFormat format);

// The settings of the set-up when OK is pressed.
struct MonthlyPlotRequest {
    MonthlySource source = MonthlySource::Results;
    std::vector<int> quantities;          // numbers of the chosen quantities, in list order
    NumberEntry minimum, maximum;         // the limits' fields: the suggested limits while their texts stand
    std::string interval;                 // the Interval field's text
    NumberFormat format{FixedDecimal, 2}; // Y tick labels
    bool logAxis = false, gridLines = false, smooth = false;
};

// The field that a refusal points at.
enum class MonthlyField { None, Minimum, Maximum, Interval };

struct MonthlyPlotOutcome {
    std::vector<Curve> curves;                 // empty when refused
    MonthlyField refused = MonthlyField::None; // the field to correct, if any
    std::string message; // for the user, one line (a field's refusal as Modify Plot words it); empty
                         // only when no quantity was chosen
    bool ok() const { return !curves.empty(); }
};

// Builds the curves, or refuses: no quantity chosen; a limit that is not a number of a magnitude
// below 1e99 (as Modify Plot takes it); a maximum not above the minimum; on a logarithmic axis a
// limit of 0 or less; an interval that is not a number, or on a linear axis one that does not
// divide the range into 1 to MaxMajorIntervals whole parts (intervalRefusal names the nearest
// that do) or into parts closer than labels can tell apart (TicksTooClose); a weather month that the location
// lacks (-999), named with the quantity; on a logarithmic axis a value of 0 or less, named by its month
// number, with the quantity and its value. Months that cannot be plotted are refused before the
// fields are read.
MonthlyPlotOutcome buildMonthlyCurves(const AppState& st, const MonthlyPlotRequest& request);

} // namespace pvz::plot
