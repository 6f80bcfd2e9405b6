// The shipped default case: whichever system kind and array kind the user chooses from it, the
// case calculates at once and gives results a real system of that kind could give; and its
// description cannot give two kinds different values for one place of the case.
#include "../model/tempdir.h"
#include "engine/calculation.h"
#include "model/casefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

using namespace pvz;

namespace {

const char* const kSystemNames[4] = {"", "utility interface", "battery storage", "stand-alone"};
const char* const kArrayNames[5] = {"", "flat-plate", "CPC", "one-axis tracking", "two-axis tracking"};

std::unique_ptr<AppState> shippedDefaults() {
    auto st = std::make_unique<AppState>();
    std::string error;
    EXPECT_TRUE(readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", *st, error)) << error;
    return st;
}

// Runs the default-case builder on a description; its exit status, and what it wrote on stderr.
int buildDefaults(const std::string& description, const test::TempDir& dir, std::string& err) {
    dir.write("defaults.txt", description);
    const std::string cmd = "'" + std::string(PVZ_PROGRAM_DIR) + "/mkdefaults' '" + dir.file("defaults.txt") +
                            "' '" + PVZ_PROGRAM_DIR + "/USA.WEA' '" + dir.file("Defaults.PVZ") +
                            "' >/dev/null 2>'" + dir.file("err.txt") + "'";
    const int st = std::system(cmd.c_str());
    err = dir.read("err.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string shippedDescription() {
    std::ifstream in(std::string(PVZ_SOURCE_DIR) + "/data/defaults.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(ShippedDefaults, EverySystemAndArrayKindCalculates) {
    for (int system = 1; system <= 3; ++system)
        for (int array = 1; array <= 4; ++array) {
            SCOPED_TRACE(std::string(kSystemNames[system]) + ", " + kArrayNames[array]);
            auto st = shippedDefaults();
            st->cs.windowType[1] = static_cast<std::int16_t>(system);
            st->cs.arrayKind = static_cast<std::int16_t>(array);
            std::string error;
            ASSERT_TRUE(calculateCase(*st, error)) << error;
            const HourResult& year = st->perf.hourly[13][0];
            EXPECT_GT(year[1], 0) << "solar energy on the array";
            EXPECT_GT(year[4], 0) << "fraction of the load met";
            EXPECT_LE(year[4], 100) << "fraction of the load met";
        }
}

// The two-axis concentration ratio is kept in the place of the flat-plate slope: a description
// that gives them different values is refused, naming both rows.
TEST(DefaultsDescription, KindsSharingAPlaceMustAgree) {
    if (!std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/mkdefaults"))
        GTEST_SKIP() << "no mkdefaults";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string shipped = shippedDescription();
    std::string err;
    ASSERT_EQ(buildDefaults(shipped, dir, err), 0) << err;

    const std::string row =
        "[array 4]\nArray area (no. of panels X panel area) = 30\nConcentration Ratio = 40";
    const auto at = shipped.find(row);
    ASSERT_NE(at, std::string::npos);
    std::string changed = shipped;
    changed.replace(at + row.size() - 2, 2, "50");
    EXPECT_EQ(buildDefaults(changed, dir, err), 1);
    EXPECT_NE(err.find("[array 4] \"Concentration Ratio\""), std::string::npos) << err;
    EXPECT_NE(err.find("[array 1] \"Array slope\""), std::string::npos) << err;
}
