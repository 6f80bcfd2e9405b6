#include "model/loadfile.h"

#include "model/cp1252.h"
#include "model/fileerror.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savefile.h"
#include "model/numfmt.h"
#include "model/visibletext.h"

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

enum class Conversion { Ok, NotANumber, NotFinite, TooSmall };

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
    if (d == 0 && v != 0) return Conversion::TooSmall; // it would be kept as 0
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
            const std::string where = " (value " + std::to_string(h) + " of the \"" + rowLabel(k) +
                                      "\" row, hour " + std::to_string(h - 1) + " - " + std::to_string(h) +
                                      ").";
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
                return fail(tokStart, "\"" + visibleText(cp1252ToUtf8(tok)) + "\" is " +
                                          (c == Conversion::NotFinite ? "not finite"
                                           : c == Conversion::TooSmall
                                               ? "too close to 0 to be held (it would read as 0)"
                                               : "not a number") +
                                          where);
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
                error =
                    fileIoError(FileErrOutOfRange, "writing", fileName,
                                "hour " + std::to_string(h - 1) + " - " + std::to_string(h) + " of the \"" +
                                    rowLabel(k) + "\" row is not a number; the file was not written");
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

// The length of the UTF-8 sequence at s[i] when it is a Unicode space other than the ASCII blank
// (no-break, ideographic, the typographic spaces), else 0.
std::size_t unicodeBlankAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u;
    };
    if (b(0) == 0xC2 && b(1) == 0xA0) return 2;                 // U+00A0 no-break space
    if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3; // U+1680
    if (b(0) == 0xE2 && b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xAF))
        return 3;                                               // U+2000..U+200A, U+202F
    if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3; // U+205F
    if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3; // U+3000 ideographic space
    return 0;
}

// The text with every Unicode space written as an ASCII blank: the window takes them all as
// blanks, as a word processor or a web page may put them between or around numbers.
std::string plainBlanks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = unicodeBlankAt(s, i)) {
            out += ' ';
            i += n;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The characters (not bytes) of a UTF-8 text.
std::size_t characterCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A text in quotes as a message shows it, characters that show nothing made visible; of a long
// one only its head, and its length.
std::string quoted(std::string_view s) {
    constexpr std::size_t Head = 24;
    const std::size_t n = characterCount(s);
    if (n <= Head + 8) return "\"" + visibleText(s) + "\"";
    std::size_t cut = 0;
    for (std::size_t chars = 0; cut < s.size(); ++cut) {
        if ((static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) continue;
        if (chars++ == Head) break;
    }
    return "\"" + visibleText(s.substr(0, cut)) + "...\" (" + std::to_string(n) + " characters)";
}

// "Jan, hour 0 - 1" or "All months, hour 23 - 24".
std::string hourName(int row, int hour) {
    const std::string rowName =
        row >= 1 && row <= 12 ? MonthNames[static_cast<std::size_t>(row)] : "All months";
    return rowName + ", hour " + std::to_string(hour - 1) + " - " + std::to_string(hour);
}

bool isCellEnd(char c) {
    return c == '\t' || c == '\n' || c == '\r';
}
// A blank, or a control character that does not end a cell.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' && !isCellEnd(c);
}

// The parts of a text between blanks (after plainBlanks).
std::vector<std::string_view> blankSeparated(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) > ' ') ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

bool isNumber(std::string_view s) {
    double v = 0;
    return !s.empty() && convertDecimal(s, v) == Conversion::Ok;
}

// Why a token with commas in it is not a number, or "" when the commas are not the cause.
std::string commaProblem(const std::string& q, std::string_view t) {
    if (t.find(',') == std::string_view::npos) return {};
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = t.find(',', start);
        parts.push_back(
            t.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() == 2 && parts[1].empty() && isNumber(parts[0]))
        return q +
               " is a number followed by a comma: values are separated by TABs, line ends or blanks, not by "
               "commas.";
    if (!std::all_of(parts.begin(), parts.end(), isNumber)) return {};
    if (parts.size() == 2)
        return q + " is not a number: the decimals follow a point, not a comma (and values are separated by "
                   "TABs, line ends or blanks).";
    return q + " holds " + std::to_string(parts.size()) +
           " numbers separated by commas, and an hour takes one: values are separated by TABs, line ends or "
           "blanks (a column or a row of values pasted into a field fills that hour and the ones after it), "
           "and decimals follow a point.";
}

// Why a text is not a load value, in words; empty when it is one (then in watts).
std::string loadEntryProblem(std::string_view raw, double& watts) {
    const std::string text = plainBlanks(raw);
    std::string trimmed = text;
    trimBlanks(trimmed);
    if (trimmed.empty()) return "the field is empty.";
    const std::string q = quoted(text);
    if (trimmed.size() > MaxTokenLength)
        return q + " is not a number: a number takes at most " + std::to_string(MaxTokenLength) +
               " characters.";
    double v = 0;
    const Conversion c = convertDecimal(text, v);
    if (c == Conversion::Ok) {
        if (v < 0) return q + " is negative: a load is 0 W or more.";
        watts = v;
        return {};
    }
    if (c == Conversion::NotFinite) return q + " is too large a number.";
    if (c == Conversion::TooSmall)
        return q +
               " is too close to 0 to be held: it would be kept as 0. Type 0, or a load of at least 1E-300.";
    if (isNumber(trimmed)) return q + " has a blank after the number.";
    if (const std::vector<std::string_view> parts = blankSeparated(trimmed);
        parts.size() > 1 && std::all_of(parts.begin(), parts.end(), isNumber))
        return q + " holds " + std::to_string(parts.size()) +
               " numbers, and an hour takes one (a column or a row of values pasted into a field fills "
               "that hour and the ones after it).";
    if (std::string comma = commaProblem(q, trimmed); !comma.empty()) return comma;
    return q + " is not a number.";
}

// The hours a pasted text fills, in order from the hour pasted into: cells are separated by TABs
// and line ends (CR LF, LF or CR), the values inside a cell by blanks, one hour each; an empty
// cell between values keeps its hour as it is. Empty cells after the last value fill nothing.
// Only the first `keep` hours are collected, the rest only counted.
struct PastedHours {
    std::vector<std::string_view> hours; // a value's text, or empty for an hour kept as it is
    int count = 0;                       // hours filled, all of them
    int values = 0;                      // of which values
};

PastedHours pastedHours(std::string_view text, int keep) {
    PastedHours out;
    int pendingEmpty = 0; // empty cells not yet followed by a value
    const auto add = [&](std::string_view v) {
        if (static_cast<int>(out.hours.size()) < keep) out.hours.push_back(v);
        ++out.count;
    };
    for (std::size_t i = 0; i <= text.size();) {
        // one cell: up to the next TAB or line end
        std::size_t end = i;
        while (end < text.size() && !isCellEnd(text[end])) ++end;
        bool any = false;
        for (std::size_t k = i; k < end;) {
            while (k < end && isBlank(text[k])) ++k;
            const std::size_t start = k;
            while (k < end && !isBlank(text[k])) ++k;
            if (k == start) continue;
            for (; pendingEmpty > 0; --pendingEmpty) add({});
            add(text.substr(start, k - start));
            ++out.values;
            any = true;
        }
        if (!any) ++pendingEmpty;
        if (end >= text.size()) break;
        // CR LF ends one cell
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        if (i == text.size()) break; // a line end or TAB after the last cell
    }
    return out;
}

} // namespace

bool readLoadEntry(const std::string& text, int row, int hour, double& watts, std::string& error) {
    const std::string problem = loadEntryProblem(text, watts);
    if (problem.empty()) return true;
    error =
        hourName(row, hour) + ": " + problem + " Type the load in watts as one number, such as 250 or 2.5E2.";
    return false;
}

std::optional<std::string> onePastedValue(std::string_view text) {
    const std::string plain = plainBlanks(text);
    const PastedHours h = pastedHours(plain, 1);
    if (h.count != 1) return std::nullopt;
    return std::string(h.hours[0]);
}

LoadPaste readLoadPaste(std::string_view text, int row, int hour) {
    LoadPaste out;
    const std::string plain = plainBlanks(text);
    const int room = LoadHours - hour + 1;
    const PastedHours pasted = pastedHours(plain, room);
    if (pasted.count > room) {
        const int empty = pasted.count - pasted.values;
        out.error =
            "The clipboard holds " + std::to_string(pasted.values) +
            (pasted.values == 1 ? " value" : " values") +
            (empty == 0 ? std::string()
                        : " and " + std::to_string(empty) + (empty == 1 ? " empty cell" : " empty cells") +
                              " between them (" + std::to_string(pasted.count) + " hours in all)") +
            ", but from " + hourName(row, hour) + " to the end of the day there " +
            (room == 1 ? std::string("is 1 hour.") : "are " + std::to_string(room) + " hours.") +
            " Nothing was pasted.";
        return out;
    }
    int valueNo = 0;
    for (int k = 0; k < pasted.count; ++k) {
        const std::string_view token = pasted.hours[static_cast<std::size_t>(k)];
        if (token.empty()) {
            out.values.push_back(std::nullopt); // an empty cell: the hour stays as it is
            continue;
        }
        ++valueNo;
        double v = 0;
        const std::string problem = loadEntryProblem(token, v);
        if (!problem.empty()) {
            out.values.clear();
            out.error = hourName(row, hour + k) + " (pasted value " + std::to_string(valueNo) + " of " +
                        std::to_string(pasted.values) + "): " + problem + " Nothing was pasted.";
            return out;
        }
        out.values.push_back(v);
    }
    return out;
}

} // namespace pvz
