#pragma once
// The program's shared state: the case being edited, the current location, the results of the
// last calculation and the run flags. One program-wide instance exists (state()); every routine
// takes the part it needs by reference, so tests build their own.
#include "model/cp1252.h"
#include "model/real48.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pvz {

using Extended = long double; // the calculations' working precision (80-bit on x86-64)

enum UnitSystemType : std::uint8_t { SI = 0, Eng = 1 };

// 13 values held at six-byte precision; [1..12] are the months, [0] is spare or an owner key.
using MonthArray = std::array<double, 13>;
// Hourly load of the average day: [0..12 month][0..24 hour], W; column 0 the month total.
using LoadTable = std::array<std::array<double, 25>, 13>;

struct WindowRect {
    std::int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One location of a weather file (455 bytes on disk, see model/weatherrecord.h for the codec).
struct WeatherRecord {
    std::int16_t CityNo = 0;
    PStr<32> CityName;
    double Latitude = 0;
    Real48Bytes DesignH{}, DesignC{}, DesignW{}; // never interpreted: carried byte for byte
    double BaseTemp = 0;
    MonthArray H9{}, T9{}, W9{}, T8{}, rho{};
};
// The mark of a month without a weather value (an empty cell of the weather table).
inline constexpr double NoWeatherValue = -999;

// ---- The parameter block -------------------------------------------------------------------
// 2 windows x 9 kinds x 31 items of six-byte reals, kept as the raw 3348 bytes a case file holds.
class ParamBlock {
public:
    static constexpr std::size_t Size = 3348;
    // Byte offset of element (W, T, i), W 1..2, T 1..9, i 0..30.
    static constexpr std::size_t offset(int W, int T, int i) {
        return static_cast<std::size_t>(W * 1674 + T * 186 + i * 6 - 1860);
    }
    double get(int W, int T, int i) const;
    // Stores v rounded to six-byte precision; throws std::range_error when v does not fit.
    void set(int W, int T, int i, double v);

    std::array<std::uint8_t, Size>& bytes() { return bytes_; }
    const std::array<std::uint8_t, Size>& bytes() const { return bytes_; }
    bool operator==(const ParamBlock&) const = default;

private:
    std::array<std::uint8_t, Size> bytes_{};
};

inline constexpr int NumMonthlySlots = 18;
// A stored value of -990 or less names a series.
inline constexpr double SeriesMarkerLimit = -990.0;
inline bool isSeriesMarker(double v) {
    return v <= SeriesMarkerLimit;
}
inline int ownerKey(int W, int T, int item) {
    return W * 1000 + T * 100 + item;
}

// ---- Case data: what the user edits and a case file stores ---------------------------------
struct CaseData {
    UnitSystemType UnitSystem = SI;
    LoadTable Load{};
    std::array<std::int16_t, 3> WindowType{}; // [1] system kind 1..3, [2] economics 0/1
    std::int16_t ArrayKind = 0;               // array kind 1..4
    std::array<WindowRect, 10> WindowPos{};   // [1..9]
    ParamBlock Params;
    // [1..18]; nullopt = never allocated. A slot whose [0] is <= 0 is free.
    std::array<std::optional<MonthArray>, NumMonthlySlots + 1> MonthlySeries{};
    std::array<MonthArray, 4> SpecialSeries{}; // [1..3]
};

// Economics are on when the case has its economics window (WindowType[2] = 1): the one test of
// it for the calculation, the menus and printing.
inline bool economicsOn(const CaseData& cs) {
    return cs.WindowType[2] == 1;
}

// ---- The current location -----------------------------------------------------------------
struct LocationData {
    std::int16_t CityNo = 0;
    PStr<32> CityName;
    String15 WeatherFileName;
    WeatherRecord CityData;
    MonthArray ExtraMonthly1{}, ExtraMonthly2{};
    double MonthlyTempSigma = 0; // six-byte precision
    double AnnualMeanTemp = 0;   // six-byte precision
};

// ---- Calculation set-up derived from the row tables -----------------------------------------
struct CalcSetup {
    std::int16_t SystemType = 0;                                // copied from WindowType[1] before a run
    std::array<std::array<std::int16_t, 5>, 6> MainRowCounts{}; // [1..5 window][1..4 kind]
};

// ---- Performance results ------------------------------------------------------------------
struct HourResult {
    std::array<double, 7> c{}; // [1..6]: solar, efficiency, load, fraction, sold/excess, bought
    double& operator[](int i) { return c[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return c[static_cast<std::size_t>(i)]; }
};

struct PerformanceResults {
    std::array<std::array<HourResult, 25>, 14> HourlyResults{}; // [1..13 month][0..24 hour]
    LoadTable AuxEnergy{}, SoldEnergy{};
    double ArrayArea = 0;
    double CosLat = 0, SinLat = 0;
    double AnnualLoad = 0, AnnualAuxEnergy = 0;
};

// ---- Economics results --------------------------------------------------------------------
inline constexpr int CashFlowRows = 41;
// The columns of the cash-flow table (CashFlow[row][column]; column 0 is not used).
enum CashFlowColumn : int {
    CashMaintIns = 1,     // maintenance and insurance
    CashPropertyTax = 2,  // property tax
    CashEnergyCost = 3,   // energy cost with the array
    CashTaxSavings = 4,   // tax savings
    CashNetSavings = 5,   // net savings against a system without the array
    CashPresentWorth = 6, // present worth of the net savings
};
struct EconomicsResults {
    double FirstYearCostNoPV = 0, FirstYearCostPV = 0, FirstYearSoldValue = 0;
    double InitialInvestment = 0, DownPaymentNet = 0, MortgagePayment = 0, ResaleValue = 0;
    double AnnualizedPayment = 0, LifeCycleSavings = 0;
    double LCCElectricity = 0, LCCEquipment = 0, LCCTotal = 0;
    double LCCDownPayment = 0, LCCMortgage = 0, LCCMaintIns = 0, LCCPropertyTax = 0;
    double LCCInterest = 0, LCCDepreciation = 0, TaxCredit = 0;
    std::array<std::array<double, 7>, CashFlowRows> CashFlow{}; // [row][CashFlowColumn]
    std::int32_t NumYears = 0;
    std::int32_t MortgageTerm = 0;
};

// ---- Flags and state of the run -----------------------------------------------------------
// The case document's flags: only it writes them.
struct RunFlags {
    bool FileChanged = false;         // the case differs from its file
    bool ResultsValid = false;        // the results belong to the case as it stands
    bool EconomicsCalculated = false; // the calculation that made the results ran the economics
};

struct AppState {
    CaseData cs;
    LocationData loc;
    CalcSetup calc;
    PerformanceResults perf;
    EconomicsResults econ;
    RunFlags run;
    std::string ProgramDir; // folder of the program, with a trailing '/'
};

// The program-wide instance.
AppState& state();

// The economics results belong to the case: the results are valid, economics are on, and the
// calculation that made the results ran the economics as well.
inline bool economicsResultsValid(const AppState& st) {
    return st.run.ResultsValid && st.run.EconomicsCalculated && economicsOn(st.cs);
}

// ---- Typed constants ----------------------------------------------------------------------
inline constexpr std::array<double, 13> MonthDeclination = {0,  -21, -13, -2,  9,   19, 23,
                                                            21, 13,  2,   -10, -19, -23};
inline constexpr std::array<std::int16_t, 13> DaysInMonth = {0,  31, 28, 31, 30, 31, 30,
                                                             31, 31, 30, 31, 30, 31};
inline constexpr std::array<double, 11> IAMTable = {0,     1.0,  0.999, 0.998, 0.995, 0.986,
                                                    0.964, 0.91, 0.781, 0.49,  0.0};
inline constexpr std::array<double, 2> SolarConstant = {4871, 428}; // [SI] kJ/m^2-hr, [Eng] Btu/hr-ft^2
inline constexpr std::array<double, 5> NOCTConst = {0, 1.8, 1.0, 68, 20};
inline constexpr std::array<const char*, 14> MonthNames = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", " Yr"};
inline constexpr const char* FileVersionText = "5.80";
inline constexpr const char* VersionNo = "3.63W";

// cos and sin of MonthDeclination[m] x 0.017453, [1..12].
const std::array<double, 13>& CosDecl();
const std::array<double, 13>& SinDecl();

} // namespace pvz
