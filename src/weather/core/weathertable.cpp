/*
 * Describes, reads and writes the four-column, twelve-month weather table of a WeatherRecord. The
 * column table supplies headings, units and decimals, and weatherSeries maps a column to its month
 * array. Typed cells, pasted blocks and latitudes are all parsed into a long double first and then
 * judged by weatherValueProblem or the latitude rules before any value is handed back. A paste
 * goes through PasteTokens, which splits it at TAB and LF, and weatherClipText writes the same
 * layout back out.
 */
#include "weather/core/weathertable.h"

#include "engine/calcmsg.h"
#include "engine/locationcheck.h"
#include "model/heldvalue.h"
#include "model/messages.h"
#include "model/numfmt.h"
#include "model/unitswitch.h"
#include "model/visibletext.h"

#include <algorithm>
#include <array>

namespace pvz {
namespace {

// The table is indexed by column number, so entry 0 is an empty placeholder and columns 1..4 index
// it directly; digits is the decimal count that weatherCellText formats with.
constexpr std::array<WeatherColumnInfo, WeatherColumnCount + 1> Columns = {{
    {"", "", "", "", 0},
    {"Solar Rad.", "Solar Rad.", "[kJ/m^2]", "[Btu/ft^2]", 0},
    {"Temp.", "Amb. Temp.", "[°C]", "[°F]", 1},
    {"Humidity", "Humidity", "[kg/kg]", "[lb/lb]", 4},
    {"Reflect.", "Reflect.", "", "", 2},
}};

// Does no range check, so callers must keep month and column within the arrays they index.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// "row 3 (Mar), column 1 (Solar Rad.)"
std::string cellName(int month, int column) {
    return "row " + std::to_string(month) + " (" + MonthNames[at(month)] + "), column " +
           std::to_string(column) + " (" + weatherColumn(column).heading + ")";
}

// Capitalises the cell name and appends the reason, e.g. "Row 3 (Mar), column 1 (Solar Rad.): the
// value must not be negative."
std::string refusal(int month, int column, const std::string& what) {
    std::string s = cellName(month, column);
    s[0] = 'R';
    return s + ": " + what;
}

// The next token of a paste: the text up to the next TAB or LF (a CR just before the LF is
// dropped). Remembers whether the token ended with a TAB; at the end of the text without either,
// the flag keeps its value. Exhausted once nothing is left after the last token.
class PasteTokens {
public:
    explicit PasteTokens(std::string_view text) : text_(text) {}

    // Traced on "1\t2\r\n3": gives "1" (tab), "2" (LF, CR dropped), "3" (end of text, flag still
    // false), then false. A trailing LF or TAB adds no empty token, but "" yields one empty token
    // and "\t" yields one empty token ended by TAB.
    bool next(std::string& token) {
        if (exhausted_) return false;
        const std::size_t end = text_.find_first_of("\t\n", pos_);
        if (end == std::string_view::npos) {
            // Past the last separator with nothing left, only the very first call may still return
            // an empty token.
            if (pos_ >= text_.size() && !first_) {
                exhausted_ = true;
                return false;
            }
            token.assign(text_.substr(pos_));
            pos_ = text_.size();
        } else {
            endedWithTab_ = text_[end] == '\t';
            std::string_view t = text_.substr(pos_, end - pos_);
            // A CR is stripped only when an LF ends the token, never before a TAB.
            if (!endedWithTab_ && !t.empty() && t.back() == '\r') t.remove_suffix(1);
            token.assign(t);
            pos_ = end + 1;
        }
        first_ = false;
        return true;
    }
    bool endedWithTab() const { return endedWithTab_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool endedWithTab_ = false;
    bool exhausted_ = false;
    bool first_ = true; // an empty text still gives one (empty) token
};

} // namespace

const WeatherColumnInfo& weatherColumn(int column) {
    return Columns[at(column)];
}

std::string weatherUnitText(int column, UnitSystemType units) {
    const WeatherColumnInfo& c = weatherColumn(column);
    return units == SI ? c.siUnit : c.englishUnit;
}

// Column 4 and any column outside 1..3 all give groundReflectance.
MonthArray& weatherSeries(WeatherRecord& rec, int column) {
    switch (column) {
    case 1:
        return rec.horizontalRadiation;
    case 2:
        return rec.meanTemperature;
    case 3:
        return rec.humidityRatio;
    default:
        return rec.groundReflectance;
    }
}

// Reuses the non-const overload; the returned const reference keeps the record unwritten.
const MonthArray& weatherSeries(const WeatherRecord& rec, int column) {
    return weatherSeries(const_cast<WeatherRecord&>(rec), column);
}

std::string weatherCellText(const WeatherRecord& rec, int month, int column) {
    const NumberFormat form{FixedDecimal, static_cast<std::int16_t>(weatherColumn(column).digits)};
    const double v = weatherSeries(rec, column)[at(month)];
    return formatReal(v, heldValueFormat(v, form));
}

// Rounds without checking, so callers run weatherValueProblem first.
void setWeatherCell(WeatherRecord& rec, int month, int column, double value) {
    weatherSeries(rec, column)[at(month)] = roundToReal48(value);
}

// The checks run in order: no-value mark, storable size, too close to 0, then the column's range.
// The zero test compares the typed long double, so a typed 0 passes while a tiny nonzero value
// that rounds to 0 is refused.
std::string weatherValueProblem(int column, long double typed, UnitSystemType units) {
    const double value = static_cast<double>(typed);
    if (value == NoWeatherValue) return "";
    if (!fitsReal48(value)) return "the value is too large to be stored.";
    if (typed != 0 && roundToReal48(value) == 0)
        return "the value is too close to 0 to be stored: it would be kept as 0.";
    if ((column == 1 || column == 3) && value < 0) return "the value must not be negative.";
    if (column == 2) {
        // The temperature bounds are held in Celsius and converted to the units the table is shown
        // in, so the comparison and the message use the units the user typed.
        const auto shown = [units](double celsius) {
            return static_cast<double>(weatherTemperatureFromSI(celsius, units));
        };
        const double low = shown(LowestMeanTemperature), high = shown(HighestMeanTemperature);
        // Written as a negated range so that a NaN value is refused too.
        if (!(value >= low && value <= high)) {
            // Any unit system other than Eng is labelled °C here.
            const std::string unit = units == Eng ? " °F" : " °C";
            return "the value must lie between " + calcmsg::num(low) + unit + " and " + calcmsg::num(high) +
                   unit + ", the monthly means a place on Earth can have.";
        }
    }
    if (column == 4 && (value < 0 || value > 1)) return "the value must lie between 0 and 1.";
    return "";
}

bool readWeatherCell(const std::string& text, int month, int column, UnitSystemType units, double& value,
                     std::string& error) {
    std::string t = text;
    trimBlanks(t);
    // Starts as the no-value mark, so a cell left blank after trimming passes weatherValueProblem
    // and stores that mark.
    Extended v = NoWeatherValue;
    if (!t.empty() && !parseReal(t, v)) {
        error = refusal(month, column, "\"" + visibleText(t) + "\" is not a number.");
        return false;
    }
    const std::string problem = weatherValueProblem(column, v, units);
    if (!problem.empty()) {
        error = refusal(month, column, problem);
        return false;
    }
    value = static_cast<double>(v);
    return true;
}

// Example: starting at month 11, column 3, the text "1\t2\t3\n4\n5" gives (11,3)=1 and (11,4)=2,
// drops "3" with the rest of its line, then gives (12,3)=4. Month 13 ends the loop, so "5" is
// dropped.
WeatherPaste parseWeatherPaste(std::string_view text, int month, int column, UnitSystemType units) {
    WeatherPaste out;
    const int firstColumn = std::clamp(column, 1, WeatherColumnCount);
    int r = month < 1 ? 1 : month;
    int c = firstColumn;
    PasteTokens tokens(text);
    std::string token;
    while (r <= 12 && tokens.next(token)) {
        Extended v = 0;
        if (!parseReal(token, v)) {
            out.error = "Unexpected character in row " + std::to_string(r) + " column " + std::to_string(c);
            return out;
        }
        const std::string problem = weatherValueProblem(c, v, units);
        if (!problem.empty()) {
            out.error = refusal(r, c, problem);
            return out;
        }
        out.values.push_back({r, c, static_cast<double>(v)});
        // At the end of the text the tab flag keeps the previous token's value, which is harmless
        // because next then returns false.
        if (tokens.endedWithTab()) {
            if (++c <= WeatherColumnCount) continue;
            // Past the last column: the rest of the line is dropped.
            while (tokens.endedWithTab() && tokens.next(token)) {
            }
        }
        // Reached after an LF, after a dropped overflow, or at the end of the text, and starts the
        // next month at the paste's first column.
        c = firstColumn;
        ++r;
    }
    return out;
}

// Gives "" when firstMonth > lastMonth. For months 1..2 and columns 1..2 the result is
// "a\tb\r\nc\td", which parseWeatherPaste reads back cell for cell.
std::string weatherClipText(const WeatherRecord& rec, int firstMonth, int lastMonth, int firstColumn,
                            int lastColumn) {
    std::string out;
    for (int m = firstMonth; m <= lastMonth; ++m) {
        if (m > firstMonth) out += "\r\n";
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn) out += '\t';
            out += weatherCellText(rec, m, c);
        }
    }
    return out;
}

// Pads on the left to four characters, so "5.0" becomes " 5.0" and "-12.5" stays as it is.
std::string latitudeText(double latitude) {
    std::string s = formatReal(latitude, heldValueFormat(latitude, {FixedDecimal, 1}));
    if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
    return s;
}

bool readLatitude(const std::string& text, double& latitude, std::string& error) {
    constexpr const char* Rule = "The latitude must be a number greater than -90° and less than 90°";
    // the text as the message quotes it: what shows nothing made visible, a long one cut
    const auto quoted = [](const std::string& t) {
        constexpr std::size_t MostQuoted = 40;
        if (t.size() <= MostQuoted) return visibleText(t);
        // A UTF-8 continuation byte has 10 in its top two bits; stepping back past such bytes puts
        // the cut on a lead byte, so no character is split.
        std::size_t cut = MostQuoted;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut; // whole characters
        return visibleText(t.substr(0, cut)) + "...";
    };
    Extended v = 0;
    if (!parseReal(text, v)) {
        // Only spaces count as blank here, so a field of spaces gets the empty-field message.
        error = std::string(Rule) + (text.find_first_not_of(' ') == std::string::npos
                                         ? ": the field is empty."
                                         : ": \"" + quoted(text) + "\" is not a number.");
        return false;
    }
    std::string typed = text; // a number: blanks only in front
    trimBlanks(typed);
    // The negated test also refuses NaN, and the bounds themselves are excluded.
    if (!(v > -90 && v < 90)) {
        error = std::string(Rule) + " (it is " + quoted(typed) + "°).";
        return false;
    }
    const double stored = roundToReal48(static_cast<double>(v)); // within the six-byte range now
    if (v != 0 && stored == 0) {
        error =
            "The latitude \"" + quoted(typed) + "\" is too close to 0 to be stored: it would be kept as 0.";
        return false;
    }
    if (!(stored > -90 && stored < 90)) { // so close to a pole that it would be kept as the pole
        error =
            std::string(Rule) + ": " + quoted(typed) + "° would be stored as " + calcmsg::num(stored) + "°.";
        return false;
    }
    latitude = static_cast<double>(v);
    return true;
}

} // namespace pvz
