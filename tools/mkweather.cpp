// Builds the shipped weather files from the table of monthly averages:
//   mkweather <monthly.csv> <output folder>
// writes USA.WEA (names whose last word is the code of a US state, DC or a US territory) and
// WORLD.WEA (all others), each sorted by name, in English units as every weather file is.
// The CSV columns: name, lat, H1..H12 (Btu/ft^2 per day), T1..T12 (F), W1..W12 (lb/lb),
// rho1..rho12.
#include "model/cp1252.h"
#include "weather/core/weatherfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace pvz;

namespace {

// The set is built on the first call and reused by every later call; main files a record under
// USA.WEA only when the name's last word is one of these codes, so "Austin TX" goes there and
// "Paris" does not.
const std::set<std::string>& usCodes() {
    static const std::set<std::string> codes = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL",
        "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
        "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI",
        "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "DC", // states and the District
        "PR", "GU", "VI", "AS", "MP", "UM",                                     // territories
    };
    return codes;
}

// A quoted stretch may hold commas, and a doubled quote inside it yields one quote character.
// Carriage returns outside quotes are dropped, so CRLF lines split the same as LF lines. The final
// field is always pushed, so "a,b," gives three fields and an empty line gives one.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                cur += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                cur += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Succeeds only when from_chars consumes the whole string and the result is finite, so trailing
// text, leading spaces, a leading '+', inf and nan all fail.
bool number(const std::string& s, double& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e && std::isfinite(v);
}

// Returns the text after the last space, or the whole name when there is none; "Fort Worth TX"
// gives "TX".
std::string lastWord(const std::string& name) {
    const auto sp = name.find_last_of(' ');
    return sp == std::string::npos ? name : name.substr(sp + 1);
}

// Prints the message and returns 1, so each caller in main can return it directly as the exit
// status.
int fail(const std::string& msg) {
    std::fprintf(stderr, "mkweather: %s\n", msg.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: mkweather <monthly.csv> <output folder>");
    const std::string csvPath = argv[1];
    std::string outDir = argv[2];
    // The trailing slash lets the output file names be appended directly when writing.
    if (!outDir.empty() && outDir.back() != '/') outDir += '/';

    std::ifstream in(csvPath, std::ios::binary);
    if (!in) return fail("cannot open " + csvPath);
    std::string line;
    if (!std::getline(in, line)) return fail(csvPath + " is empty");
    const auto header = splitCsv(line);
    // The 50 columns are name, lat and four blocks of twelve monthly values; only the first column
    // of each block is checked by name.
    if (header.size() != 50 || header[0] != "name" || header[1] != "lat" || header[2] != "H1" ||
        header[14] != "T1" || header[26] != "W1" || header[38] != "rho1")
        return fail(csvPath + ": unexpected columns");

    std::vector<WeatherRecord> usa, world;
    std::set<std::string> seen;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line == "\r") continue;
        const auto f = splitCsv(line);
        const std::string where = csvPath + " line " + std::to_string(lineNo);
        if (f.size() != 50) return fail(where + ": expected 50 fields, found " + std::to_string(f.size()));
        // Converting back must reproduce the CSV text exactly, which rejects characters with no
        // Windows-1252 form; the 32-character limit counts the converted bytes.
        const std::string name = utf8ToCp1252(f[0]);
        if (name.empty() || name.size() > 32 || cp1252ToUtf8(name) != f[0] || !isPrintableCp1252(name))
            return fail(where + ": the name must be 1 to 32 printable Windows-1252 characters");
        // Names are checked across both outputs, so a name may not appear twice even if it would
        // land in different files.
        if (!seen.insert(name).second) return fail(where + ": the name \"" + f[0] + "\" appears twice");
        WeatherRecord r;
        r.cityName.assignBytes(name);
        // v[0] is latitude, and month m reads v[m] (radiation), v[12+m] (temperature), v[24+m]
        // (humidity ratio) and v[36+m] (reflectance); month 3 uses v[3], v[15], v[27] and v[39].
        double v[49];
        for (int i = 0; i < 49; ++i)
            if (!number(f[static_cast<std::size_t>(i + 1)], v[i]))
                return fail(where + ": column " + header[static_cast<std::size_t>(i + 1)] +
                            " is not a number");
        r.latitude = roundToReal48(v[0]);
        // Every record gets a base temperature of 65, and its second temperature is a copy of the
        // mean temperature for each month.
        r.baseTemperature = 65.0;
        for (int m = 1; m <= 12; ++m) {
            r.horizontalRadiation[m] = roundToReal48(v[m]);
            r.meanTemperature[m] = roundToReal48(v[12 + m]);
            r.humidityRatio[m] = roundToReal48(v[24 + m]);
            r.groundReflectance[m] = roundToReal48(v[36 + m]);
            r.secondTemperature[m] = r.meanTemperature[m];
        }
        (usCodes().count(lastWord(name)) ? usa : world).push_back(r);
    }

    for (auto* recs : {&usa, &world}) {
        // The order follows raw Windows-1252 byte values, so uppercase letters sort before
        // lowercase; city numbers then run from 1 in that order, separately in each file.
        std::sort(recs->begin(), recs->end(), [](const WeatherRecord& a, const WeatherRecord& b) {
            return a.cityName.bytes() < b.cityName.bytes();
        });
        for (std::size_t i = 0; i < recs->size(); ++i)
            (*recs)[i].cityNumber = static_cast<std::int16_t>(i + 1);
    }
    std::error_code ec;
    // The error code is ignored here; a folder that cannot be made shows up as writeWeatherFile
    // failing.
    std::filesystem::create_directories(outDir, ec);
    std::string error;
    if (!writeWeatherFile(outDir + "USA.WEA", usa, error)) return fail(error);
    if (!writeWeatherFile(outDir + "WORLD.WEA", world, error)) return fail(error);
    std::printf("mkweather: USA.WEA %zu locations, WORLD.WEA %zu locations\n", usa.size(), world.size());
    return 0;
}
