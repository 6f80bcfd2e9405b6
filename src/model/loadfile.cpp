#include "model/loadfile.h"

#include "model/binio.h"
#include "model/cp1252.h"
#include "model/fileerror.h"
#include "model/numfmt.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

namespace pvz {

namespace {

constexpr int LoadRows = 13;
constexpr int LoadHours = 24;
constexpr std::size_t MaxTokenLength = 64;

const char* rowLabel(int k) {
    return k == 0 ? "All" : MonthNames[static_cast<std::size_t>(k)];
}

enum class Conversion { Ok, NotANumber, NotFinite };

// Whether a token is a number too large for any real, or an infinity written out ("INF").
bool isInfinite(std::string_view s) {
    const char* first = s.data() + (!s.empty() && s[0] == '+');
    const char* last = s.data() + s.size();
    double d = 0;
    const auto r = std::from_chars(first, last, d);
    return r.ptr == last &&
           (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && std::isinf(d)));
}

// A token as a number of the load table: the decimal conversion of typed numbers, and a
// value a double can hold.
Conversion convertDecimal(std::string_view s, double& value) {
    Extended v = 0;
    if (!parseReal(std::string(s), v)) return isInfinite(s) ? Conversion::NotFinite : Conversion::NotANumber;
    const double d = static_cast<double>(v);
    if (!std::isfinite(d)) return Conversion::NotFinite;
    value = d;
    return Conversion::Ok;
}

// How far a token follows the writer's form of a value ("1.50000000000000E+0003", "-" first
// for a negative value): Whole, a proper beginning of it (Short), or not at all (Other).
enum class OwnForm { Whole, Short, Other };
OwnForm ownForm(std::string_view tok) {
    constexpr std::string_view pattern = "0.00000000000000E+0000"; // '0' any digit, '+' a sign
    if (!tok.empty() && tok[0] == '-') tok.remove_prefix(1);
    if (tok.size() > pattern.size()) return OwnForm::Other;
    for (std::size_t i = 0; i < tok.size(); ++i) {
        const char c = tok[i], p = pattern[i];
        const bool ok = p == '0' ? (c >= '0' && c <= '9') : p == '+' ? (c == '+' || c == '-') : c == p;
        if (!ok) return OwnForm::Other;
    }
    return tok.size() == pattern.size() ? OwnForm::Whole : OwnForm::Short;
}

int lineAt(std::string_view text, std::size_t pos) {
    int line = 1;
    for (std::size_t i = 0; i < pos && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

} // namespace

std::string formatLoadValue(double v) {
    if (v == 0) v = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(v)); // d.ddddddddddddddE+xx
    std::string s(buf);
    const auto e = s.find('E');
    const char expSign = s[e + 1];
    const int expValue = std::atoi(s.c_str() + e + 2);
    char exp[8];
    std::snprintf(exp, sizeof exp, "%04d", expValue);
    return std::string(1, v < 0 ? '-' : ' ') + s.substr(0, e) + 'E' + expSign + exp;
}

std::string loadFileText(const LoadTable& load) {
    std::string out;
    out.reserve(LoadRows * (4 + LoadHours * 24 + 2));
    for (int k = 0; k < LoadRows; ++k) {
        out += rowLabel(k);
        for (int h = 1; h <= LoadHours; ++h) {
            out += '\t';
            out += formatLoadValue(load[static_cast<std::size_t>(k)][static_cast<std::size_t>(h)]);
        }
        out += "\r\n";
    }
    return out;
}

bool parseLoadFileText(std::string_view text, LoadTable& out, LoadFileError& err) {
    const std::size_t n = text.size();
    std::size_t pos = 0;
    auto fail = [&](std::size_t at, std::string msg, int number = FileErrBadNumber) {
        err.line = lineAt(text, at);
        err.number = number;
        err.message = std::move(msg);
        return false;
    };
    bool written = true; // every value so far in the writer's form: the program wrote the file
    for (int k = 0; k < LoadRows; ++k) {
        const std::size_t labelStart = pos;
        while (pos < n && text[pos] != '\t' && text[pos] != ' ' && text[pos] != ',') ++pos;
        if (pos >= n)
            return fail(labelStart,
                        std::string("the file ends before the \"") + rowLabel(k) +
                            "\" row (13 rows are needed: All, Jan .. Dec).",
                        FileErrReadPastEnd);
        ++pos; // the label's separator
        for (int h = 1; h <= LoadHours; ++h) {
            while (pos < n && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
            if (pos >= n)
                return fail(pos,
                            std::string("the file ends inside the \"") + rowLabel(k) + "\" row: it holds " +
                                std::to_string(h - 1) + " of its 24 values.",
                            FileErrReadPastEnd);
            const std::size_t tokStart = pos;
            while (pos<n&& static_cast<unsigned char>(text[pos])> 32) ++pos;
            const std::string_view tok = text.substr(tokStart, pos - tokStart);
            const std::string where =
                " (value " + std::to_string(h) + " of the \"" + rowLabel(k) + "\" row).";
            if (tok.size() > MaxTokenLength)
                return fail(tokStart, "a number of more than 64 characters" + where);
            const OwnForm form = ownForm(tok);
            // a file the program wrote that ends inside a value was cut short
            if (written && form == OwnForm::Short && pos >= n)
                return fail(tokStart, "the file ends inside the number \"" + std::string(tok) + "\"" + where,
                            FileErrReadPastEnd);
            written = written && form == OwnForm::Whole;
            double v = 0;
            if (const Conversion c = convertDecimal(tok, v); c != Conversion::Ok)
                // the file's text is Windows-1252
                return fail(tokStart, "\"" + cp1252ToUtf8(tok) + "\" is not " +
                                          (c == Conversion::NotFinite ? "finite" : "a number") + where);
            out[static_cast<std::size_t>(k)][static_cast<std::size_t>(h)] = v;
        }
        while (pos < n && text[pos] != '\n') ++pos;
        if (pos < n) ++pos;
    }
    return true;
}

bool saveLoadFile(const LoadTable& load, const std::string& fileName, std::string& error) {
    for (int k = 0; k < LoadRows; ++k)
        for (int h = 1; h <= LoadHours; ++h)
            if (!std::isfinite(load[static_cast<std::size_t>(k)][static_cast<std::size_t>(h)])) {
                error = fileIoError(FileErrOutOfRange, "writing", fileName,
                                    "hour " + std::to_string(h) + " of the \"" + rowLabel(k) +
                                        "\" row is not a number; the file was not written");
                return false;
            }
    const std::string text = loadFileText(load);
    return saveFileOrSayWhy(
        fileName,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        error);
}

bool isWholeLoadFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > MaxLoadFileSize) return false;
    LoadTable table{};
    LoadFileError err;
    return parseLoadFileText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                             table, err);
}

bool readLoadFile(LoadTable& load, const std::string& fileName, std::string& error, bool* changed) {
    if (changed) *changed = false;
    std::vector<std::uint8_t> bytes;
    std::string why;
    errno = 0;
    if (!readWholeFile(fileName, bytes, why, MaxLoadFileSize)) {
        error = fileIoError(errno ? errno : EIO, "opening", fileName, why);
        return false;
    }
    LoadTable table = load;
    LoadFileError err;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parseLoadFileText(text, table, err)) {
        error =
            fileIoError(err.number, "reading", fileName,
                        "line " + std::to_string(err.line) + ": " + err.message + " The load is unchanged");
        return false;
    }
    if (changed) *changed = loadHoursDiffer(load, table);
    load = table;
    return true;
}

bool loadHoursDiffer(const LoadTable& a, const LoadTable& b) {
    for (std::size_t k = 0; k < LoadRows; ++k)
        for (std::size_t h = 1; h <= LoadHours; ++h)
            if (a[k][h] != b[k][h]) return true;
    return false;
}

// ---- Entries of the load window's hour fields ----------------------------------------------

namespace {

// "Jan, hour 0 - 1" or "All months, hour 23 - 24".
std::string hourName(int row, int hour) {
    const std::string rowName =
        row >= 1 && row <= 12 ? MonthNames[static_cast<std::size_t>(row)] : "All months";
    return rowName + ", hour " + std::to_string(hour - 1) + " - " + std::to_string(hour);
}

// The parts of a text between white space (blanks, TABs, line ends).
std::vector<std::string> blankSeparated(std::string_view text) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ') ++i;
        if (i > start) parts.emplace_back(text.substr(start, i - start));
    }
    return parts;
}

// Why a text is not a load value, in words; empty when it is one (then in watts).
std::string loadEntryProblem(const std::string& text, double& watts) {
    const Conversion c = convertDecimal(text, watts);
    if (c == Conversion::Ok) return {};
    std::string trimmed = text;
    trimBlanks(trimmed);
    double ignored = 0;
    if (trimmed.empty()) return "the field is empty.";
    const std::string quoted = "\"" + text + "\"";
    if (c == Conversion::NotFinite) return quoted + " is too large a number.";
    if (convertDecimal(trimmed, ignored) == Conversion::Ok) return quoted + " has a blank after the number.";
    if (const std::vector<std::string> parts = blankSeparated(trimmed);
        parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
            double v = 0;
            return convertDecimal(part, v) == Conversion::Ok;
        }))
        return quoted + " holds " + std::to_string(parts.size()) +
               " numbers, and an hour takes one (a column or a row of values pasted into a field fills "
               "that hour and the ones after it).";
    if (trimmed.find(',') != std::string::npos)
        return quoted + " is not a number: the decimals follow a point, not a comma.";
    return quoted + " is not a number.";
}

} // namespace

bool readLoadEntry(const std::string& text, int row, int hour, double& watts, std::string& error) {
    const std::string problem = loadEntryProblem(text, watts);
    if (problem.empty()) return true;
    error =
        hourName(row, hour) + ": " + problem + " Type the load in watts as one number, such as 250 or 2.5E2.";
    return false;
}

LoadPaste readLoadPaste(std::string_view text, int row, int hour) {
    LoadPaste out;
    const std::vector<std::string> tokens = blankSeparated(text);
    const int count = static_cast<int>(tokens.size());
    const int room = LoadHours - hour + 1;
    if (count > room) {
        out.error = "The clipboard holds " + std::to_string(count) + " values, but from " +
                    hourName(row, hour) + " to the end of the day there " +
                    (room == 1 ? std::string("is 1 hour.") : "are " + std::to_string(room) + " hours.") +
                    " Nothing was pasted.";
        return out;
    }
    for (int k = 0; k < count; ++k) {
        double v = 0;
        const std::string problem = loadEntryProblem(tokens[static_cast<std::size_t>(k)], v);
        if (!problem.empty()) {
            out.values.clear();
            out.error = hourName(row, hour + k) + " (pasted value " + std::to_string(k + 1) + " of " +
                        std::to_string(count) + "): " + problem + " Nothing was pasted.";
            return out;
        }
        out.values.push_back(v);
    }
    return out;
}

} // namespace pvz
