#include "plot/core/parametricstudy.h"

#include "engine/calcmsg.h"
#include "model/rangemessage.h"
#include "model/rows.h"
#include "model/units.h"
#include "plot/core/plotaxes.h"
#include "plot/core/rangerounding.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace pvz::plot {

namespace {

constexpr StudyOutputInfo OutputInfo[StudyOutputCount] = {
    {"Solar Fraction", "Solar Fraction", 1},
    {"Efficiency", "Efficiency", 1},
    {"Electricity Sold", "Electricity Sold [kW-hrs]", 0},
    {"Electricity Bought", "Electricity Bought [kW-hrs]", 0},
    {"Life Cycle Savings", "Life-Cycle Savings [$]", 0},
};

// The column of the results table's year row that an output reads (0: none).
int resultsColumn(StudyOutput output) {
    switch (output) {
    case StudyOutput::SolarFraction:
        return 4;
    case StudyOutput::Efficiency:
        return 2;
    case StudyOutput::EnergySold:
        return 5;
    case StudyOutput::EnergyBought:
        return 6;
    case StudyOutput::LifeCycleSavings:
        break;
    }
    return 0;
}

// Puts the parameter block and the calculation's system kind back as they were, however the
// scope is left.
class StudyGuard {
public:
    explicit StudyGuard(AppState& st)
        : st_(st), params_(st.cs.params.bytes()), systemType_(st.calc.systemType) {}
    ~StudyGuard() {
        st_.cs.params.bytes() = params_;
        st_.calc.systemType = systemType_;
    }
    StudyGuard(const StudyGuard&) = delete;
    StudyGuard& operator=(const StudyGuard&) = delete;

private:
    AppState& st_;
    std::array<std::uint8_t, ParamBlock::Size> params_;
    std::int16_t systemType_;
};

// "Array area = 45": the row's caption and a value as the calculation's messages write numbers.
std::string parameterAt(const StudyRow& row, double x) {
    std::string caption = row.caption;
    trimBlanks(caption);
    return caption + " = " + calcmsg::num(x);
}

CurveAxis studyAxis(bool gridLines, int decimals) {
    CurveAxis a;
    a.logarithmic = false;
    a.gridLines = gridLines;
    a.quantity = 0;
    a.minorTicks = 0;
    a.labelFormat = NumberFormat{FixedDecimal, static_cast<std::int16_t>(decimals)};
    return a;
}

} // namespace

std::vector<StudyRow> studyRows(const AppState& st) {
    std::vector<StudyRow> rows;
    const int kind = st.cs.windowType[1];
    const int count = windowRowCount(1, kind, st.cs.arrayKind);
    for (int i = 2; i <= count; ++i) {
        RowDef def;
        if (!windowRow(1, kind, st.cs.arrayKind, i, def)) continue;
        // Stepping the number of a choice through fractions means nothing.
        if (isChoiceCode(def.code) || def.code == LocationRowCode) continue;
        StudyRow r;
        r.item = i;
        r.caption = def.label;
        if (def.unit >= 1 && def.unit <= NumUnits) {
            const UnitInfo& u = unitInfo(def.unit);
            r.unit = st.cs.unitSystem == Eng ? u.eng : u.si;
        }
        r.format = NumberFormat{FixedDecimal, static_cast<std::int16_t>(def.digits)};
        r.testType = testTypeOf(def.code);
        r.present = st.cs.params.get(1, kind, i);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string studyAxisTitle(const StudyRow& row) {
    // Captions may end in blanks that line up the input window: the title has one before its unit.
    std::string caption = row.caption;
    trimBlanks(caption);
    return row.unit.empty() ? caption : caption + " [" + row.unit + "]";
}

std::string studyBoundProblem(const StudyRow& row, double value) {
    // The study steps through the values between its bounds as they stand: none may lie outside
    // the range the row's message states. The message is the row's own, its limits in the row's
    // format, as the system window words it.
    std::string problem = rangeRefusal(row.testType, value, row.format);
    if (problem.empty()) problem = storageMessage(value, row.format);
    return problem;
}

namespace {

// Whether the study can use value for the row: it passes the row's range check and storage, and
// the case calculates with it (calculate is tried on a copy of st).
bool studyValueAccepted(const AppState& st, const StudyRow& row, double value,
                        const CaseCalculation& calculate) {
    if (!std::isfinite(value) || !studyBoundProblem(row, value).empty()) return false;
    if (!calculate) return true;
    auto trial = std::make_unique<AppState>(st);
    const int kind = trial->cs.windowType[1];
    trial->calc.systemType = static_cast<std::int16_t>(kind);
    trial->cs.params.set(1, kind, row.item, value);
    std::string error;
    try {
        return calculate(*trial, error);
    } catch (const std::exception&) {
        return false;
    }
}

double roundedTo(double v, int decimals) {
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 9));
    return std::round(v * scale) / scale;
}

// A bound from `start` toward `present`: the first accepted of start and the points halfway
// closer, at the row's decimals; present itself when none is.
double acceptedToward(const AppState& st, const StudyRow& row, double start, double present,
                      const CaseCalculation& calculate) {
    double distance = start - present;
    for (int step = 0; step < 12; ++step, distance /= 2) {
        double v = roundedTo(present + distance, row.format.Digits);
        if (v == present) v = present + distance; // finer than the row shows
        if (v != present && studyValueAccepted(st, row, v, calculate)) return v + 0.0; // never -0
    }
    return present + 0.0;
}

} // namespace

void chooseStudyBounds(const AppState& st, StudyRow& row, const CaseCalculation& calculate) {
    row.boundsChosen = true;
    const double v = row.present;
    // A series marker or a value the row refuses gives nothing to centre on.
    if (!std::isfinite(v) || !studyBoundProblem(row, v).empty()) return;
    // The calculation judges the bounds only where it accepts the case as it stands.
    const CaseCalculation check = studyValueAccepted(st, row, v, calculate) ? calculate : CaseCalculation{};
    if (row.low < row.high && row.low <= v && v <= row.high && studyValueAccepted(st, row, row.low, check) &&
        studyValueAccepted(st, row, row.high, check))
        return;
    const double half = v == 0 ? 1 : std::fabs(v) / 2;
    row.low = acceptedToward(st, row, v - half, v, check);
    row.high = acceptedToward(st, row, v + half, v, check);
}

NumberFormat studyBoundFormat(const StudyRow& row, double bound) {
    const Extended step = (Extended{row.high} - row.low) / (StudyRuns - 1);
    return fieldFormat(bound, row.format, step > 0 ? LabelTolerance * step : 0);
}

int studyLabelDecimals(double low, double high, int rowDecimals) {
    CurveAxis axis = studyAxis(false, std::clamp(rowDecimals, 0, MaxDigitsChoice));
    axis.minimum = low;
    axis.maximum = high;
    axis.majorIntervals = StudyRuns - 1;
    return builtLabelFormat(axis, MaxDigitsChoice).Digits;
}

const StudyOutputInfo& studyOutputInfo(StudyOutput output) {
    const int i = std::clamp(static_cast<int>(output), 0, StudyOutputCount - 1);
    return OutputInfo[i];
}

double studyOutputValue(const AppState& st, StudyOutput output) {
    if (output == StudyOutput::LifeCycleSavings) return st.econ.lifeCycleSavings;
    return st.perf.hourly[13][0][resultsColumn(output)];
}

bool studyOutputAvailable(const CaseData& cs, StudyOutput output) {
    return output != StudyOutput::LifeCycleSavings || economicsOn(cs);
}

std::array<double, StudyRuns> studyValues(double low, double high) {
    std::array<double, StudyRuns> x{};
    const Extended step = (Extended{high} - low) / (StudyRuns - 1);
    for (int i = 0; i < StudyRuns; ++i) x[static_cast<std::size_t>(i)] = static_cast<double>(low + i * step);
    x.front() = low;
    x.back() = high;
    return x;
}

StudyRange studyOutputRange(const std::array<double, StudyRuns>& values) {
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    StudyRange r{*lowest, *highest};
    if (r.maximum - r.minimum == 0) {
        // A tenth of the magnitude each way, so that negative values widen downwards too.
        const Extended widening = 0.1L * std::fabs(r.maximum);
        r.maximum += widening;
        r.minimum -= widening;
        if (r.maximum - r.minimum == 0) {
            r.maximum = 1;
            return r;
        }
    }
    if (r.maximum - r.minimum <= 1e-10L) return r;
    const RoundedRange rounded = roundRangeOutward(r.minimum, r.maximum, true);
    r.minimum = rounded.minimum;
    r.maximum = rounded.maximum;
    if (!(r.maximum > r.minimum)) r.minimum /= 2;
    return r;
}

Curve studyCurve(const StudyRequest& request, const std::array<double, StudyRuns>& x,
                 const std::array<double, StudyRuns>& y) {
    const StudyOutputInfo& info = studyOutputInfo(request.output);
    Curve c;
    c.number = 1;
    c.x.assign(x.begin(), x.end());
    c.y.assign(y.begin(), y.end());
    c.firstSourceRow = 1;
    c.lastSourceRow = StudyRuns;
    c.kind = CurveKind::Lines;
    c.line = SolidLine;
    c.symbol = request.symbols ? 1 : 0;
    c.colour = 0;
    c.smooth = request.smooth;
    c.ownYScale = true;

    CurveAxis& xAxis = c.axis[AxisX] = studyAxis(
        request.gridLines, studyLabelDecimals(request.low, request.high, request.row.format.Digits));
    xAxis.minimum = request.low;
    xAxis.maximum = request.high;
    xAxis.majorIntervals = StudyRuns - 1;
    xAxis.title.assignUtf8(studyAxisTitle(request.row));

    CurveAxis& yAxis = c.axis[AxisY] = studyAxis(request.gridLines, info.decimals);
    auto placeYAxis = [&yAxis](const StudyRange& range) {
        yAxis.minimum = static_cast<double>(range.minimum);
        yAxis.maximum = static_cast<double>(range.maximum);
    };
    placeYAxis(studyOutputRange(y));
    yAxis.majorIntervals = 5;
    // Outputs that differ by less than labels can show (the rounding of the calculation): the axis
    // stands around them as around ten equal outputs, and the curve runs flat across it.
    if (!labelsReadable(yAxis)) {
        const auto [lowest, highest] = std::minmax_element(y.begin(), y.end());
        std::array<double, StudyRuns> middle{};
        middle.fill(*lowest + (*highest - *lowest) / 2);
        placeYAxis(studyOutputRange(middle));
    }
    // The output's decimals, or more where results close together need them to read the ticks.
    yAxis.labelFormat = builtLabelFormat(yAxis, MaxDigitsChoice);
    yAxis.title.assignUtf8(info.axisTitle);
    return c;
}

StudyOutcome runParametricStudy(AppState& st, const StudyRequest& request, const CaseCalculation& calculate) {
    StudyOutcome out;
    if (!(request.low < request.high) || !std::isfinite(request.low) || !std::isfinite(request.high)) {
        out.error = "The low value must lie below the high value.";
        return out;
    }
    if (!studyOutputAvailable(st.cs, request.output)) {
        out.error = "The life-cycle savings are calculated with the economics only: switch the economics on "
                    "to study them.";
        return out;
    }
    const bool resultsWereValid = st.run.resultsValid;
    out.x = studyValues(request.low, request.high);
    const StudyOutputInfo& info = studyOutputInfo(request.output);
    {
        const StudyGuard guard(st);
        const int kind = st.cs.windowType[1];
        st.calc.systemType = static_cast<std::int16_t>(kind);
        for (std::size_t i = 0; i < StudyRuns; ++i) {
            std::string error;
            bool ran = false;
            try {
                st.cs.params.set(1, kind, request.row.item, out.x[i]);
                ran = calculate(st, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!ran) {
                out.error = "The calculation with " + parameterAt(request.row, out.x[i]) + " failed" +
                            (error.empty() ? std::string(".") : ": " + error);
                break;
            }
            out.y[i] = studyOutputValue(st, request.output);
            if (!std::isfinite(out.y[i])) {
                out.error = "The calculation with " + parameterAt(request.row, out.x[i]) +
                            " gives no valid number for the " + info.caption + ".";
                break;
            }
        }
    }
    if (out.error.empty()) {
        out.curve = studyCurve(request, out.x, out.y);
        const CurveAxis& y = out.curve.axis[AxisY];
        if (std::isfinite(y.minimum) && std::isfinite(y.maximum))
            out.ok = true;
        else
            out.error = std::string("The ") + info.caption + " of the study is too large to be plotted.";
    }

    // The tables hold the last run: they become the case's own again, or stay marked invalid.
    if (resultsWereValid) {
        std::string error;
        bool recalculated = false;
        try {
            recalculated = calculate(st, error);
        } catch (const std::exception&) {
            recalculated = false;
        }
        out.resultsRecalculated = recalculated;
        st.run.resultsValid = recalculated;
    } else {
        st.run.resultsValid = false;
    }
    return out;
}

} // namespace pvz::plot
