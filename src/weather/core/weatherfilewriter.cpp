/*
 * Changes weather files by reading the whole source into memory, building the new bytes there and
 * passing them to writeWeatherFileBytes in a single call. archiveWeatherLocation and
 * nextWeatherLocationNumber agree that a new location is number count + 1 and that a file holding
 * MaxWeatherLocations is full. archiveWeatherLocation checks canWrite before it reads anything.
 * buildWeatherFile checks canWrite only for a target that already exists.
 */
#include "weather/core/weatherfilewriter.h"

#include "model/fileerror.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {
namespace {

// Appending and asking for the next number both use this, so both report a full file in the same
// words.
std::string fullFileError(const std::string& path, long long count) {
    return fileIoError(FileErrOutOfRange, "writing", path,
                       "it already holds " + locationCountText(count) + ", the most a weather file can hold");
}

// Whether the file may be written: it exists, is a plain file, has a write permission bit (a
// write-protected file stays protected, also for a privileged user) and the system allows it.
bool canWrite(const std::string& path, std::string& error) {
    struct stat sb {};
    int err = 0;
    std::string detail;
    // stat follows links, so a link to a plain file is judged by its target.
    if (::stat(path.c_str(), &sb) != 0) {
        err = errno;
        detail = std::strerror(err);
    } else if (!S_ISREG(sb.st_mode)) {
        err = EISDIR;
        detail = "it is not a plain file";
    } else if ((sb.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        err = EACCES;
        detail = "the file is write-protected";
    } else if (::access(path.c_str(), W_OK) != 0) {
        err = errno;
        detail = std::strerror(err);
    } else {
        return true;
    }
    // Every refusing branch sets err and detail and reaches this one message; only the last branch
    // returns true.
    error = fileIoError(err, "while attempting to open file", path, detail);
    return false;
}

} // namespace

bool archiveWeatherLocation(const std::string& programDir, const std::string& fileName,
                            const WeatherRecord& rec, int cityNo, bool append, std::string& error,
                            int* locationsNow) {
    const std::string path = weatherFilePath(programDir, fileName);
    if (!checkWeatherFileName(fileName, path, "opening", error) || !canWrite(path, error)) return false;
    std::vector<std::uint8_t> bytes;
    if (!readWeatherFileBytes(path, bytes, error)) return false;
    // The count comes from the bytes just read, so a file that changed since cityNo was chosen is
    // measured as it is now.
    const auto count = static_cast<long long>(bytes.size() / WeatherRecordSize);
    if (append && count >= MaxWeatherLocations) {
        error = fullFileError(path, count);
        return false;
    }
    // With 4 locations, appending accepts only 5 and writing in place accepts 1..4; appending 6
    // would leave a gap.
    if (append ? cityNo != count + 1 : (cityNo < 1 || cityNo > count)) {
        const std::string why =
            append ? "it now holds " + locationCountText(count) + ", so a new location would be number " +
                         std::to_string(count + 1) + ", not " + std::to_string(cityNo)
                   : missingLocationText(cityNo, count) + "; Add New Data adds a location";
        error = fileIoError(FileErrOutOfRange, "writing", path, why);
        if (append && locationsNow) *locationsNow = static_cast<int>(count);
        return false;
    }
    std::uint8_t record[WeatherRecordSize];
    try {
        // Encoding comes before the buffer changes, so a value too large leaves everything as it
        // was.
        encodeWeatherRecord(rec, record);
    } catch (const std::range_error&) {
        error =
            fileIoError(FileErrOutOfRange, "writing", path, "the location holds a value too large to store");
        return false;
    }
    const std::size_t start = static_cast<std::size_t>(cityNo - 1) * WeatherRecordSize;
    // When appending, start equals the old size, so the buffer grows by exactly one record; the
    // whole file is then rewritten.
    if (append) bytes.resize(start + WeatherRecordSize);
    std::memcpy(bytes.data() + start, record, WeatherRecordSize);
    return writeWeatherFileBytes(path, bytes, error);
}

int nextWeatherLocationNumber(const std::string& programDir, const std::string& fileName,
                              std::string& error) {
    const std::string path = weatherFilePath(programDir, fileName);
    if (!checkWeatherFileName(fileName, path, "opening", error)) return -1;
    const int count = countWeatherRecords(path, error);
    if (count < 0) return -1;
    // countWeatherRecords already refuses more than MaxWeatherLocations, and exactly that many is
    // refused here because the next number would pass the limit.
    if (count >= MaxWeatherLocations) {
        error = fullFileError(path, count);
        return -1;
    }
    return count + 1;
}

std::string withWeatherExtension(const std::string& path) {
    // "data" gives "data.WEA", and "x.wea" is kept as it is.
    return hasWeatherExtension(path) ? path : path + ".WEA";
}

bool buildWeatherFile(const std::string& programDir, const std::vector<ChosenLocation>& chosen,
                      const std::string& target, std::string& error) {
    if (chosen.size() > static_cast<std::size_t>(MaxWeatherLocations)) {
        error = fileIoError(FileErrOutOfRange, "writing", target,
                            "a weather file holds at most " + locationCountText(MaxWeatherLocations));
        return false;
    }
    // Each source is read once and kept under its bare name, so a file chosen many times is read
    // only once and every source is in memory before the target is written.
    std::map<std::string, std::vector<std::uint8_t>> sources;
    std::vector<std::uint8_t> out;
    out.reserve(chosen.size() * WeatherRecordSize);
    for (const ChosenLocation& c : chosen) {
        const std::string path = weatherFilePath(programDir, c.fileName);
        if (!checkWeatherFileName(c.fileName, path, "opening", error)) return false;
        auto it = sources.find(c.fileName);
        if (it == sources.end()) {
            std::vector<std::uint8_t> bytes;
            if (!readWeatherFileBytes(path, bytes, error)) return false;
            it = sources.emplace(c.fileName, std::move(bytes)).first;
        }
        const auto count = static_cast<long long>(it->second.size() / WeatherRecordSize);
        if (c.number < 1 || c.number > count) {
            error = fileIoError(FileErrReadPastEnd, "reading", path, missingLocationText(c.number, count));
            return false;
        }
        // Number 3 copies bytes 910 to 1364 of its file. A location chosen twice is copied twice.
        const auto first =
            it->second.begin() + static_cast<std::ptrdiff_t>((c.number - 1) * WeatherRecordSize);
        out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(WeatherRecordSize));
    }
    // An existing target is replaced only when it may be written.
    struct stat sb {};
    // A target that does not exist yet skips canWrite and is created by the write.
    if (::stat(target.c_str(), &sb) == 0 && !canWrite(target, error)) return false;
    return writeWeatherFileBytes(target, out, error);
}

} // namespace pvz
