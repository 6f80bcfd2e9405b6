// libFuzzer target: any clipboard text pasted into the weather table, typed into a cell or into
// the latitude is either refused or gives values the table accepts and a location record can
// store; pasted values land inside the table, in the order the text gives them.
// Seeds: fuzz/seeds/fuzz_weatherpaste/ (spreadsheet copies, ragged and broken ones).
#include "model/weatherrecord.h"
#include "weather/core/weathertable.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pvz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the start cell, the rest is the text.
    const int month = data[0] % 14; // 0 and 13 test the edges
    const int column = data[1] % 6; // 0 and 5 likewise
    const UnitSystemType units = data[1] & 0x80 ? Eng : SI;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const WeatherPaste p = parseWeatherPaste(text, month, column, units);
    WeatherRecord rec;
    int lastMonth = 0, lastColumn = 0;
    for (const PastedWeatherValue& v : p.values) {
        if (v.month < 1 || v.month > 12 || v.column < 1 || v.column > WeatherColumnCount) std::abort();
        if (!weatherValueProblem(v.column, v.value, units).empty()) std::abort();
        // Left to right within a month, months downwards.
        if (v.month < lastMonth || (v.month == lastMonth && v.column <= lastColumn)) std::abort();
        lastMonth = v.month;
        lastColumn = v.column;
        setWeatherCell(rec, v.month, v.column, v.value);
    }
    std::uint8_t out[WeatherRecordSize];
    encodeWeatherRecord(rec, out); // throws (and so fails the run) when a value cannot be stored

    double value = 0;
    std::string error;
    const int m = month < 1 || month > 12 ? 1 : month;
    const int c = column < 1 || column > WeatherColumnCount ? 1 : column;
    if (readWeatherCell(text, m, c, units, value, error) && !weatherValueProblem(c, value, units).empty())
        std::abort();
    if (readLatitude(text, value, error) && !(value > -90 && value < 90)) std::abort();
    return 0;
}
