// The Preferences unit switch of the case: the location, the slices in use and the unit system
// together, and the months without a weather value.
#include "casefixture.h"
#include "model/units.h"
#include "model/unitswitch.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace pvz;
using namespace pvz::testfix;

TEST(UnitSwitch, ConvertsTheLocationAndTheSlicesInUse) {
    auto st = makeCase(2, 3, true);
    st->cs.params.set(1, 3, 2, 50); // a slice the case does not use
    const AppState si = *st;
    switchUnitSystem(*st, Eng);
    EXPECT_EQ(st->cs.unitSystem, Eng);
    EXPECT_EQ(st->cs.params.get(1, 2, 0), 1);
    EXPECT_EQ(st->cs.params.get(2, 1, 0), 1);
    EXPECT_NEAR(st->cs.params.get(1, 2, 2), toEng(6, 45), 1e-9);   // NOCT, °F
    EXPECT_NEAR(st->cs.params.get(1, 2, 11), toEng(4, 30), 1e-9);  // array area, ft^2
    EXPECT_NEAR(st->cs.params.get(2, 1, 1), toEng(25, 300), 1e-9); // cost per area, $/ft^2
    EXPECT_EQ(st->cs.params.get(1, 3, 2), 50);                     // converted when its window is built
    EXPECT_NEAR(st->loc.weather.horizontalRadiation[6], kH9[6] * 0.088, 1e-6);
    EXPECT_NEAR(st->loc.weather.meanTemperature[1], kT9[1] * 1.8 + 32, 1e-9);
    EXPECT_EQ(st->loc.weather.groundReflectance, si.loc.weather.groundReflectance);
    EXPECT_EQ(st->cs.load, si.cs.load);

    const AppState english = *st;
    switchUnitSystem(*st, Eng); // already English: nothing changes
    EXPECT_TRUE(st->cs.params == english.cs.params);
    EXPECT_EQ(st->loc.weather.horizontalRadiation, english.loc.weather.horizontalRadiation);
}

TEST(UnitSwitch, AMonthWithoutAWeatherValueStaysWithoutOne) {
    for (UnitSystemType from : {SI, Eng}) {
        SCOPED_TRACE(from == SI ? "from SI" : "from English");
        LocationData loc;
        loc.weather.horizontalRadiation[2] = NoWeatherValue;
        loc.weather.meanTemperature[3] = NoWeatherValue;
        loc.weather.secondTemperature[4] = NoWeatherValue;
        loc.weather.meanTemperature[5] = 10;
        const UnitSystemType to = from == SI ? Eng : SI;
        convertLocationUnits(loc, from, to);
        EXPECT_EQ(loc.weather.horizontalRadiation[2], NoWeatherValue);
        EXPECT_EQ(loc.weather.meanTemperature[3], NoWeatherValue);
        EXPECT_EQ(loc.weather.secondTemperature[4], NoWeatherValue);
        EXPECT_NE(loc.weather.meanTemperature[5], 10);
    }
}

TEST(UnitSwitch, ARefusedSliceNamesItsRow) {
    auto st = makeCase(1, 1, true);
    st->cs.params.set(1, 1, 9, 1e38); // m^2: in ft^2 it does not fit a six-byte real
    EXPECT_THROW(
        {
            try {
                switchUnitSystem(*st, Eng);
            } catch (const std::range_error& e) {
                EXPECT_NE(std::string(e.what()).find("Array area"), std::string::npos) << e.what();
                throw;
            }
        },
        std::range_error);
}
