// Reading a paste into the hourly load: a spreadsheet column of a day, and the texts a paste
// must refuse at once, whatever their size: a 10 MB word after a value and a million values.
// Target: well under a second for each (the window shows the refusal as soon as it is read).
#include "model/loadfile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pvz;

void BM_LoadPaste(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const LoadPaste p = readLoadPaste(text, 1, 1);
        benchmark::DoNotOptimize(p.error.data());
    }
    state.counters["MB"] = static_cast<double>(text.size()) / (1 << 20);
}

std::string column() {
    std::string s;
    for (int h = 1; h <= 24; ++h) s += std::to_string(100 * h) + "\r\n";
    return s;
}

BENCHMARK_CAPTURE(BM_LoadPaste, day_column, column())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPaste, ten_MB_word, "11\n" + std::string(10 << 20, 'w'))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPaste, million_values,
                  [] {
                      std::string s;
                      for (int i = 0; i < 1000000; ++i) s += "12.5\t";
                      return s;
                  }())
    ->Unit(benchmark::kMillisecond);

} // namespace
