#pragma once
// The parametric study: one parameter of the system window is stepped evenly over ten values
// from a low to a high bound, the case is calculated at each, and one annual result is plotted
// against the parameter. The parameter block and the system kind are put back byte for byte
// however the study ends, and a run that fails or gives no number ends the study with a
// message that names the parameter value; no partial curve is made.
#include "engine/calculation.h"
#include "model/appstate.h"
#include "model/numfmt.h"
#include "plot/core/plotmodel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pvz::plot {

// A row of the system window that the study can vary: every number row after the location
// (the array rows of the current array kind included); rows chosen from a list are left out.
struct StudyRow {
    int item = 0;              // the row's number, which is the parameter's item in the system slice
    std::string caption;       // the row's label
    std::string unit;          // the unit in the current unit system; empty for none
    NumberFormat format;       // the row's display format
    int testType = 0;          // the row's range check
    double low = 0, high = 0;  // the study bounds the row remembers
    double present = 0;        // the row's value in the case
    bool boundsChosen = false; // chooseStudyBounds has looked at low and high
};

// One calculation of the case at a parameter value: false with a message when it fails. The
// study makes it as the Calculate command does (calculateCase) unless a caller gives another.
using CaseCalculation = std::function<bool(AppState&, std::string&)>;

// The rows offered for the case's system kind and array kind, in window order, with bounds 0.
// The system window keeps each row's remembered bounds; its caller fills them in.
std::vector<StudyRow> studyRows(const AppState& st);

// The X-axis title of a row: its caption without blanks at its ends, then " [unit]" when it has
// a unit.
std::string studyAxisTitle(const StudyRow& row);

// What a bound typed for a row is refused for, in the words of the row's own check (its limits
// in the row's format): the range its row states, a number a parameter cannot hold, or one that
// would read as a series marker. Empty when the bound may be used.
std::string studyBoundProblem(const StudyRow& row, double value);

// The bounds the dialog offers for a row. A value is accepted when it passes the row's range
// check and storage and the case calculates with it (tried on a copy of st). The remembered
// bounds stay when both are accepted with the row's present value between them. Otherwise the offer is around
// the present value: half of it below and above (1 either way for 0), rounded to the row's decimals, each
// bound moved halfway toward the present value until it is accepted. Where the case does not calculate at its
// present value the calculation is left out of the test. Marks the row chosen.
void chooseStudyBounds(const AppState& st, StudyRow& row, const CaseCalculation& calculate);

// The format in which the dialog shows a bound of the row's study (row.low .. row.high): the row's,
// with the more decimals at which it reads its value as the X labels read the runs' values, and
// never as 0 for another value (fieldFormat).
NumberFormat studyBoundFormat(const StudyRow& row, double bound);

// The decimals of the X tick labels of a study from low to high: the row's own, or more, until
// the labels of the ten values read them (builtLabelFormat, at most MaxDigitsChoice).
int studyLabelDecimals(double low, double high, int rowDecimals);

// The annual results the study can plot.
enum class StudyOutput : int { SolarFraction, Efficiency, EnergySold, EnergyBought, LifeCycleSavings };
inline constexpr int StudyOutputCount = 5;

struct StudyOutputInfo {
    const char* caption;   // the choice's text
    const char* axisTitle; // the Y-axis title
    int decimals;          // of the Y tick labels, at least
};
const StudyOutputInfo& studyOutputInfo(StudyOutput output);
// The output's value after a run: the year row of the results table, or the life-cycle savings.
double studyOutputValue(const AppState& st, StudyOutput output);
// The life-cycle savings exist only with economics on; the other outputs always.
bool studyOutputAvailable(const CaseData& cs, StudyOutput output);

inline constexpr int StudyRuns = 10;

// The ten parameter values: low + i x (high - low) / 9 for i = 0 .. 9, the last exactly high.
std::array<double, StudyRuns> studyValues(double low, double high);

// The Y range of ten outputs: their smallest and largest, rounded outward to whole steps. Ten
// equal values are widened by a tenth of their magnitude each way (ten zeros give 0 .. 1).
struct StudyRange {
    Extended minimum = 0, maximum = 0;
};
StudyRange studyOutputRange(const std::array<double, StudyRuns>& values);

struct StudyRequest {
    StudyRow row; // the parameter and its caption, unit and format
    double low = 0, high = 0;
    StudyOutput output = StudyOutput::SolarFraction;
    bool symbols = true, gridLines = true, smooth = false;
};

struct StudyOutcome {
    bool ok = false;
    std::string error; // why the study ended without a curve
    std::array<double, StudyRuns> x{}, y{};
    Curve curve; // the plotted curve, when ok
    // The results tables hold the case's own results again (the results were valid before the
    // study and the case was recalculated after it); otherwise they are marked invalid.
    bool resultsRecalculated = false;
};

// Runs the study: the system kind is taken from the system window's kind, the parameter
// (system slice, the row's item) is set to each value in turn and the case calculated by
// `calculate`. The parameter block and the calculation's system kind are restored on every
// path out, exceptions included. When the results were valid before, the case is then
// calculated once more so that they are the case's own again; otherwise they stay invalid.
StudyOutcome runParametricStudy(AppState& st, const StudyRequest& request,
                                const CaseCalculation& calculate = calculateCase);

// The curve of a finished study: the ten points on the row's and the output's axes. The Y axis
// runs over the outputs' rounded range (studyOutputRange) in 5 intervals, its labels with the
// output's decimals or, where the outputs lie close together, the fewest more that read its
// ticks (builtLabelFormat). Outputs closer together than any labels can show are taken as ten
// equal ones around their middle.
Curve studyCurve(const StudyRequest& request, const std::array<double, StudyRuns>& x,
                 const std::array<double, StudyRuns>& y);

} // namespace pvz::plot
