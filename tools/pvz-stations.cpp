// pvz-stations CASE.PVZ FOLDER [--hours]: runs the performance calculation of the case at every
// location of every weather file in FOLDER and prints one line a month (and the year), every
// number in "%.17g", TAB-separated:
//   FILE  k  NAME  m  h  c1 .. c6      m = 1..12 with h = 0 (and 1..24 with --hours), 13 the year
//   FILE  k  NAME  error  MESSAGE     when the calculation refuses the location
//   FILE  k  NAME  bounds  MESSAGE    when a result breaks a bound of engine/resultbounds.h
// Control characters in names and messages are written as blanks (see model/terminaltext.h).
// Each name ending in ".WEA" that is not calculated (a folder, a FIFO, a device, an unreadable
// file, one that ends inside a record or holds no location, a name that does not fit) is named
// on stderr with the reason, and the others are calculated. Exit status 0 when every weather
// file of FOLDER was calculated; 1 when one was skipped, when FOLDER holds no weather file or
// cannot be read, or on any other failure.
// Two runs of different builds compare line by line, so a change of the engine shows which
// location-months it moves.
#include "engine/calcreport.h"
#include "engine/calculation.h"
#include "engine/performance.h"
#include "engine/resultbounds.h"
#include "model/casefile.h"
#include "model/terminaltext.h"
#include "weather/core/weatherfile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

int failWith(const std::string& message) {
    std::fprintf(stderr, "pvz-stations: %s\n", pvz::oneLineText(message).c_str());
    return 1;
}

void printRow(const std::string& head, int m, int h, const pvz::HourResult& r) {
    std::string line = head + '\t' + std::to_string(m) + '\t' + std::to_string(h);
    for (int c = 1; c <= 6; ++c) line += '\t' + pvz::formatG17(r[c]);
    std::puts(line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--hours") != 0))
        return failWith("usage: pvz-stations CASE.PVZ FOLDER [--hours]");
    const bool hours = argc == 4;
    try {
        auto base = std::make_unique<pvz::AppState>();
        std::string error;
        if (!pvz::readCaseFile(argv[1], *base, error)) return failWith(error);
        base->programDir = argv[2];
        std::vector<std::string> files;
        std::vector<pvz::SkippedWeatherFile> skipped;
        if (!pvz::scanWeatherFolder(argv[2], files, skipped, error)) return failWith(error);
        if (files.empty() && skipped.empty())
            return failWith(std::string("no weather file (*.WEA) in the folder \"") + argv[2] + "\"");
        const auto skip = [&](const std::string& file, const std::string& reason) {
            std::fprintf(stderr, "pvz-stations: skipped %s: %s\n", pvz::oneLineText(file).c_str(),
                         pvz::oneLineText(reason).c_str());
        };
        for (const pvz::SkippedWeatherFile& s : skipped) skip(s.name, s.reason);
        int skippedFiles = static_cast<int>(skipped.size());
        auto st = std::make_unique<pvz::AppState>();
        for (const std::string& file : files) {
            // the whole file is read first, so that one that cannot be read is skipped whole
            std::vector<std::uint8_t> bytes;
            if (!pvz::readWeatherFileBytes(pvz::weatherFilePath(argv[2], file), bytes, error)) {
                skip(file, error);
                ++skippedFiles;
                continue;
            }
            const auto count = static_cast<int>(bytes.size() / pvz::WeatherRecordSize);
            if (count == 0) {
                skip(file, "it holds no location");
                ++skippedFiles;
                continue;
            }
            for (int k = 1; k <= count; ++k) {
                *st = *base;
                if (!pvz::readWeatherRecord(*st, file, k, error)) return failWith(error);
                const std::string head = pvz::oneLineText(file) + '\t' + std::to_string(k) + '\t' +
                                         pvz::oneLineText(st->loc.weather.cityName.utf8());
                // the performance alone, with the bounds checked on the results in SI
                std::string bounds;
                bool inBounds = true;
                const auto performanceInBounds = [&](pvz::AppState& si, std::string& e) {
                    if (!pvz::runPerformanceCalculation(si, e)) return false;
                    inBounds = pvz::performanceResultsWithinBounds(si, bounds);
                    return true;
                };
                if (!pvz::calculateCaseWith(*st, error, performanceInBounds)) {
                    std::printf("%s\terror\t%s\n", head.c_str(), pvz::oneLineText(error).c_str());
                    continue;
                }
                if (!inBounds)
                    std::printf("%s\tbounds\t%s\n", head.c_str(), pvz::oneLineText(bounds).c_str());
                for (int m = 1; m <= 13; ++m)
                    for (int h = 0; h <= (hours && m <= 12 ? 24 : 0); ++h)
                        printRow(head, m, h,
                                 st->perf.hourly[static_cast<std::size_t>(m)][static_cast<std::size_t>(h)]);
            }
        }
        if (std::fflush(stdout) != 0) return failWith("cannot write the results");
        return skippedFiles == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        return failWith(e.what());
    }
}
