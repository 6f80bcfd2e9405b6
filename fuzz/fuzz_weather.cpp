// libFuzzer target: any 455 bytes make a location record that the statistics and the unit
// conversion handle without a fault, and whose results can always be stored again.
// Seeds: fuzz/seeds/fuzz_weather/ (records of the shipped weather files).
#include "model/unitswitch.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace pvz;

namespace {

void storeOrDie(const WeatherRecord& r) {
    std::uint8_t out[WeatherRecordSize];
    encodeWeatherRecord(r, out); // throws (and so fails the run) when a value cannot be stored
    WeatherRecord again;
    decodeWeatherRecord(out, again);
    std::uint8_t out2[WeatherRecordSize];
    encodeWeatherRecord(again, out2);
    if (std::memcmp(out, out2, WeatherRecordSize) != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The name checks take any text.
    (void)isSafeWeatherFileName(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    if (size < WeatherRecordSize) return 0;

    static AppState st; // large; reused between inputs
    st = AppState{};
    st.cs.windowType[1] = 1;
    decodeWeatherRecord(data, st.loc.weather);
    computeTempStatistics(st.loc.weather, st.loc.annualMeanTemperature, st.loc.monthlyTemperatureSigma);
    if (!fitsReal48(st.loc.annualMeanTemperature) || !fitsReal48(st.loc.monthlyTemperatureSigma))
        std::abort();
    if (std::isnan(st.loc.monthlyTemperatureSigma) || st.loc.monthlyTemperatureSigma < 0) std::abort();

    // The byte after the record picks the direction of the first conversion.
    const bool toSIFirst = size == WeatherRecordSize || (data[WeatherRecordSize] & 1) == 0;
    const UnitSystemType a = toSIFirst ? Eng : SI, b = toSIFirst ? SI : Eng;
    convertWeatherUnits(st, a, b);
    storeOrDie(st.loc.weather);
    convertWeatherUnits(st, b, a);
    storeOrDie(st.loc.weather);
    if (!fitsReal48(st.loc.annualMeanTemperature) || !fitsReal48(st.loc.monthlyTemperatureSigma))
        std::abort();
    return 0;
}
