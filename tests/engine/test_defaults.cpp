// The shipped default case: whichever system kind and array kind the user chooses from it, the
// case calculates at once and gives results a real system of that kind could give.
#include "engine/calculation.h"
#include "model/casefile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
