#pragma once
// The 455-byte location record of a weather file, read and written field by field.
//
//   offset size field
//     0     2  cityNumber       int16
//     2    33  cityName         length byte + 32 characters (bytes past the length kept)
//    35     6  latitude         six-byte real
//    41    18  designH, designC, designW  (raw bytes, carried unchanged)
//    59     6  baseTemperature  six-byte real
//    65   390  the monthly series horizontalRadiation, meanTemperature, humidityRatio,
//              secondTemperature, groundReflectance, in this order: 13 six-byte reals each,
//              element 0 carried unchanged
#include "model/appstate.h"

#include <cstddef>
#include <cstdint>

namespace pvz {

inline constexpr std::size_t WeatherRecordSize = 455;

// Writes the record into out[0..454]. Throws std::range_error when a real does not fit the
// six-byte format (NaN, infinity or a magnitude above about 1.7e38).
void encodeWeatherRecord(const WeatherRecord& rec, std::uint8_t* out);
// Reads in[0..454]. Every byte pattern gives a record; nothing is rejected.
void decodeWeatherRecord(const std::uint8_t* in, WeatherRecord& rec);

} // namespace pvz
