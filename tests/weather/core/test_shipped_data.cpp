// The weather files and the default case that the build places in the program folder.
#include "model/casefile.h"
#include "model/rows.h"
#include "weather/core/weatherfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

using namespace pvz;

namespace {

// The folder comes from PVZ_PROGRAM_DIR at build time; the slash lets file names be appended
// directly.
const std::string programDir = std::string(PVZ_PROGRAM_DIR) + "/";

// On a failed read the error is reported through EXPECT_TRUE and the vector comes back empty, so
// later size checks fail rather than stop the test.
std::vector<WeatherRecord> records(const std::string& name) {
    std::vector<WeatherRecord> recs;
    std::string error;
    EXPECT_TRUE(readWeatherFileRecords(programDir + name, recs, error)) << error;
    return recs;
}

// Gives the 1-based position of the first exact name match, the number readWeatherRecord takes, or
// 0 when no name matches.
int findLocation(const std::vector<WeatherRecord>& recs, const std::string& name) {
    for (std::size_t i = 0; i < recs.size(); ++i)
        if (recs[i].cityName.utf8() == name) return static_cast<int>(i + 1);
    return 0;
}

// "Denver Intl AP CO" gives "CO"; with no space, npos + 1 wraps to 0 and the whole string comes
// back.
std::string lastWord(const std::string& s) {
    return s.substr(s.find_last_of(' ') + 1);
}

} // namespace

// Counts each shipped file two ways, through countWeatherRecords and through its size, then checks
// every record for numbering, name order, the ending code and plausible monthly values.
TEST(ShippedWeather, FilesHoldTheLocationsSortedAndNumbered) {
    const std::set<std::string> usCodes = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA",
        "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ",
        "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT",
        "VA", "WA", "WV", "WI", "WY", "DC", "PR", "GU", "VI", "AS", "MP", "UM"};
    const struct {
        const char* file;
        std::size_t count;
        bool us;
    } files[] = {{"USA.WEA", 1020, true}, {"WORLD.WEA", 42, false}};
    for (const auto& f : files) {
        std::string error;
        EXPECT_EQ(countWeatherRecords(programDir + f.file, error), static_cast<int>(f.count)) << error;
        // Opened at the end, tellg gives the length, for WORLD.WEA 42 × 455 = 19110 bytes.
        std::ifstream in(programDir + f.file, std::ios::binary | std::ios::ate);
        EXPECT_EQ(static_cast<std::size_t>(in.tellg()), f.count * WeatherRecordSize);
        const auto recs = records(f.file);
        ASSERT_EQ(recs.size(), f.count);
        for (std::size_t i = 0; i < recs.size(); ++i) {
            const WeatherRecord& r = recs[i];
            const std::string name = r.cityName.bytes();
            SCOPED_TRACE(name);
            EXPECT_EQ(r.cityNumber, static_cast<int>(i + 1));
            if (i > 0) {
                // Raw byte order, strictly increasing, so the names are sorted and none occurs
                // twice.
                EXPECT_LT(recs[i - 1].cityName.bytes(), name);
            }
            // The last word must be in the set for every name of the file flagged us and for none
            // of the other file.
            EXPECT_EQ(usCodes.count(lastWord(name)) == 1, f.us);
            EXPECT_EQ(r.baseTemperature, 65.0);
            EXPECT_EQ(r.designH, Real48Bytes{});
            EXPECT_EQ(r.designC, Real48Bytes{});
            EXPECT_EQ(r.designW, Real48Bytes{});
            EXPECT_EQ(r.secondTemperature, r.meanTemperature);
            EXPECT_TRUE(r.latitude > -90 && r.latitude < 90);
            for (int m = 1; m <= 12; ++m) {
                EXPECT_GE(r.horizontalRadiation[m], 0); // polar night gives 0 in December
                EXPECT_TRUE(r.meanTemperature[m] > -60 && r.meanTemperature[m] < 120) << m;
                EXPECT_TRUE(r.humidityRatio[m] > 0 && r.humidityRatio[m] < 0.05) << m;
                EXPECT_TRUE(r.groundReflectance[m] > 0 && r.groundReflectance[m] < 1) << m;
            }
        }
    }
}

// The SI case expects the Fahrenheit value converted, (96 − 32) / 1.8 ≈ 35.56, and the latitude
// must not change with the units.
TEST(ShippedWeather, PhoenixInJuly) {
    const int k = findLocation(records("USA.WEA"), "Phoenix Sky Harbor Intl AP AZ");
    ASSERT_GT(k, 0);
    const struct {
        UnitSystemType units;
        double july;
    } cases[] = {{Eng, 96.0}, {SI, (96.0 - 32) / 1.8}};
    for (const auto& c : cases) {
        auto st = std::make_unique<AppState>();
        st->programDir = programDir;
        // Without a non-zero windowType[1] the read would not convert into SI.
        st->cs.windowType[1] = 1;
        st->cs.unitSystem = c.units;
        std::string error;
        ASSERT_TRUE(readWeatherRecord(*st, "USA.WEA", k, error)) << error;
        EXPECT_NEAR(st->loc.weather.meanTemperature[7], c.july, 1e-9);
        EXPECT_NEAR(st->loc.weather.latitude, 33.45, 0.01);
    }
}

// Loads the shipped default case, compares its location with a direct read of the same record,
// checks each parameter row against its range check and the hourly load, then rebuilds the file.
TEST(ShippedDefaults, DefaultCase) {
    auto st = std::make_unique<AppState>();
    st->programDir = programDir;
    WindowLayout layout;
    std::string error;
    // The layout filled here is needed again at the end to rebuild the file.
    ASSERT_TRUE(readCaseFile(programDir + "Defaults.PVZ", *st, error, &layout)) << error;
    const CaseData& cs = st->cs;
    EXPECT_EQ(cs.unitSystem, SI);
    EXPECT_EQ(cs.windowType[1], 1);
    EXPECT_EQ(cs.windowType[2], 1);
    EXPECT_EQ(cs.arrayKind, 1);
    EXPECT_TRUE(layout.shown[1]);
    EXPECT_TRUE(layout.shown[2]);

    // The location is Denver's record of USA.WEA, in SI units.
    EXPECT_EQ(st->loc.weatherFileName.utf8(), "USA.WEA");
    EXPECT_EQ(st->loc.cityName.utf8(), "Denver Intl AP CO");
    const int k = findLocation(records("USA.WEA"), "Denver Intl AP CO");
    // The stored number must still be Denver's position in the shipped USA.WEA.
    EXPECT_EQ(st->loc.cityNumber, k);
    auto fresh = std::make_unique<AppState>();
    fresh->programDir = programDir;
    fresh->cs.windowType[1] = 1;
    fresh->cs.unitSystem = SI;
    ASSERT_TRUE(readWeatherRecord(*fresh, "USA.WEA", k, error)) << error;
    // Encoded bytes cover design values and name bytes past the length, not only the numbers.
    std::uint8_t a[WeatherRecordSize], b[WeatherRecordSize];
    encodeWeatherRecord(st->loc.weather, a);
    encodeWeatherRecord(fresh->loc.weather, b);
    EXPECT_EQ(std::memcmp(a, b, WeatherRecordSize), 0);
    EXPECT_EQ(st->loc.annualMeanTemperature, fresh->loc.annualMeanTemperature);

    // Some of the chosen values, then every row of every slice (with the array rows of every
    // array kind) against its range check.
    const struct {
        int window, kind, item;
        double v;
    } values[] = {{1, 1, 2, 45},    {1, 1, 3, 0.19}, {1, 1, 5, 4.0}, {1, 1, 9, 30},
                  {1, 1, 10, 40},   {2, 1, 1, 350},  {2, 1, 3, 25},  {2, 1, 14, 2},
                  {2, 1, 21, 0.15}, {2, 1, 23, 2},   {2, 1, 29, 1.0}};
    for (const auto& v : values)
        EXPECT_NEAR(cs.params.get(v.window, v.kind, v.item), v.v, 1e-9) << v.window << v.kind << " " << v.item;
    // Window 2 with no array kind, then window 1 for kinds 1 to 3 with each of array kinds 1 to 4:
    // 13 slices.
    std::vector<std::tuple<int, int, int>> slices{{2, 1, 0}}; // window, kind, array kind
    for (int kind = 1; kind <= 3; ++kind)
        for (int arrayKind = 1; arrayKind <= 4; ++arrayKind) slices.emplace_back(1, kind, arrayKind);
    for (const auto& [window, kind, arrayKind] : slices) {
        EXPECT_EQ(cs.params.get(window, kind, 0), 0.0); // the slice is in SI
        for (int item = 2; item <= windowRowCount(window, kind, arrayKind); ++item) {
            RowDef row;
            ASSERT_TRUE(windowRow(window, kind, arrayKind, item, row));
            const double v = cs.params.get(window, kind, item);
            SCOPED_TRACE(row.label);
            // A choice row holds a 1-based position in its list, so 1 up to the list's size.
            if (isChoiceCode(row.code)) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, static_cast<double>(choiceList(row.code).size()));
            } else {
                // Any other row must hold a number, not the series marker, that passes its row's
                // range check.
                EXPECT_FALSE(isSeriesMarker(v));
                EXPECT_TRUE(rangeAccepts(rangeCheck(testTypeOf(row.code)), v)) << v;
            }
        }
    }

    // A household load of about 900 W with a morning and an evening peak, the same every month.
    for (int m = 0; m <= 12; ++m) {
        // Row 0 is checked with the twelve months; the mean of the 24 hourly values must lie
        // within 50 of 900.
        double sum = 0;
        for (int h = 1; h <= 24; ++h) sum += cs.load[m][h];
        EXPECT_NEAR(sum / 24, 900, 50) << m;
        EXPECT_GT(cs.load[m][8], 1.3 * cs.load[m][4]);   // 7-8 am against 3-4 am
        EXPECT_GT(cs.load[m][20], 1.3 * cs.load[m][14]); // 7-8 pm against 1-2 pm
        // Each month's row must equal row 0, so all 13 rows are the same.
        EXPECT_EQ(cs.load[m], cs.load[0]);
    }

    // Written again, it is the same file.
    std::ifstream in(programDir + "Defaults.PVZ", std::ios::binary);
    const std::vector<std::uint8_t> file(std::istreambuf_iterator<char>(in), {});
    // Rebuilding from the loaded state and layout must give the shipped bytes, so any value the
    // read loses or alters shows here.
    EXPECT_EQ(buildCaseFile(st->cs, st->loc, layout), file);
}
