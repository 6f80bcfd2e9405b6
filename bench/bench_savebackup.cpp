// Opening and saving a case while the folder of kept save files is crowded: 10,000 records of
// 60 KB each (with their backups) of other files' interrupted saves. Opening looks through them
// for the case's own, and so does a save in place (a case with a second hard link). Neither may
// read whole records of other files. Target: opening and saving in 100 ms each.
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace pvz;

constexpr int Records = 10000;
constexpr std::size_t RecordSize = 60 * 1024;

// A folder with the crowded cache folder and a case "a.PVZ" with a second name "b.PVZ", made
// once and removed when the program ends.
class CrowdedCache {
public:
    CrowdedCache() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pvz-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        const std::string folder = dir_ + "/cache/pvzorven";
        std::filesystem::create_directories(folder);
        ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
        // names long enough to fill a record to its size, as deep folders would
        const std::string name = "name " + dir_ + "/" + std::string(7000, 'd') + "/gone.PVZ\n";
        for (int i = 0; i < Records; ++i) {
            const std::string stem =
                folder + "/gone" + std::to_string(i) + ".PVZ." + textKey(std::to_string(i));
            std::string record = "6874 0123456789abcdef\nfile 2049 " + std::to_string(900000000 + i) +
                                 " 1700000000.000000000\n";
            while (record.size() + name.size() <= RecordSize) record += name;
            record.resize(RecordSize, '\n');
            std::ofstream(stem + ".saving", std::ios::binary) << record;
            std::ofstream(stem + ".backup", std::ios::binary) << std::string(6874, 'o');
        }
        file_ = dir_ + "/a.PVZ";
        single_ = dir_ + "/c.PVZ";
        std::ofstream(file_, std::ios::binary) << std::string(6874, 'x');
        std::ofstream(single_, std::ios::binary) << std::string(6874, 'x');
        ok_ = ::link(file_.c_str(), (dir_ + "/b.PVZ").c_str()) == 0;
    }
    ~CrowdedCache() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    CrowdedCache(const CrowdedCache&) = delete;
    CrowdedCache& operator=(const CrowdedCache&) = delete;

    bool ok() const { return ok_; }
    // a case with a second name, which is saved in place
    const std::string& file() const { return file_; }
    // a case with one name, which is saved beside itself
    const std::string& single() const { return single_; }

private:
    std::string dir_, file_, single_;
    bool ok_ = false;
};

CrowdedCache& crowdedCache() {
    static CrowdedCache cache;
    return cache;
}

void BM_OpenWithCrowdedCache(benchmark::State& state) {
    const CrowdedCache& cache = crowdedCache();
    if (!cache.ok()) {
        state.SkipWithError("cannot make the cache folder");
        return;
    }
    for (auto _ : state) {
        std::string error;
        if (!offerInterruptedSave(cache.file(), {}, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

void BM_SaveWithCrowdedCache(benchmark::State& state, bool inPlace) {
    const CrowdedCache& cache = crowdedCache();
    if (!cache.ok()) {
        state.SkipWithError("cannot make the cache folder");
        return;
    }
    std::vector<std::uint8_t> content(6874, 'y');
    for (auto _ : state) {
        std::string error;
        content[0] ^= 1;
        if (!writeFileAtomically(inPlace ? cache.file() : cache.single(), content, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

BENCHMARK(BM_OpenWithCrowdedCache)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveWithCrowdedCache, beside, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveWithCrowdedCache, in_place, true)->Unit(benchmark::kMillisecond);

} // namespace
