/*
 * Builds the command-line calculator's text report from a calculated AppState: hourly performance
 * lines for months 1..12 and hours 0..24, then the year line, and, when asked, the economics
 * summary and cash-flow lines. Each numeric line ends through values, and every number goes
 * through formatG17, so the text does not depend on the locale.
 */
#include "engine/calcreport.h"

#include <charconv>

namespace pvz {

std::string formatG17(double v) {
    char buf[64];
    // std::to_chars ignores the locale, and 17 significant digits are enough to read any double
    // back exactly.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

namespace {

// The six values [1..6] of a row after its leading fields.
void values(std::string& out, const double* v) {
    // Column 0 of each row is skipped; indices 1..6 become the report's c1..c6.
    for (int c = 1; c <= 6; ++c) {
        out += '\t';
        out += formatG17(v[c]);
    }
    out += '\n';
}

void hourly(std::string& out, int m, int h, const HourResult& r) {
    out += "hourly\t" + std::to_string(m) + '\t' + std::to_string(h);
    values(out, r.c.data());
}

} // namespace

std::string formatCalcReport(const AppState& st, bool withEconomics) {
    std::string out;
    // Reserved up front because the 301 performance lines, at seven numbers each, would otherwise
    // make the string reallocate many times.
    out.reserve(64 * 1024);
    const PerformanceResults& pr = st.perf;
    for (int m = 1; m <= 12; ++m)
        for (int h = 0; h <= 24; ++h)
            hourly(out, m, h, pr.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)]);
    // The year's totals are the single row m = 13, h = 0.
    hourly(out, 13, 0, pr.hourly[13][0]);
    if (!withEconomics) return out;

    const EconomicsResults& e = st.econ;
    const struct {
        const char* name;
        double value;
    } summary[] = {
        {"FirstYearCostNoPV", e.firstYearCostNoPV},
        {"FirstYearCostPV", e.firstYearCostPV},
        {"FirstYearSoldValue", e.firstYearSoldValue},
        {"InitialInvestment", e.initialInvestment},
        {"DownPaymentNet", e.downPaymentNet},
        {"MortgagePayment", e.mortgagePayment},
        {"ResaleValue", e.resaleValue},
        {"AnnualizedPayment", e.annualizedPayment},
        {"LifeCycleSavings", e.lifeCycleSavings},
        {"LCCElectricity", e.lccElectricity},
        {"LCCEquipment", e.lccEquipment},
        {"LCCTotal", e.lccTotal},
        {"LCCDownPayment", e.lccDownPayment},
        {"LCCMortgage", e.lccMortgage},
        {"LCCMaintIns", e.lccMaintenanceInsurance},
        {"LCCPropertyTax", e.lccPropertyTax},
        {"LCCInterest", e.lccInterest},
        {"LCCDepreciation", e.lccDepreciation},
        {"LCCResale", e.lccResale},
        {"TaxCredit", e.taxCredit},
    };
    for (const auto& s : summary) {
        out += "econ\t";
        out += s.name;
        out += '\t';
        out += formatG17(s.value);
        out += '\n';
    }
    // Stopping at CashFlowRows keeps an oversized numYears inside the table. For example, numYears
    // 20 gives rows 0..21, with row 21 holding the totals.
    for (int y = 0; y <= e.numYears + 1 && y < CashFlowRows; ++y) {
        out += "cashflow\t" + std::to_string(y);
        values(out, e.cashFlow[static_cast<std::size_t>(y)].data());
    }
    return out;
}

} // namespace pvz
