// Builds the default case file from its readable description:
//   mkdefaults <defaults.txt> <path of USA.WEA> <output .PVZ>
// The location is read from the weather file (beside which the program folder lies), every
// parameter row is filled from the description and range-checked as the input windows would
// (the array rows of all four array kinds, which must be the values the program gives each kind
// when it is chosen), and the case is written with the program's own case-file writer.
#include "model/arraykind.h"
#include "model/casefile.h"
#include "model/numfmt.h"
#include "model/real48.h"
#include "model/rows.h"
#include "model/units.h"
#include "weather/core/weatherfile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace pvz;

namespace {

struct Entry {
    std::string value;
    int line = 0;
    bool used = false;
};
using Section = std::map<std::string, Entry>;

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool number(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e && std::isfinite(v);
}

struct Failure {
    std::string msg;
};
[[noreturn]] void fail(const std::string& msg) {
    throw Failure{msg};
}

std::map<std::string, Section> readDescription(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot open " + path);
    std::map<std::string, Section> sections;
    std::string current; // "" = the top-level settings
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const auto hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            current = trim(line.substr(1, line.size() - 2));
            if (sections.count(current)) fail(path + ":" + std::to_string(lineNo) + ": section given twice");
            sections[current];
            continue;
        }
        // Labels may hold '=' ("Array azimuth(South=0)"); values never do.
        const auto eq = line.rfind('=');
        if (eq == std::string::npos) fail(path + ":" + std::to_string(lineNo) + ": expected key = value");
        const std::string key = trim(line.substr(0, eq));
        auto& sec = sections[current];
        if (sec.count(key)) fail(path + ":" + std::to_string(lineNo) + ": \"" + key + "\" given twice");
        sec[key] = Entry{trim(line.substr(eq + 1)), lineNo, false};
    }
    return sections;
}

std::string take(Section& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end()) fail("missing \"" + key + "\"");
    it->second.used = true;
    return it->second.value;
}

int takeInt(Section& s, const std::string& key, int lo, int hi) {
    double v = 0;
    if (!number(take(s, key), v) || v != std::floor(v) || v < lo || v > hi)
        fail("\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
             std::to_string(hi));
    return static_cast<int>(v);
}

void checkAllUsed(const Section& s, const std::string& name) {
    for (const auto& [key, e] : s)
        if (!e.used) fail("line " + std::to_string(e.line) + ": \"" + key + "\" is not a row of " + name);
}

// The value of one row from its section entry: a choice row takes the text of a choice, a number
// row a number that passes the row's range check.
double rowValue(Section& sec, const std::string& name, const RowDef& row) {
    const std::string label = trim(row.label);
    const std::string text = take(sec, label);
    if (isChoiceCode(row.code)) {
        const auto& items = choiceList(row.code);
        std::size_t i = 0;
        while (i < items.size() && items[i] != text) ++i;
        if (i == items.size()) fail(name + ": \"" + label + "\" must be one of its choices");
        return static_cast<double>(i + 1);
    }
    double v = 0;
    if (!number(text, v)) fail(name + ": \"" + label + "\" is not a number");
    if (isSeriesMarker(v) || !rangeAccepts(rangeCheck(testTypeOf(row.code)), v))
        fail(name + ": \"" + label + "\" = " + text + " fails the row's range check");
    return v;
}

// Fills the main rows of slice (window, kind) from a section, item 0 with the unit system.
void fillMainRows(CaseData& cs, Section& sec, const std::string& name, int window, int kind) {
    cs.params.set(window, kind, 0, static_cast<double>(cs.unitSystem));
    const int rows = mainRowCount(window, kind);
    for (int item = 1; item <= rows; ++item) {
        RowDef row;
        if (!tableRow(window, kind, item, row)) fail(name + ": no row " + std::to_string(item));
        // the location row holds no value of its own
        const bool location = window == 1 && item == 1;
        cs.params.set(window, kind, item, location ? 0 : rowValue(sec, name, row));
    }
    checkAllUsed(sec, name);
}

// The array rows of every array kind follow the system rows in the same places of each system
// slice, so one place serves a row of each kind (the flat-plate slope sits where the two-axis
// concentration ratio sits). Each kind's own values are built into the program, which gives them
// to a kind's rows that have nothing else to show when the user chooses it (model/arraykind.h);
// the description must give those values. The case holds the rows of its own array kind and, in
// the places that kind does not use (which the program never reads), the rows of the first kind
// that uses them.
std::vector<double> readArrayRows(std::map<std::string, Section>& sections, int caseKind,
                                  UnitSystemType units) {
    std::array<std::vector<double>, 5> rows;
    for (int arrayKind = 1; arrayKind <= 4; ++arrayKind) {
        const std::string name = "[array " + std::to_string(arrayKind) + "]";
        auto it = sections.find(name.substr(1, name.size() - 2));
        if (it == sections.end()) fail("missing section " + name);
        for (int r = 1; r <= arrayRowCount(arrayKind); ++r) {
            RowDef row;
            if (!tableRow(0, arrayKind, r, row)) fail(name + ": no row " + std::to_string(r));
            const double v = rowValue(it->second, name, row);
            const double builtIn = arrayRowDefault(arrayKind, r);
            const double expected =
                units == Eng && !isChoiceCode(row.code) ? toEng(row.unit, builtIn) : builtIn;
            if (roundToReal48(v) != roundToReal48(expected))
                fail(name + " \"" + trim(row.label) + "\" must be the program's own value for the kind, " +
                     formatValue(expected, NumberFormat{Auto, 0}));
            rows[static_cast<std::size_t>(arrayKind)].push_back(v);
        }
        checkAllUsed(it->second, name);
    }
    std::vector<double> places = rows[static_cast<std::size_t>(caseKind)];
    for (int arrayKind = 1; arrayKind <= 4; ++arrayKind) {
        const auto& kindRows = rows[static_cast<std::size_t>(arrayKind)];
        for (std::size_t r = places.size(); r < kindRows.size(); ++r) places.push_back(kindRows[r]);
    }
    return places;
}

void fillArrayRows(CaseData& cs, const std::vector<double>& places, int kind) {
    const int first = mainRowCount(1, kind) + 1;
    for (std::size_t r = 0; r < places.size(); ++r)
        cs.params.set(1, kind, first + static_cast<int>(r), places[r]);
}

void readRect(Section& s, const std::string& key, WindowRect& r) {
    std::istringstream in(take(s, key));
    int v[4];
    for (int& x : v)
        if (!(in >> x) || x < -32768 || x > 32767) fail("\"" + key + "\" must be four whole numbers");
    r = {static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]), static_cast<std::int16_t>(v[2]),
         static_cast<std::int16_t>(v[3])};
}

void fillLoad(CaseData& cs, Section& sec) {
    auto row = [&](const std::string& key, std::array<double, 25>& out) {
        std::istringstream in(take(sec, key));
        std::string tok;
        int h = 0;
        while (in >> tok) {
            double v = 0;
            if (h >= 24 || !number(tok, v) || v < 0)
                fail("load \"" + key + "\" needs 24 values of 0 or more");
            out[static_cast<std::size_t>(++h)] = v;
        }
        if (h != 24) fail("load \"" + key + "\" needs 24 values");
    };
    row("all", cs.load[0]);
    for (int m = 1; m <= 12; ++m) cs.load[static_cast<std::size_t>(m)] = cs.load[0];
    for (int m = 1; m <= 12; ++m)
        if (sec.count(MonthNames[static_cast<std::size_t>(m)]))
            row(MonthNames[static_cast<std::size_t>(m)], cs.load[static_cast<std::size_t>(m)]);
    checkAllUsed(sec, "the load");
}

void build(const std::string& descPath, const std::string& weaPath, const std::string& outPath) {
    auto sections = readDescription(descPath);
    auto section = [&](const std::string& name) -> Section& {
        auto it = sections.find(name);
        if (it == sections.end()) fail("missing section [" + name + "]");
        return it->second;
    };
    Section& top = section("");

    AppState st;
    const std::filesystem::path wea(weaPath);
    st.programDir = wea.parent_path().empty() ? "./" : wea.parent_path().string() + "/";
    const std::string units = take(top, "units");
    if (units != "SI" && units != "English") fail("\"units\" must be SI or English");
    st.cs.unitSystem = units == "SI" ? SI : Eng;
    st.cs.windowType[1] = static_cast<std::int16_t>(takeInt(top, "system kind", 1, 3));
    st.cs.arrayKind = static_cast<std::int16_t>(takeInt(top, "array kind", 1, 4));
    const std::string econ = take(top, "economics");
    if (econ != "on" && econ != "off") fail("\"economics\" must be on or off");
    st.cs.windowType[2] = econ == "on" ? 1 : 0;

    WindowLayout layout;
    layout.activeWindow = takeInt(top, "active window", 1, 2);
    readRect(top, "window 1", layout.rect[1]);
    readRect(top, "window 2", layout.rect[2]);
    layout.shown[1] = true;
    layout.shown[2] = st.cs.windowType[2] == 1;
    st.cs.windowPositions[1] = layout.rect[1];
    st.cs.windowPositions[2] = layout.rect[2];

    // Location: found by name in the weather file, read (and converted) as choosing it would.
    const std::string location = take(top, "location");
    checkAllUsed(top, "the settings");
    std::vector<WeatherRecord> recs;
    std::string error;
    if (!readWeatherFileRecords(weaPath, recs, error)) fail(error);
    std::size_t k = 0;
    while (k < recs.size() && recs[k].cityName.utf8() != location) ++k;
    if (k == recs.size()) fail("\"" + location + "\" is not in " + weaPath);
    const std::string weaName = wea.filename().string();
    if (!readWeatherRecord(st, weaName, static_cast<int>(k + 1), error)) fail(error);
    st.loc.cityNumber = static_cast<std::int16_t>(k + 1);
    st.loc.weatherFileName.assignUtf8(weaName);
    st.loc.cityName = st.loc.weather.cityName;

    const std::vector<double> arrayPlaces = readArrayRows(sections, st.cs.arrayKind, st.cs.unitSystem);
    for (int kind = 1; kind <= 3; ++kind) {
        const std::string name = "system " + std::to_string(kind);
        fillMainRows(st.cs, section(name), "[" + name + "]", 1, kind);
        fillArrayRows(st.cs, arrayPlaces, kind);
    }
    fillMainRows(st.cs, section("economics"), "[economics]", 2, 1);
    fillLoad(st.cs, section("load"));
    const std::set<std::string> known = {"",        "system 1", "system 2", "system 3", "economics",
                                         "array 1", "array 2",  "array 3",  "array 4",  "load"};
    for (const auto& [name, sec] : sections)
        if (!known.count(name)) fail("unknown section [" + name + "]");

    if (!saveCaseFile(outPath, st, layout, error)) fail(error);

    // The file must read back as this very case.
    AppState check;
    check.cs.arrayKind = 0;
    if (!readCaseFile(outPath, check, error)) fail(error);
    if (!(check.cs.params == st.cs.params) || check.cs.arrayKind != st.cs.arrayKind)
        fail(outPath + " does not read back as written");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkdefaults <defaults.txt> <USA.WEA> <output .PVZ>\n");
        return 1;
    }
    try {
        build(argv[1], argv[2], argv[3]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "mkdefaults: %s\n", f.msg.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdefaults: %s\n", e.what());
        return 1;
    }
    std::printf("mkdefaults: wrote %s\n", argv[3]);
    return 0;
}
