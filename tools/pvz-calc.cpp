// pvz-calc CASE.PVZ: reads a case, runs the performance calculation and, when the case has
// economics on, the economics, and prints the results in the report format of
// engine/calcreport.h. Any failure prints one line on stderr and exits with status 1.
#include "engine/calcreport.h"
#include "engine/calculation.h"
#include "model/casefile.h"
#include "model/terminaltext.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

int failWith(const std::string& message) {
    std::fprintf(stderr, "pvz-calc: %s\n", pvz::oneLineText(message).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return failWith("usage: pvz-calc CASE.PVZ");
    auto st = std::make_unique<pvz::AppState>();
    std::string error;
    try {
        if (!pvz::readCaseFile(argv[1], *st, error)) return failWith(error);
        if (!pvz::calculateCase(*st, error)) return failWith(error);
        const std::string report = pvz::formatCalcReport(*st, pvz::economicsOn(st->cs));
        if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0)
            return failWith("cannot write the results");
    } catch (const std::exception& e) {
        return failWith(e.what());
    }
    return 0;
}
