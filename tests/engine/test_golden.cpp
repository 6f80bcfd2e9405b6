// The command-line calculator on the shipped default case and on saved fixture cases, against
// reviewed result files in tests/engine/golden. Set PVZ_UPDATE_GOLDEN=1 to rewrite them after a
// deliberate change (and review the difference).
#include "../model/tempdir.h"
#include "casefixture.h"
#include "engine/calcreport.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "weather/core/weatherfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

using namespace pvz;
using namespace pvz::testfix;

namespace {

const std::string kTool = std::string(PVZ_PROGRAM_DIR) + "/pvz-calc";
const std::string kGoldenDir = std::string(PVZ_SOURCE_DIR) + "/tests/engine/golden/";

struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a tool of the program folder with the given arguments (each quoted for the shell).
ToolRun runTool(const std::string& tool, const std::vector<std::string>& args, const test::TempDir& dir) {
    ToolRun r;
    const std::string errFile = dir.file("stderr.txt");
    std::string cmd = "'" + std::string(PVZ_PROGRAM_DIR) + "/" + tool + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>'" + errFile + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = readFile(errFile);
    return r;
}

ToolRun runTool(const std::string& casePath, const test::TempDir& dir) {
    return runTool("pvz-calc", {casePath}, dir);
}

// The control characters of a text other than TAB and the line end.
std::string controlCharacters(const std::string& s) {
    std::string found;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) < 32 || c == 127) && c != '\t' && c != '\n') found += c;
    return found;
}

std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    std::string l;
    while (std::getline(in, l)) v.push_back(l);
    return v;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        v.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return v;
        start = tab + 1;
    }
}

// The same lines and labels, and every number within 1e-11 of the golden value (relative, or
// absolute near 0): the last digits may move between optimisation levels.
void expectMatchesGolden(const std::string& out, const std::string& name) {
    const std::string path = kGoldenDir + name;
    if (std::getenv("PVZ_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << out;
        return;
    }
    const std::string golden = readFile(path);
    ASSERT_FALSE(golden.empty()) << "no golden file " << path;
    const auto got = lines(out), want = lines(golden);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto g = fields(got[i]), w = fields(want[i]);
        ASSERT_EQ(g.size(), w.size()) << "line " << i + 1;
        for (std::size_t k = 0; k < w.size(); ++k) {
            char* end = nullptr;
            const double wv = std::strtod(w[k].c_str(), &end);
            if (end == w[k].c_str() || *end != '\0') {
                EXPECT_EQ(g[k], w[k]) << "line " << i + 1;
                continue;
            }
            const double gv = std::strtod(g[k].c_str(), nullptr);
            EXPECT_NEAR(gv, wv, 1e-11 * std::max(1.0, std::fabs(wv))) << "line " << i + 1 << ": " << want[i];
        }
    }
}

bool toolBuilt() {
    return std::filesystem::exists(kTool);
}

// Fixture cases saved as case files.
struct GoldenCase {
    const char* file;
    std::function<std::unique_ptr<AppState>()> make;
};

const std::vector<GoldenCase>& goldenCases() {
    static const std::vector<GoldenCase> cases = {
        {"battery_cpc_commercial.txt",
         [] {
             // battery storage, CPC array, a commercial system on the depreciation schedule
             auto st = makeCase(2, 2, true);
             st->cs.params.set(2, 1, 19, 1);
             st->cs.params.set(2, 1, 20, -1008);
             const double pct[11] = {0, 20, 32, 19.2, 11.52, 11.52, 5.76, 0, 0, 0, 0};
             for (std::size_t k = 1; k <= 10; ++k) st->cs.specialSeries[3][k] = pct[k];
             return st;
         }},
        {"standalone_twoaxis_english.txt",
         [] {
             // stand-alone, two-axis tracking, English units throughout
             auto st = makeCase(3, 4, true);
             st->cs.unitSystem = Eng;
             for (std::size_t m = 1; m <= 12; ++m) {
                 st->loc.weather.horizontalRadiation[m] *= 0.088;
                 st->loc.weather.meanTemperature[m] = st->loc.weather.meanTemperature[m] * 1.8 + 32;
             }
             convertSliceUnits(st->cs, 1, Eng);
             convertSliceUnits(st->cs, 2, Eng);
             return st;
         }},
        {"utility_oneaxis_monthly.txt",
         [] {
             // utility interface, one-axis tracking; monthly load spread and price, peak rates,
             // straight-line depreciation, rebates, no mortgage
             auto st = makeCase(1, 3, true);
             setMonthly(*st, 2, 1, 1, 8, {0, 10, 10, 15, 20, 25, 30, 30, 25, 20, 15, 10, 10});
             setMonthly(*st, 5, 2, 1, 21, {0, .10, .10, .10, .11, .12, .15, .15, .15, .12, .11, .10, .10});
             for (auto [item, v] : {std::pair{23, 1.0}, {19, 1.0}, {20, 1.0}, {14, 1.0}, {6, 0.0}})
                 st->cs.params.set(2, 1, item, v);
             return st;
         }},
    };
    return cases;
}

} // namespace

TEST(CalcGolden, ShippedDefaultCase) {
    if (!toolBuilt()) GTEST_SKIP() << "pvz-calc is not built";
    const std::string defaults = std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ";
    ASSERT_TRUE(std::filesystem::exists(defaults));
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const ToolRun r = runTool(defaults, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    expectMatchesGolden(r.out, "defaults.txt");
}

TEST(CalcGolden, SavedFixtureCases) {
    if (!toolBuilt()) GTEST_SKIP() << "pvz-calc is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const auto& c : goldenCases()) {
        SCOPED_TRACE(c.file);
        auto st = c.make();
        std::string error;
        const std::string path = dir.file("case.PVZ");
        ASSERT_TRUE(saveCaseFile(path, *st, WindowLayout{}, error)) << error;
        const ToolRun r = runTool(path, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        expectMatchesGolden(r.out, c.file);
    }
}

TEST(CalcReport, LayoutOfTheLines) {
    auto st = makeCase(1, 1, true);
    std::string error;
    ASSERT_TRUE(runPerformanceCalculation(*st, error) && runEconomicsCalculation(*st, error)) << error;
    const auto all = lines(formatCalcReport(*st, true));
    ASSERT_EQ(all.size(), 12u * 25 + 1 + 20 + 22);
    EXPECT_EQ(fields(all[0])[0] + fields(all[0])[1] + fields(all[0])[2], "hourly10");
    EXPECT_EQ(fields(all[12 * 25]).size(), 9u);
    EXPECT_EQ(fields(all[12 * 25])[1], "13");
    EXPECT_EQ(all[12 * 25 + 1].rfind("econ\tFirstYearCostNoPV\t", 0), 0u);
    EXPECT_EQ(all[12 * 25 + 19].rfind("econ\tLCCResale\t", 0), 0u);
    EXPECT_EQ(all[12 * 25 + 20].rfind("econ\tTaxCredit\t", 0), 0u);
    EXPECT_EQ(fields(all.back()).size(), 8u);
    EXPECT_EQ(fields(all.back())[1], "21");
    // "%.17g": the shortest text is not enough, every value must read back exactly
    EXPECT_EQ(formatG17(0.1), "0.10000000000000001");
    EXPECT_EQ(formatG17(1.0 / 3), "0.33333333333333331");
    EXPECT_EQ(formatG17(1e-300), "1e-300");
    EXPECT_EQ(formatG17(-0.0), "-0");
    EXPECT_EQ(formatG17(100), "100");
    EXPECT_EQ(lines(formatCalcReport(*st, false)).size(), 12u * 25 + 1);
}

TEST(CalcTool, FailuresGiveOneLineAndStatusOne) {
    if (!toolBuilt()) GTEST_SKIP() << "pvz-calc is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // a refused input: a period of 0 years with economics on
    auto st = makeCase(1, 1, true);
    st->cs.params.set(2, 1, 3, 0);
    std::string error;
    ASSERT_TRUE(saveCaseFile(dir.file("zero.PVZ"), *st, WindowLayout{}, error)) << error;
    dir.write("short.PVZ", "5.80");
    for (const std::string& path : {dir.file("missing.PVZ"), dir.file("short.PVZ"), dir.file("zero.PVZ")}) {
        SCOPED_TRACE(path);
        const ToolRun r = runTool(path, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.empty());
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_NE(runTool(dir.file("zero.PVZ"), dir).err.find("Period of economic analysis"), std::string::npos);
}

// Names from files reach the terminal without a control character: no line end, TAB or escape
// sequence from a file name or a weather record breaks a line or acts on the terminal.
TEST(CalcTool, ControlCharactersInAFileNameBecomeBlanks) {
    if (!toolBuilt()) GTEST_SKIP() << "pvz-calc is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string name = "esc\x1b]0;title\x07 tab\t cr\r lf\n.PVZ";
    dir.write(name, "5.80");
    const ToolRun r = runTool(dir.file(name), dir);
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(controlCharacters(r.err), "");
    EXPECT_NE(r.err.find("esc ]0;title  tab  cr  lf .PVZ"), std::string::npos) << r.err;
}

TEST(StationsTool, ControlCharactersInALocationNameBecomeBlanks) {
    const std::string usa = std::string(PVZ_PROGRAM_DIR) + "/USA.WEA";
    if (!std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/pvz-stations") ||
        !std::filesystem::exists(usa))
        GTEST_SKIP() << "pvz-stations or the shipped weather is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory(dir.file("weather"));
    std::vector<WeatherRecord> recs;
    std::string error;
    ASSERT_TRUE(readWeatherFileRecords(usa, recs, error)) << error;
    recs.resize(1);
    // TAB, an escape sequence, CR, LF, and a byte that is a C1 control in Windows-1252
    recs[0].cityName = PStr<32>::fromBytes("A\tB\x1b[2JC\rD\nE\x9D");
    ASSERT_TRUE(writeWeatherFile(dir.file("weather/ODD.WEA"), recs, error)) << error;
    ASSERT_TRUE(saveCaseFile(dir.file("case.PVZ"), *makeCase(1, 1, false), WindowLayout{}, error)) << error;
    const ToolRun r = runTool("pvz-stations", {dir.file("case.PVZ"), dir.file("weather")}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(controlCharacters(r.out), "");
    const std::vector<std::string> all = lines(r.out);
    ASSERT_EQ(all.size(), 13u); // the twelve months and the year
    for (const std::string& line : all) {
        const std::vector<std::string> f = fields(line);
        ASSERT_EQ(f.size(), 11u) << line;
        EXPECT_EQ(f[2], "A B [2JC D E ") << line;
    }
}

namespace {

bool stationsToolBuilt() {
    return std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/pvz-stations") &&
           std::filesystem::exists(std::string(PVZ_PROGRAM_DIR) + "/USA.WEA");
}

// The first `count` shipped locations, in the units weather files hold (Btu/ft^2, °F).
void readShippedLocations(std::size_t count, std::vector<WeatherRecord>& recs) {
    std::string error;
    ASSERT_TRUE(readWeatherFileRecords(std::string(PVZ_PROGRAM_DIR) + "/USA.WEA", recs, error)) << error;
    recs.resize(count);
}

// A weather file of these locations, and a case to calculate there.
void writeStationsFixture(const test::TempDir& dir, const std::string& weatherFile,
                          const std::vector<WeatherRecord>& recs) {
    std::string error;
    ASSERT_TRUE(writeWeatherFile(weatherFile, recs, error)) << error;
    ASSERT_TRUE(saveCaseFile(dir.file("case.PVZ"), *makeCase(1, 1, false), WindowLayout{}, error)) << error;
}

// A weather file of the first shipped location, and a case to calculate there.
void writeStationsFixture(const test::TempDir& dir, const std::string& weatherFile) {
    std::vector<WeatherRecord> recs;
    readShippedLocations(1, recs);
    if (!::testing::Test::HasFatalFailure()) writeStationsFixture(dir, weatherFile, recs);
}

} // namespace

// Every ".WEA" name that is not calculated is named on stderr with the reason; the others are
// calculated all the same, and the exit status says that something was left out.
TEST(StationsTool, NamesEachWeatherFileItSkips) {
    if (!stationsToolBuilt()) GTEST_SKIP() << "pvz-stations or the shipped weather is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string weather = dir.file("weather");
    std::filesystem::create_directory(weather);
    writeStationsFixture(dir, weather + "/GOOD.WEA");
    ASSERT_EQ(::mkfifo((weather + "/FIFO.WEA").c_str(), 0600), 0);
    std::filesystem::create_directory(weather + "/FOLDER.WEA");
    std::filesystem::create_symlink("/dev/null", weather + "/DEVICE.WEA");
    std::filesystem::create_symlink(weather + "/GONE", weather + "/DANGLING.WEA");
    std::ofstream(weather + "/EMPTY.WEA").close();
    std::ofstream(weather + "/PARTIAL.WEA") << std::string(100, 'x');
    std::ofstream(weather + "/.HIDDEN.WEA") << std::string(455, '\0');
    std::ofstream(weather + "/notes.txt") << "not a weather file";
    // An unreadable file: permission bits where they are enforced; for root, who reads past them,
    // a file of the system that opens but refuses every read.
    const std::string unreadable = weather + "/UNREADABLE.WEA";
    std::ofstream(unreadable) << std::string(455, '\0');
    ::chmod(unreadable.c_str(), 0);
    bool unreadableCase = true;
    if (!test::cannotRead(unreadable)) {
        std::filesystem::remove(unreadable);
        unreadableCase = std::filesystem::exists("/proc/self/clear_refs");
        if (unreadableCase) std::filesystem::create_symlink("/proc/self/clear_refs", unreadable);
    }

    const ToolRun r = runTool("pvz-stations", {dir.file("case.PVZ"), weather}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(lines(r.out).size(), 13u) << r.out; // GOOD.WEA: its months and the year
    EXPECT_EQ(r.out.find("GOOD.WEA\t1\t"), 0u) << r.out;
    std::vector<std::pair<std::string, std::string>> expected = {
        {".HIDDEN.WEA", "hidden"},
        {"DANGLING.WEA", "it is a link to nothing"},
        {"DEVICE.WEA", "it is a link to a device"},
        {"EMPTY.WEA", "it holds no location"},
        {"FIFO.WEA", "it is a FIFO"},
        {"FOLDER.WEA", "it is a folder"},
        {"PARTIAL.WEA", "not a whole number of 455-byte location records"},
    };
    if (unreadableCase) expected.push_back({"UNREADABLE.WEA", "UNREADABLE.WEA\""});
    const std::vector<std::string> err = lines(r.err);
    ASSERT_EQ(err.size(), expected.size()) << r.err;
    for (const auto& [name, reason] : expected) {
        SCOPED_TRACE(name);
        const std::string head = "pvz-stations: skipped " + name + ": ";
        const auto line = std::find_if(err.begin(), err.end(), [&](const std::string& l) {
            return l.compare(0, head.size(), head) == 0;
        });
        ASSERT_NE(line, err.end()) << r.err;
        EXPECT_NE(line->find(reason, head.size()), std::string::npos) << *line;
    }
}

// A folder that gives no weather file to calculate is an error, with a message.
TEST(StationsTool, AFolderWithoutWeatherFilesIsAnError) {
    if (!stationsToolBuilt()) GTEST_SKIP() << "pvz-stations or the shipped weather is not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    writeStationsFixture(dir, dir.file("ONE.WEA"));
    std::filesystem::create_directory(dir.file("empty"));
    std::filesystem::create_directory(dir.file("other"));
    dir.write("other/readme.txt", "no weather here");
    struct Case {
        std::string folder, message;
    } cases[] = {
        {dir.file("nonexistent"), "No such file or directory"},
        {dir.file("empty"), "no weather file (*.WEA) in the folder \"" + dir.file("empty") + "\""},
        {dir.file("other"), "no weather file (*.WEA) in the folder"},
        {dir.file("case.PVZ"), "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const ToolRun r = runTool("pvz-stations", {dir.file("case.PVZ"), c.folder}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.err.find("pvz-stations: "), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // a folder that cannot be read (where permission bits stop the reader: not for root)
    std::filesystem::create_directory(dir.file("locked"));
    writeStationsFixture(dir, dir.file("locked/ONE.WEA"));
    ::chmod(dir.file("locked").c_str(), 0);
    if (test::cannotRead(dir.file("locked/ONE.WEA"))) {
        const ToolRun r = runTool("pvz-stations", {dir.file("case.PVZ"), dir.file("locked")}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    }
    ::chmod(dir.file("locked").c_str(), 0700);
    // the folder of the program: every file calculated, nothing on stderr
    const ToolRun r = runTool("pvz-stations", {dir.file("case.PVZ"), dir.path()}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines(r.out).size(), 13u);
}

// A location with more radiation than reaches the top of the atmosphere is refused by both tools
// with the calculation's message.
TEST(StationsTool, ImpossibleRadiationIsRefusedByBothTools) {
    if (!stationsToolBuilt() || !toolBuilt())
        GTEST_SKIP() << "the tools or the shipped weather are not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory(dir.file("weather"));
    std::vector<WeatherRecord> recs;
    ASSERT_NO_FATAL_FAILURE(readShippedLocations(2, recs));
    recs[1].horizontalRadiation[1] = 1.66e23; // Btu/ft^2, as weather files hold it
    ASSERT_NO_FATAL_FAILURE(writeStationsFixture(dir, dir.file("weather/TWO.WEA"), recs));
    const ToolRun stations = runTool("pvz-stations", {dir.file("case.PVZ"), dir.file("weather")}, dir);
    EXPECT_EQ(stations.status, 0) << stations.err;
    const std::vector<std::string> out = lines(stations.out);
    ASSERT_EQ(out.size(), 14u); // the first location's months and year, the second's refusal
    const std::vector<std::string> refused = fields(out[13]);
    ASSERT_EQ(refused.size(), 5u) << out[13];
    EXPECT_EQ(refused[1], "2");
    EXPECT_EQ(refused[3], "error");
    EXPECT_EQ(refused[4].rfind(
                  "The solar radiation of the location \"" + recs[1].cityName.utf8() + "\" in Jan is ", 0),
              0u)
        << refused[4];

    std::string error;
    auto st = makeCase(1, 1, false);
    st->loc.weather.horizontalRadiation[1] = 5e6; // kJ/m^2
    ASSERT_TRUE(saveCaseFile(dir.file("damaged.PVZ"), *st, WindowLayout{}, error)) << error;
    const ToolRun calc = runTool(dir.file("damaged.PVZ"), dir);
    EXPECT_EQ(calc.status, 1);
    EXPECT_EQ(calc.out, "");
    EXPECT_EQ(calc.err.rfind(
                  "pvz-calc: The solar radiation of the location \"Testville NM\" in Jan is 5e+06 kJ/m^2", 0),
              0u)
        << calc.err;
}

// A location no place on Earth has (a ground reflectance outside 0 to 1, a monthly mean
// temperature outside -90 to 60 °C) is refused by both tools, naming the location; the limits
// themselves are calculated.
TEST(StationsTool, LocationsNoPlaceHasAreRefusedByBothTools) {
    if (!stationsToolBuilt() || !toolBuilt())
        GTEST_SKIP() << "the tools or the shipped weather are not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory(dir.file("weather"));
    std::vector<WeatherRecord> recs;
    ASSERT_NO_FATAL_FAILURE(readShippedLocations(5, recs));
    // weather files hold °F
    recs[1].groundReflectance[2] = 2;
    recs[2].meanTemperature[7] = 1000 * 1.8 + 32;
    recs[3].groundReflectance[2] = 1;
    recs[3].meanTemperature[1] = -130;
    recs[3].meanTemperature[7] = 140;
    recs[4].groundReflectance[11] = 1e30;
    ASSERT_NO_FATAL_FAILURE(writeStationsFixture(dir, dir.file("weather/FIVE.WEA"), recs));
    const ToolRun stations = runTool("pvz-stations", {dir.file("case.PVZ"), dir.file("weather")}, dir);
    EXPECT_EQ(stations.status, 0) << stations.err;
    std::vector<std::string> refusals;
    std::size_t calculated = 0;
    for (const std::string& line : lines(stations.out)) {
        const std::vector<std::string> f = fields(line);
        ASSERT_GE(f.size(), 5u) << line;
        if (f[3] == "error")
            refusals.push_back(f[1] + ": " + f[4]);
        else
            ++calculated;
    }
    EXPECT_EQ(calculated, 2 * 13u); // the first location and the one at the limits
    const auto place = [&](int k) {
        return "the location \"" + recs[static_cast<std::size_t>(k)].cityName.utf8() + "\"";
    };
    EXPECT_EQ(
        refusals,
        (std::vector<std::string>{
            "2: The ground reflectance of " + place(1) + " in Feb must lie between 0 and 1 (it is 2).",
            "3: The mean temperature of " + place(2) +
                " in Jul must lie between -90 °C and 60 °C, the monthly means a place on Earth "
                "can have (it is 1000 °C).",
            "5: The ground reflectance of " + place(4) + " in Nov must lie between 0 and 1 (it is 1e+30).",
        }));

    std::string error;
    auto st = makeCase(1, 1, false);
    st->loc.weather.groundReflectance[2] = 1.0001;
    ASSERT_TRUE(saveCaseFile(dir.file("reflectance.PVZ"), *st, WindowLayout{}, error)) << error;
    ToolRun calc = runTool(dir.file("reflectance.PVZ"), dir);
    EXPECT_EQ(calc.status, 1);
    EXPECT_EQ(calc.out, "");
    EXPECT_EQ(calc.err,
              "pvz-calc: The ground reflectance of the location \"Testville NM\" in Feb must lie between "
              "0 and 1 (it is 1.0001).\n");
    st = makeCase(1, 1, false);
    st->loc.weather.meanTemperature[7] = 1.7e38;
    ASSERT_TRUE(saveCaseFile(dir.file("temperature.PVZ"), *st, WindowLayout{}, error)) << error;
    calc = runTool(dir.file("temperature.PVZ"), dir);
    EXPECT_EQ(calc.status, 1);
    EXPECT_EQ(calc.err,
              "pvz-calc: The mean temperature of the location \"Testville NM\" in Jul must lie between "
              "-90 °C and 60 °C, the monthly means a place on Earth can have (it is 1.7e+38 °C).\n");
}

// A CPC concentrating more than an ideal concentrator of its half-angle can is refused by both
// tools with the calculation's message; at the limit and just inside it the case is calculated.
TEST(StationsTool, ImpossibleConcentratorIsRefusedByBothTools) {
    if (!stationsToolBuilt() || !toolBuilt())
        GTEST_SKIP() << "the tools or the shipped weather are not built";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory(dir.file("weather"));
    writeStationsFixture(dir, dir.file("weather/ONE.WEA"));
    const std::string refusal20 =
        "Concentration ratio 2.92381 is more than a CPC with an acceptance half-angle "
        "of 20° can reach: the largest ratio allowed is 2.9238 (1/sin 20°, the limit "
        "of an ideal concentrator).";
    const double at20 = 1 / std::sin(20 * std::numbers::pi / 180);
    struct Case {
        const char* what;
        double ratio, halfAngle;
        std::string refusal; // empty: calculated
    };
    const std::vector<Case> cases = {
        {"at 1/sin 30°", 2, 30, ""},
        {"at 1/sin 20°", at20, 20, ""},
        {"just inside 1/sin 20°", 2.9238, 20, ""},
        {"just beyond 1/sin 20°", at20 * (1 + 1e-6), 20, refusal20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = makeCase(1, 2, false);
        st->cs.params.set(1, 1, 13, c.ratio);
        st->cs.params.set(1, 1, 14, c.halfAngle);
        std::string error;
        ASSERT_TRUE(saveCaseFile(dir.file("cpc.PVZ"), *st, WindowLayout{}, error)) << error;
        const ToolRun calc = runTool(dir.file("cpc.PVZ"), dir);
        const ToolRun stations = runTool("pvz-stations", {dir.file("cpc.PVZ"), dir.file("weather")}, dir);
        EXPECT_EQ(stations.status, 0) << stations.err;
        const std::vector<std::string> out = lines(stations.out);
        if (c.refusal.empty()) {
            EXPECT_EQ(calc.status, 0) << calc.err;
            EXPECT_EQ(calc.err, "");
            EXPECT_EQ(out.size(), 13u) << stations.out;
            continue;
        }
        EXPECT_EQ(calc.status, 1);
        EXPECT_EQ(calc.out, "");
        EXPECT_EQ(calc.err, "pvz-calc: " + c.refusal + "\n");
        ASSERT_EQ(out.size(), 1u) << stations.out;
        const std::vector<std::string> refused = fields(out[0]);
        ASSERT_EQ(refused.size(), 5u) << out[0];
        EXPECT_EQ(refused[3], "error");
        EXPECT_EQ(refused[4], c.refusal);
    }
}
