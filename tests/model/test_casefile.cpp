#include "model/casefile.h"
#include "model/fileerror.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pvz;
using pvz::test::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A case with a distinct value in every field, in the shape the program produces.
struct Sample {
    CaseData cs;
    LocationData loc;
    WindowLayout layout;
};

Sample makeSample(int nSeries) {
    Sample s;
    s.cs.unitSystem = Eng;
    for (int m = 0; m <= 12; ++m)
        for (int h = 0; h <= 24; ++h) s.cs.load[m][h] = 100.0 * m + h + 0.25;
    s.cs.windowType[1] = 2;
    s.cs.windowType[2] = 1;
    s.cs.arrayKind = 3;
    s.layout.activeWindow = 2;
    s.layout.shown = {false, false, true};
    s.layout.rect[1] = {10, 20, 610, 540};
    s.layout.rect[2] = {-5, 30, 700, 650};
    s.cs.windowPositions[1] = s.layout.rect[1];
    s.cs.windowPositions[2] = s.layout.rect[2];
    for (int window = 1; window <= 2; ++window)
        for (int kind = 1; kind <= 9; ++kind)
            for (int i = 0; i <= 30; ++i)
                s.cs.params.set(window, kind, i, window * 1000 + kind * 100 + i + 0.5);
    const int slots[] = {2, 7, 18, 1, 11};
    for (int k = 0; k < nSeries; ++k) {
        MonthArray a{};
        a[0] = 1100 + slots[k];
        for (int m = 1; m <= 12; ++m) a[m] = roundToReal48(slots[k] + m * 0.1);
        s.cs.monthlySeries[slots[k]] = a;
    }
    for (int k = 1; k <= 3; ++k)
        for (int m = 0; m <= 12; ++m) s.cs.specialSeries[k][m] = k * 10 + m;

    s.loc.cityNumber = 17;
    s.loc.weatherFileName.assignBytes("USA.WEA");
    WeatherRecord& r = s.loc.weather;
    r.cityNumber = 17;
    r.cityName.assignBytes("Phoenix Sky Harbor Intl AP AZ");
    r.latitude = roundToReal48(33.45);
    r.designH = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc};
    r.designC = {0, 1, 2, 3, 4, 5}; // exponent 0 with a fraction: carried as bytes
    r.baseTemperature = 65;
    for (int m = 0; m <= 12; ++m) {
        r.horizontalRadiation[m] = 1000 + m;
        r.meanTemperature[m] = roundToReal48(50 + m * 3.3);
        r.humidityRatio[m] = roundToReal48(0.004 + m * 0.0005);
        r.secondTemperature[m] = r.meanTemperature[m];
        r.groundReflectance[m] = 0.2;
    }
    for (int m = 0; m <= 12; ++m) {
        s.loc.extraMonthly1[m] = m;
        s.loc.extraMonthly2[m] = -m;
    }
    s.loc.monthlyTemperatureSigma = roundToReal48(12.5);
    s.loc.annualMeanTemperature = roundToReal48(72.25);
    return s;
}

Bytes build(const Sample& s) {
    return buildCaseFile(s.cs, s.loc, s.layout);
}

std::int16_t i16At(const Bytes& b, std::size_t off) {
    return static_cast<std::int16_t>(b[off] | (b[off + 1] << 8));
}
void putI16(Bytes& b, std::size_t off, std::int16_t v) {
    b[off] = static_cast<std::uint8_t>(v & 0xFF);
    b[off + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
}

void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Everything a case read may change, as one comparable value.
struct Snapshot {
    Bytes file;
    std::string cityName;
    std::int16_t collector;
    std::array<WindowRect, 10> pos;
    bool resultsValid, fileChanged;
    bool operator==(const Snapshot& o) const {
        if (file != o.file || cityName != o.cityName || collector != o.collector) return false;
        for (std::size_t i = 0; i < pos.size(); ++i)
            if (std::memcmp(&pos[i], &o.pos[i], sizeof(WindowRect)) != 0) return false;
        return resultsValid == o.resultsValid && fileChanged == o.fileChanged;
    }
};
Snapshot snapshot(const AppState& st) {
    return {buildCaseFile(st.cs, st.loc, WindowLayout{}),
            st.loc.cityName.bytes(),
            st.cs.arrayKind,
            st.cs.windowPositions,
            st.run.resultsValid,
            st.run.fileChanged};
}

// A state that already holds a different case, so a refused read can be seen to change nothing.
std::unique_ptr<AppState> loadedState() {
    auto st = std::make_unique<AppState>();
    Sample other = makeSample(1);
    other.cs.unitSystem = SI;
    other.cs.arrayKind = 1;
    other.loc.cityNumber = 3;
    other.loc.weather.cityName.assignBytes("Somewhere Else XX");
    st->cs = other.cs;
    st->loc = other.loc;
    st->loc.cityName = other.loc.weather.cityName;
    st->run.resultsValid = true;
    st->run.fileChanged = true;
    return st;
}

} // namespace

TEST(CaseFile, SizesAndFieldOffsets) {
    const Bytes none = build(makeSample(0));
    const Bytes three = build(makeSample(3));
    EXPECT_EQ(none.size(), 6874u);
    EXPECT_EQ(three.size(), 7114u);

    const Bytes& b = three;
    const std::uint8_t version[16] = {'5', '.', '8', '0'};
    EXPECT_EQ(std::memcmp(b.data(), version, 16), 0);
    EXPECT_EQ(b[16], 1); // English
    double load01;
    std::memcpy(&load01, &b[17 + 8], 8);
    EXPECT_EQ(load01, 1.25);       // row 0, hour 1
    EXPECT_EQ(i16At(b, 2617), 2);  // active window
    EXPECT_EQ(i16At(b, 2619), 2);  // system kind
    EXPECT_EQ(b[2621], 0);         // window 1 hidden
    EXPECT_EQ(i16At(b, 2622), 10); // its rectangle
    EXPECT_EQ(i16At(b, 2628), 540);
    EXPECT_EQ(i16At(b, 2630), 3); // array kind
    EXPECT_EQ(i16At(b, 2632), 1); // economics on
    EXPECT_EQ(b[2634], 1);        // window 2 shown
    EXPECT_EQ(i16At(b, 2635), -5);
    EXPECT_EQ(i16At(b, 2643), 0);  // nothing after window 2's rectangle
    EXPECT_EQ(i16At(b, 2645), 17); // location number
    EXPECT_EQ(b[2647], 7);         // "USA.WEA"
    EXPECT_EQ(std::memcmp(&b[2648], "USA.WEA", 7), 0);
    EXPECT_EQ(i16At(b, 2663), 17);               // the location record starts with its number
    EXPECT_EQ(b[2665], 29);                      // and its name
    EXPECT_EQ(decodeReal48(&b[3118 + 6]), 1.0);  // extraMonthly1[1]
    EXPECT_EQ(decodeReal48(&b[3196 + 6]), -1.0); // extraMonthly2[1]
    EXPECT_EQ(decodeReal48(&b[3274]), 12.5);
    EXPECT_EQ(decodeReal48(&b[3280]), 72.25);
    const ParamBlock params = makeSample(0).cs.params;
    EXPECT_EQ(std::memcmp(&b[3286], params.bytes().data(), ParamBlock::Size), 0);
    EXPECT_EQ(i16At(b, 6634), 3);
    EXPECT_EQ(i16At(b, 6636), 2); // slots in ascending order
    EXPECT_EQ(i16At(b, 6716), 7);
    EXPECT_EQ(i16At(b, 6796), 18);
    EXPECT_EQ(decodeReal48(&b[6798]), 1118.0);          // slot 18's owner key
    EXPECT_EQ(decodeReal48(&b[6876]), 10.0);            // special series 1, element 0
    EXPECT_EQ(std::memcmp(&b[7110], "\0\0\0\0", 4), 0); // no plots
}

TEST(CaseFile, ReadThenWriteReproducesTheBytes) {
    for (int n : {0, 3, 5}) {
        const Bytes first = build(makeSample(n));
        auto st = loadedState();
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(parseCaseFile(first, st->cs, st->loc, layout, error)) << error;
        EXPECT_EQ(buildCaseFile(st->cs, st->loc, layout), first) << n << " series";
        EXPECT_EQ(st->cs.arrayKind, 3);
        EXPECT_EQ(st->cs.unitSystem, Eng);
        EXPECT_EQ(st->loc.cityName.utf8(), "Phoenix Sky Harbor Intl AP AZ");
        EXPECT_EQ(st->cs.windowPositions[2].right, 700);
        EXPECT_EQ(layout.activeWindow, 2);
    }
}

TEST(CaseFile, SaveReadSaveThroughFiles) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    auto st = std::make_unique<AppState>();
    const Sample s = makeSample(3);
    st->cs = s.cs;
    st->loc = s.loc;
    std::string error;
    ASSERT_TRUE(saveCaseFile(dir.file("a.PVZ"), *st, s.layout, error)) << error;

    auto st2 = loadedState();
    st2->perf.arrayArea = 12.5;
    st2->econ.numYears = 20;
    st2->calc.systemType = 3;
    WindowLayout layout;
    ASSERT_TRUE(readCaseFile(dir.file("a.PVZ"), *st2, error, &layout)) << error;
    EXPECT_EQ(st2->perf.arrayArea, 12.5); // reading touches nothing but the case
    EXPECT_EQ(st2->econ.numYears, 20);
    EXPECT_EQ(st2->calc.systemType, 3);
    ASSERT_TRUE(saveCaseFile(dir.file("b.PVZ"), *st2, layout, error)) << error;
    EXPECT_EQ(readBytes(dir.file("a.PVZ")), readBytes(dir.file("b.PVZ")));
}

TEST(CaseFile, LaterSeriesOfTheSameOwnerWins) {
    Sample s = makeSample(0);
    auto setSlot = [&](int slot, double key) {
        MonthArray a{};
        a[0] = key;
        a[5] = slot;
        s.cs.monthlySeries[slot] = a;
    };
    setSlot(2, 1105); // the same owner as slot 9 ...
    setSlot(5, 2103);
    setSlot(9, 1104.6); // ... once rounded
    setSlot(12, -1.0);  // free slots never take each other's place
    setSlot(14, -1.0);
    setSlot(16, 2103.4); // the same owner as slot 5
    auto st = std::make_unique<AppState>();
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(parseCaseFile(build(s), st->cs, st->loc, layout, error)) << error;
    const struct {
        int slot;
        double key;
    } expected[] = {{2, -1.0}, {5, -1.0}, {9, 1104.6}, {12, -1.0}, {14, -1.0}, {16, 2103.4}};
    for (const auto& e : expected) {
        ASSERT_TRUE(st->cs.monthlySeries[e.slot]) << e.slot;
        EXPECT_DOUBLE_EQ((*st->cs.monthlySeries[e.slot])[0], roundToReal48(e.key)) << "slot " << e.slot;
        EXPECT_EQ((*st->cs.monthlySeries[e.slot])[5], e.slot); // the values stay
    }
    for (int slot : {1, 3, 4, 6, 18}) EXPECT_FALSE(st->cs.monthlySeries[slot]) << slot;
}

TEST(CaseFile, ReadingReleasesEverySeriesTheCaseHeld) {
    auto st = loadedState();
    for (int k = 1; k <= 18; ++k) st->cs.monthlySeries[k] = MonthArray{};
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(parseCaseFile(build(makeSample(0)), st->cs, st->loc, layout, error)) << error;
    for (int k = 1; k <= 18; ++k) EXPECT_FALSE(st->cs.monthlySeries[k]) << k;
}

TEST(CaseFile, LeadingControlCharactersLeaveTheWeatherFileName) {
    const struct {
        std::string stored, read;
    } cases[] = {
        {"\x05USA.WEA", "USA.WEA"}, {"\x01\x13WORLD.WEA", "WORLD.WEA"},
        {"\x14X.WEA", "\x14X.WEA"}, // code 20 is kept
        {"A\x01.WEA", "A\x01.WEA"}, // only leading ones go
        {"\x02\x03", ""},
    };
    for (const auto& c : cases) {
        Sample s = makeSample(0);
        s.loc.weatherFileName.assignBytes(c.stored);
        s.loc.cityNumber = -1;
        auto st = std::make_unique<AppState>();
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(parseCaseFile(build(s), st->cs, st->loc, layout, error)) << error;
        EXPECT_EQ(st->loc.weatherFileName.bytes(), c.read);
        EXPECT_EQ(st->loc.cityName.bytes(), "All in " + c.read);
    }
}

TEST(CaseFile, CityNameFollowsTheLocationNumber) {
    const struct {
        std::int16_t cityNo;
        const char* name;
    } cases[] = {{17, "Phoenix Sky Harbor Intl AP AZ"},
                 {0, "Phoenix Sky Harbor Intl AP AZ"},
                 {-1, "All in USA.WEA"},
                 {-32768, "All in USA.WEA"}};
    for (const auto& c : cases) {
        Sample s = makeSample(0);
        s.loc.cityNumber = c.cityNo;
        auto st = std::make_unique<AppState>();
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(parseCaseFile(build(s), st->cs, st->loc, layout, error)) << error;
        EXPECT_EQ(st->loc.cityName.utf8(), c.name) << c.cityNo;
    }
}

TEST(CaseFile, VersionText) {
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"5.80", true},   {"5.8", true},          {"580", true},    {"4.10", true},
        {"  5.80", true}, {"-5.8", true},         {"5.8a", false},  {"abc", false},
        {"", false},      {"5..8", false},        {"5.80 ", false}, {".", false},
        {"V5.80", false}, {"99999999999", false},
    };
    const Bytes good = build(makeSample(1));
    for (const auto& c : cases) {
        Bytes b = good;
        std::fill(b.begin(), b.begin() + 16, 0);
        std::memcpy(b.data(), c.text.data(), c.text.size());
        auto st = loadedState();
        const Snapshot before = snapshot(*st);
        WindowLayout layout;
        std::string error;
        EXPECT_EQ(parseCaseFile(b, st->cs, st->loc, layout, error), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_NE(error.find("version"), std::string::npos) << error;
            EXPECT_TRUE(snapshot(*st) == before) << c.text;
        }
    }
    // The characters after the first NUL do not count.
    Bytes b = good;
    std::memcpy(b.data(), "5.8\0xyz", 7);
    auto st = loadedState();
    WindowLayout layout;
    std::string error;
    EXPECT_TRUE(parseCaseFile(b, st->cs, st->loc, layout, error)) << error;
}

TEST(CaseFile, TruncatedFileIsRefusedAndChangesNothing) {
    const Bytes full = build(makeSample(2));
    const std::size_t needed = full.size() - 4; // the plot section is never read
    auto st = loadedState();
    const Snapshot before = snapshot(*st);
    for (std::size_t len = 0; len < needed; ++len) {
        WindowLayout layout;
        std::string error;
        ASSERT_FALSE(parseCaseFile(std::span(full.data(), len), st->cs, st->loc, layout, error)) << len;
        ASSERT_FALSE(error.empty());
        if (len >= 16) {
            ASSERT_NE(error.find("ends early"), std::string::npos) << len << ": " << error;
        }
        ASSERT_TRUE(snapshot(*st) == before) << "length " << len;
    }
    WindowLayout layout;
    std::string error;
    EXPECT_TRUE(parseCaseFile(std::span(full.data(), needed), st->cs, st->loc, layout, error)) << error;
}

TEST(CaseFile, TruncatedFileThroughTheReaderNamesFileAndField) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const Bytes full = build(makeSample(2));
    // One cut inside each field.
    const struct {
        std::size_t len;
        const char* field;
    } cases[] = {{16, "unit system"},       {100, "hourly load"},        {2625, "window layout"},
                 {2646, "location number"}, {2650, "weather file name"}, {3000, "location record"},
                 {3200, "location record"}, {4000, "parameter block"},   {6635, "monthly series"},
                 {6700, "monthly series"},  {6800, "special series"}};
    for (const auto& c : cases) {
        const std::string path = dir.file("cut.PVZ");
        writeBytes(path, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.len)));
        auto st = loadedState();
        const Snapshot before = snapshot(*st);
        std::string error;
        EXPECT_FALSE(readCaseFile(path, *st, error));
        EXPECT_EQ(error.rfind("Unexpected file I/O error #100 reading \"" + path + "\"", 0), 0u) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.len << ": " << error;
        EXPECT_TRUE(snapshot(*st) == before) << c.len;
    }
}

TEST(CaseFile, ValuesOutOfRangeAreRefused) {
    const Bytes good = build(makeSample(2)); // series in slots 2 and 7
    const struct {
        const char* what;
        std::size_t off;
        int size; // 1 = byte, 2 = int16
        int value;
        const char* message;
    } cases[] = {
        {"unit byte 2", 16, 1, 2, "unit system"},
        {"unit byte 255", 16, 1, 255, "unit system"},
        {"system kind 0", 2619, 2, 0, "system kind"},
        {"system kind 4", 2619, 2, 4, "system kind"},
        {"economics kind 2", 2632, 2, 2, "economics"},
        {"economics kind -1", 2632, 2, -1, "economics"},
        {"array kind 5", 2630, 2, 5, "array kind"},
        {"array kind -1", 2630, 2, -1, "array kind"},
        {"series count -1", 6634, 2, -1, "number of monthly series"},
        {"series count 19", 6634, 2, 19, "number of monthly series"},
        {"slot 0", 6636, 2, 0, "slot number 0"},
        {"slot 19", 6716, 2, 19, "slot number 19"},
        {"slot -3", 6716, 2, -3, "slot number -3"},
        {"slot twice", 6716, 2, 2, "stored twice"},
    };
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const auto& c : cases) {
        Bytes b = good;
        if (c.size == 1)
            b[c.off] = static_cast<std::uint8_t>(c.value);
        else
            putI16(b, c.off, static_cast<std::int16_t>(c.value));
        const std::string path = dir.file("bad.PVZ");
        writeBytes(path, b);
        auto st = loadedState();
        const Snapshot before = snapshot(*st);
        std::string error;
        EXPECT_FALSE(readCaseFile(path, *st, error)) << c.what;
        EXPECT_EQ(error.rfind("Unexpected file I/O error #201 reading \"" + path + "\"", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(snapshot(*st) == before) << c.what;
    }
}

TEST(CaseFile, AcceptedOddValues) {
    // Values the reader takes as they come: an unknown active window counts as 1, any shown
    // byte other than 0 means shown, and the int16 after window 2's rectangle is ignored.
    Sample s = makeSample(0);
    s.layout.shown[2] = false;
    Bytes b = build(s);
    ASSERT_EQ(b[2634], 0);
    putI16(b, 2617, 7);
    b[2634] = 9;
    putI16(b, 2643, 1234);
    auto st = std::make_unique<AppState>();
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(parseCaseFile(b, st->cs, st->loc, layout, error)) << error;
    EXPECT_EQ(layout.activeWindow, 1);
    EXPECT_TRUE(layout.shown[2]);
}

TEST(CaseFile, MissingFileIsReportedWithItsNumberAndPath) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    auto st = loadedState();
    const Snapshot before = snapshot(*st);
    std::string error;
    EXPECT_FALSE(readCaseFile(dir.file("none.PVZ"), *st, error));
    EXPECT_EQ(error.rfind("Unexpected file I/O error #2 reading \"" + dir.file("none.PVZ") + "\"", 0), 0u)
        << error;
    EXPECT_FALSE(readCaseFile(dir.path(), *st, error)); // a folder
    EXPECT_EQ(error.rfind("Unexpected file I/O error #21 reading \"" + dir.path() + "\"", 0), 0u) << error;
    EXPECT_FALSE(readCaseFile("/dev/zero", *st, error)); // never ends
    EXPECT_NE(error.find("not an ordinary file"), std::string::npos) << error;
    EXPECT_TRUE(snapshot(*st) == before);
}

TEST(CaseFile, ArrayKindSurvivesSaveAndReopen) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (std::int16_t kind = 1; kind <= 4; ++kind) {
        auto st = std::make_unique<AppState>();
        Sample s = makeSample(0);
        st->cs = s.cs;
        st->loc = s.loc;
        st->cs.arrayKind = kind;
        std::string error;
        ASSERT_TRUE(saveCaseFile(dir.file("k.PVZ"), *st, s.layout, error)) << error;
        auto st2 = std::make_unique<AppState>();
        st2->cs.arrayKind = kind == 1 ? 2 : 1;
        ASSERT_TRUE(readCaseFile(dir.file("k.PVZ"), *st2, error)) << error;
        EXPECT_EQ(st2->cs.arrayKind, kind);
    }
    // A file of an older version holds 0 there: the current array kind stays.
    Bytes b = build(makeSample(0));
    putI16(b, 2630, 0);
    for (std::int16_t current : {0, 2, 4}) {
        auto st = std::make_unique<AppState>();
        st->cs.arrayKind = current;
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(parseCaseFile(b, st->cs, st->loc, layout, error)) << error;
        EXPECT_EQ(st->cs.arrayKind, current);
    }
}

TEST(CaseFile, EconomicsOffWritesAnEmptySecondWindow) {
    Sample s = makeSample(0);
    s.cs.windowType[2] = 0;
    s.layout.shown[2] = true; // whatever the caller passes
    const Bytes b = build(s);
    EXPECT_EQ(i16At(b, 2632), 0);
    for (std::size_t off = 2634; off < 2645; ++off) EXPECT_EQ(b[off], 0) << off;
    auto st = std::make_unique<AppState>();
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(parseCaseFile(b, st->cs, st->loc, layout, error)) << error;
    EXPECT_EQ(st->cs.windowType[2], 0);
    EXPECT_FALSE(layout.shown[2]);
}

TEST(CaseFile, PlotSectionComesFromTheCallerAndIsNeverRead) {
    Sample s = makeSample(1);
    Bytes section(4 + 941, 0);
    section[0] = 1;
    const Bytes withPlot = buildCaseFile(s.cs, s.loc, s.layout, section);
    const Bytes without = build(s);
    ASSERT_EQ(withPlot.size(), without.size() - 4 + section.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end() - 4, withPlot.begin()));
    EXPECT_TRUE(std::equal(section.begin(), section.end(), withPlot.end() - section.size()));
    EXPECT_TRUE(std::all_of(without.end() - 4, without.end(), [](std::uint8_t b) { return b == 0; }));
    auto st = std::make_unique<AppState>();
    WindowLayout layout;
    std::string error;
    ASSERT_TRUE(parseCaseFile(withPlot, st->cs, st->loc, layout, error)) << error;
    EXPECT_EQ(buildCaseFile(st->cs, st->loc, layout), without);
}

TEST(CaseFile, UnsafeWeatherFileNameInACaseOpensNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A weather file outside the program folder that the name would reach.
    std::filesystem::create_directory(dir.file("prog"));
    writeBytes(dir.file("outside.WEA"), Bytes(WeatherRecordSize, 0x81));
    for (const char* name : {"../outside.WEA", "..\\outside.WEA", "/etc/passwd", "a\x01.WEA"}) {
        Sample s = makeSample(0);
        s.loc.weatherFileName.assignBytes(name);
        auto st = std::make_unique<AppState>();
        st->programDir = dir.file("prog") + "/";
        WindowLayout layout;
        std::string error;
        ASSERT_TRUE(parseCaseFile(build(s), st->cs, st->loc, layout, error)) << error;
        EXPECT_EQ(st->loc.weather.cityName.utf8(), "Phoenix Sky Harbor Intl AP AZ"); // the record works
        const Bytes before = buildCaseFile(st->cs, st->loc, layout);
        EXPECT_FALSE(readWeatherRecord(*st, st->loc.weatherFileName.utf8(), 1, error)) << name;
        EXPECT_NE(error.find("#123"), std::string::npos) << error;
        EXPECT_EQ(buildCaseFile(st->cs, st->loc, layout), before);
    }
}

namespace {
// Runs body as an unprivileged user when the test runs as root (permission bits do not stop
// root), else directly. Returns body's result, or -1 when it could not be run.
int runUnprivileged(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}
} // namespace

TEST(CaseFile, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string folder = dir.file("ro");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/case.PVZ";
    const Bytes old = build(makeSample(1));
    writeBytes(path, old);
    ::chmod(path.c_str(), 0644);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555); // read-only folder

    const int result = runUnprivileged([&] {
        auto st = std::make_unique<AppState>();
        const Sample s = makeSample(3);
        st->cs = s.cs;
        st->loc = s.loc;
        std::string error;
        if (saveCaseFile(path, *st, s.layout, error)) return 1;
        if (error.rfind("Unexpected file I/O error #13 writing \"" + path + "\"", 0) != 0) return 3;
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    ASSERT_NE(result, -1) << "could not run as an unprivileged user";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "case.PVZ"); // no leftovers
}

// Also for a privileged user, who could write it anyway.
TEST(CaseFile, WriteProtectedFileIsNotSaved) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.file("case.PVZ");
    const Bytes old = build(makeSample(1));
    writeBytes(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto st = std::make_unique<AppState>();
    const Sample s = makeSample(3);
    st->cs = s.cs;
    st->loc = s.loc;
    std::string error;
    EXPECT_FALSE(saveCaseFile(path, *st, s.layout, error));
    EXPECT_EQ(error, "Unexpected file I/O error #13 writing \"" + path + "\": the file is write-protected.");
    EXPECT_EQ(readBytes(path), old);
}

TEST(CaseFile, FailedSaveOfAnUnstorableValueKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const Bytes old = build(makeSample(1));
    writeBytes(dir.file("case.PVZ"), old);
    auto st = std::make_unique<AppState>();
    Sample s = makeSample(1);
    st->cs = s.cs;
    st->loc = s.loc;
    (*st->cs.monthlySeries[2])[4] = 1e39;
    std::string error;
    EXPECT_FALSE(saveCaseFile(dir.file("case.PVZ"), *st, s.layout, error));
    EXPECT_EQ(error.rfind("Unexpected file I/O error #201 writing", 0), 0u) << error;
    EXPECT_EQ(readBytes(dir.file("case.PVZ")), old);

    EXPECT_FALSE(saveCaseFile(dir.file("missing/case.PVZ"), *st, s.layout, error));
}
