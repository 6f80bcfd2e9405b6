#pragma once
// The case: what the user edits and a case file stores (units, load, system and array kinds,
// window places, the parameter block and its monthly series), the current location with its
// weather record, and the program's fixed tables.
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
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// One location of a weather file (455 bytes on disk, see model/weatherrecord.h for the codec).
// The monthly series are [1..12]; their units follow the case's unit system.
struct WeatherRecord {
    std::int16_t cityNumber = 0;
    PStr<32> cityName;
    double latitude = 0; // degrees, north positive
    // three design values, never interpreted: carried byte for byte
    Real48Bytes designH{}, designC{}, designW{};
    double baseTemperature = 0;       // °C / °F; converted with the record, otherwise only carried
    MonthArray horizontalRadiation{}; // daily radiation on the horizontal, kJ/m² / Btu/ft²
    MonthArray meanTemperature{};     // monthly mean ambient temperature, °C / °F
    MonthArray humidityRatio{};       // humidity ratio, kg/kg (same number in both systems)
    // a second monthly temperature, °C / °F; converted, otherwise only carried
    MonthArray secondTemperature{};
    MonthArray groundReflectance{}; // ground reflectance, 0..1
};
// The mark of a month without a weather value (an empty cell of the weather table).
inline constexpr double NoWeatherValue = -999;

// ---- The parameter block -------------------------------------------------------------------
// 2 windows x 9 kinds x 31 items of six-byte reals, kept as the raw 3348 bytes a case file holds.
class ParamBlock {
public:
    static constexpr std::size_t Size = 3348;
    // Byte offset of element (window, kind, item), window 1..2, kind 1..9, item 0..30.
    static constexpr std::size_t offset(int window, int kind, int item) {
        return static_cast<std::size_t>(window * 1674 + kind * 186 + item * 6 - 1860);
    }
    double get(int window, int kind, int item) const;
    // Stores v rounded to six-byte precision; throws std::range_error when v does not fit.
    void set(int window, int kind, int item, double v);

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
inline int ownerKey(int window, int kind, int item) {
    return window * 1000 + kind * 100 + item;
}

// ---- Case data: what the user edits and a case file stores ---------------------------------
struct CaseData {
    UnitSystemType unitSystem = SI;
    LoadTable load{};
    std::array<std::int16_t, 3> windowType{};     // [1] system kind 1..3, [2] economics 0/1
    std::int16_t arrayKind = 0;                   // array kind 1..4
    std::array<WindowRect, 10> windowPositions{}; // [1..9]
    ParamBlock params;
    // [1..18]; nullopt = never allocated. A slot whose [0] is <= 0 is free.
    std::array<std::optional<MonthArray>, NumMonthlySlots + 1> monthlySeries{};
    std::array<MonthArray, 4> specialSeries{}; // [1..3]
};

// Economics are on when the case has its economics window (windowType[2] = 1): the one test of
// it for the calculation, the menus and printing.
inline bool economicsOn(const CaseData& cs) {
    return cs.windowType[2] == 1;
}

// ---- The current location -----------------------------------------------------------------
struct LocationData {
    std::int16_t cityNumber = 0;
    PStr<32> cityName;
    String15 weatherFileName;
    WeatherRecord weather;
    MonthArray extraMonthly1{}, extraMonthly2{};
    double monthlyTemperatureSigma = 0; // six-byte precision
    double annualMeanTemperature = 0;   // six-byte precision
};

// ---- Typed constants ----------------------------------------------------------------------
inline constexpr std::array<double, 13> MonthDeclination = {0,  -21, -13, -2,  9,   19, 23,
                                                            21, 13,  2,   -10, -19, -23};
inline constexpr std::array<std::int16_t, 13> DaysInMonth = {0,  31, 28, 31, 30, 31, 30,
                                                             31, 31, 30, 31, 30, 31};
inline constexpr std::array<double, 11> IAMTable = {0,     1.0,  0.999, 0.998, 0.995, 0.986,
                                                    0.964, 0.91, 0.781, 0.49,  0.0};
inline constexpr double SolarConstant = 4871; // kJ/m^2-hr
// °C, the ambient temperature at nominal operating conditions (NOCT)
inline constexpr double NOCTAmbientTemperature = 20;
// The same in °F, as a case in English units states it
inline constexpr double NOCTAmbientTemperatureF = 68;
inline constexpr std::array<const char*, 14> MonthNames = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", " Yr"};
inline constexpr const char* FileVersionText = "5.80";
inline constexpr const char* VersionNo = "3.63W";

// cos and sin of MonthDeclination[m] x 0.017453, [1..12].
const std::array<double, 13>& cosDeclination();
const std::array<double, 13>& sinDeclination();

} // namespace pvz
