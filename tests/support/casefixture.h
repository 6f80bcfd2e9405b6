#pragma once
// The cases the tests and the benchmarks work on, built in one place. Two sets of row values:
//  - the calculation values: a present-day system at a sunny location (about 35 deg N) with a
//    household load, calculable for every system and array kind; the engine's golden results
//    come from them;
//  - the window values: values in range for every row of every slice, as the input windows show
//    them (the window tests compare the texts they show).
// Qt-free: the core tests, the window tests and the benchmarks share it.
#include "model/appstate.h"
#include "model/casesetup.h"
#include "model/rows.h"

#include <array>
#include <memory>

namespace pvz::testfix {

// ---- The location and the load of the calculation cases -------------------------------------

// A sunny mid-latitude location (about 35 deg N), SI units: kJ/m^2 per day, deg C.
inline constexpr std::array<double, 13> kH9 = {0,     11900, 15400, 20000, 25000, 28400, 30000,
                                               28000, 25900, 22300, 17600, 13000, 10900};
inline constexpr std::array<double, 13> kT9 = {0,    1.2,  4.4,  8.3,  12.9, 17.9, 23.3,
                                               25.8, 24.4, 20.3, 13.9, 6.8,  1.8};
inline constexpr std::array<double, 13> kRho = {0,   0.3, 0.3, 0.2, 0.2, 0.2, 0.2,
                                                0.2, 0.2, 0.2, 0.2, 0.2, 0.3};

inline void setLocation(AppState& st, double latitude,
                        const std::array<double, 13>& horizontalRadiation = kH9,
                        const std::array<double, 13>& meanTemperature = kT9,
                        const std::array<double, 13>& rho = kRho) {
    WeatherRecord& c = st.loc.weather;
    c.cityName = PStr<32>::fromUtf8("Testville NM");
    c.latitude = latitude;
    for (std::size_t m = 1; m <= 12; ++m) {
        c.horizontalRadiation[m] = horizontalRadiation[m];
        c.meanTemperature[m] = meanTemperature[m];
        c.groundReflectance[m] = rho[m];
    }
}

// Household load of the average day [W]: a night base, a morning and an evening peak, and more
// in summer (air conditioning) and winter (lighting).
inline void setLoad(AppState& st, double scale = 1.0) {
    for (int m = 1; m <= 12; ++m)
        for (int h = 1; h <= 24; ++h) {
            double w = 400;
            if (h >= 7 && h <= 9) w = 900;
            if (h >= 10 && h <= 16) w = 650;
            if (h >= 17 && h <= 22) w = 1300;
            const double season = (m >= 6 && m <= 8) ? 1.3 : (m == 12 || m <= 1) ? 1.15 : 1.0;
            st.cs.load[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)] = w * season * scale;
        }
}

// ---- The row values ---------------------------------------------------------------------------

enum class Values { Calculation, Windows };

struct RowValues {
    std::array<double, 9> system;  // items 1..8 of a system slice (item 1, the location, is 0)
    std::array<double, 3> battery; // items 9, 10 of the battery-storage slice
    // The array rows after the system rows, [array kind][row 1..6]; a row a kind lacks is not set.
    std::array<std::array<double, 7>, 5> array;
    std::array<double, 30> economics; // items 1..29 of the economics slice
    bool everySystemSlice;            // all three system slices hold values, not only the case's
};

inline const RowValues& rowValues(Values v) {
    static const RowValues calculation{
        // NOCT, reference efficiency and temperature, coefficient x 1000, tracking and
        // conditioning efficiencies, % standard deviation of load
        {0, 0, 45, 0.12, 25, 4.0, 0.9, 0.9, 20},
        {0, 10, 0.75}, // battery capacity kW-hr, battery efficiency
        {{{},
          {0, 30, 35, 0},             // flat-plate: area m^2, slope, azimuth
          {0, 30, 35, 0, 1, 2.5, 20}, // CPC: EW axis, concentration ratio (below 1/sin 20°), half-angle
          {0, 30, 35, 0, 1},          // one-axis: axis slope and azimuth, concentration ratio
          {0, 30, 1}}},               // two-axis: concentration ratio
        {0,
         300,  // cost per unit area, $/m^2
         2000, // area independent cost
         20,   // period
         20,   // % down payment
         8,    // mortgage rate
         10,   // term
         8,    // discount rate
         1,    // % insurance and maintenance
         3,    // its increase
         30,   // income tax rate
         1,    // property tax rate
         3,    // its increase
         30,   // % resale
         2,    // rebates: No
         50,   4000, 20, 9000,
         2,        // commercial: No
         0,        // depreciation: the schedule
         0.12,     // price of electricity
         3,        // its increase
         2,        // peak rates: No
         1.5,      // on-peak ratio
         9,    17, // on-peak hours
         6,    9,  // on-peak months
         0.8},     // sell/buy ratio
        false};
    // Every array row in range whatever the kind: area, angles or choices, ratios; a CPC's ratio
    // 2 at its half-angle of 30° is the most an ideal concentrator reaches.
    static const RowValues windows{{0, 0, 45.0, 0.12, 25.0, 4.0, 0.95, 0.9, 10.0},
                                   {0, 100.0, 0.8},
                                   {{{},
                                     {0, 10.0, 30.0, 0.0, 1.0, 2.0, 30.0},
                                     {0, 10.0, 30.0, 0.0, 1.0, 2.0, 30.0},
                                     {0, 10.0, 30.0, 0.0, 1.0, 2.0, 30.0},
                                     {0, 10.0, 30.0, 0.0, 1.0, 2.0, 30.0}}},
                                   {0,  500,  1000, 20,   20, 8,  20,  6, 1, 2,   30, 1.5, 2, 30, 1,
                                    50, 1000, 25,   2000, 1,  10, 0.1, 3, 1, 1.5, 8,  18,  6, 9,  0.5},
                                   true};
    return v == Values::Calculation ? calculation : windows;
}

// ---- The cases --------------------------------------------------------------------------------

struct CaseOptions {
    int system = 1; // 1 utility interface, 2 battery storage, 3 stand-alone
    int array = 1;  // 1 flat-plate, 2 CPC, 3 one-axis, 4 two-axis
    bool economics = true;
    UnitSystemType units = SI; // the unit system the case and its slices record
    Values values = Values::Calculation;
    double arrayArea = 0; // the area row's value instead of the value set's (0: the set's)
    double flatLoad = 0;  // a load of this many watts in every hour (0: none)
};

// The case data of the options: the kinds, the units, the system rows (of the case's system kind,
// or of all three with the window values), the array rows, the economics rows.
inline CaseData caseData(const CaseOptions& options) {
    const RowValues& v = rowValues(options.values);
    CaseData cs;
    cs.unitSystem = options.units;
    cs.windowType = {0, static_cast<std::int16_t>(options.system),
                     static_cast<std::int16_t>(options.economics ? 1 : 0)};
    cs.arrayKind = static_cast<std::int16_t>(options.array);
    const double unitsItem = options.units == Eng ? 1 : 0;
    for (int kind = 1; kind <= 3; ++kind) {
        if (kind != options.system && !v.everySystemSlice) continue;
        ParamBlock& p = cs.params;
        p.set(1, kind, 0, unitsItem);
        for (int i = 1; i <= 8; ++i) p.set(1, kind, i, v.system[static_cast<std::size_t>(i)]);
        const int NI = kind == 2 ? 10 : 8;
        if (kind == 2)
            for (int i = 9; i <= 10; ++i) p.set(1, kind, i, v.battery[static_cast<std::size_t>(i - 8)]);
        const auto& rows = v.array[static_cast<std::size_t>(options.array)];
        const int n = v.everySystemSlice ? 6 : arrayRowCount(options.array);
        for (int k = 1; k <= n; ++k) p.set(1, kind, NI + k, rows[static_cast<std::size_t>(k)]);
        if (options.arrayArea > 0) p.set(1, kind, NI + 1, options.arrayArea);
    }
    if (options.economics || v.everySystemSlice) {
        cs.params.set(2, 1, 0, unitsItem);
        for (int i = 1; i <= 29; ++i) cs.params.set(2, 1, i, v.economics[static_cast<std::size_t>(i)]);
    }
    if (options.flatLoad > 0)
        for (std::size_t m = 1; m <= 12; ++m)
            for (std::size_t h = 1; h <= 24; ++h) cs.load[m][h] = options.flatLoad;
    return cs;
}

// A complete calculable case: the calculation values, the location, the household load, set up
// for a run the way the input windows set it up.
inline std::unique_ptr<AppState> makeCase(int systemType, int arrayKind, bool economics = true,
                                          double latitude = 35.05) {
    auto st = std::make_unique<AppState>();
    st->cs = caseData({systemType, arrayKind, economics});
    setLocation(*st, latitude);
    setLoad(*st);
    prepareCaseForCalculation(*st);
    return st;
}

// A case for the input windows: the window values.
inline CaseData windowCase(int system, int array, bool economics, UnitSystemType units = SI) {
    return caseData({system, array, economics, units, Values::Windows});
}

// The case the frame tests open from a file: a window case with a flat-plate array of 20 m^2 and
// a load of 100 W in every hour.
inline CaseData frameCase(int system, bool economics) {
    return caseData({system, 1, economics, SI, Values::Windows, 20, 100});
}

// Gives item (window, kind, item) a monthly series in slot k: the marker in the block, the values and
// the owner key in the slot.
inline void setMonthly(AppState& st, int k, int window, int kind, int item,
                       const std::array<double, 13>& values) {
    MonthArray a = values;
    a[0] = ownerKey(window, kind, item);
    st.cs.monthlySeries[static_cast<std::size_t>(k)] = a;
    st.cs.params.set(window, kind, item, -990.0 - k);
}

} // namespace pvz::testfix
