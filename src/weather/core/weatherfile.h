#pragma once
// Weather files: headerless sequences of 455-byte location records in English units
// (Btu/ft^2, degrees F, lb/lb), one file per ".WEA" name in the program folder. The location
// with number k (1-based) starts at byte (k - 1) x 455.
#include "model/appstate.h"
#include "model/weatherrecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pvz {

// Reads location k of the weather file fileName (a bare name, UTF-8, in st.programDir) into
// st.loc.weather, computes annualMeanTemperature and monthlyTemperatureSigma from its temperatures and
// converts all three from English units into st.cs.unitSystem (as convertWeatherUnits does: while
// the system window's kind is set). On any error (unsafe name, missing or unreadable file, a
// length that is not a whole number of records, k outside the file) nothing changes and error
// holds the message.
bool readWeatherRecord(AppState& st, const std::string& fileName, int k, std::string& error);
// The same into the location record loc (its record and statistics), with the program folder and
// the units of st; loc is unchanged on failure.
bool readWeatherRecordInto(const AppState& st, const std::string& fileName, int k, LocationData& loc,
                           std::string& error);

// Mean of the twelve monthly temperatures and their sample deviation (divisor 11), each partial
// sum held at six-byte precision, in the units of rec.
void computeTempStatistics(const WeatherRecord& rec, double& annualMeanTemp, double& monthlyTempSigma);

// The weather files of the program folder, sorted by name (UTF-8): ordinary, not hidden files
// whose name ends in ".WEA" (any case), that are safe bare names and fit the 15-character name
// field. When weatherFileName is not among them it becomes the first; with no files it stays.
std::vector<std::string> listWeatherFiles(const std::string& programDir, String15& weatherFileName);

// A name ending in ".WEA" that the list leaves out, and why ("it is a folder").
struct SkippedWeatherFile {
    std::string name;
    std::string reason;
};
// The weather files of the folder as listWeatherFiles lists them, and the other names ending in
// ".WEA" (folders, FIFOs, devices, links to them or to nothing, hidden files, names that do not
// fit) with the reason, each sorted by name. False with the message when the folder cannot be
// opened or read to its end (files and skipped then hold what was read).
bool scanWeatherFolder(const std::string& programDir, std::vector<std::string>& files,
                       std::vector<SkippedWeatherFile>& skipped, std::string& error);

// Number of locations in the file, or -1 (with error) when it cannot be read or its length is
// not a whole number of records.
int countWeatherRecords(const std::string& path, std::string& error);
// The most locations a location number can address, and the size of a file that holds them.
inline constexpr int MaxWeatherLocations = 32767;
inline constexpr std::size_t MaxWeatherFileSize = std::size_t{MaxWeatherLocations} * WeatherRecordSize;

// The whole file's bytes, for a file of at most MaxWeatherFileSize bytes that holds whole
// records; on failure (a file that ends inside a record included) error holds the message.
bool readWeatherFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
// Whether bytes read as a whole weather file: whole records, at least one, each with a name
// that fits its field and a latitude on the globe.
bool isWholeWeatherFile(std::span<const std::uint8_t> bytes);

// Opens the weather file path for reading (an ordinary file, see openOrdinaryFile) and gives its
// size in bytes; -1 with the message when it cannot be opened.
int openWeatherFile(const std::string& path, long long& size, std::string& error);
// Reads count records, from location `first` (1-based) on, of the weather file path open as fd
// into out (count x WeatherRecordSize bytes). False with the message when the system refuses
// or the file ends early; fd stays open either way.
bool readWeatherRecordsAt(int fd, const std::string& path, long long first, std::size_t count,
                          std::uint8_t* out, std::string& error);
// All records of a file; out is replaced only on success.
bool readWeatherFileRecords(const std::string& path, std::vector<WeatherRecord>& out, std::string& error);
// Writes the records as a complete weather file; an existing file is replaced only when every
// byte was written.
bool writeWeatherFile(const std::string& path, const std::vector<WeatherRecord>& recs, std::string& error);
// The same for the bytes of whole records.
bool writeWeatherFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           std::string& error);

// The messages shared by the readers and writers of weather files.
// "1 location", "3 locations".
std::string locationCountText(long long count);
// "location 5 is not in the file, which holds 3 locations"
std::string missingLocationText(long long number, long long count);
// A file of `size` bytes that ends inside a record.
std::string partialRecordError(const std::string& path, long long size);
// A file that holds more locations than a location number can address.
std::string tooManyLocationsError(const std::string& path);

// True for a bare file name (UTF-8) that may be opened in the program folder: not empty, no
// '/' or '\\', no "..", and only printable Windows-1252 characters.
bool isSafeWeatherFileName(const std::string& name);
// isSafeWeatherFileName, or false with the message for `action` ("reading", "opening") on path.
bool checkWeatherFileName(const std::string& name, const std::string& path, const std::string& action,
                          std::string& error);
// True for a name that ends in ".WEA" in any letter case.
bool hasWeatherExtension(const std::string& name);
// The weather file `name` (a bare name) in the folder programDir.
std::string weatherFilePath(const std::string& programDir, const std::string& name);

} // namespace pvz
