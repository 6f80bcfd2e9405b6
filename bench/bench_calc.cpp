// The calculation's speed: one full calculation (calculateCase: set-up, performance and
// economics) of the shipped default case, of the same case in English units, of a battery-storage
// case and of a two-axis tracking case, and ten runs in a row over one parameter as the parametric study
// makes them. Target: 20 us a calculation.
#include "../tests/support/casefixture.h"
#include "engine/calculation.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/unitswitch.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace pvz;

// The default case of the program folder; nullptr when it cannot be read.
std::unique_ptr<AppState> defaultCase(int systemKind = 0) {
    auto st = std::make_unique<AppState>();
    std::string error;
    if (!readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", *st, error)) return nullptr;
    if (systemKind > 0) st->cs.windowType[1] = static_cast<std::int16_t>(systemKind);
    return st;
}

void fullCalculation(benchmark::State& state, AppState& st) {
    std::string error;
    error.reserve(256);
    for (auto _ : state) {
        if (!calculateCase(st, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(st.econ.lifeCycleSavings);
        benchmark::ClobberMemory();
    }
}

void BM_FullCalc_Defaults(benchmark::State& state) {
    auto st = defaultCase();
    if (!st) {
        state.SkipWithError("Defaults.PVZ cannot be read");
        return;
    }
    fullCalculation(state, *st);
}
BENCHMARK(BM_FullCalc_Defaults);

// The default case switched to English units as the Preferences switch does it.
void BM_FullCalc_DefaultsEnglish(benchmark::State& state) {
    auto st = defaultCase();
    if (!st) {
        state.SkipWithError("Defaults.PVZ cannot be read");
        return;
    }
    prepareSlicesInUse(*st);
    switchUnitSystem(*st, Eng);
    fullCalculation(state, *st);
}
BENCHMARK(BM_FullCalc_DefaultsEnglish);

void BM_FullCalc_Battery(benchmark::State& state) {
    auto st = defaultCase(2); // the default case's battery-storage system
    if (!st) {
        state.SkipWithError("Defaults.PVZ cannot be read");
        return;
    }
    fullCalculation(state, *st);
}
BENCHMARK(BM_FullCalc_Battery);

void BM_FullCalc_TwoAxis(benchmark::State& state) {
    auto st = testfix::makeCase(1, 4, true);
    fullCalculation(state, *st);
}
BENCHMARK(BM_FullCalc_TwoAxis);

void BM_FullCalc_OneAxisMonthly(benchmark::State& state) {
    auto st = testfix::makeCase(1, 3, true);
    testfix::setMonthly(*st, 1, 1, 1, 8, {0, 10, 10, 15, 20, 25, 30, 30, 25, 20, 15, 10, 10});
    fullCalculation(state, *st);
}
BENCHMARK(BM_FullCalc_OneAxisMonthly);

// Ten runs with the array reference efficiency from 0.10 to 0.19, restored afterwards.
void BM_ParametricTenRuns(benchmark::State& state) {
    auto st = defaultCase();
    if (!st) {
        state.SkipWithError("Defaults.PVZ cannot be read");
        return;
    }
    const int sys = st->cs.windowType[1];
    const double saved = st->cs.params.get(1, sys, 3);
    std::string error;
    error.reserve(256);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            st->cs.params.set(1, sys, 3, 0.10 + 0.01 * i);
            if (!calculateCase(*st, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            benchmark::DoNotOptimize(st->econ.lifeCycleSavings);
        }
        st->cs.params.set(1, sys, 3, saved);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParametricTenRuns);

} // namespace
