/*
 * Provides lookup and conversion over a fixed table of unit entries. Index 0 is a placeholder that
 * unitInfo never returns. Each entry pairs an SI name and an English name with a factor and an
 * offset. toSI and toEng apply the same linear rule in opposite directions, so converting a value
 * one way and back returns it up to rounding.
 */
#include "model/units.h"

#include <array>
#include <stdexcept>

namespace pvz {

namespace {
// Factors and offsets exactly as the program's unit texts write them; they are not exact
// physical constants (the foot of units 5 and 21 is 0.3043 m, for example).
const std::array<UnitInfo, NumUnits + 1> kUnits = {{
    {"", "", 1.0, 0}, // 0: no entry
    {"", "", 1.00000e+0, 0},
    {"degrees", "degrees", 1.00000e+0, 0},
    {"m^2/W-C", "ft^2-hr-F/Btu", 1.73064e+0, 0},
    {"m^2", "ft^2", 9.29000e-2, 0},
    {"m", "ft", 3.04300e-1, 0},
    {"\u00B0C", "\u00B0F", 5.55556e-1, 32},
    {"hours", "hours", 1.00000e+0, 0},
    {"kW-hr/day", "Btu/day", 2.93057e-4, 0},
    {"%", "%", 1.00000e+0, 0},
    {"liters", "gallons", 3.78544e+0, 0},
    {"$/kW-hr", "$/kW-hr", 1.00000e+0, 0},
    {"$/GJ", "$/10^6Btu", 1.05500e+0, 0},
    {"$/liter", "$/gallon", 2.64170e-1, 0},
    {"years", "years", 1.00000e+0, 0},
    {"$", "$", 1.00000e+0, 0},
    {"W/m-C", "Btu/hr-ft-F", 1.73100e+0, 0},
    {"kg/m^3", "lb/ft^3", 1.60184e+1, 0},
    {"kg/hr", "lb/hr", 4.53597e-1, 0},
    {"MJ/C", "Btu/F", 1.89900e-3, 0},
    {"kg/day", "lb/day", 4.53597e-1, 0},
    {"m^3/m^2", "ft^3/ft^2", 3.04300e-1, 0},
    {"$/m^3", "$/100ft^3", 3.53140e-1, 0},
    {"W/m^2-C", "Btu/hr-ft^2-F", 5.67790e+0, 0},
    {"W/C", "Btu/hr-F", 5.27500e-1, 0},
    {"$/m^2", "$/ft^2", 1.07640e+1, 0},
    {"kJ/kg-C", "Btu/lb-F", 4.18650e+0, 0},
    {"hr/day", "hr/day", 1.00000e+0, 0},
    {"GJ/day", "10^6Btu/day", 1.05500e+0, 0},
    {"kg/sec-m^2", "lb/hr-ft^2", 1.35630e-3, 0},
    {"m/sec", "miles/hr", 4.47000e-1, 0},
    {"liter/sec", "cfm", 4.71900e-1, 0},
    {"C", "F", 5.55556e-1, 32},
    {"kJ/day", "Btu/day", 1.05500e+0, 0},
    {"GJ", "10^6Btu", 1.05500e+0, 0},
    {"liters/m^2", "gallons/ft^2", 4.07427e+1, 0},
    {"kW", "Btu/hr", 0.0002931, 0},
    {"1/\u00B0C", "1/\u00B0F", 1.8, 0},
    {"kW-hr", "kw-hr", 1.0, 0},
}};
} // namespace

const UnitInfo& unitInfo(int unitNo) {
    // This check rejects 0, so the placeholder entry can never be reached.
    if (unitNo < 1 || unitNo > NumUnits) throw std::out_of_range("unit number out of range");
    return kUnits[static_cast<std::size_t>(unitNo)];
}

bool isSameInBothSystems(int unitNo) {
    const UnitInfo& u = unitInfo(unitNo);
    // The exact comparison works because the table holds the literal 1.0 and 0 for such units.
    return u.factor == 1 && u.offset == 0;
}

double toSI(int unitNo, double eng) {
    const UnitInfo& u = unitInfo(unitNo);
    // For unit 6, an English value of 212 gives 0.555556 x (212 - 32) = 100.0001.
    return u.factor * (eng - u.offset);
}

double toEng(int unitNo, double si) {
    const UnitInfo& u = unitInfo(unitNo);
    // For unit 6, an SI value of 100 gives 100 / 0.555556 + 32, which is about 212.
    return si / u.factor + u.offset;
}

} // namespace pvz
