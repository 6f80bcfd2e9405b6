#include "weather/core/locationlist.h"

#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace pvz {
namespace {

constexpr std::size_t NameOffset = 2; // cityName: length byte at 2, characters from 3

unsigned char foldCase(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A; // S caron
    case 0x8C:
        return 0x9C; // OE
    case 0x8E:
        return 0x9E; // Z caron
    case 0x9F:
        return 0xFF; // Y diaeresis
    default:
        return c;
    }
}

bool isTrimmed(unsigned char c) {
    return c <= 32;
}

} // namespace

std::string trimLocationName(std::string_view name) {
    std::size_t b = 0, e = name.size();
    while (b < e && isTrimmed(static_cast<unsigned char>(name[b]))) ++b;
    while (e > b && isTrimmed(static_cast<unsigned char>(name[e - 1]))) --e;
    return std::string(name.substr(b, e - b));
}

std::string stateOrderText(std::string_view trimmed) {
    const auto p = trimmed.rfind(' ');
    if (p == std::string_view::npos) return std::string(trimmed);
    std::string s(trimmed.substr(p + 1));
    s += ' ';
    s.append(trimmed.substr(0, p + 1));
    return s;
}

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = foldCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<LocationEntry> buildLocationList(const std::vector<std::string>& names, LocationOrder order) {
    std::vector<LocationEntry> list;
    list.reserve(names.size());
    int k = 0;
    for (const std::string& name : names) {
        ++k;
        std::string text = trimLocationName(name);
        if (order == LocationOrder::State) text = stateOrderText(text);
        list.push_back(LocationEntry{std::move(text), k});
    }
    std::stable_sort(list.begin(), list.end(), [](const LocationEntry& a, const LocationEntry& b) {
        return compareNoCase(a.text, b.text) < 0;
    });
    return list;
}

int findLocationEntry(const std::vector<LocationEntry>& list, const PStr<32>& cityName, int cityNo) {
    const std::string name = cityName.bytes();
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string_view text = std::string_view(list[i].text).substr(0, PStr<32>::capacity);
        if (compareNoCase(text, name) != 0) continue;
        if (list[i].number == cityNo) return static_cast<int>(i);
        if (found < 0) found = static_cast<int>(i);
    }
    return found;
}

bool readLocationNames(const std::string& path, std::vector<std::string>& names, std::string& error) {
    names.clear();
    // Record by record, keeping only the names: the size says how many records there are before
    // anything is read, and a huge file costs no more than the records a list can hold.
    long long bytes = 0;
    const int fd = openWeatherFile(path, bytes, error);
    if (fd < 0) return false;
    const auto size = static_cast<std::uint64_t>(bytes);
    const std::uint64_t whole = size / WeatherRecordSize;
    const auto maxCount = static_cast<std::uint64_t>(MaxWeatherLocations);
    const std::size_t count = static_cast<std::size_t>(std::min(whole, maxCount));
    names.reserve(count);
    std::vector<std::uint8_t> chunk(WeatherRecordSize * 256);
    for (std::size_t k = 0; k < count;) {
        const std::size_t n = std::min<std::size_t>(256, count - k);
        if (!readWeatherRecordsAt(fd, path, static_cast<long long>(k) + 1, n, chunk.data(), error)) {
            ::close(fd);
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            PStr<32> name;
            name.load(chunk.data() + i * WeatherRecordSize + NameOffset);
            names.push_back(name.bytes());
        }
        k += n;
    }
    ::close(fd);
    if (whole > maxCount) {
        error = tooManyLocationsError(path);
        return false;
    }
    if (size % WeatherRecordSize != 0) {
        error = partialRecordError(path, static_cast<long long>(size));
        return false;
    }
    return true;
}

bool sameLocation(const LocationData& a, const LocationData& b) {
    if (!(a.weatherFileName == b.weatherFileName) || a.cityNumber != b.cityNumber || !(a.cityName == b.cityName))
        return false;
    if (a.annualMeanTemperature != b.annualMeanTemperature || a.monthlyTemperatureSigma != b.monthlyTemperatureSigma) return false;
    std::uint8_t x[WeatherRecordSize], y[WeatherRecordSize];
    try {
        encodeWeatherRecord(a.weather, x);
        encodeWeatherRecord(b.weather, y);
    } catch (const std::range_error&) {
        return false;
    }
    return std::memcmp(x, y, WeatherRecordSize) == 0;
}

} // namespace pvz
