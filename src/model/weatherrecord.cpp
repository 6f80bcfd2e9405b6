#include "model/weatherrecord.h"

#include <cstring>
#include <stdexcept>

namespace pvz {
namespace {

constexpr std::size_t OffCityName = 2, OffLatitude = 35, OffDesignH = 41, OffDesignC = 47, OffDesignW = 53,
                      OffBaseTemp = 59, OffH9 = 65, OffT9 = 143, OffW9 = 221, OffT8 = 299, OffRho = 377;
static_assert(OffRho + 13 * 6 == WeatherRecordSize);

void putReal(double v, std::uint8_t* out) {
    const auto b = encodeReal48(v);
    if (!b) throw std::range_error("a weather value does not fit the six-byte real format");
    std::memcpy(out, b->data(), 6);
}

void putSeries(const MonthArray& a, std::uint8_t* out) {
    for (std::size_t m = 0; m < a.size(); ++m) putReal(a[m], out + 6 * m);
}

void getSeries(const std::uint8_t* in, MonthArray& a) {
    for (std::size_t m = 0; m < a.size(); ++m) a[m] = decodeReal48(in + 6 * m);
}

} // namespace

void encodeWeatherRecord(const WeatherRecord& rec, std::uint8_t* out) {
    // Encode into a scratch buffer first so a range error leaves out untouched.
    std::uint8_t buf[WeatherRecordSize];
    const auto no = static_cast<std::uint16_t>(rec.cityNumber);
    buf[0] = static_cast<std::uint8_t>(no & 0xFF);
    buf[1] = static_cast<std::uint8_t>(no >> 8);
    rec.cityName.store(buf + OffCityName);
    putReal(rec.latitude, buf + OffLatitude);
    std::memcpy(buf + OffDesignH, rec.designH.data(), 6);
    std::memcpy(buf + OffDesignC, rec.designC.data(), 6);
    std::memcpy(buf + OffDesignW, rec.designW.data(), 6);
    putReal(rec.baseTemperature, buf + OffBaseTemp);
    putSeries(rec.horizontalRadiation, buf + OffH9);
    putSeries(rec.meanTemperature, buf + OffT9);
    putSeries(rec.humidityRatio, buf + OffW9);
    putSeries(rec.secondTemperature, buf + OffT8);
    putSeries(rec.groundReflectance, buf + OffRho);
    std::memcpy(out, buf, WeatherRecordSize);
}

void decodeWeatherRecord(const std::uint8_t* in, WeatherRecord& rec) {
    rec.cityNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
    rec.cityName.load(in + OffCityName);
    rec.latitude = decodeReal48(in + OffLatitude);
    std::memcpy(rec.designH.data(), in + OffDesignH, 6);
    std::memcpy(rec.designC.data(), in + OffDesignC, 6);
    std::memcpy(rec.designW.data(), in + OffDesignW, 6);
    rec.baseTemperature = decodeReal48(in + OffBaseTemp);
    getSeries(in + OffH9, rec.horizontalRadiation);
    getSeries(in + OffT9, rec.meanTemperature);
    getSeries(in + OffW9, rec.humidityRatio);
    getSeries(in + OffT8, rec.secondTemperature);
    getSeries(in + OffRho, rec.groundReflectance);
}

} // namespace pvz
