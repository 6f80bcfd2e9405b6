#pragma once
// The results of a calculation: the set-up it derived from the row tables, the hourly and
// monthly performance and the economics with the cash-flow table.
#include "model/casedata.h"

#include <array>
#include <cstdint>

namespace pvz {

// ---- Calculation set-up derived from the row tables -----------------------------------------
struct CalcSetup {
    std::int16_t systemType = 0;                                // copied from windowType[1] before a run
    std::array<std::array<std::int16_t, 5>, 6> mainRowCounts{}; // [1..5 window][1..4 kind]
    // The units the user sees the case in, copied from unitSystem before a run: the calculation
    // works in SI and quotes the values its messages name in these units.
    UnitSystemType shownUnits = SI;
};

// ---- Performance results ------------------------------------------------------------------
struct HourResult {
    std::array<double, 7> c{}; // [1..6]: solar, efficiency, load, fraction, sold/excess, bought
    double& operator[](int i) { return c[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return c[static_cast<std::size_t>(i)]; }
};

struct PerformanceResults {
    std::array<std::array<HourResult, 25>, 14> hourly{}; // [1..13 month][0..24 hour]
    LoadTable auxEnergy{}, soldEnergy{};
    double arrayArea = 0;
    double cosLatitude = 0, sinLatitude = 0;
    double annualLoad = 0, annualAuxEnergy = 0;
};

// ---- Economics results --------------------------------------------------------------------
inline constexpr int CashFlowRows = 41;
// The columns of the cash-flow table (cashFlow[row][column]; column 0 is not used).
enum CashFlowColumn : int {
    CashMaintIns = 1,     // maintenance and insurance
    CashPropertyTax = 2,  // property tax
    CashEnergyCost = 3,   // energy cost with the array
    CashTaxSavings = 4,   // tax savings
    CashNetSavings = 5,   // net savings against a system without the array
    CashPresentWorth = 6, // present worth of the net savings
};
// Money in $; the lcc... values are life-cycle (present-worth) totals. resaleValue is the resale
// at the end of the period, lccResale its present worth (the credit the equipment cost takes).
struct EconomicsResults {
    double firstYearCostNoPV = 0, firstYearCostPV = 0, firstYearSoldValue = 0;
    double initialInvestment = 0, downPaymentNet = 0, mortgagePayment = 0, resaleValue = 0;
    double annualizedPayment = 0, lifeCycleSavings = 0;
    double lccElectricity = 0, lccEquipment = 0, lccTotal = 0;
    double lccDownPayment = 0, lccMortgage = 0, lccMaintenanceInsurance = 0, lccPropertyTax = 0;
    double lccInterest = 0, lccDepreciation = 0, lccResale = 0, taxCredit = 0;
    std::array<std::array<double, 7>, CashFlowRows> cashFlow{}; // [row][CashFlowColumn]
    std::int32_t numYears = 0;
    std::int32_t mortgageTerm = 0;
};

} // namespace pvz
