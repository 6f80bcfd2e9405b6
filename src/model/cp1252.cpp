/*
 * Converts text between Windows-1252 bytes and UTF-8. kHigh gives the code points of bytes
 * 0x80..0x9F, and toCp1252 searches it for the reverse mapping. utf8SequenceAt decodes one UTF-8
 * sequence or reports it malformed with 0, and the UTF-8 readers then treat such a byte as a
 * Latin-1 character.
 */
#include "model/cp1252.h"

#include <algorithm>

namespace pvz {
namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five undefined bytes, which stand for the control
// characters of the same number (U+0081, U+008D, U+008F, U+0090, U+009D) as Windows maps them.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte; any other code point is found
// by searching the table, and one with no byte (such as U+0100) gives -1.
int toCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
    if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) return static_cast<int>(cp);
    return -1;
}

} // namespace

// Picks one to four bytes by range: U+00E9 gives 0xC0 | (0xE9 >> 6) = C3, then 0x80 | (0xE9 &
// 0x3F) = A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            const char16_t cp = kHigh[b - 0x80];
            // An undefined byte becomes the control character of its own number.
            appendUtf8(out, cp ? cp : b);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

// Requires i < s.size(); sets cp and returns the sequence length, or 0 when the bytes at i do not
// form one.
int utf8SequenceAt(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t least = 0;
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    if (b >= 0xC0 && b < 0xE0)
        n = 2, cp = b & 0x1F, least = 0x80;
    else if (b >= 0xE0 && b < 0xF0)
        n = 3, cp = b & 0x0F, least = 0x800;
    else if (b >= 0xF0 && b < 0xF8)
        n = 4, cp = b & 0x07, least = 0x10000;
    else
        return 0; // a continuation byte, or no lead byte at all
    // A sequence cut off by the end of the text is malformed.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // An overlong form (e.g. C0 80 for NUL) is malformed too.
    return cp < least ? 0 : static_cast<int>(n);
}

std::string utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        auto n = static_cast<std::size_t>(utf8SequenceAt(s, i, cp));
        // A stray byte 0x80 thus becomes U+0080, which has no Windows-1252 byte, so it is written
        // as '?'.
        if (n == 0) { // malformed: take the byte as Latin-1
            cp = static_cast<unsigned char>(s[i]);
            n = 1;
        }
        const int c = toCp1252(cp);
        out += c < 0 ? '?' : static_cast<char>(c);
        i += n;
    }
    return out;
}

// Each character that has no Windows-1252 byte, given once as its UTF-8 text, in order of first
// appearance; malformed bytes are skipped rather than reported.
std::vector<std::string> charactersOutsideCp1252(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const auto n = static_cast<std::size_t>(utf8SequenceAt(s, i, cp));
        if (n == 0) { // malformed: held as Latin-1
            ++i;
            continue;
        }
        if (toCp1252(cp) < 0) {
            std::string c(s.substr(i, n));
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
        }
        i += n;
    }
    return out;
}

// Rejects C0 controls, DEL and the five undefined bytes; an empty text is printable.
bool isPrintableCp1252(std::string_view bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] == 0) return false;
    }
    return true;
}

} // namespace pvz
