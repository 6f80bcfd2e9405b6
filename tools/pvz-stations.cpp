// pvz-stations CASE.PVZ FOLDER [--hours]: runs the performance calculation of the case at every
// location of every weather file in FOLDER and prints one line a month (and the year), every
// number in "%.17g", TAB-separated:
//   FILE  k  NAME  m  h  c1 .. c6      m = 1..12 with h = 0 (and 1..24 with --hours), 13 the year
//   FILE  k  NAME  error  MESSAGE     when the calculation refuses the location
//   FILE  k  NAME  bounds  MESSAGE    when a result breaks a bound of engine/resultbounds.h
// Control characters in names and messages are written as blanks (see model/terminaltext.h).
// Two runs of different builds compare line by line, so a change of the engine shows which
// location-months it moves.
#include "engine/calcreport.h"
#include "engine/calculation.h"
#include "engine/performance.h"
#include "engine/resultbounds.h"
#include "model/casefile.h"
#include "model/terminaltext.h"
#include "weather/core/weatherfile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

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
        pvz::String15 current = base->loc.weatherFileName;
        auto st = std::make_unique<pvz::AppState>();
        for (const std::string& file : pvz::listWeatherFiles(argv[2], current)) {
            const int count = pvz::countWeatherRecords(std::string(argv[2]) + "/" + file, error);
            if (count < 0) return failWith(error);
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
    } catch (const std::exception& e) {
        return failWith(e.what());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
