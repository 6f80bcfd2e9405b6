/*
 * Checks the results of a finished run against limits that energy balance sets, reporting the
 * first break with its column, period and value. Month 13 is the year and only its hour 0 is read.
 * For each month AmbientEfficiency gives a per-hour efficiency ceiling from the run's own inputs,
 * and the year's ceiling is the highest month ceiling. Any ceiling is infinite where the inputs
 * allow no such limit, so only the 100 % check applies there.
 */
#include "engine/resultbounds.h"

#include "engine/arrayperf.h"
#include "engine/calcmsg.h"
#include "engine/monthlyseries.h"
#include "engine/performance.h"
#include "engine/solar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pvz {

namespace {

// The efficiency [-] the cell reaches at the ambient temperature of each hour of month m (0 when
// the heat alone would stop it), or infinity when the run's inputs give no such bound (a
// concentrating array, a negative temperature coefficient).
struct AmbientEfficiency {
    const AppState& st;
    // sys is the system type; NI is the system row count of window 1, after which the
    // concentration ratio's item lies at the array kind's offset.
    int sys = 0, NI = 0;

    // Item `item` of parameter slice (1, sys) for month m, in SI units.
    double value(int item, int m) const { return monthValue(st.cs, sys, 1, sys, item, m); }

    // [h] for h = 1..24; [0] the largest of them.
    std::array<double, 25> month(int m) const {
        std::array<double, 25> out;
        out.fill(std::numeric_limits<double>::infinity());
        const CaseData& cs = st.cs;
        const int cOff = concentrationOffset(cs.arrayKind);
        // A concentrating array whose ratio is not 1 gets no ambient ceiling: every entry stays
        // infinite.
        if (cOff > 0 && value(NI + cOff, m) != 1) return out;
        const double beta = 0.001 * value(5, m), Tref = value(4, m);
        // Written as a negation so that a NaN coefficient also leaves the bounds infinite.
        if (!(beta >= 0)) return out;
        const WeatherRecord& c = st.loc.weather;
        const auto mi = static_cast<std::size_t>(m);
        const double cosLat = std::cos(c.latitude * solar::DegToRad),
                     sinLat = std::sin(c.latitude * solar::DegToRad);
        const solar::MonthSun sun =
            solar::monthlySolarGeometry(MonthDeclination[mi], sinDeclination()[mi], cosDeclination()[mi],
                                        sinLat, cosLat, c.horizontalRadiation[mi]);
        const double Tm = c.meanTemperature[mi];
        const double swing = arrayperf::erbsAmbientSwing(sun.KT);
        const double etaCell = value(3, m) * value(6, m);
        // Hour 0 (the month row) gets the highest hour, so it starts at 0 and only rises.
        out[0] = 0;
        for (int h = 1; h <= 24; ++h) {
            const double Ta = arrayperf::ambientTemperature(Tm, arrayperf::erbsAmbientProfile(h), swing);
            // Floored at 0 where heat alone would stop the cell; e.g. etaCell 0.12, beta 0.004, Ta
            // 35, Tref 25 gives 0.12 x 0.96 = 0.1152.
            const double e = std::max(0.0, etaCell * (1 - beta * (Ta - Tref)));
            out[static_cast<std::size_t>(h)] = e;
            if (e > out[0]) out[0] = e;
        }
        return out;
    }
};

// An efficiency in % within the bound (a fraction), allowing for rounding.
bool efficiencyWithin(double percent, double bound) {
    // Compares percent with a fraction; e.g. bound 0.15 accepts up to 15 % plus a tolerance near
    // 1e-12. An infinite bound accepts any finite value.
    return percent <= bound * 100 * (1 + 1e-12) + 1e-12;
}

} // namespace

bool performanceResultsWithinBounds(const AppState& st, std::string& error) {
    const PerformanceResults& pr = st.perf;
    const auto fail = [&](int m, int h, int c, double v, const char* what) {
        error = "The " + std::string(calcmsg::resultColumnName(c)) + " of " + calcmsg::periodName(m, h) +
                " is " + calcmsg::num(v) + ", " + what + ".";
        return false;
    };
    const AmbientEfficiency ambient{st, st.calc.systemType,
                                    st.calc.mainRowCounts[1][static_cast<std::size_t>(st.calc.systemType)]};
    double yearBound = 0;
    // m = 13 is the year row; yearBound must already hold the twelve month ceilings before it is
    // reached.
    for (int m = 1; m <= 13; ++m) {
        std::array<double, 25> bound{};
        if (m <= 12) {
            bound = ambient.month(m);
            yearBound = std::max(yearBound, bound[0]);
        } else {
            bound[0] = yearBound;
        }
        for (int h = 0; h <= (m == 13 ? 0 : 24); ++h) {
            const HourResult& r = pr.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)];
            // Finiteness is checked first, so the comparisons below never see NaN or infinity.
            for (int c = 1; c <= 6; ++c)
                if (!std::isfinite(r[c])) return fail(m, h, c, r[c], "not a finite number");
            if (!(r[4] >= 0 && r[4] <= 100)) return fail(m, h, 4, r[4], "outside 0 to 100 %");
            for (int c : {1, 3, 5, 6})
                if (!(r[c] >= 0)) return fail(m, h, c, r[c], "below 0");
            // This check comes before the 100 % check, so a value that breaks both reports the
            // ambient ceiling.
            if (!efficiencyWithin(r[2], bound[static_cast<std::size_t>(h)]))
                return fail(m, h, 2, r[2], "above what the cell reaches at the ambient temperature");
            // whatever the array: none turns more than the sunlight on it into electricity
            if (!efficiencyWithin(r[2], 1)) return fail(m, h, 2, r[2], "above 100 %");
        }
    }
    for (std::size_t m = 1; m <= 12; ++m)
        for (std::size_t h = 0; h <= 24; ++h)
            if (!(pr.auxEnergy[m][h] >= 0 && pr.soldEnergy[m][h] >= 0)) {
                error = "The energy bought or sold of " +
                        calcmsg::periodName(static_cast<int>(m), static_cast<int>(h)) +
                        " is below 0 or not a number.";
                return false;
            }
    return true;
}

} // namespace pvz
