/*
 * Tests the weather file layer: how a 455-byte location record maps to bytes, and how reading one
 * location into an AppState converts it to the current units and derives temperature statistics.
 * They also cover read errors that leave the state untouched, unit conversion of a location in
 * both directions, the listing of weather files in a folder, the check on file names, and
 * whole-file write, read and count. Helpers build sample records, write them into a temporary
 * folder and compare records or whole locations by their encoded bytes, so even bytes that no
 * number shows are checked.
 */
#include "model/fileerror.h"
#include "model/unitswitch.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"

#include "../../model/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

using namespace pvz;
using pvz::test::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every value passes through roundToReal48, so a decode after an encode gives back equal doubles;
// month values differ by month so a shifted or swapped element would show.
WeatherRecord sampleRecord(int no, const char* name) {
    WeatherRecord r;
    r.cityNumber = static_cast<std::int16_t>(no);
    r.cityName.assignBytes(name);
    // For no = 1 the latitude is 40.125, which the six-byte form holds exactly.
    r.latitude = roundToReal48(40.0 + no * 0.125);
    // The design fields are raw six-byte arrays; these patterns, one with a zero first byte and
    // one all 0xff, must be carried untouched.
    r.designH = {0x81, 1, 2, 3, 4, 5};
    r.designC = {0, 9, 9, 9, 9, 9};
    r.designW = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    r.baseTemperature = 65;
    for (int m = 0; m <= 12; ++m) {
        r.horizontalRadiation[m] = roundToReal48(1000 + 50.5 * m);
        r.meanTemperature[m] = roundToReal48(20 + 5.25 * m);
        r.humidityRatio[m] = roundToReal48(0.002 + 0.0007 * m);
        r.secondTemperature[m] = roundToReal48(21 + 5.25 * m);
        r.groundReflectance[m] = roundToReal48(0.2 + 0.01 * m);
    }
    r.horizontalRadiation[0] = 77; // element 0 is carried, never converted
    r.meanTemperature[0] = -999;
    return r;
}

// The encoded form is the comparison used throughout, so name bytes past the length and raw design
// bytes are compared as well.
Bytes stored(const WeatherRecord& r) {
    Bytes b(WeatherRecordSize);
    encodeWeatherRecord(r, b.data());
    return b;
}

// Writes raw bytes with no record check, which is how damaged files of the wrong length are made.
void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// ASSERT_TRUE in a void helper only leaves the helper; the failure is still recorded for the
// calling test.
void writeRecords(const std::string& path, const std::vector<WeatherRecord>& recs) {
    std::string error;
    ASSERT_TRUE(writeWeatherFile(path, recs, error)) << error;
}

// readWeatherRecord resolves file names against programDir, hence the trailing slash; systemKind
// goes into windowType[1], where 0 means the read does no unit conversion.
std::unique_ptr<AppState> stateIn(const TempDir& dir, UnitSystemType units, int systemKind = 1) {
    auto st = std::make_unique<AppState>();
    st->programDir = dir.path() + "/";
    st->cs.unitSystem = units;
    st->cs.windowType[1] = static_cast<std::int16_t>(systemKind);
    return st;
}

// One record plus the two statistics as six-byte reals, 455 + 12 = 467 bytes, so a single
// comparison covers the whole location.
Bytes locationBytes(const LocationData& loc) {
    Bytes b = stored(loc.weather);
    for (double v : {loc.annualMeanTemperature, loc.monthlyTemperatureSigma}) {
        auto e = encodeReal48(v);
        b.insert(b.end(), e->begin(), e->end());
    }
    return b;
}

} // namespace

// Pins every field to its byte offset; the five monthly series are 13 six-byte values, 78 bytes
// each, starting at 65, 143, 221, 299 and 377, and the last ends at byte 455.
TEST(WeatherRecord, FieldOffsets) {
    WeatherRecord r = sampleRecord(300, "Denver Intl AP CO");
    // Name byte 20 lies past the 17-byte length and must still be written.
    r.cityName.data[20] = 'Z'; // beyond the length
    const Bytes b = stored(r);
    // The city number is little-endian: 300 is 0x012C, so byte 0 is 0x2C and byte 1 is 0x01.
    EXPECT_EQ(b[0] | (b[1] << 8), 300);
    // Byte 2 is the name length, 17 for "Denver Intl AP CO", and the name bytes follow from byte
    // 3.
    EXPECT_EQ(b[2], 17);
    EXPECT_EQ(std::memcmp(&b[3], "Denver Intl AP CO", 17), 0);
    EXPECT_EQ(b[3 + 20], 'Z');
    EXPECT_EQ(decodeReal48(&b[35]), r.latitude);
    EXPECT_EQ(std::memcmp(&b[41], r.designH.data(), 6), 0);
    EXPECT_EQ(std::memcmp(&b[47], r.designC.data(), 6), 0);
    EXPECT_EQ(std::memcmp(&b[53], r.designW.data(), 6), 0);
    EXPECT_EQ(decodeReal48(&b[59]), 65.0);
    const struct {
        std::size_t off;
        const MonthArray* a;
    } series[] = {{65, &r.horizontalRadiation}, {143, &r.meanTemperature}, {221, &r.humidityRatio}, {299, &r.secondTemperature}, {377, &r.groundReflectance}};
    for (const auto& s : series)
        for (int m = 0; m <= 12; ++m)
            EXPECT_EQ(decodeReal48(&b[s.off + 6 * m]), (*s.a)[m]) << s.off << " " << m;
}

// 500 records of random bytes from a fixed seed, so a failure repeats; only the exponent bytes of
// the real fields are adjusted, and the design bytes at 41 to 58 stay random.
TEST(WeatherRecord, AnyRecordOfStorableValuesComesBackByteForByte) {
    std::mt19937 rng(7);
    for (int n = 0; n < 500; ++n) {
        Bytes b(WeatherRecordSize);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        // Six-byte reals with exponent 0 are zero whatever their other bytes; keep them whole.
        for (std::size_t off : {35u, 59u})
            if (b[off] == 0) b[off] = 1;
        // The five series fill bytes 65 to 454, so this loop reaches the first byte of every
        // monthly value.
        for (std::size_t off = 65; off < WeatherRecordSize; off += 6)
            if (b[off] == 0) b[off] = 1;
        WeatherRecord r;
        decodeWeatherRecord(b.data(), r);
        ASSERT_EQ(stored(r), b) << n;
    }
}

// A NaN in one month must make encoding throw before any byte is written: each of the 455 bytes
// keeps its 0xAB filler.
TEST(WeatherRecord, UnstorableValueLeavesTheOutputAlone) {
    WeatherRecord r = sampleRecord(1, "X");
    r.meanTemperature[3] = std::nan("");
    Bytes b(WeatherRecordSize, 0xAB);
    EXPECT_THROW(encodeWeatherRecord(r, b.data()), std::range_error);
    EXPECT_EQ(b, Bytes(WeatherRecordSize, 0xAB));
}

// The statistics are taken over months 1 to 12 when a location is read, in the current units, and
// are stored as six-byte values.
TEST(WeatherRecord, TemperatureStatistics) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    WeatherRecord steps = sampleRecord(1, "Steps");
    WeatherRecord flat = sampleRecord(2, "Flat");
    WeatherRecord big = sampleRecord(3, "Big");
    for (int m = 1; m <= 12; ++m) {
        // Mean (32 + 131) / 2 = 81.5 F, 27.5 C; the spread of 0, 9, .., 99 with an n − 1 divisor
        // is 9 × sqrt(143 / 11) = 9 × sqrt(13) ≈ 32.45 F, which is about 18.03 after dividing by
        // 1.8.
        steps.meanTemperature[m] = 32 + 9 * (m - 1); // 32, 41, .., 131 F
        flat.meanTemperature[m] = 50;
        big.meanTemperature[m] = m == 1 ? std::ldexp(1.0, 40) : 1.0; // each 1 is lost in the six-byte sum
    }
    writeRecords(dir.file("T.WEA"), {steps, flat, big});
    const struct {
        int k;
        UnitSystemType units;
        double mean, sigma, tol;
    } cases[] = {
        {1, SI, 27.5, 18.03, 0.005},
        {1, Eng, 81.5, 9 * std::sqrt(13.0), 1e-9},
        {2, SI, 10.0, 0.0, 1e-9},
        {2, Eng, 50.0, 0.0, 0},
        {3, Eng, roundToReal48(std::ldexp(1.0, 40) / 12), -1, 0},
    };
    for (const auto& c : cases) {
        auto st = stateIn(dir, c.units);
        std::string error;
        ASSERT_TRUE(readWeatherRecord(*st, "T.WEA", c.k, error)) << error;
        EXPECT_NEAR(st->loc.annualMeanTemperature, c.mean, c.tol) << c.k << " " << c.units;
        // A negative sigma in the table means that case does not check the spread.
        if (c.sigma >= 0) {
            EXPECT_NEAR(st->loc.monthlyTemperatureSigma, c.sigma, c.tol) << c.k << " " << c.units;
        }
        // Both results must already be values a six-byte real can hold.
        EXPECT_EQ(roundToReal48(st->loc.annualMeanTemperature), st->loc.annualMeanTemperature);
        EXPECT_EQ(roundToReal48(st->loc.monthlyTemperatureSigma), st->loc.monthlyTemperatureSigma);
    }
}

// The location is read by its position, 2, although its own city number is 1.
TEST(WeatherRecord, ReadConvertsIntoTheCurrentUnits) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const WeatherRecord r = sampleRecord(1, "Here XX");
    writeRecords(dir.file("A.WEA"), {sampleRecord(9, "First XX"), r});
    std::string error;

    auto eng = stateIn(dir, Eng);
    ASSERT_TRUE(readWeatherRecord(*eng, "A.WEA", 2, error)) << error;
    // In English units the record comes back byte for byte as written.
    EXPECT_EQ(stored(eng->loc.weather), stored(r));

    auto si = stateIn(dir, SI);
    ASSERT_TRUE(readWeatherRecord(*si, "A.WEA", 2, error)) << error;
    const WeatherRecord& c = si->loc.weather;
    // In SI the radiation is divided by 0.088 and the temperatures become (F − 32) / 1.8, the base
    // temperature included: (65 − 32) / 1.8 ≈ 18.33.
    EXPECT_NEAR(c.horizontalRadiation[1], r.horizontalRadiation[1] / 0.088, 1e-6);
    EXPECT_NEAR(c.meanTemperature[1], (r.meanTemperature[1] - 32) / 1.8, 1e-9);
    EXPECT_NEAR(c.secondTemperature[12], (r.secondTemperature[12] - 32) / 1.8, 1e-9);
    EXPECT_NEAR(c.baseTemperature, (65 - 32) / 1.8, 1e-9);
    // The humidity ratio, the reflectance and element 0 of each series are not converted.
    EXPECT_EQ(c.humidityRatio, r.humidityRatio);
    EXPECT_EQ(c.groundReflectance, r.groundReflectance);
    EXPECT_EQ(c.horizontalRadiation[0], 77);
    EXPECT_EQ(c.meanTemperature[0], -999);

    // No system window kind yet: the record stays in English units.
    auto none = stateIn(dir, SI, 0);
    ASSERT_TRUE(readWeatherRecord(*none, "A.WEA", 2, error)) << error;
    EXPECT_EQ(stored(none->loc.weather), stored(r));
}

// Each failing read must leave the location's bytes and statistics exactly as before, and the
// message must begin with the error number and the quoted path.
TEST(WeatherRecord, ErrorsChangeNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    writeRecords(dir.file("TWO.WEA"), {sampleRecord(1, "One"), sampleRecord(2, "Two")});
    // 2 × 455 + 100 = 1010 bytes is not a whole number of records, so even location 1 is refused
    // and the size appears in the message.
    Bytes odd(2 * WeatherRecordSize + 100, 0x81);
    writeBytes(dir.file("ODD.WEA"), odd);
    // A folder named like a weather file must fail with its own number and the word folder.
    std::filesystem::create_directory(dir.file("DIR.WEA"));
    const struct {
        const char* name;
        int k;
        int number;
        const char* detail;
    } cases[] = {
        {"TWO.WEA", 0, FileErrReadPastEnd, "location 0 is not in the file, which holds 2 locations"},
        {"TWO.WEA", 3, FileErrReadPastEnd, "location 3 is not in the file"},
        {"TWO.WEA", -1, FileErrReadPastEnd, "location -1"},
        {"ODD.WEA", 1, FileErrReadPastEnd, "1010 bytes"},
        {"NONE.WEA", 1, 2, ""},
        {"DIR.WEA", 1, 21, "folder"},
        {"../TWO.WEA", 1, FileErrBadFileName, "plain file name"},
        {"", 1, FileErrBadFileName, ""},
    };
    for (const auto& c : cases) {
        auto st = stateIn(dir, SI);
        st->loc.weather = sampleRecord(5, "Kept");
        st->loc.annualMeanTemperature = 11;
        st->loc.monthlyTemperatureSigma = 3;
        // The location is filled with known values first, so a partly written result would change
        // these bytes.
        const Bytes before = locationBytes(st->loc);
        std::string error;
        EXPECT_FALSE(readWeatherRecord(*st, c.name, c.k, error)) << c.name << " " << c.k;
        // The quoted path is the program folder joined to the name as given, even for a name with
        // .. or an empty name.
        const std::string head = "Unexpected file I/O error #" + std::to_string(c.number) + " reading \"" +
                                 dir.path() + "/" + c.name + "\"";
        EXPECT_EQ(error.rfind(head, 0), 0u) << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
        EXPECT_EQ(locationBytes(st->loc), before) << c.name << " " << c.k;
    }
}

// Converts a location to SI and back: converted fields must return within rounding and every field
// that is not converted must match byte for byte.
TEST(WeatherUnits, EnglishToSIAndBack) {
    LocationData loc;
    loc.weather = sampleRecord(4, "Round Trip");
    // −40 is the same in both scales, (−40 − 32) / 1.8 = −40, so month 2 can be checked against a
    // fixed value.
    loc.weather.meanTemperature[2] = -40;
    // The statistics are computed in English units before converting; the mean converts like a
    // temperature, while the spread is only divided by 1.8 because a spread has no offset.
    computeTempStatistics(loc.weather, loc.annualMeanTemperature, loc.monthlyTemperatureSigma);
    const LocationData orig = loc;

    convertLocationUnits(loc, Eng, SI);
    EXPECT_NEAR(loc.weather.meanTemperature[2], -40, 1e-9);
    EXPECT_NEAR(loc.weather.horizontalRadiation[1], orig.weather.horizontalRadiation[1] / 0.088, 1e-6);
    EXPECT_NEAR(loc.annualMeanTemperature, (orig.annualMeanTemperature - 32) / 1.8, 1e-9);
    EXPECT_NEAR(loc.monthlyTemperatureSigma, orig.monthlyTemperatureSigma / 1.8, 1e-9);
    convertLocationUnits(loc, SI, Eng);

    const WeatherRecord& a = loc.weather;
    const WeatherRecord& b = orig.weather;
    for (int m = 1; m <= 12; ++m) {
        // Multiplying and dividing by 0.088 can leave a relative error, hence a tolerance scaled
        // to the value.
        EXPECT_NEAR(a.horizontalRadiation[m], b.horizontalRadiation[m], std::fabs(b.horizontalRadiation[m]) * 1e-11) << m;
        EXPECT_NEAR(a.meanTemperature[m], b.meanTemperature[m], 1e-9) << m;
        EXPECT_NEAR(a.secondTemperature[m], b.secondTemperature[m], 1e-9) << m;
    }
    EXPECT_NEAR(a.baseTemperature, 65, 1e-9);
    EXPECT_NEAR(loc.annualMeanTemperature, orig.annualMeanTemperature, 1e-9);
    EXPECT_NEAR(loc.monthlyTemperatureSigma, orig.monthlyTemperatureSigma, 1e-9);
    // Never converted, so byte for byte the same.
    EXPECT_EQ(a.humidityRatio, b.humidityRatio);
    EXPECT_EQ(a.groundReflectance, b.groundReflectance);
    EXPECT_EQ(a.horizontalRadiation[0], b.horizontalRadiation[0]);
    EXPECT_EQ(a.meanTemperature[0], b.meanTemperature[0]);
    EXPECT_EQ(a.secondTemperature[0], b.secondTemperature[0]);
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.cityNumber, b.cityNumber);
    EXPECT_EQ(a.designH, b.designH);
    EXPECT_EQ(a.designC, b.designC);
    EXPECT_EQ(a.designW, b.designW);
    EXPECT_EQ(a.cityName.bytes(), b.cityName.bytes());
}

// An emptied month keeps its mark through any run of conversions, in every converted series,
// while the months around it are converted.
TEST(WeatherUnits, EmptyMonthMarkSurvivesEveryConversion) {
    // Each path is a sequence of unit systems, converted pair by pair from first to last.
    struct Case {
        const char* name;
        std::vector<UnitSystemType> path;
    };
    const Case cases[] = {
        {"SI to English", {SI, Eng}},
        {"English to SI", {Eng, SI}},
        {"SI to English to SI", {SI, Eng, SI}},
        {"English to SI to English to SI", {Eng, SI, Eng, SI}},
    };
    for (const Case& c : cases) {
        LocationData loc;
        loc.weather = sampleRecord(2, "Gaps");
        // Months 1 and 12 of all five series are emptied, the unconverted humidity and reflectance
        // included.
        for (MonthArray* series :
             {&loc.weather.horizontalRadiation, &loc.weather.meanTemperature, &loc.weather.secondTemperature,
              &loc.weather.humidityRatio, &loc.weather.groundReflectance}) {
            (*series)[1] = NoWeatherValue;
            (*series)[12] = NoWeatherValue;
        }
        const WeatherRecord orig = loc.weather;
        for (std::size_t i = 1; i < c.path.size(); ++i) convertLocationUnits(loc, c.path[i - 1], c.path[i]);
        const WeatherRecord& r = loc.weather;
        for (int m : {1, 12}) {
            EXPECT_EQ(r.horizontalRadiation[m], NoWeatherValue) << c.name << " month " << m;
            EXPECT_EQ(r.meanTemperature[m], NoWeatherValue) << c.name << " month " << m;
            EXPECT_EQ(r.secondTemperature[m], NoWeatherValue) << c.name << " month " << m;
            EXPECT_EQ(r.humidityRatio[m], NoWeatherValue) << c.name << " month " << m;
            EXPECT_EQ(r.groundReflectance[m], NoWeatherValue) << c.name << " month " << m;
        }
        // The other months are converted (or come back, after a round trip).
        const bool roundTrip = c.path.front() == c.path.back();
        // When the path ends where it began, month 6 must come back; otherwise it must differ,
        // which shows the conversion did act on the months around the marks.
        EXPECT_EQ(std::fabs(r.meanTemperature[6] - orig.meanTemperature[6]) < 1e-9, roundTrip) << c.name;
        EXPECT_EQ(std::fabs(r.horizontalRadiation[6] - orig.horizontalRadiation[6]) < 1e-6, roundTrip)
            << c.name;
    }
}

// Equal source and target units change nothing; windowType[1] of 0 blocks conversion, and a value
// of 3 lets it happen.
TEST(WeatherUnits, ConversionConditions) {
    auto st = std::make_unique<AppState>();
    st->loc.weather = sampleRecord(1, "X");
    st->loc.annualMeanTemperature = 60;
    const Bytes before = locationBytes(st->loc);
    st->cs.windowType[1] = 1;
    convertWeatherUnits(*st, SI, SI);
    convertWeatherUnits(*st, Eng, Eng);
    EXPECT_EQ(locationBytes(st->loc), before);
    st->cs.windowType[1] = 0; // no system window kind: nothing happens
    convertWeatherUnits(*st, Eng, SI);
    EXPECT_EQ(locationBytes(st->loc), before);
    st->cs.windowType[1] = 3;
    convertWeatherUnits(*st, Eng, SI);
    EXPECT_NE(locationBytes(st->loc), before);
}

// Results past the largest six-byte value are held at it, so the converted record still encodes.
TEST(WeatherUnits, ResultsBeyondTheStorableRangeStayStorable) {
    LocationData loc;
    loc.weather.meanTemperature[1] = 1.5e38;
    loc.weather.horizontalRadiation[1] = -1.6e38;
    loc.annualMeanTemperature = 1.6e38;
    // In English units 1.5e38 C becomes about 2.7e38 F, above the six-byte limit of about 1.7e38,
    // while −1.6e38 × 0.088 stays in range.
    convertLocationUnits(loc, SI, Eng);
    const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
    EXPECT_EQ(loc.weather.meanTemperature[1], largest); // held at the largest six-byte value
    EXPECT_EQ(loc.annualMeanTemperature, largest);
    EXPECT_NEAR(loc.weather.horizontalRadiation[1], -1.6e38 * 0.088, 1.6e38 * 0.088 * 1e-11);
    Bytes b(WeatherRecordSize);
    encodeWeatherRecord(loc.weather, b.data()); // does not throw
}

// Only regular files ending in .WEA in any case are listed, sorted by bytes so upper case comes
// first; the dotted name, the 12-letter name, notes.txt, the bare WEA and the folder are left out.
TEST(WeatherFiles, ListingAndTheCurrentName) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const char* name : {"WORLD.WEA", "USA.WEA", "mine.wea", "Zed.Wea", "notes.txt", ".hidden.WEA",
                             "ABCDEFGHIJK.WEA", "ABCDEFGHIJKL.WEA", "Köln.WEA", "WEA"})
        dir.write(name, "");
    std::filesystem::create_directory(dir.file("FOLDER.WEA"));
    const std::vector<std::string> expected = {"ABCDEFGHIJK.WEA", "Köln.WEA", "USA.WEA",
                                               "WORLD.WEA",       "Zed.Wea",  "mine.wea"};
    const struct {
        const char* current;
        const char* after;
    } cases[] = {
        {"WORLD.WEA", "WORLD.WEA"},       {"Köln.WEA", "Köln.WEA"},
        {"world.wea", "ABCDEFGHIJK.WEA"}, // names compare exactly
        {"GONE.WEA", "ABCDEFGHIJK.WEA"},  {"", "ABCDEFGHIJK.WEA"},
    };
    for (const auto& c : cases) {
        String15 current;
        current.assignUtf8(c.current);
        // The current name is kept when it is in the list exactly; otherwise it becomes the first
        // listed name.
        EXPECT_EQ(listWeatherFiles(dir.path(), current), expected);
        EXPECT_EQ(current.utf8(), c.after) << c.current;
    }
    // An empty folder or a missing one yields an empty list and leaves the current name as it was.
    TempDir empty;
    String15 current = String15::fromUtf8("USA.WEA");
    EXPECT_TRUE(listWeatherFiles(empty.path(), current).empty());
    EXPECT_EQ(current.utf8(), "USA.WEA");
    EXPECT_TRUE(listWeatherFiles(dir.file("missing"), current).empty());
    EXPECT_EQ(current.utf8(), "USA.WEA");
}

// Names with a path separator, "..", control bytes or certain non-ASCII bytes are refused, as is
// an empty name or a dot name; the two non-ASCII names in the first row are accepted.
TEST(WeatherFiles, SafeNames) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"USA.WEA", true},   {"My Place.WEA", true}, {"Köln.WEA", true},    {"€.WEA", true},
        {"", false},         {".", false},           {"..", false},         {"../USA.WEA", false},
        {"a..b.WEA", false}, {"x/USA.WEA", false},   {"x\\USA.WEA", false}, {"/etc/passwd", false},
        {"A\tB.WEA", false}, {"\x01USA.WEA", false}, {"A\x7f.WEA", false},  {"\xe4\xb8\xad.WEA", false},
        {"\xff.WEA", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSafeWeatherFileName(c.name), c.safe) << c.name;
}

// Five records written as a file must count as 5 and read back byte for byte, in order.
TEST(WeatherFiles, WholeFileReadWriteAndCount) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::vector<WeatherRecord> recs;
    for (int k = 1; k <= 5; ++k) recs.push_back(sampleRecord(k, ("Place " + std::to_string(k)).c_str()));
    writeRecords(dir.file("F.WEA"), recs);
    std::string error;
    EXPECT_EQ(countWeatherRecords(dir.file("F.WEA"), error), 5);
    std::vector<WeatherRecord> back;
    ASSERT_TRUE(readWeatherFileRecords(dir.file("F.WEA"), back, error)) << error;
    ASSERT_EQ(back.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(stored(back[i]), stored(recs[i]));

    // 455 + 1 = 456 bytes is not a whole number of records: the count is −1 and the size is named.
    writeBytes(dir.file("ODD.WEA"), Bytes(WeatherRecordSize + 1, 0x81));
    EXPECT_EQ(countWeatherRecords(dir.file("ODD.WEA"), error), -1);
    EXPECT_NE(error.find("456 bytes"), std::string::npos) << error;
    EXPECT_FALSE(readWeatherFileRecords(dir.file("ODD.WEA"), back, error));
    EXPECT_EQ(back.size(), 5u); // unchanged
    // A missing file also counts as −1, with the same message prefix as a failed read.
    EXPECT_EQ(countWeatherRecords(dir.file("NONE.WEA"), error), -1);
    EXPECT_EQ(error.rfind("Unexpected file I/O error #2 reading", 0), 0u) << error;

    // A record that cannot be stored leaves the old file as it was.
    const std::string oldBytes = dir.read("F.WEA");
    // An infinite value in the fourth record must make the write fail, name location 4, and leave
    // the file on disk byte for byte as before.
    recs[3].meanTemperature[4] = INFINITY;
    EXPECT_FALSE(writeWeatherFile(dir.file("F.WEA"), recs, error));
    EXPECT_NE(error.find("location 4"), std::string::npos) << error;
    EXPECT_EQ(dir.read("F.WEA"), oldBytes);
}
