/*
 * Converts a case between unit systems. The location's weather record is rounded to six-byte
 * precision, and the parameter slices are converted through convertSliceUnits. switchUnitSystem is
 * the entry point: it converts the weather (only when locationInCaseUnits), then slice 1, then
 * slice 2 if economics is on, and sets the case's unit system last. The weather conversions use
 * fixed radiation and degree factors, so converting SI to English and back returns the stored
 * values up to six-byte rounding.
 */
#include "model/unitswitch.h"

#include "model/casesetup.h"
#include "model/real48.h"

namespace pvz {

namespace {

// x converted by `convert` and stored at six-byte precision; the missing-value mark stays.
template <class Convert> double convertedWeatherValue(double x, Convert convert) {
    // The missing-value mark is compared before conversion, so it is never scaled into an ordinary
    // number.
    return x == NoWeatherValue ? x : toReal48(convert(x));
}

constexpr Extended RadiationFactor = 0.088L, DegreeFactor = 1.8L; // Btu/ft^2 per kJ/m^2, °F per °C

} // namespace

long double weatherRadiationFromSI(double radiation, UnitSystemType to) {
    return to == Eng ? radiation * RadiationFactor : radiation;
}

long double weatherTemperatureFromSI(double temperature, UnitSystemType to) {
    // For example, 20 °C gives 20 x 1.8 + 32 = 68 °F.
    return to == Eng ? temperature * DegreeFactor + 32 : temperature;
}

void convertLocationUnits(LocationData& loc, UnitSystemType from, UnitSystemType to) {
    if (from == to) return;
    WeatherRecord& r = loc.weather;
    // The temperature's offset is taken off in double precision, the rest in extended.
    const auto toSIRadiation = [](double x) { return x / RadiationFactor; };
    const auto toEngRadiation = [](double x) { return weatherRadiationFromSI(x, Eng); };
    // The offset of 32 is subtracted in double before the division by the extended factor.
    const auto toSITemperature = [](double x) { return (x - 32) / DegreeFactor; };
    const auto toEngTemperature = [](double x) { return weatherTemperatureFromSI(x, Eng); };
    const auto toSIDifference = [](double x) { return x / DegreeFactor; };
    const auto toEngDifference = [](double x) { return x * DegreeFactor; };
    const auto convertAll = [&](auto radiationOf, auto temperatureOf, auto differenceOf) {
        // Only months 1..12 are converted; element 0 of each array is left as it is.
        for (std::size_t m = 1; m <= 12; ++m) {
            r.horizontalRadiation[m] = convertedWeatherValue(r.horizontalRadiation[m], radiationOf);
            r.meanTemperature[m] = convertedWeatherValue(r.meanTemperature[m], temperatureOf);
            r.secondTemperature[m] = convertedWeatherValue(r.secondTemperature[m], temperatureOf);
        }
        // The sigma is a temperature difference, so it is scaled without the 32 offset.
        loc.monthlyTemperatureSigma = toReal48(differenceOf(loc.monthlyTemperatureSigma));
        loc.annualMeanTemperature = toReal48(temperatureOf(loc.annualMeanTemperature));
        r.baseTemperature = toReal48(temperatureOf(r.baseTemperature));
    };
    if (to == SI)
        convertAll(toSIRadiation, toSITemperature, toSIDifference);
    else
        convertAll(toEngRadiation, toEngTemperature, toEngDifference);
}

void convertWeatherUnits(AppState& st, UnitSystemType from, UnitSystemType to) {
    if (!locationInCaseUnits(st.cs)) return;
    convertLocationUnits(st.loc, from, to);
}

void switchUnitSystem(AppState& st, UnitSystemType to) {
    const UnitSystemType from = st.cs.unitSystem;
    if (from == to) return;
    convertWeatherUnits(st, from, to);
    // Slice 1 is always converted; slice 2 is converted only when economics is on.
    convertSliceUnits(st.cs, 1, to);
    if (economicsOn(st.cs)) convertSliceUnits(st.cs, 2, to);
    // This is set only after every conversion has returned, so a throw leaves cs.unitSystem at
    // from.
    st.cs.unitSystem = to;
}

} // namespace pvz
