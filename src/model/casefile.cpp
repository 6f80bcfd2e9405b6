#include "model/casefile.h"

#include "model/fileerror.h"
#include "model/filesafety/bytefields.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savefile.h"
#include "model/loadfile.h"
#include "model/weatherrecord.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace pvz {
namespace {

struct Fault {
    int number = 0;
    std::string detail;
    bool notACase = false; // the file does not start as a case file does
};

// The version field up to its first NUL, with the first '.' removed, must read as an integer
// (leading blanks and a sign allowed, nothing after the digits).
bool versionIsNumber(std::string text) {
    const auto dot = text.find('.');
    if (dot != std::string::npos) text.erase(dot, 1);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsFrom = i;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL) return false;
    }
    return i > digitsFrom;
}

std::string shownText(const std::string& bytes) {
    std::string s;
    for (char c : bytes)
        s += (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) ? c : '?';
    return s;
}

void readSeries(ByteReader& r, MonthArray& a, const char* field) {
    for (double& v : a) v = r.real48(field);
}

void writeSeries(ByteWriter& w, const MonthArray& a) {
    for (double v : a) w.real48(v);
}

// On success plotSection is where the plot section starts: the first byte after the special
// series.
bool parse(std::span<const std::uint8_t> data, CaseData& csOut, LocationData& locOut, WindowLayout& layoutOut,
           std::size_t& plotSection, Fault& f) {
    // Version: the characters up to the first NUL of the 16-byte field.
    {
        std::string text;
        for (std::size_t i = 0; i < 16 && i < data.size() && data[i] != 0; ++i)
            text += static_cast<char>(data[i]);
        if (!versionIsNumber(text)) {
            f = {FileErrBadNumber, "the version text \"" + shownText(text) + "\" is not a version number",
                 true};
            return false;
        }
    }

    CaseData cs = csOut;
    LocationData loc = locOut;
    WindowLayout layout;
    ByteReader r(data);
    auto truncated = [&] {
        f = {FileErrReadPastEnd, "the file ends early, in the " + r.failedField()};
        return false;
    };
    auto outOfRange = [&](const std::string& what) {
        f = {FileErrOutOfRange, what};
        return false;
    };

    r.take(16, "version text");
    const std::uint8_t units = r.u8("unit system");
    if (r.failed()) return truncated();
    if (units > 1)
        return outOfRange("the unit system byte is " + std::to_string(units) +
                          "; it must be 0 (SI) or 1 (English)");
    cs.unitSystem = units == 0 ? SI : Eng;
    for (auto& row : cs.load)
        for (double& v : row) v = r.f64("hourly load");

    const std::int16_t active = r.i16("window layout");
    layout.activeWindow = (active == 1 || active == 2) ? active : 1;
    std::int16_t arrayKind = 0;
    for (int i = 1; i <= 2; ++i) {
        const std::int16_t kind = r.i16("window layout");
        const std::uint8_t shown = r.u8("window layout");
        WindowRect pos;
        pos.left = r.i16("window layout");
        pos.top = r.i16("window layout");
        pos.right = r.i16("window layout");
        pos.bottom = r.i16("window layout");
        const std::int16_t extra = r.i16("window layout");
        if (r.failed()) return truncated();
        if (i == 1 && (kind < 1 || kind > 3))
            return outOfRange("the system kind is " + std::to_string(kind) + "; it must be 1, 2 or 3");
        if (i == 2 && (kind < 0 || kind > 1))
            return outOfRange("the economics window kind is " + std::to_string(kind) + "; it must be 0 or 1");
        if (i == 1) {
            if (extra < 0 || extra > 4)
                return outOfRange("the array kind is " + std::to_string(extra) + "; it must be 0 to 4");
            arrayKind = extra;
        }
        cs.windowType[static_cast<std::size_t>(i)] = kind;
        cs.windowPositions[static_cast<std::size_t>(i)] = pos;
        layout.shown[static_cast<std::size_t>(i)] = kind >= 1 && shown != 0;
        layout.rect[static_cast<std::size_t>(i)] = pos;
    }
    if (arrayKind >= 1) cs.arrayKind = arrayKind;

    loc.cityNumber = r.i16("location number");
    if (const auto* p = r.take(String15::storedSize, "weather file name")) {
        loc.weatherFileName.load(p);
        // Leading control characters are dropped; the characters move forward within the name.
        auto& n = loc.weatherFileName;
        while (n.length() > 0 && static_cast<unsigned char>(n.data[0]) < 20) {
            const std::size_t len = n.length();
            for (std::size_t k = 1; k < len; ++k) n.data[k - 1] = n.data[k];
            n.len = static_cast<std::uint8_t>(len - 1);
        }
    }
    if (const auto* p = r.take(WeatherRecordSize, "location record")) decodeWeatherRecord(p, loc.weather);
    readSeries(r, loc.extraMonthly1, "location record");
    readSeries(r, loc.extraMonthly2, "location record");
    loc.monthlyTemperatureSigma = r.real48("location record");
    loc.annualMeanTemperature = r.real48("location record");

    r.bytes(cs.params.bytes().data(), ParamBlock::Size, "parameter block");

    const std::int16_t n = r.i16("monthly series");
    if (r.failed()) return truncated();
    if (n < 0 || n > NumMonthlySlots)
        return outOfRange("the number of monthly series is " + std::to_string(n) + "; it must be 0 to 18");
    for (auto& s : cs.monthlySeries) s.reset();
    std::vector<int> readSlots;
    for (int k = 0; k < n; ++k) {
        const std::int16_t slot = r.i16("monthly series");
        if (r.failed()) return truncated();
        if (slot < 1 || slot > NumMonthlySlots)
            return outOfRange("a monthly series has slot number " + std::to_string(slot) +
                              "; it must be 1 to 18");
        auto& series = cs.monthlySeries[static_cast<std::size_t>(slot)];
        if (series) return outOfRange("monthly series slot " + std::to_string(slot) + " is stored twice");
        series.emplace();
        readSeries(r, *series, "monthly series");
        if (r.failed()) return truncated();
        // Of two series with the same owner the later one in the file keeps it.
        const double key = std::nearbyint((*series)[0]);
        if (key > 0) {
            for (int earlier : readSlots) {
                auto& e = *cs.monthlySeries[static_cast<std::size_t>(earlier)];
                if (std::nearbyint(e[0]) == key) e[0] = -1.0;
            }
        }
        readSlots.push_back(slot);
    }
    for (int k = 1; k <= 3; ++k)
        readSeries(r, cs.specialSeries[static_cast<std::size_t>(k)], "special series");
    if (r.failed()) return truncated();

    if (loc.cityNumber < 0)
        loc.cityName.assignBytes("All in " + loc.weatherFileName.bytes());
    else
        loc.cityName = loc.weather.cityName;

    csOut = std::move(cs);
    locOut = std::move(loc);
    layoutOut = layout;
    plotSection = r.pos();
    return true;
}

} // namespace

bool parseCaseFile(std::span<const std::uint8_t> data, CaseData& cs, LocationData& loc, WindowLayout& layout,
                   std::string& error, std::size_t* plotSectionOffset) {
    Fault f;
    std::size_t plotSection = 0;
    if (parse(data, cs, loc, layout, plotSection, f)) {
        if (plotSectionOffset) *plotSectionOffset = plotSection;
        return true;
    }
    error = f.detail;
    return false;
}

std::vector<std::uint8_t> buildCaseFile(const CaseData& cs, const LocationData& loc,
                                        const WindowLayout& layout,
                                        std::span<const std::uint8_t> plotSection) {
    ByteWriter w;
    char version[16] = {};
    std::memcpy(version, FileVersionText, std::strlen(FileVersionText));
    w.bytes(version, sizeof version);
    w.u8(static_cast<std::uint8_t>(cs.unitSystem));
    for (const auto& row : cs.load)
        for (double v : row) w.f64(v);

    w.i16(static_cast<std::int16_t>(layout.activeWindow == 2 ? 2 : 1));
    for (std::size_t i = 1; i <= 2; ++i) {
        const std::int16_t kind = cs.windowType[i];
        w.i16(kind);
        const WindowRect pos = kind > 0 ? layout.rect[i] : WindowRect{};
        w.u8(kind > 0 && layout.shown[i] ? 1 : 0);
        w.i16(pos.left);
        w.i16(pos.top);
        w.i16(pos.right);
        w.i16(pos.bottom);
        const bool knownArray = cs.arrayKind >= 1 && cs.arrayKind <= 4;
        w.i16(i == 1 && knownArray ? cs.arrayKind : std::int16_t{0});
    }

    w.i16(loc.cityNumber);
    std::uint8_t name[String15::storedSize];
    loc.weatherFileName.store(name);
    w.bytes(name, sizeof name);
    std::uint8_t rec[WeatherRecordSize];
    encodeWeatherRecord(loc.weather, rec);
    w.bytes(rec, sizeof rec);
    writeSeries(w, loc.extraMonthly1);
    writeSeries(w, loc.extraMonthly2);
    w.real48(loc.monthlyTemperatureSigma);
    w.real48(loc.annualMeanTemperature);

    w.bytes(cs.params.bytes().data(), ParamBlock::Size);

    std::int16_t n = 0;
    for (std::size_t s = 1; s <= NumMonthlySlots; ++s)
        if (cs.monthlySeries[s]) ++n;
    w.i16(n);
    for (std::size_t s = 1; s <= NumMonthlySlots; ++s) {
        if (!cs.monthlySeries[s]) continue;
        w.i16(static_cast<std::int16_t>(s));
        writeSeries(w, *cs.monthlySeries[s]);
    }
    for (std::size_t k = 1; k <= 3; ++k) writeSeries(w, cs.specialSeries[k]);

    w.bytes(plotSection.data(), plotSection.size());
    return std::move(w.buffer());
}

namespace {

// A file of another kind given as a case: says so, and where a load file is read instead.
std::string notACaseFileMessage(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string message = "\"" + path + "\" is not a PV Zorven case file.";
    LoadTable load{};
    LoadFileError loadError;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (parseLoadFileText(text, load, loadError))
        message += " It is a load file: Load \u203a Open Load File reads it.";
    return message;
}

} // namespace

bool readCaseFile(const std::string& path, AppState& st, std::string& error, WindowLayout* layout,
                  std::vector<std::uint8_t>* plotSection) {
    // Only an ordinary file of a size a case can have: a device or a pipe could deliver bytes
    // without end, and a huge file would be read whole before it is refused.
    std::vector<std::uint8_t> bytes;
    std::string detail;
    errno = 0;
    if (!readWholeFile(path, bytes, detail, MaxCaseFileSize)) {
        const int err = errno ? errno : EISDIR;
        error = fileIoError(err, "reading", path, detail);
        return false;
    }
    Fault f;
    WindowLayout lay;
    std::size_t plotSectionStart = 0;
    if (!parse(bytes, st.cs, st.loc, lay, plotSectionStart, f)) {
        error =
            f.notACase ? notACaseFileMessage(path, bytes) : fileIoError(f.number, "reading", path, f.detail);
        return false;
    }
    if (layout) *layout = lay;
    if (plotSection)
        plotSection->assign(bytes.begin() + static_cast<std::ptrdiff_t>(plotSectionStart), bytes.end());
    return true;
}

bool saveCaseFile(const std::string& path, const AppState& st, const WindowLayout& layout, std::string& error,
                  std::span<const std::uint8_t> plotSection) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = buildCaseFile(st.cs, st.loc, layout, plotSection);
    } catch (const std::range_error&) {
        error = fileIoError(FileErrOutOfRange, "writing", path, "a value is too large to be stored");
        return false;
    }
    return saveFileOrSayWhy(path, bytes, error);
}

} // namespace pvz
