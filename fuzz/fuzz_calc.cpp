// libFuzzer target: a case file that the reader accepts is calculated. The calculation either
// refuses it with a message or gives results that energy balance allows: every value finite,
// fractions of the load met within 0..100 %, no negative energy, no efficiency above the cell's
// at the ambient temperature (engine/resultbounds.h); the economics either refuse or finish.
// Seeds: fuzz/seeds/fuzz_casefile/ (the default case, cases with 3 and with all 18 series).
#include "engine/economics.h"
#include "engine/performance.h"
#include "engine/resultbounds.h"
#include "model/casefile.h"
#include "model/casesetup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace pvz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppState* const st = new AppState; // large; reused between inputs
    *st = AppState{};
    WindowLayout layout;
    std::string error;
    if (!parseCaseFile(std::span(data, size), st->cs, st->loc, layout, error)) return 0;
    try {
        prepareCaseForCalculation(*st);
    } catch (const std::range_error&) {
        return 0; // a value that cannot be converted to the case's units: the windows refuse it too
    }
    if (!runPerformanceCalculation(*st, error)) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (!performanceResultsWithinBounds(*st, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    if (economicsOn(st->cs) && !runEconomicsCalculation(*st, error) && error.empty()) std::abort();
    return 0;
}
