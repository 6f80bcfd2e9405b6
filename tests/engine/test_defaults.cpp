// The shipped default case: whichever system kind and array kind the user chooses from it, the
// case calculates at once and gives results a real system of that kind could give, each array
// kind starting from its own values; and its description gives the array kinds the values the
// program gives them.
#include "../model/tempdir.h"
#include "engine/calculation.h"
#include "model/arraykind.h"
#include "model/casefile.h"
#include "model/rows.h"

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
            ArrayRowMemory memory; // as choosing it in the System menu of a case just opened does
            changeArrayKind(st->cs, array, memory);
            std::string error;
            ASSERT_TRUE(calculateCase(*st, error)) << error;
            const HourResult& year = st->perf.hourly[13][0];
            EXPECT_GT(year[1], 0) << "solar energy on the array";
            EXPECT_GT(year[4], 0) << "fraction of the load met";
            EXPECT_LE(year[4], 100) << "fraction of the load met";
        }
}

// Whichever array kind the default case is built with, choosing any kind from it gives that
// kind its own values in every system slice: the two-axis array is flat panels on a tracker
// (concentration 1), never a concentration taken from a slope of 40.
TEST(ShippedDefaults, EachArrayKindChosenStartsFromItsOwnValues) {
    if (!std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/mkdefaults"))
        GTEST_SKIP() << "no mkdefaults";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string shipped = shippedDescription();
    const std::string kindLine = "array kind = 1";
    const auto at = shipped.find(kindLine);
    ASSERT_NE(at, std::string::npos);
    for (int built = 1; built <= 4; ++built) {
        std::string description = shipped;
        description[at + kindLine.size() - 1] = static_cast<char>('0' + built);
        std::string err;
        ASSERT_EQ(buildDefaults(description, dir, err), 0) << err;
        for (int chosen = 1; chosen <= 4; ++chosen) {
            SCOPED_TRACE(std::string("built ") + kArrayNames[built] + ", chosen " + kArrayNames[chosen]);
            AppState st;
            std::string error;
            ASSERT_TRUE(readCaseFile(dir.file("Defaults.PVZ"), st, error)) << error;
            ASSERT_EQ(st.cs.arrayKind, built);
            ArrayRowMemory memory;
            changeArrayKind(st.cs, chosen, memory);
            for (int system = 1; system <= 3; ++system)
                for (int r = 1; r <= arrayRowCount(chosen); ++r)
                    EXPECT_EQ(st.cs.params.get(1, system, mainRowCount(1, system) + r),
                              arrayRowDefault(chosen, r))
                        << kSystemNames[system] << ", row " << r;
        }
    }
}

// The array rows of the description are the values the program gives each kind: a description
// that gives another value is refused, naming the row.
TEST(DefaultsDescription, ArrayRowsAreTheProgramsOwnValues) {
    if (!std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/mkdefaults"))
        GTEST_SKIP() << "no mkdefaults";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string shipped = shippedDescription();
    std::string err;
    ASSERT_EQ(buildDefaults(shipped, dir, err), 0) << err;

    const std::string row =
        "[array 4]\nArray area (no. of panels X panel area) = 30\nConcentration Ratio = 1";
    const auto at = shipped.find(row);
    ASSERT_NE(at, std::string::npos);
    std::string changed = shipped;
    changed.replace(at + row.size() - 1, 1, "40");
    EXPECT_EQ(buildDefaults(changed, dir, err), 1);
    EXPECT_NE(err.find("[array 4] \"Concentration Ratio\" must be the program's own value for the kind, 1"),
              std::string::npos)
        << err;
}
