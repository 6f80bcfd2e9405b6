// The parametric study as the dialog runs it: ten calculations of the default case over the
// array area, the checks of every run, the restoring guard and the curve with its Y range.
// With valid results before the study the case is calculated once more afterwards. Target: the
// whole study, calculation and curve, well under 1 ms.
#include "model/casefile.h"
#include "model/casesetup.h"
#include "plot/core/parametricstudy.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace pvz;

void study(benchmark::State& state, bool resultsValid) {
    auto st = std::make_unique<AppState>();
    std::string error;
    if (!readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", *st, error)) {
        state.SkipWithError("Defaults.PVZ cannot be read");
        return;
    }
    prepareCaseForCalculation(*st);
    plot::StudyRequest rq;
    for (const plot::StudyRow& r : plot::studyRows(*st))
        if (r.caption.rfind("Array area", 0) == 0) rq.row = r;
    rq.low = 10;
    rq.high = 100;
    rq.output = plot::StudyOutput::LifeCycleSavings;
    for (auto _ : state) {
        st->run.resultsValid = resultsValid;
        const plot::StudyOutcome o = plot::runParametricStudy(*st, rq);
        if (!o.ok) {
            state.SkipWithError(o.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(o.curve.y.data());
        benchmark::ClobberMemory();
    }
}

void BM_ParametricStudy_TenRuns(benchmark::State& state) {
    study(state, false);
}
BENCHMARK(BM_ParametricStudy_TenRuns)->Unit(benchmark::kMicrosecond);

void BM_ParametricStudy_TenRunsAndTheCaseAgain(benchmark::State& state) {
    study(state, true);
}
BENCHMARK(BM_ParametricStudy_TenRunsAndTheCaseAgain)->Unit(benchmark::kMicrosecond);

} // namespace
