/*
 * Reads, checks and writes weather files as flat runs of fixed-size records, and lists the weather
 * files of the program folder. A name must pass isSafeWeatherFileName before any path built from
 * it is opened, and a file's length must be a whole number of records before any record is used.
 * Single records are read through openWeatherFile and readWeatherRecordsAt at offset (k - 1) x
 * record size. Whole files go through readWeatherFileBytes and are decoded or encoded record by
 * record. The message helpers give every reader and writer the same wording.
 */
#include "weather/core/weatherfile.h"

#include "model/fileerror.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savefile.h"
#include "model/numfmt.h"
#include "model/unitswitch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {
namespace {

// The system's text for errno value err, used as the detail part of a message.
std::string sysDetail(int err) {
    return std::strerror(err);
}

} // namespace

bool isSafeWeatherFileName(const std::string& name) {
    if (name.empty() || name == ".") return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Any "..", not only a whole "..", is refused, so "A..WEA" fails too.
    if (name.find("..") != std::string::npos) return false;
    const std::string bytes = utf8ToCp1252(name);
    if (cp1252ToUtf8(bytes) != name) return false; // not representable in Windows-1252
    return isPrintableCp1252(bytes);
}

bool checkWeatherFileName(const std::string& name, const std::string& path, const std::string& action,
                          std::string& error) {
    if (isSafeWeatherFileName(name)) return true;
    error = fileIoError(FileErrBadFileName, action, path,
                        "a weather file must be a plain file name in the program folder");
    return false;
}

bool hasWeatherExtension(const std::string& name) {
    // The size test comes first, so substr never gets a start before the beginning. "x.wea" and
    // "X.Wea" pass; "WEA" and "x.wea " fail.
    return name.size() >= 4 && upperCaseAscii(name.substr(name.size() - 4)) == ".WEA";
}

// "/opt/pv" with "NY.WEA" gives "/opt/pv/NY.WEA", and "/opt/pv/" gives the same without a doubled
// slash. An empty folder gives the bare name, which is relative to the working folder.
std::string weatherFilePath(const std::string& programDir, const std::string& name) {
    if (programDir.empty() || programDir.back() == '/') return programDir + name;
    return programDir + "/" + name;
}

std::string locationCountText(long long count) {
    // Only a count of exactly 1 takes the singular, so 0 gives "0 locations".
    return std::to_string(count) + (count == 1 ? " location" : " locations");
}

std::string missingLocationText(long long number, long long count) {
    return "location " + std::to_string(number) + " is not in the file, which holds " +
           locationCountText(count);
}

// A 1000-byte file holds 2 records and 90 bytes more, so the message names 1000 bytes.
std::string partialRecordError(const std::string& path, long long size) {
    return fileIoError(FileErrReadPastEnd, "reading", path,
                       "its length (" + std::to_string(size) +
                           " bytes) is not a whole number of 455-byte location records");
}

std::string tooManyLocationsError(const std::string& path) {
    return fileIoError(FileErrOutOfRange, "reading", path,
                       "it holds more than " + std::to_string(MaxWeatherLocations) + " locations");
}

// Each partial sum is taken in Extended and rounded by toReal48, and the months are indexed 1..12.
// With all twelve temperatures 50, the mean is 50 and sigma is 0.
void computeTempStatistics(const WeatherRecord& rec, double& annualMeanTemp, double& monthlyTempSigma) {
    double mean = 0;
    for (int m = 1; m <= 12; ++m) mean = toReal48(static_cast<Extended>(mean) + rec.meanTemperature[m]);
    mean = toReal48(static_cast<Extended>(mean) / 12);
    double sum = 0;
    for (int m = 1; m <= 12; ++m) {
        const Extended d = static_cast<Extended>(rec.meanTemperature[m]) - mean;
        sum = toReal48(sum + d * d);
    }
    annualMeanTemp = mean;
    monthlyTempSigma = toReal48(std::sqrt(static_cast<Extended>(sum) / 11));
}

// The result goes into st.loc, which readWeatherRecordInto leaves unchanged on failure.
bool readWeatherRecord(AppState& st, const std::string& fileName, int k, std::string& error) {
    return readWeatherRecordInto(st, fileName, k, st.loc, error);
}

bool readWeatherRecordInto(const AppState& st, const std::string& fileName, int k, LocationData& out,
                           std::string& error) {
    const std::string path = weatherFilePath(st.programDir, fileName);
    if (!checkWeatherFileName(fileName, path, "reading", error)) return false;
    long long size = 0;
    const int fd = openWeatherFile(path, size, error);
    if (fd < 0) return false;
    // The length test runs before the range test, so a damaged file is reported as damaged even
    // when k would be in range. Each early return closes fd first.
    if (size % static_cast<long long>(WeatherRecordSize) != 0) {
        ::close(fd);
        error = partialRecordError(path, size);
        return false;
    }
    const long long count = size / static_cast<long long>(WeatherRecordSize);
    // 910 bytes hold 2 records, so k = 3 gives "location 3 is not in the file, which holds 2
    // locations".
    if (k < 1 || k > count) {
        ::close(fd);
        error = fileIoError(FileErrReadPastEnd, "reading", path, missingLocationText(k, count));
        return false;
    }
    std::uint8_t buf[WeatherRecordSize];
    const bool read = readWeatherRecordsAt(fd, path, k, 1, buf, error);
    ::close(fd);
    if (!read) return false;

    // Decoding, statistics and conversion all work on a copy, and only the record and its two
    // statistics are copied back, so out's other fields keep their values.
    LocationData loc = out;
    decodeWeatherRecord(buf, loc.weather);
    computeTempStatistics(loc.weather, loc.annualMeanTemperature, loc.monthlyTemperatureSigma);
    // The statistics are computed from the English-unit record and are then converted from Eng
    // together with it.
    if (locationInCaseUnits(st.cs)) convertLocationUnits(loc, Eng, st.cs.unitSystem);
    out.weather = loc.weather;
    out.annualMeanTemperature = loc.annualMeanTemperature;
    out.monthlyTemperatureSigma = loc.monthlyTemperatureSigma;
    return true;
}

namespace {

// Why an entry of a folder is not a weather file that can be read: a folder, a FIFO, a device,
// a socket or a link to nothing; empty for an ordinary file (or a link to one).
std::string notAFileReason(const std::filesystem::directory_entry& entry) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool link = entry.is_symlink(ec);
    // status follows a link, so a link to an ordinary file counts as regular. For a link to
    // nothing the no_such_file_or_directory error is let through, so the switch can name that
    // case.
    const fs::file_status target = entry.status(ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
    // Links get "a link to" in front, so a link to a folder reads "it is a link to a folder".
    const auto kind = [&](const char* what) {
        return std::string(link ? "it is a link to " : "it is ") + what;
    };
    switch (target.type()) {
    case fs::file_type::regular:
        return {};
    case fs::file_type::not_found:
        return "it is a link to nothing";
    case fs::file_type::directory:
        return kind("a folder");
    case fs::file_type::fifo:
        return kind("a FIFO");
    case fs::file_type::block:
    case fs::file_type::character:
        return kind("a device");
    case fs::file_type::socket:
        return kind("a socket");
    default:
        return kind("no ordinary file");
    }
}

// Why a weather file's name cannot be listed; empty when it can.
std::string unusableNameReason(const std::string& name) {
    // name is never empty here, because scanWeatherFolder skips empty names before it calls.
    if (name[0] == '.') return "its name starts with a dot (a hidden file)";
    if (!isSafeWeatherFileName(name))
        return "its name holds a character that a weather file's name cannot hold";
    // The length is counted in Windows-1252 bytes, the unit of the name field. "ÄBCDEFGHIJK.WEA"
    // is 16 UTF-8 bytes but 15 characters, so it fits.
    if (utf8ToCp1252(name).size() > String15::capacity)
        return "its name is longer than " + std::to_string(String15::capacity) + " characters";
    return {};
}

} // namespace

bool scanWeatherFolder(const std::string& programDir, std::vector<std::string>& files,
                       std::vector<SkippedWeatherFile>& skipped, std::string& error) {
    namespace fs = std::filesystem;
    files.clear();
    skipped.clear();
    // An empty programDir means the working folder, as in weatherFilePath.
    const fs::path dir = programDir.empty() ? fs::path(".") : fs::path(programDir);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // The loop stops at the first error from opening or advancing and ec keeps that error. The
    // names gathered up to then are still sorted and handed back.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Entries whose names do not end in ".WEA" are neither listed nor reported as skipped.
        if (name.empty() || !hasWeatherExtension(name)) continue;
        std::string reason = notAFileReason(*it);
        // The entry's kind is judged before its name, so a hidden folder is reported as a folder.
        if (reason.empty()) reason = unusableNameReason(name);
        if (reason.empty())
            files.push_back(name);
        else
            skipped.push_back({name, std::move(reason)});
    }
    // Names sort by their UTF-8 bytes, so capitals come first: "B.WEA" precedes "a.WEA".
    std::sort(files.begin(), files.end());
    std::sort(skipped.begin(), skipped.end(),
              [](const SkippedWeatherFile& a, const SkippedWeatherFile& b) { return a.name < b.name; });
    if (!ec) return true;
    error = fileIoError(ec.value(), "reading the folder", dir.string(), ec.message());
    return false;
}

std::vector<std::string> listWeatherFiles(const std::string& programDir, String15& weatherFileName) {
    std::vector<std::string> names;
    std::vector<SkippedWeatherFile> skipped;
    std::string error;
    scanWeatherFolder(programDir, names, skipped, error); // a folder that cannot be read lists what it gave
    // The comparison is exact, letter case included.
    if (!names.empty() && std::find(names.begin(), names.end(), weatherFileName.utf8()) == names.end())
        weatherFileName.assignUtf8(names.front());
    return names;
}

int countWeatherRecords(const std::string& path, std::string& error) {
    struct stat sb {};
    // stat follows links, so a linked file is measured by its target.
    if (::stat(path.c_str(), &sb) != 0) {
        const int err = errno;
        error = fileIoError(err, "reading", path, sysDetail(err));
        return -1;
    }
    if (!S_ISREG(sb.st_mode)) {
        error = fileIoError(EISDIR, "reading", path, "it is not a file");
        return -1;
    }
    const auto size = static_cast<long long>(sb.st_size);
    if (size % static_cast<long long>(WeatherRecordSize) != 0) {
        error = partialRecordError(path, size);
        return -1;
    }
    // 1365 bytes give 3. More than 32767 records are refused, so the count always fits an int.
    const long long n = size / static_cast<long long>(WeatherRecordSize);
    if (n > MaxWeatherLocations) {
        error = tooManyLocationsError(path);
        return -1;
    }
    return static_cast<int>(n);
}

bool readWeatherFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // errno is cleared so that a failure that sets no errno is reported as EIO, not with an older
    // value.
    errno = 0;
    std::string detail;
    if (!readWholeFile(path, bytes, detail, MaxWeatherFileSize)) {
        error = fileIoError(errno ? errno : EIO, "reading", path, detail);
        return false;
    }
    // An empty file is zero whole records and passes this test.
    if (bytes.size() % WeatherRecordSize == 0) return true;
    error = partialRecordError(path, static_cast<long long>(bytes.size()));
    return false;
}

bool isWholeWeatherFile(std::span<const std::uint8_t> bytes) {
    // An empty span is refused here, although readWeatherFileBytes accepts an empty file.
    if (bytes.empty() || bytes.size() % WeatherRecordSize != 0 || bytes.size() > MaxWeatherFileSize)
        return false;
    // Offsets within each record: the name's length byte at 2, which may be at most 32, and the
    // latitude, read with decodeReal48, at 35.
    constexpr std::size_t NameLength = 2, NameCapacity = 32, Latitude = 35;
    for (std::size_t at = 0; at < bytes.size(); at += WeatherRecordSize) {
        const double latitude = decodeReal48(bytes.data() + at + Latitude);
        // The negated test also refuses a NaN latitude, because a NaN fails every comparison.
        if (bytes[at + NameLength] > NameCapacity || !(std::fabs(latitude) <= 90)) return false;
    }
    return true;
}

int openWeatherFile(const std::string& path, long long& size, std::string& error) {
    std::string detail;
    const int fd = openOrdinaryFile(path, detail);
    if (fd < 0) {
        error = fileIoError(errno, "reading", path, detail);
        return -1;
    }
    struct stat sb {};
    ::fstat(fd, &sb);
    // The size comes from fstat on the open descriptor, so it belongs to the file actually opened.
    // The caller owns fd and must close it.
    size = static_cast<long long>(sb.st_size);
    return fd;
}

bool readWeatherRecordsAt(int fd, const std::string& path, long long first, std::size_t count,
                          std::uint8_t* out, std::string& error) {
    // first 3 with count 1 reads 455 bytes from byte 910. pread leaves the descriptor's own offset
    // unchanged.
    const off_t start = static_cast<off_t>(first - 1) * static_cast<off_t>(WeatherRecordSize);
    const std::size_t want = count * WeatherRecordSize;
    std::size_t done = 0;
    // pread may return fewer bytes than asked for, so the loop goes on from done until want bytes
    // are in; an interrupted call is retried.
    while (done < want) {
        const ssize_t n = ::pread(fd, out + done, want - done, start + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means the file ended before want bytes, which is reported as an early end
        // rather than a system error.
        if (n <= 0) {
            const int err = n < 0 ? errno : 0;
            error = err ? fileIoError(err, "reading", path, sysDetail(err))
                        : fileIoError(FileErrReadPastEnd, "reading", path, "the file ended early");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readWeatherFileRecords(const std::string& path, std::vector<WeatherRecord>& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readWeatherFileBytes(path, bytes, error)) return false;
    std::vector<WeatherRecord> recs(bytes.size() / WeatherRecordSize);
    for (std::size_t i = 0; i < recs.size(); ++i)
        decodeWeatherRecord(bytes.data() + i * WeatherRecordSize, recs[i]);
    // out is assigned only after every record is decoded.
    out = std::move(recs);
    return true;
}

bool writeWeatherFile(const std::string& path, const std::vector<WeatherRecord>& recs, std::string& error) {
    std::vector<std::uint8_t> bytes(recs.size() * WeatherRecordSize);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        // Every record is encoded before anything is written, so a value too large stops the write
        // before the file is touched. The message counts locations from 1.
        try {
            encodeWeatherRecord(recs[i], bytes.data() + i * WeatherRecordSize);
        } catch (const std::range_error&) {
            error = fileIoError(FileErrOutOfRange, "writing", path,
                                "location " + std::to_string(i + 1) + " holds a value too large to store");
            return false;
        }
    }
    return writeWeatherFileBytes(path, bytes, error);
}

bool writeWeatherFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error) {
    return saveFileOrSayWhy(path, bytes, error);
}

} // namespace pvz
