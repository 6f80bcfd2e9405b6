#include "engine/economics.h"

#include "engine/calcmsg.h"
#include "engine/finitescan.h"
#include "engine/monthlyseries.h"
#include "engine/performance.h"
#include "engine/rowranges.h"
#include "model/calcmath.h"
#include "model/real48.h"
#include "model/rows.h"

#include <array>
#include <cmath>
#include <exception>

namespace pvz {

namespace {

// Items of the economics slice (2, 1).
enum EconItem : int {
    ItemCostPerArea = 1,     // c_A, $/m^2 or $/ft^2
    ItemFixedCost = 2,       // c_0, $
    ItemPeriod = 3,          // N, years
    ItemDownPayment = 4,     // dp, %
    ItemMortgageRate = 5,    // mr, %
    ItemTerm = 6,            // L, years
    ItemDiscount = 7,        // dr, %
    ItemMaint = 8,           // mi, % of the investment in year 1
    ItemMaintInc = 9,        // mie, %
    ItemTaxRate = 10,        // t, %
    ItemPropTax = 11,        // pt, % of the investment
    ItemPropTaxInc = 12,     // pte, %
    ItemResale = 13,         // rv, % of the investment
    ItemRebates = 14,        // rb, 1 = yes
    ItemRate1 = 15,          // r1, %
    ItemMax1 = 16,           // x1, $
    ItemRate2 = 17,          // r2, %
    ItemMax2 = 18,           // x2, $
    ItemCommercial = 19,     // com, 1 = yes
    ItemDepreciation = 20,   // ds: > 0 straight line, otherwise the ten-year schedule
    ItemPrice = 21,          // pe, $/kW-hr
    ItemPriceInc = 22,       // ee, %
    ItemPeakRates = 23,      // pk, 1 = yes
    ItemPeakRatio = 24,      // rp, on-peak price factor
    ItemPeakStart = 25,      // hs, hour 1..24
    ItemPeakStop = 26,       // hx, hour 1..24
    ItemPeakMonthStart = 27, // ms, month 1..12
    ItemPeakMonthStop = 28,  // mx, month 1..12
    ItemSellRatio = 29,      // sb, sold price / bought price
    NumEconItems = 29,
};

// The rows of the economics window that may be given per month.
bool isMonthlyEconItem(int item) {
    return item == ItemPrice || item == ItemPeakRatio || item == ItemPeakStart || item == ItemPeakStop ||
           item == ItemSellRatio;
}

// Kept for speed: powerOrZero(base, y) for many exponents y, the logarithm of the base taken
// once. The same values as powerOrZero, exp(y ln base), 0 for a base of 0 or less.
struct PowerOf {
    Extended base, lnBase;
    explicit PowerOf(Extended b) : base(b), lnBase(b > 0 ? std::log(b) : 0) {}
    Extended operator()(Extended y) const { return base > 0 ? std::exp(y * lnBase) : 0; }
};

// The nearest integer, halves to even; 0 for a value too large to be rounded (a choice read from
// a file may hold any number).
std::int32_t roundHalfEven(double v) {
    const double r = std::nearbyint(v);
    return r >= -2147483648.0 && r <= 2147483647.0 ? static_cast<std::int32_t>(r) : 0;
}

// A row's value in each month: its series when it has one, its single value otherwise.
struct MonthlyRow {
    bool monthly = false;
    std::array<double, 13> v{}; // [0] the single value, [1..12] the months
};

// Items 0..29 of the economics slice, decoded once per run.
using EconItems = std::array<double, NumEconItems + 1>;

void readEconItems(const CaseData& cs, EconItems& v) {
    const std::uint8_t* slice = cs.params.bytes().data();
    for (int i = 0; i <= NumEconItems; ++i)
        v[static_cast<std::size_t>(i)] = decodeReal48(slice + ParamBlock::offset(2, 1, i));
}

MonthlyRow monthlyRow(const CaseData& cs, const EconItems& items, const AppliedSeries& applied, int item) {
    MonthlyRow r;
    r.v[0] = items[static_cast<std::size_t>(item)];
    const int k = applied.slotFor(2, 1, item);
    r.monthly = k != 0;
    for (int m = 1; m <= 12; ++m)
        r.v[static_cast<std::size_t>(m)] =
            r.monthly
                ? roundToReal48((*cs.monthlySeries[static_cast<std::size_t>(k)])[static_cast<std::size_t>(m)])
                : r.v[0];
    return r;
}

// Price factors of the hours of a month [-]: rp in the on-peak hours of an on-peak month with
// peak rates, 1 in every other hour. rp is a stored number (finite), so an off-peak hour's
// 1 - 0 x (1 - rp) is exactly 1.
void hourPriceFactors(bool peakMonth, const int* HF, double rp, std::array<double, 25>& w) {
    w.fill(1);
    if (!peakMonth) return;
    const double onPeak = 1 - (1 - rp); // 1 - HF x (1 - rp) x MF with both flags 1
    for (std::size_t h = 1; h <= 24; ++h)
        if (HF[h] != 0) w[h] = onPeak;
}

// One row of the cash-flow table [$], by column.
struct CashFlowRow {
    double maintIns = 0, propertyTax = 0, energyCost = 0, taxSavings = 0, netSavings = 0, presentWorth = 0;
};

void storeCashFlowRow(EconomicsResults& e, int row, const CashFlowRow& r) {
    auto& line = e.cashFlow[static_cast<std::size_t>(row)];
    line[0] = 0;
    line[CashMaintIns] = r.maintIns;
    line[CashPropertyTax] = r.propertyTax;
    line[CashEnergyCost] = r.energyCost;
    line[CashTaxSavings] = r.taxSavings;
    line[CashNetSavings] = r.netSavings;
    line[CashPresentWorth] = r.presentWorth;
}

// The terms of the analysis, decoded from the economics slice and the performance run once.
// Rates are in percent, as the rows give them.
struct EconomicsTerms {
    int system = 1;            // the system kind of the performance run
    double costPerArea = 0;    // $/m^2 or $/ft^2, as the array area is stored
    double fixedCost = 0;      // $
    double downPayment = 0;    // % of the investment; 100 without a mortgage
    double mortgageRate = 0;   // %
    double discountRate = 0;   // %
    double maintIns = 0;       // % of the investment in year 1
    double maintInsGrowth = 0; // % a year
    double taxRate = 0;        // %
    double propertyTax = 0;    // % of the investment
    double propertyTaxGrowth = 0;
    double resale = 0;      // % of the investment
    double priceGrowth = 0; // % a year
    bool rebates = false, commercial = false;
    double depreciation = 0;     // > 0: straight line, else the ten-year schedule
    double taxFactor = 1;        // 1 - tax rate for a commercial system, else 1
    int peakRates = 2;           // 1: on-peak rates apply
    MonthlyRow price, peakRatio; // $/kW-hr, on-peak price factor
    MonthlyRow peakStart, peakStop;
    MonthlyRow sellRatio; // sold price / bought price (0 unless a utility-interface system)
};

EconomicsTerms readTerms(const AppState& st, const EconItems& v, const AppliedSeries& applied) {
    const CaseData& cs = st.cs;
    EconomicsTerms t;
    t.system = st.calc.systemType;
    t.costPerArea = v[ItemCostPerArea];
    t.fixedCost = v[ItemFixedCost];
    t.mortgageRate = v[ItemMortgageRate];
    t.discountRate = v[ItemDiscount];
    t.maintIns = v[ItemMaint];
    t.maintInsGrowth = v[ItemMaintInc];
    t.taxRate = v[ItemTaxRate];
    t.propertyTax = v[ItemPropTax];
    t.propertyTaxGrowth = v[ItemPropTaxInc];
    t.resale = v[ItemResale];
    t.priceGrowth = v[ItemPriceInc];
    t.rebates = v[ItemRebates] == 1;
    t.commercial = v[ItemCommercial] == 1;
    t.depreciation = v[ItemDepreciation];
    t.price = monthlyRow(cs, v, applied, ItemPrice);
    t.peakRatio = monthlyRow(cs, v, applied, ItemPeakRatio);
    t.peakStart = monthlyRow(cs, v, applied, ItemPeakStart);
    t.peakStop = monthlyRow(cs, v, applied, ItemPeakStop);
    t.sellRatio = monthlyRow(cs, v, applied, ItemSellRatio);
    // Only a utility-interface system sells electricity.
    if (t.system != 1) t.sellRatio.v.fill(0);
    t.peakRates = t.system == 2 ? 2 : roundHalfEven(v[ItemPeakRates]);
    t.taxFactor = t.commercial ? 1 - t.taxRate / 100 : 1;
    return t;
}

// The period and the mortgage term, and the investment from the array area as stored (ft^2 in
// English units, like the cost per area).
void investment(AppState& st, const EconItems& v, EconomicsTerms& t) {
    EconomicsResults& e = st.econ;
    e.numYears = roundHalfEven(v[ItemPeriod]);
    e.mortgageTerm = roundHalfEven(v[ItemTerm]);
    // Without a mortgage the whole investment is paid at the start.
    t.downPayment = e.mortgageTerm == 0 ? 100 : v[ItemDownPayment];
    const int sys = t.system;
    const int NI = st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)];
    st.perf.arrayArea = st.cs.params.get(1, sys, NI + 1);
    e.initialInvestment = t.costPerArea * st.perf.arrayArea + t.fixedCost;
}

// Electricity of the first year [$]: bought without the array, bought with it, and sold.
struct FirstYearCosts {
    double withoutArray = 0, bought = 0, sold = 0;
};

// Prices the first year's energy: each month at its price, on-peak hours (of on-peak months,
// with peak rates) at the on-peak ratio; a battery-storage system by the month totals alone.
// The values also go into row 0, column 0 of the load and energy tables.
FirstYearCosts firstYearCosts(AppState& st, const EconItems& v, const EconomicsTerms& t) {
    CaseData& cs = st.cs;
    PerformanceResults& pr = st.perf;
    const MonthlyRow &pe = t.price, &sb = t.sellRatio;
    FirstYearCosts c;
    if (t.system == 2) {
        if (!pe.monthly) {
            c.withoutArray = pr.annualLoad * pe.v[0];
            c.bought = pr.annualAuxEnergy * pe.v[0];
        } else {
            for (int m = 1; m <= 12; ++m) {
                const auto mi = static_cast<std::size_t>(m);
                c.withoutArray += pr.hourly[mi][0][3] * pe.v[mi];
                c.bought += pr.hourly[mi][0][6] * pe.v[mi];
            }
        }
        c.sold = 0;
    } else {
        int MF[13] = {}; // on-peak months
        onPeakFlags(v[ItemPeakMonthStart], v[ItemPeakMonthStop], 12, MF);
        int HF[25] = {}; // on-peak hours
        onPeakFlags(t.peakStart.v[1], t.peakStop.v[1], 24, HF);
        const bool pricedMonthly = pe.monthly || sb.monthly;
        const bool hoursMonthly = t.peakStart.monthly || t.peakStop.monthly;
        double loadW = 0, auxW = 0, soldW = 0;
        for (int m = 1; m <= 12; ++m) {
            const auto mi = static_cast<std::size_t>(m);
            if (hoursMonthly) onPeakFlags(t.peakStart.v[mi], t.peakStop.v[mi], 24, HF);
            const double d = DaysInMonth[mi] / 1000.0;
            std::array<double, 25> factor;
            hourPriceFactors(t.peakRates == 1 && MF[m] != 0, HF, t.peakRatio.v[mi], factor);
            // energy bought and sold: the month's own sums when priced by month, else the year's
            // running sums carried on hour by hour
            double sL = 0, sA = pricedMonthly ? 0 : auxW, sS = pricedMonthly ? 0 : soldW;
            for (std::size_t hi = 1; hi <= 24; ++hi) {
                const double w = factor[hi];
                sL += cs.load[mi][hi] * w;
                sA += pr.auxEnergy[mi][hi] * w;
                sS += pr.soldEnergy[mi][hi] * w;
            }
            if (pricedMonthly) {
                c.withoutArray += d * sL * pe.v[mi];
                c.bought += sA * pe.v[mi];
                c.sold += sS * pe.v[mi] * sb.v[mi];
            } else {
                loadW += d * sL;
                auxW = sA;
                soldW = sS;
            }
        }
        if (!pricedMonthly) {
            c.withoutArray = loadW * pe.v[0];
            c.bought = auxW * pe.v[0];
            c.sold = soldW * pe.v[0] * sb.v[0];
        }
    }
    cs.load[0][0] = c.withoutArray;
    pr.auxEnergy[0][0] = c.bought;
    pr.soldEnergy[0][0] = c.sold;
    return c;
}

// Financing: the present worths of the down payment, the mortgage payments and the interest
// deduction as fractions of the investment, and the rebate tax credit [$].
void financing(const EconItems& v, const EconomicsTerms& t, EconomicsResults& e) {
    const double dpf = t.downPayment / 100;
    const double Nm = e.mortgageTerm < e.numYears ? e.mortgageTerm : e.numYears;
    const double PWF_1 = presentWorthFactor(Nm, 0, t.discountRate);
    const double PWF_2 = presentWorthFactor(e.mortgageTerm, 0, t.mortgageRate);
    const double PWF_3 = presentWorthFactor(Nm, t.mortgageRate, t.discountRate);
    e.lccDownPayment = dpf;
    e.lccMortgage = 0;
    e.lccInterest = 0;
    if (PWF_2 != 0) {
        e.lccMortgage = (1 - dpf) * PWF_1 / PWF_2;
        e.lccInterest =
            (1 - dpf) * ((t.mortgageRate / 100 - 1 / PWF_2) * PWF_3 + PWF_1 / PWF_2) * t.taxRate / 100;
    }
    e.taxCredit =
        t.rebates ? rebateTaxCredit(e.initialInvestment, v[ItemMax1], v[ItemMax2], v[ItemRate1], v[ItemRate2])
                  : 0;
}

// Life-cycle costs [$]: maintenance and insurance, property tax, resale and depreciation over
// the period, then the equipment and electricity totals, the savings, the down payment less the
// tax credit and the annualized payment.
void lifeCycleCosts(const CaseData& cs, const EconomicsTerms& t, const FirstYearCosts& first,
                    EconomicsResults& e) {
    const double N = e.numYears, dr = t.discountRate, Inv = e.initialInvestment;
    const double PWF_E = presentWorthFactor(N, t.priceGrowth, dr) * t.taxFactor;
    e.lccMaintenanceInsurance = t.taxFactor * t.maintIns * presentWorthFactor(N, t.maintInsGrowth, dr) / 100;
    e.lccPropertyTax =
        (1 - t.taxRate / 100) * t.propertyTax * presentWorthFactor(N, t.propertyTaxGrowth, dr) / 100;
    e.lccResale = static_cast<double>((t.resale / 100) * t.taxFactor / powerOrZero(1 + dr / 100, N));

    // Depreciation of a commercial system: straight line over the period, or the ten-year
    // schedule (percent of the investment per year) for the years of the period.
    e.lccDepreciation = 0;
    if (t.commercial) {
        if (t.depreciation > 0) {
            e.lccDepreciation = presentWorthFactor(N, 0, dr) / N;
        } else {
            const int years = e.numYears < 10 ? e.numYears : 10;
            Extended sum = 0;
            const PowerOf discount(1 + dr / 100);
            for (int k = 1; k <= years; ++k)
                sum = sum + (cs.specialSeries[3][static_cast<std::size_t>(k)] / 100) / discount(k);
            e.lccDepreciation = static_cast<double>(sum);
        }
    }

    // The fractions of the investment in dollars.
    e.lccDownPayment = e.lccDownPayment * Inv;
    e.lccMortgage = e.lccMortgage * Inv;
    e.lccInterest = e.lccInterest * Inv;
    e.lccPropertyTax = e.lccPropertyTax * Inv;
    e.lccResale = e.lccResale * Inv;
    e.lccMaintenanceInsurance = e.lccMaintenanceInsurance * Inv;
    e.lccDepreciation = e.lccDepreciation * Inv * t.taxRate / 100;

    e.lccEquipment = e.lccDownPayment + e.lccMortgage - e.lccInterest + e.lccMaintenanceInsurance +
                     e.lccPropertyTax - e.lccDepreciation - e.lccResale - e.taxCredit;
    e.firstYearCostNoPV = first.withoutArray;
    e.firstYearCostPV = first.bought - first.sold;
    e.firstYearSoldValue = first.sold;
    e.lccElectricity = e.firstYearCostPV * PWF_E;
    e.lifeCycleSavings = PWF_E * e.firstYearCostNoPV - e.lccElectricity - e.lccEquipment;
    e.lccTotal = e.lccEquipment + e.lccElectricity;
    e.downPaymentNet = t.downPayment * Inv / 100 - e.taxCredit;
    e.annualizedPayment = e.lccTotal / presentWorthFactor(N, 0, dr);
}

// The cash-flow table: a row for each year 0 .. period and the totals row after them. Year 0
// holds the down payment and the tax credit; each later year the mortgage payment, maintenance
// and insurance and property tax (each growing by its rate from year 1), the energy cost with
// the array, the tax savings and the net savings against a system without the array, with
// their present worth. The resale comes back in the last year. Sets the mortgage payment and
// the (undiscounted) resale value of the summary.
void cashFlowTable(const CaseData& cs, const EconomicsTerms& t, EconomicsResults& e) {
    const double Inv = e.initialInvestment, dp = t.downPayment;
    const double gMi = 1 + t.maintInsGrowth / 100, gPt = 1 + t.propertyTaxGrowth / 100;
    const double gE = 1 + t.priceGrowth / 100;
    const double c = t.commercial ? 1 : 0;
    const double mrate = t.mortgageRate / 100;
    const PowerOf discount(1 + t.discountRate / 100);
    const int last = e.numYears;

    CashFlowRow total;
    double balance = 0, payment = 0;           // the mortgage
    double maintIns = 0, propertyTax = 0;      // this year's, before the year's growth
    double costWithArray = 0, costNoArray = 0; // energy cost, the latter after the tax factor
    for (int y = 0; y <= last; ++y) {
        CashFlowRow row;
        double mortgagePaid = 0; // the level payment that repays the financed part over the term
        if (y == 0) {
            if (e.mortgageTerm == 0) {
                payment = 0;
                e.mortgagePayment = 0;
            } else {
                balance = (1 - dp / 100) * Inv;
                payment = balance / presentWorthFactor(e.mortgageTerm, 0, t.mortgageRate);
                e.mortgagePayment = payment;
            }
            e.resaleValue = t.resale * Inv / 100;
        } else {
            mortgagePaid = payment;
        }
        // Maintenance and insurance: a share of the investment in year 1, growing each year.
        if (y == 0) {
            maintIns = Inv * t.maintIns / 100 / gMi;
        } else {
            maintIns = maintIns * gMi;
            row.maintIns = maintIns;
        }
        if (y == 0) {
            propertyTax = Inv * t.propertyTax / 100 / gPt;
        } else {
            propertyTax = propertyTax * gPt;
            row.propertyTax = propertyTax;
        }
        double energyWithoutArray = 0;
        if (y == 0) {
            costWithArray = e.firstYearCostPV / gE;
            costNoArray = e.firstYearCostNoPV * t.taxFactor / gE;
        } else {
            costWithArray = costWithArray * gE;
            costNoArray = costNoArray * gE;
            row.energyCost = costWithArray;
            energyWithoutArray = costNoArray;
        }
        // Depreciation of a commercial system; the resale is taxed back in the last year.
        double depreciation = 0;
        if (t.commercial && y >= 1) {
            if (t.depreciation > 0)
                depreciation = Inv / e.numYears;
            else
                depreciation = y <= 10 ? cs.specialSeries[3][static_cast<std::size_t>(y)] * Inv / 100 : 0;
            if (y == last) depreciation = depreciation - e.resaleValue;
        }
        // Tax savings: the credit in year 0, then interest, property tax and depreciation (and,
        // for a commercial system, energy cost and maintenance) at the tax rate.
        if (y == 0) {
            row.taxSavings = e.taxCredit;
        } else {
            const double interest = balance * mrate;
            balance = (1 + mrate) * balance - payment;
            if (balance < 1) {
                balance = 0;
                payment = 0;
            }
            row.taxSavings =
                (c * (row.energyCost + row.maintIns) + (interest + row.propertyTax + depreciation)) *
                t.taxRate / 100;
        }
        // Net savings against a system without the array, and their present worth.
        row.netSavings = energyWithoutArray - row.maintIns - row.propertyTax - row.energyCost +
                         row.taxSavings - mortgagePaid;
        const Extended discountY = discount(y);
        row.presentWorth = static_cast<double>(row.netSavings / discountY);
        if (y == last) {
            row.netSavings = row.netSavings + e.resaleValue;
            row.presentWorth = static_cast<double>(e.resaleValue / discountY + row.presentWorth);
        }
        if (y == 0) {
            row.netSavings = row.netSavings - dp * Inv / 100;
            row.presentWorth = row.presentWorth - dp * Inv / 100;
        }
        if (y == 0)
            total.taxSavings = e.taxCredit;
        else
            total.taxSavings = total.taxSavings + row.taxSavings;
        total.maintIns = total.maintIns + row.maintIns;
        total.propertyTax = total.propertyTax + row.propertyTax;
        total.energyCost = total.energyCost + row.energyCost;
        total.netSavings = total.netSavings + row.netSavings;
        total.presentWorth = total.presentWorth + row.presentWorth;
        storeCashFlowRow(e, y, row);
    }
    storeCashFlowRow(e, last + 1, total);
}

// The economics of a run, step by step.
void calculateEconomics(AppState& st, const EconItems& v, const AppliedSeries& applied) {
    EconomicsTerms terms = readTerms(st, v, applied);
    investment(st, v, terms);
    const FirstYearCosts first = firstYearCosts(st, v, terms);
    financing(v, terms, st.econ);
    lifeCycleCosts(st.cs, terms, first, st.econ);
    cashFlowTable(st.cs, terms, st.econ);
}

bool economicsResultsFinite(const AppState& st, std::string& error) {
    const EconomicsResults& e = st.econ;
    // In the order of computation, so that the first value named is where the fault arose.
    const struct {
        const char* name;
        double value;
    } summary[] = {
        {"First Year Electrical Cost (w/o PV)", e.firstYearCostNoPV},
        {"First Year Electrical Cost (with PV)", e.firstYearCostPV},
        {"First Year Value of Electricity Sold", e.firstYearSoldValue},
        {"Initial Investment", e.initialInvestment},
        {"present worth of the down payment", e.lccDownPayment},
        {"present worth of the mortgage", e.lccMortgage},
        {"present worth of the interest", e.lccInterest},
        {"present worth of maintenance and insurance", e.lccMaintenanceInsurance},
        {"present worth of the property tax", e.lccPropertyTax},
        {"Tax Credit", e.taxCredit},
        {"present worth of the depreciation", e.lccDepreciation},
        {"present worth of the resale", e.lccResale},
        {"life-cycle cost of equipment", e.lccEquipment},
        {"life-cycle cost of electricity", e.lccElectricity},
        {"Life Cycle Savings", e.lifeCycleSavings},
        {"total life-cycle cost", e.lccTotal},
        {"Down Payment - Tax Credit", e.downPaymentNet},
        {"Annualized Payment", e.annualizedPayment},
        {"Mortgage Payment", e.mortgagePayment},
        {"Resale Value", e.resaleValue},
    };
    for (const auto& s : summary)
        if (!std::isfinite(s.value)) {
            error = std::string("The economics calculation gives no valid number for the ") + s.name +
                    "; the results are not valid.";
            return false;
        }
    // the quick answer for the usual case; the walk below names the first bad value
    const int rows = e.numYears + 2;
    if (rows >= 1 && rows <= CashFlowRows &&
        allFinite(e.cashFlow[0].data(), static_cast<std::size_t>(rows) * e.cashFlow[0].size()))
        return true;
    for (int y = 0; y <= e.numYears + 1; ++y)
        for (int c = 1; c <= 6; ++c)
            if (!std::isfinite(e.cashFlow[static_cast<std::size_t>(y)][static_cast<std::size_t>(c)])) {
                error = "The economics calculation gives no valid number in the cash flow of " +
                        (y > e.numYears ? std::string("the totals row") : "year " + std::to_string(y)) +
                        "; the results are not valid.";
                return false;
            }
    return true;
}

} // namespace

double presentWorthFactor(double N, double i, double d) {
    if (i == d) return static_cast<double>(N / (1 + i / 100.0L));
    return static_cast<double>((1 - powerOrZero((1 + i / 100.0L) / (1 + d / 100.0L), N)) * 100 / (d - i));
}

void onPeakFlags(double start, double stop, int count, int* flags) {
    const bool inside = stop > start; // else the on-peak period wraps through the cycle's end
    for (int k = 1; k <= count; ++k) {
        if (inside)
            flags[k] = start <= k && k < stop ? 1 : 0;
        else
            flags[k] = stop <= k && k < start ? 0 : 1;
    }
}

double rebateTaxCredit(double investment, double x1, double x2, double r1, double r2) {
    const double B1 = x1 > investment ? investment : x1;
    double B2 = investment - x1;
    if (B2 < 0) B2 = 0;
    double tier2 = x2 - x1;
    if (tier2 < 0) tier2 = 0;
    if (B2 > tier2) B2 = tier2;
    return (r1 * B1 + r2 * B2) / 100;
}

namespace {

// Whether the run reads item i: the rebate tiers only with rebates, the on-peak rows only with
// peak rates (never for battery storage), the sell/buy ratio only for the utility interface.
bool econItemUsed(const EconItems& v, int sys, int i) {
    if (i >= ItemRate1 && i <= ItemMax2) return v[ItemRebates] == 1;
    if (i >= ItemPeakRatio && i <= ItemPeakMonthStop) return sys != 2 && roundHalfEven(v[ItemPeakRates]) == 1;
    if (i == ItemSellRatio) return sys == 1;
    return true;
}

// Every value the run reads lies in its row's range, as the input window's entry check demands.
bool econRanges(const CaseData& cs, const EconItems& v, const AppliedSeries& applied, int sys,
                UnitSystemType shown, std::string& error) {
    for (int i = 1; i <= NumEconItems; ++i) {
        if (!econItemUsed(v, sys, i)) continue;
        const int k = isMonthlyEconItem(i) ? applied.slotFor(2, 1, i) : 0;
        if (k == 0) {
            if (!checkRowRange(2, 1, 0, i, v[static_cast<std::size_t>(i)], 0, shown, error)) return false;
            continue;
        }
        const MonthArray& a = *cs.monthlySeries[static_cast<std::size_t>(k)];
        for (int m = 1; m <= 12; ++m)
            if (!checkRowRange(2, 1, 0, i, roundToReal48(a[static_cast<std::size_t>(m)]), m, shown, error))
                return false;
    }
    return true;
}

bool checkEconomicsInputs(const AppState& st, const EconItems& v, const AppliedSeries& applied,
                          std::string& error) {
    const CaseData& cs = st.cs;
    const int sys = st.calc.systemType;
    const auto label = [](int item) { return calcmsg::rowLabel(2, 1, 0, item); };
    const auto fail = [&](std::string msg) {
        error = std::move(msg);
        return false;
    };
    if (sys < 1 || sys > 3 || arrayRowCount(cs.arrayKind) == 0)
        return fail("The economics need the system and array kinds of a performance calculation.");
    const int NI = st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)];
    if (NI < 1 || NI + 1 > 30)
        return fail("The rows of the system window are not set up for this system kind.");
    const double u = v[0];
    if (u != static_cast<double>(cs.unitSystem))
        return fail(std::string("The economics parameters are stored in ") + (u != 0 ? "English" : "SI") +
                    " units, but the case works in " + (cs.unitSystem == Eng ? "English" : "SI") + " units.");
    if (isSeriesMarker(cs.params.get(1, sys, NI + 1)))
        return fail(calcmsg::rowLabel(1, sys, cs.arrayKind, NI + 1) + " cannot be given per month.");

    // A number of years lies within the bounds the message states, as it stands: 39.4 years is
    // not "0 to 39 years", whatever year the calculation rounds it to.
    const auto yearsInRange = [&](int item, int low, int high) {
        const double value = v[static_cast<std::size_t>(item)];
        const auto refused = [low, high](double y) { return !(y >= low && y <= high); };
        if (!refused(value)) return true;
        return fail(label(item) + " must be " + std::to_string(low) + " to " + std::to_string(high) +
                    " years (it is " + calcmsg::apart(value, value < low ? low : high, refused).value + ").");
    };
    if (!yearsInRange(ItemPeriod, 1, 39) || !yearsInRange(ItemTerm, 0, 39)) return false;

    for (int i = 1; i <= NumEconItems; ++i) {
        if (i == ItemDepreciation) continue; // any value selects straight line or the schedule
        if (!isMonthlyEconItem(i)) {
            if (isSeriesMarker(v[static_cast<std::size_t>(i)]))
                return fail(label(i) + " cannot be given per month.");
            continue;
        }
        const int k = applied.slotFor(2, 1, i);
        if (k == 0) {
            if (isSeriesMarker(v[static_cast<std::size_t>(i)]))
                return fail(label(i) + " is marked as given per month, but its monthly values are missing.");
            continue;
        }
        const MonthArray& a = *cs.monthlySeries[static_cast<std::size_t>(k)];
        for (int m = 1; m <= 12; ++m) {
            const double x = a[static_cast<std::size_t>(m)];
            if (!fitsReal48(x) || isSeriesMarker(roundToReal48(x)))
                return fail("The monthly values of " + label(i) + " hold no valid number for " +
                            calcmsg::monthName(m) + ".");
        }
    }
    return econRanges(cs, v, applied, sys, st.calc.shownUnits, error);
}

} // namespace

bool runEconomicsCalculation(AppState& st, std::string& error) {
    try {
        EconItems v;
        readEconItems(st.cs, v);
        const AppliedSeries applied(st.cs, st.calc.systemType);
        if (!checkEconomicsInputs(st, v, applied, error)) return false;
        calculateEconomics(st, v, applied);
        if (!economicsResultsFinite(st, error)) return false;
        return true;
    } catch (const std::exception& ex) {
        error = std::string("The economics calculation failed: ") + ex.what();
        return false;
    }
}

} // namespace pvz
