// What anyone who may write a folder can make every opening of a file in it cost. Target: each
// opening in well under a second, whatever the folders hold.
// - OversizedBackup: a case torn by an interrupted save in place, whose backup was replaced by a
//   sparse 2 GB file, while its record gives a case's size, or was rewritten to give 2 GB as well.
//   Opening must judge it by its size alone.
// - LeftoversNamedLikeItsOwn: a case beside N sparse 60 MB files named like the temporary files
//   an interrupted save of it would leave, newer than it, half named as a save names them today
//   (with a size that matches them and a checksum that does not), half as older saves did. Only
//   what is offered may be read, and no more than a whole file of the kind can hold.
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"
#include "plot/core/plotfile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace pvz;

constexpr off_t BackupSize = off_t{2} << 30;
constexpr off_t LeftoverSize = off_t{60} << 20;

// A folder of its own, with the user's cache folder in it; removed when it goes.
class BenchFolder {
public:
    BenchFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pvz-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool ok() const { return !dir_.empty(); }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// A sparse file of the given size: it takes no room, but reads as that many zeros.
bool makeSparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, size) == 0;
    return ::close(fd) == 0 && ok;
}

void BM_OpenWithOversizedBackup(benchmark::State& state, bool recordSaysSo) {
    BenchFolder folder;
    const std::string a = folder.file("a.PVZ"), b = folder.file("b.PVZ");
    std::ofstream(a, std::ios::binary) << std::string(11780, 'o');
    if (!folder.ok() || ::link(a.c_str(), b.c_str()) != 0) {
        state.SkipWithError("cannot make the case");
        return;
    }
    // a save in place (the case has two names) stopped in the middle of the new content
    setSaveFaultPoint(40);
    const std::vector<std::uint8_t> newer(11780, 'n');
    std::string error;
    try {
        writeFileAtomically(a, newer, error);
    } catch (const SaveInterrupted&) {
    }
    setSaveFaultPoint(std::nullopt);
    const std::string backup = interruptedSaveBackup(a);
    if (backup.empty() || !makeSparse(backup, BackupSize)) {
        state.SkipWithError("cannot make the backup");
        return;
    }
    if (recordSaysSo) {
        // the record rewritten to give the backup's size as well
        const std::string record = saveRecordPath(a);
        std::ifstream in(record, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        text = text.substr(0, text.rfind("backup ")) + "backup " + std::to_string(BackupSize) +
               " 0123456789abcdef\n";
        std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
    }
    for (auto _ : state) {
        const auto damaged = damagedBySave(a, plot::isWholeCaseFile);
        if (!damaged || damaged->fault.empty()) {
            state.SkipWithError("the backup was not found damaged");
            return;
        }
        benchmark::DoNotOptimize(damaged->fault.data());
    }
}

void BM_OpenWithLeftoversNamedLikeItsOwn(benchmark::State& state) {
    BenchFolder folder;
    const std::string a = folder.file("x.PVZ");
    std::ofstream(a, std::ios::binary) << std::string(6874, 'o');
    const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    if (!folder.ok() || ::utimensat(AT_FDCWD, a.c_str(), longAgo, 0) != 0) {
        state.SkipWithError("cannot make the case");
        return;
    }
    const std::string key = textKey("x.PVZ");
    for (int i = 0; i < state.range(0); ++i) {
        std::string name = ".pvz-save-" + std::to_string(900000 + i) + "-1-" + key;
        if (i % 2 == 0) name += "." + std::to_string(LeftoverSize) + "-0123456789abcdef";
        if (!makeSparse(folder.file(name), LeftoverSize)) {
            state.SkipWithError("cannot make the left files");
            return;
        }
    }
    for (auto _ : state) {
        const std::string offered = interruptedSaveLeftover(a, plot::isWholeCaseFile);
        if (!offered.empty()) {
            state.SkipWithError("a left file was offered");
            return;
        }
    }
}

BENCHMARK_CAPTURE(BM_OpenWithOversizedBackup, record_says_less, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_OpenWithOversizedBackup, record_says_so, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_OpenWithLeftoversNamedLikeItsOwn)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
