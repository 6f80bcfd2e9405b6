#include "model/visibletext.h"

#include "model/cp1252.h"

#include <cstdint>
#include <cstdio>

namespace pvz {

namespace {

// Characters that occupy no room and draw nothing (or only steer the text around them).
bool showsNothing(std::uint32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true; // C0, DEL and C1 controls
    switch (c) {
    case 0x00AD: // soft hyphen
    case 0x034F: // combining grapheme joiner
    case 0x061C: // Arabic letter mark
    case 0x115F: // Hangul fillers
    case 0x1160:
    case 0x17B4: // Khmer inherent vowels
    case 0x17B5:
    case 0x3164: // Hangul filler
    case 0xFEFF: // zero-width no-break space, the byte-order mark
    case 0xFFA0: // halfwidth Hangul filler
        return true;
    default:
        break;
    }
    return (c >= 0x180B && c <= 0x180F) ||   // Mongolian variation selectors and vowel separator
           (c >= 0x200B && c <= 0x200F) ||   // zero-width space, joiners, direction marks
           (c >= 0x2028 && c <= 0x202E) ||   // line and paragraph separators, direction embeddings
           (c >= 0x2060 && c <= 0x206F) ||   // word joiner, invisible operators, direction isolates
           (c >= 0xFE00 && c <= 0xFE0F) ||   // variation selectors
           (c >= 0xFFF9 && c <= 0xFFFB) ||   // interlinear annotation
           (c >= 0x1D173 && c <= 0x1D17A) || // musical formatting
           (c >= 0xE0000 && c <= 0xE0FFF);   // tags, variation selectors supplement
}

// The code point of the UTF-8 sequence at s[i] and its length; length 0 for a byte that starts
// no character (a malformed sequence, a surrogate or a value past U+10FFFF).
std::uint32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    char32_t c = 0;
    const int n = utf8SequenceAt(s, i, c);
    length = n > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) ? static_cast<std::size_t>(n) : 0;
    return c;
}

} // namespace

std::string visibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        const std::uint32_t c = decodeAt(utf8, i, length);
        if (length == 0) {
            out += utf8[i++];
            continue;
        }
        if (showsNothing(c)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
            out += buf;
        } else {
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
    return out;
}

} // namespace pvz
