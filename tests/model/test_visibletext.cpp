// Quoting what the user typed: characters that show nothing on screen are written out, so that a
// message says why "1112" is refused when the text was "11", a zero-width space and "12".
#include "model/visibletext.h"

#include <gtest/gtest.h>

using namespace pvz;

TEST(VisibleText, CharactersThatShowNothingAreWrittenOut) {
    struct Case {
        const char* name;
        std::string text, shown;
    } cases[] = {
        {"plain text", "12.5 kJ", "12.5 kJ"},
        {"letters of other scripts stay", "Zürich \u00B0C \u4E2D", "Zürich \u00B0C \u4E2D"},
        {"blanks stay, the no-break space too", "1 2\u00A03\u30004", "1 2\u00A03\u30004"},
        {"zero-width space", "11\u200B12", "11<U+200B>12"},
        {"zero-width joiners and direction marks", "\u200C\u200D\u200E\u200F",
         "<U+200C><U+200D><U+200E><U+200F>"},
        {"a direction override would reverse the message", "\u202E21", "<U+202E>21"},
        {"direction isolates and the word joiner", "\u2066\u2060\u2069", "<U+2066><U+2060><U+2069>"},
        {"byte-order mark", "\uFEFF5", "<U+FEFF>5"},
        {"soft hyphen", "5\u00AD0", "5<U+00AD>0"},
        {"control characters", std::string("1\t2\r\n3\x7F", 7), "1<U+0009>2<U+000D><U+000A>3<U+007F>"},
        {"C1 control", "1\u00852", "1<U+0085>2"},
        {"line separator", "1\u20282", "1<U+2028>2"},
        {"variation selector", "1\uFE0F", "1<U+FE0F>"},
        {"tag character beyond the basic plane", "1\U000E0041", "1<U+E0041>"},
        {"a NUL inside", std::string("1\0002", 3), "1<U+0000>2"},
        // bytes that are not UTF-8 are left as they are
        {"a stray continuation byte", "1\2002", "1\2002"},
        {"a sequence cut short", "1\xE2\x80", "1\xE2\x80"},
        {"an overlong form", "\xC0\xAF", "\xC0\xAF"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.name;
}
