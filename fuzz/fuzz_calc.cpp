// libFuzzer target: a case file that the reader accepts is calculated. The calculation either
// refuses it with a message or gives results that energy balance allows: every value finite,
// fractions of the load met within 0..100 %, no negative energy, no efficiency above 100 % nor
// above the cell's at the ambient temperature (engine/resultbounds.h); the economics either
// refuse or finish.
// Seeds: fuzz/seeds/fuzz_casefile/ (the default case, cases with 3 and with all 18 series).
#include "engine/calculation.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "engine/resultbounds.h"
#include "model/casefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace pvz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppState* const st = new AppState; // large; reused between inputs
    *st = AppState{};
    WindowLayout layout;
    std::string error;
    if (!parseCaseFile(std::span(data, size), st->cs, st->loc, layout, error)) return 0;
    // The calculation's own steps, with the bounds checked between them on the case in SI.
    const auto checkedSteps = [](AppState& si, std::string& e) {
        if (!runPerformanceCalculation(si, e)) return false;
        if (!performanceResultsWithinBounds(si, e)) {
            std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        return !economicsOn(si.cs) || runEconomicsCalculation(si, e);
    };
    // A refusal (a value that cannot be converted to SI included) always says why.
    if (!calculateCaseWith(*st, error, checkedSteps) && error.empty()) std::abort();
    return 0;
}
