#include "model/fileerror.h"
#include "model/weatherrecord.h"
#include "weather/core/locationlist.h"
#include "weather/core/weatherfile.h"

#include "../../model/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pvz;
using pvz::test::TempDir;

namespace {

std::vector<std::string> texts(const std::vector<LocationEntry>& list) {
    std::vector<std::string> t;
    for (const auto& e : list) t.push_back(e.text);
    return t;
}
std::vector<int> numbers(const std::vector<LocationEntry>& list) {
    std::vector<int> n;
    for (const auto& e : list) n.push_back(e.number);
    return n;
}

WeatherRecord named(const std::string& bytes) {
    WeatherRecord r;
    r.cityName.assignBytes(bytes);
    return r;
}

} // namespace

TEST(LocationList, TrimAndStateOrderOfOneName) {
    struct Case {
        std::string stored, trimmed, state;
    } cases[] = {
        {"ALBANY NY", "ALBANY NY", "NY ALBANY "},
        {"  Albany   NY \t\r\n", "Albany   NY", "NY Albany   "},
        {"\x01Phoenix Sky Harbor Intl AP AZ\x1f", "Phoenix Sky Harbor Intl AP AZ",
         "AZ Phoenix Sky Harbor Intl AP "},
        {"Singapore", "Singapore", "Singapore"},
        {"   ", "", ""},
        {"", "", ""},
        // A blank inside is kept; only the ends are trimmed. Characters above 127 are letters.
        {" S\xE3o Paulo BR ", "S\xE3o Paulo BR", "BR S\xE3o Paulo "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(trimLocationName(c.stored), c.trimmed);
        EXPECT_EQ(stateOrderText(trimLocationName(c.stored)), c.state);
    }
}

TEST(LocationList, CaseInsensitiveComparison) {
    EXPECT_EQ(compareNoCase("albany ny", "ALBANY NY"), 0);
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
    EXPECT_GT(compareNoCase("b", "A"), 0);
    EXPECT_LT(compareNoCase("AB", "abc"), 0);                  // a prefix sorts first
    EXPECT_EQ(compareNoCase("\xC9vora PT", "\xE9VORA pt"), 0); // accented capital and small letter
    EXPECT_EQ(compareNoCase("\x8A", "\x9A"), 0);               // S caron
    EXPECT_NE(compareNoCase("\xD7", "\xF7"), 0);               // multiplication and division signs differ
}

TEST(LocationList, SortsByCityOrStateIgnoringCaseAndKeepsRecordNumbers) {
    const std::vector<std::string> names = {"Zeta AK",   " boston MA", "Albany NY ",
                                            "albany GA", "Boston GA",  "Nome"};
    const auto byCity = buildLocationList(names, LocationOrder::City);
    EXPECT_EQ(texts(byCity), (std::vector<std::string>{"albany GA", "Albany NY", "Boston GA", "boston MA",
                                                       "Nome", "Zeta AK"}));
    EXPECT_EQ(numbers(byCity), (std::vector<int>{4, 3, 5, 2, 6, 1}));

    const auto byState = buildLocationList(names, LocationOrder::State);
    EXPECT_EQ(texts(byState), (std::vector<std::string>{"AK Zeta ", "GA albany ", "GA Boston ", "MA boston ",
                                                        "Nome", "NY Albany "}));
    EXPECT_EQ(numbers(byState), (std::vector<int>{1, 4, 5, 2, 6, 3}));
}

TEST(LocationList, EqualTextsKeepFileOrder) {
    const auto list = buildLocationList({"Dup XX", "other YY", "DUP xx", "dup XX"}, LocationOrder::City);
    EXPECT_EQ(numbers(list), (std::vector<int>{1, 3, 4, 2}));
}

TEST(LocationList, FindsTheCurrentLocation) {
    const auto byCity =
        buildLocationList({"Zeta AK", "Albany NY", "albany ny", "Boston MA"}, LocationOrder::City);
    struct Case {
        std::string cityName;
        int cityNo;
        int expectedNumber; // 0: nothing selected
    } cases[] = {
        {"Boston MA", 4, 4}, {"BOSTON ma", 1, 4}, // letter case ignored
        {"Albany NY", 3, 3},                      // of two equal names, the current location's number
        {"Albany NY", 2, 2}, {"Albany NY", 9, 2}, // otherwise the first
        {"Boston", 4, 0},                         // no partial match
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cityName);
        const int i = findLocationEntry(byCity, PStr<32>::fromBytes(c.cityName), c.cityNo);
        if (c.expectedNumber == 0) {
            EXPECT_EQ(i, -1);
        } else {
            ASSERT_GE(i, 0);
            EXPECT_EQ(byCity[static_cast<std::size_t>(i)].number, c.expectedNumber);
        }
    }
    // In state order a city-order name matches nothing; a name taken in state order matches.
    const auto byState = buildLocationList({"Zeta AK", "Boston MA"}, LocationOrder::State);
    EXPECT_EQ(findLocationEntry(byState, PStr<32>::fromBytes("Boston MA"), 2), -1);
    EXPECT_EQ(findLocationEntry(byState, PStr<32>::fromBytes("MA Boston "), 2), 1);
}

TEST(LocationList, LongNameInStateOrderMatchesTheTextOkStores) {
    // 32 characters with a blank: the rearranged text has 33 and is stored cut to 32.
    const std::string name = "Abcdefghijklmnopqrstuvwxyz1234 ZZ";
    ASSERT_EQ(name.size(), 33u);
    const std::string stored = name.substr(0, 32); // a record holds 32 characters
    const auto byState = buildLocationList({stored}, LocationOrder::State);
    ASSERT_EQ(byState.size(), 1u);
    EXPECT_EQ(byState[0].text.size(), 33u);
    const auto taken = PStr<32>::fromBytes(byState[0].text);
    EXPECT_EQ(findLocationEntry(byState, taken, 1), 0);
}

TEST(LocationList, ReadsTheNamesOfAWeatherFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::vector<WeatherRecord> recs = {named("Zeta AK"), named("  Albany NY  "), named("Boston MA")};
    // Bytes past a name's length are kept in files and must not leak into the list.
    recs[0].cityName.data.fill('x');
    recs[0].cityName.assignBytes("Zeta AK");
    std::string error;
    ASSERT_TRUE(writeWeatherFile(dir.file("T.WEA"), recs, error)) << error;

    std::vector<std::string> names;
    ASSERT_TRUE(readLocationNames(dir.file("T.WEA"), names, error)) << error;
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta AK", "  Albany NY  ", "Boston MA"}));

    // A record whose length byte exceeds the capacity gives its 32 characters.
    std::string bytes = dir.read("T.WEA");
    bytes[2] = static_cast<char>(200);
    dir.write("T.WEA", bytes);
    ASSERT_TRUE(readLocationNames(dir.file("T.WEA"), names, error)) << error;
    EXPECT_EQ(names[0].size(), 32u);
}

TEST(LocationList, FileErrorsKeepTheWholeRecordsRead) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string error;
    ASSERT_TRUE(writeWeatherFile(dir.file("T.WEA"), {named("One AA"), named("Two BB")}, error)) << error;
    {
        std::ofstream out(dir.file("T.WEA"), std::ios::binary | std::ios::app);
        out << std::string(100, '\0'); // a partial third record
    }
    std::vector<std::string> names;
    error.clear();
    EXPECT_FALSE(readLocationNames(dir.file("T.WEA"), names, error));
    EXPECT_EQ(names, (std::vector<std::string>{"One AA", "Two BB"}));
    EXPECT_NE(error.find("Unexpected file I/O error #100"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(readLocationNames(dir.file("MISSING.WEA"), names, error));
    EXPECT_TRUE(names.empty());
    EXPECT_NE(error.find("Unexpected file I/O error #2 "), std::string::npos) << error;

    // An empty file is a file with no locations.
    dir.write("EMPTY.WEA", "");
    EXPECT_TRUE(readLocationNames(dir.file("EMPTY.WEA"), names, error));
    EXPECT_TRUE(names.empty());
}

TEST(LocationList, ShippedFileListsEveryLocationOnceInOrder) {
    const std::string path = std::string(PVZ_PROGRAM_DIR) + "/USA.WEA";
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(readLocationNames(path, names, error)) << error;
    ASSERT_EQ(names.size(), 1020u);
    for (const auto order : {LocationOrder::City, LocationOrder::State}) {
        const auto list = buildLocationList(names, order);
        ASSERT_EQ(list.size(), names.size());
        std::vector<bool> seen(names.size() + 1, false);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            ASSERT_GE(e.number, 1);
            ASSERT_LE(e.number, static_cast<int>(names.size()));
            EXPECT_FALSE(seen[static_cast<std::size_t>(e.number)]);
            seen[static_cast<std::size_t>(e.number)] = true;
            if (i > 0) {
                EXPECT_LE(compareNoCase(list[i - 1].text, e.text), 0) << e.text;
            }
        }
    }
    const auto byState = buildLocationList(names, LocationOrder::State);
    const int az = findLocationEntry(byState, PStr<32>::fromBytes("AZ Phoenix Sky Harbor Intl AP "), 0);
    ASSERT_GE(az, 0);
    EXPECT_EQ(
        trimLocationName(names[static_cast<std::size_t>(byState[static_cast<std::size_t>(az)].number - 1)]),
        "Phoenix Sky Harbor Intl AP AZ");
}
