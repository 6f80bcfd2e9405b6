// Writing weather files: archiving one location in place or as a new last location, and
// building a new file from locations of other files; both leave a file whole on any failure.
#include "model/fileerror.h"
#include "model/unitswitch.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"
#include "weather/core/weatherfilewriter.h"

#include "../../model/tempdir.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace pvz;
using pvz::test::TempDir;

namespace {

// Location records of random bytes that are all valid: every six-byte real has a non-zero
// exponent (a zero exponent means 0 whatever the other bytes hold) and every name's length is
// within its capacity. Such records come back from reading and writing byte for byte.
std::string randomRecords(int count, unsigned seed) {
    // A fixed seed makes the same bytes on every run.
    std::mt19937 rng(seed);
    std::string b(static_cast<std::size_t>(count) * WeatherRecordSize, '\0');
    for (auto& x : b) x = static_cast<char>(rng());
    for (int k = 0; k < count; ++k) {
        char* r = b.data() + static_cast<std::size_t>(k) * WeatherRecordSize;
        // The length byte becomes 0 to 32, within the 32 name bytes from offset 3 to 34.
        r[2] = static_cast<char>(static_cast<unsigned char>(r[2]) % 33);
        // Exponents of values of ordinary size, 2^-17 .. 2^14.
        for (std::size_t off = 35; off < WeatherRecordSize; off += 6)
            r[off] = static_cast<char>(0x70 + r[off] % 32);
    }
    return b;
}

// Location k, counted from 1, starts at byte (k − 1) × 455.
std::string recordOf(const std::string& file, int k) {
    return file.substr(static_cast<std::size_t>(k - 1) * WeatherRecordSize, WeatherRecordSize);
}

// Records from randomRecords decode to values that encode back to the same bytes.
WeatherRecord loaded(const std::string& bytes) {
    WeatherRecord r;
    decodeWeatherRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()), r);
    return r;
}

} // namespace

// Writing location 2 in place replaces only its 455 bytes; appending must use the next number,
// count + 1.
TEST(WeatherArchive, InPlaceKeepsTheLengthAndAppendGrowsByOneRecord) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string before = randomRecords(3, 1);
    dir.write("A.WEA", before);
    const std::string fresh = randomRecords(1, 2);
    std::string error;

    ASSERT_TRUE(archiveWeatherLocation(dir.path(), "A.WEA", loaded(fresh), 2, false, error)) << error;
    std::string after = dir.read("A.WEA");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(recordOf(after, 1), recordOf(before, 1));
    EXPECT_EQ(recordOf(after, 2), fresh);
    EXPECT_EQ(recordOf(after, 3), recordOf(before, 3));

    // Three records, so the next free number is 4.
    EXPECT_EQ(nextWeatherLocationNumber(dir.path(), "A.WEA", error), 4);
    ASSERT_TRUE(archiveWeatherLocation(dir.path(), "A.WEA", loaded(fresh), 4, true, error)) << error;
    after = dir.read("A.WEA");
    ASSERT_EQ(after.size(), before.size() + WeatherRecordSize);
    EXPECT_EQ(recordOf(after, 4), fresh);
    EXPECT_EQ(recordOf(after, 3), recordOf(before, 3));
    // A folder given with a trailing slash is accepted as well.
    EXPECT_EQ(nextWeatherLocationNumber(dir.path() + "/", "A.WEA", error), 5);
}

// A file already at 32767 locations, the missing file and a name outside the folder all make
// nextWeatherLocationNumber return −1.
TEST(WeatherArchive, AFullFileTakesNoNewLocation) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("FULL.WEA", "");
    // truncate extends the empty file to 32767 × 455 = 14,908,985 zero bytes.
    ASSERT_EQ(::truncate(dir.file("FULL.WEA").c_str(), 32767 * static_cast<off_t>(WeatherRecordSize)), 0);
    std::string error;
    EXPECT_EQ(nextWeatherLocationNumber(dir.path(), "FULL.WEA", error), -1);
    EXPECT_NE(error.find("it already holds 32767 locations, the most a weather file can hold"),
              std::string::npos)
        << error;
    EXPECT_EQ(nextWeatherLocationNumber(dir.path(), "GONE.WEA", error), -1);
    EXPECT_EQ(error.rfind("Unexpected file I/O error #2 ", 0), 0u) << error;
    EXPECT_EQ(nextWeatherLocationNumber(dir.path(), "/etc/passwd", error), -1);
}

// Reads location 2 converted into SI, converts it back and archives it; fields never converted
// must be unchanged and converted ones within six-byte rounding.
TEST(WeatherArchive, ReadConvertedToSIAndBackKeepsWhatIsNotConverted) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string original = randomRecords(2, 3);
    dir.write("A.WEA", original);
    AppState st;
    st.programDir = dir.path() + "/";
    st.cs.unitSystem = SI;
    st.cs.windowType[1] = 1;
    std::string error;
    ASSERT_TRUE(readWeatherRecord(st, "A.WEA", 2, error)) << error;
    LocationData english = st.loc;
    convertLocationUnits(english, SI, Eng);
    ASSERT_TRUE(archiveWeatherLocation(dir.path(), "A.WEA", english.weather, 2, false, error)) << error;

    const std::string a = recordOf(dir.read("A.WEA"), 2), b = recordOf(original, 2);
    // cityNumber, name (with the bytes past its length), latitude and the three design values.
    EXPECT_EQ(a.substr(0, 59), b.substr(0, 59));
    // Element 0 of every series, the humidity ratio and the reflectance.
    for (std::size_t series = 65; series < WeatherRecordSize; series += 78)
        EXPECT_EQ(a.substr(series, 6), b.substr(series, 6)) << series;
    // The humidity ratio (bytes 221 to 298) and reflectance (377 to 454) are compared whole.
    EXPECT_EQ(a.substr(221, 78), b.substr(221, 78));
    EXPECT_EQ(a.substr(377, 78), b.substr(377, 78));
    // The converted values come back to six-byte rounding.
    const WeatherRecord x = loaded(a), y = loaded(b);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(x.horizontalRadiation[m], y.horizontalRadiation[m], std::fabs(y.horizontalRadiation[m]) * 1e-11) << m;
        // An absolute 1e-9 is added because a relative tolerance alone is too tight for
        // temperatures near zero.
        EXPECT_NEAR(x.meanTemperature[m], y.meanTemperature[m], std::fabs(y.meanTemperature[m]) * 1e-11 + 1e-9) << m;
    }
    // Location 1, not written, is untouched.
    EXPECT_EQ(recordOf(dir.read("A.WEA"), 1), recordOf(original, 1));
}

// Every refusal must begin with the I/O error prefix, contain its reason and leave the file's
// bytes as they were.
TEST(WeatherArchive, RefusalsLeaveTheFileAsItWas) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string before = randomRecords(3, 4);
    const WeatherRecord rec = loaded(randomRecords(1, 5));
    WeatherRecord huge = rec;
    // 1e300 is far past the largest six-byte value, so the record cannot be encoded.
    huge.meanTemperature[4] = 1e300;
    struct Case {
        const char* name;
        int cityNo;
        bool append;
        const WeatherRecord* record;
        const char* message; // a part of the message
    };
    // In place needs 1 to 3 in a 3-location file; appending needs exactly 4.
    const Case cases[] = {
        {"in place at 0", 0, false, &rec, "location 0 is not in the file, which holds 3 locations"},
        {"in place past the end", 4, false, &rec, "location 4 is not in the file"},
        {"negative", -2, false, &rec, "location -2 is not in the file"},
        {"append over the last", 3, true, &rec, "a new location would be number 4, not 3"},
        {"append with a gap", 5, true, &rec, "a new location would be number 4, not 5"},
        {"a value too large", 1, false, &huge, "a value too large to store"},
    };
    for (const Case& c : cases) {
        // The file is rewritten before each case, so cases do not depend on one another.
        dir.write("A.WEA", before);
        std::string error;
        EXPECT_FALSE(archiveWeatherLocation(dir.path(), "A.WEA", *c.record, c.cityNo, c.append, error))
            << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.rfind("Unexpected file I/O error #", 0), 0u) << error;
        EXPECT_EQ(dir.read("A.WEA"), before) << c.name;
    }
}

// Write-protected, missing, outside-folder and damaged files are refused before anything is
// written.
TEST(WeatherArchive, FilesThatCannotBeWrittenAreRefusedFirst) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string before = randomRecords(2, 6);
    const WeatherRecord rec = loaded(randomRecords(1, 7));
    std::string error;

    dir.write("RO.WEA", before);
    // Mode 0444 makes the file read-only, so the archive must refuse it with the exact message.
    ASSERT_EQ(::chmod(dir.file("RO.WEA").c_str(), 0444), 0);
    EXPECT_FALSE(archiveWeatherLocation(dir.path(), "RO.WEA", rec, 1, false, error));
    EXPECT_EQ(error, "Unexpected file I/O error #13 while attempting to open file \"" + dir.file("RO.WEA") +
                         "\": the file is write-protected.");
    EXPECT_EQ(dir.read("RO.WEA"), before);

    EXPECT_FALSE(archiveWeatherLocation(dir.path(), "GONE.WEA", rec, 1, true, error));
    EXPECT_EQ(error.rfind("Unexpected file I/O error #2 while attempting to open file", 0), 0u) << error;
    struct stat sb {};
    // Appending to a missing file must not create it.
    EXPECT_NE(::stat(dir.file("GONE.WEA").c_str(), &sb), 0);

    EXPECT_FALSE(archiveWeatherLocation(dir.path(), "../RO.WEA", rec, 1, false, error));
    EXPECT_NE(error.find("plain file name in the program folder"), std::string::npos) << error;

    // 2 × 455 + 3 bytes is not a whole number of records, so even an append is refused.
    dir.write("ODD.WEA", before + "xyz");
    EXPECT_FALSE(archiveWeatherLocation(dir.path(), "ODD.WEA", rec, 3, true, error));
    EXPECT_NE(error.find("not a whole number of 455-byte location records"), std::string::npos) << error;
    EXPECT_EQ(dir.read("ODD.WEA"), before + "xyz");
}

// The new file holds the chosen records in list order; a location may be chosen twice.
TEST(WeatherFileBuilder, CopiesTheChosenRecordsInOrder) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string a = randomRecords(3, 10), b = randomRecords(2, 11);
    dir.write("A.WEA", a);
    dir.write("B.WEA", b);
    std::string error;

    // A#3, A#1, B#2, and a location chosen twice.
    ASSERT_TRUE(
        buildWeatherFile(dir.path(), {{"A.WEA", 3}, {"A.WEA", 1}, {"B.WEA", 2}}, dir.file("NEW.WEA"), error))
        << error;
    EXPECT_EQ(dir.read("NEW.WEA"), recordOf(a, 3) + recordOf(a, 1) + recordOf(b, 2));
    // A folder with a trailing slash works too.
    ASSERT_TRUE(buildWeatherFile(dir.path() + "/", {{"B.WEA", 1}, {"B.WEA", 1}}, dir.file("NEW.WEA"), error));
    EXPECT_EQ(dir.read("NEW.WEA"), recordOf(b, 1) + recordOf(b, 1));
    // Nothing chosen: an empty file.
    ASSERT_TRUE(buildWeatherFile(dir.path(), {}, dir.file("EMPTY.WEA"), error));
    // An empty choice list gives a zero-byte file.
    EXPECT_EQ(dir.read("EMPTY.WEA"), "");

    // The target is one of the sources: built from what the source held.
    ASSERT_TRUE(
        buildWeatherFile(dir.path(), {{"A.WEA", 2}, {"B.WEA", 1}, {"A.WEA", 3}}, dir.file("A.WEA"), error))
        << error;
    // With a source as the target, the result holds what the source held before the build.
    EXPECT_EQ(dir.read("A.WEA"), recordOf(a, 2) + recordOf(b, 1) + recordOf(a, 3));
}

// After any failure NEW.WEA must not exist, OLD.WEA keeps its contents and A.WEA is untouched.
TEST(WeatherFileBuilder, AFailureWritesNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string a = randomRecords(2, 12);
    dir.write("A.WEA", a);
    dir.write("ODD.WEA", a + "x");
    dir.write("OLD.WEA", "old contents");
    struct Case {
        const char* name;
        std::vector<ChosenLocation> chosen;
        std::string target;
        const char* message;
    };
    const Case cases[] = {
        {"a location no longer in its file",
         {{"A.WEA", 1}, {"A.WEA", 3}},
         "NEW.WEA",
         "location 3 is not in the file"},
        {"a missing source", {{"A.WEA", 1}, {"GONE.WEA", 1}}, "NEW.WEA", "GONE.WEA"},
        {"a damaged source", {{"A.WEA", 1}, {"ODD.WEA", 1}}, "NEW.WEA", "not a whole number of 455-byte"},
        {"a name outside the folder", {{"../A.WEA", 1}}, "NEW.WEA", "plain file name in the program folder"},
        {"an existing target keeps its contents", {{"A.WEA", 1}, {"A.WEA", 9}}, "OLD.WEA", "location 9"},
        {"a target in a missing folder", {{"A.WEA", 1}}, "NOFOLDER/NEW.WEA", "NOFOLDER/NEW.WEA"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A.WEA holds 2 locations, so locations 3 and 9 are out of range.
        EXPECT_FALSE(buildWeatherFile(dir.path(), c.chosen, dir.file(c.target), error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        struct stat sb {};
        // NEW.WEA is checked in every case, even when the target was OLD.WEA.
        EXPECT_NE(::stat(dir.file("NEW.WEA").c_str(), &sb), 0) << c.name;
    }
    EXPECT_EQ(dir.read("OLD.WEA"), "old contents");
    EXPECT_EQ(dir.read("A.WEA"), a);
}

// .WEA is added unless the name already ends in .WEA in any case.
TEST(WeatherFileBuilder, NamesGetTheWeatherExtension) {
    EXPECT_EQ(withWeatherExtension("/d/MINE"), "/d/MINE.WEA");
    EXPECT_EQ(withWeatherExtension("/d/MINE.WEA"), "/d/MINE.WEA");
    EXPECT_EQ(withWeatherExtension("/d/mine.wea"), "/d/mine.wea");
    // Another extension is kept and .WEA follows it.
    EXPECT_EQ(withWeatherExtension("/d/MINE.DAT"), "/d/MINE.DAT.WEA");
    // A bare WEA with no dot still gets the extension.
    EXPECT_EQ(withWeatherExtension("WEA"), "WEA.WEA");
}
