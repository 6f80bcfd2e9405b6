#include "model/terminaltext.h"

#include <gtest/gtest.h>

using namespace pvz;

TEST(OneLineText, ControlCharactersBecomeBlanks) {
    const struct {
        std::string text, line;
    } table[] = {
        {"plain name.PVZ", "plain name.PVZ"},
        {"tab\tcr\rlf\n", "tab cr lf "},
        {"\x1b[31mred\x1b]0;title\x07", " [31mred ]0;title "},
        {"del\x7f", "del "},
        {"c1 \xC2\x9B"
         "2J and \xC2\x85",
         "c1  2J and  "}, // CSI and NEL written in UTF-8
        {"kept: \xC3\xA9 \xC2\xA0 \xE2\x82\xAC",
         "kept: \xC3\xA9 \xC2\xA0 \xE2\x82\xAC"}, // é, no-break space, €
        {"cut at the end \xC2", "cut at the end \xC2"},
        {std::string("nul\0in", 6), "nul in"},
    };
    for (const auto& c : table) EXPECT_EQ(oneLineText(c.text), c.line) << c.text;
}
