/*
 * Tests the text dialog's model of a text item. textEntryOf fills the entries, and applyTextEntry
 * checks the size and then stores the entries or none of them. Helpers convert between font
 * numbers and the face list, and between style words and check boxes. Removal of text items and
 * the length limit of the plot title are also covered.
 */
#include "plot/core/textsettings.h"

#include "plot/core/plotstyle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace pvz;
using namespace pvz::plot;

namespace {

// The legend of curve 2, with colour 3 and size 14, already measured into a box. Tests use it to
// check that applying leaves the box and the legend link alone.
TextItem legendItem() {
    TextItem t = makeTextItem("Solar", TextOrientation::Horizontal, 2, 1, 14, 0, 3);
    t.box = {125, 30, 180, 46};
    return t;
}

} // namespace

// Sizes 6 to 99 are taken, and leading spaces, a plus sign and leading zeros are allowed. A
// trailing space, a fraction, a minus sign and a number too large for int are refused.
TEST(TextSettings, FontSizesAreWholeNumbersFromSixTo99) {
    struct Case {
        const char* text;
        std::optional<int> size;
    } cases[] = {
        {"99", 99}, {"6", 6},    {"  12", 12}, {"+14", 14}, {"100", {}},  {"5", {}},           {"12a", {}},
        {"", {}},   {"12 ", {}}, {"1.5", {}},  {"-12", {}}, {"0099", 99}, {"99999999999", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFontSize(c.text), c.size) << '"' << c.text << '"';
}

// styleChecksOf and styleWordOf round-trip every word from 0 to 7.
TEST(TextSettings, StyleCheckBoxes) {
    EXPECT_EQ(styleWordOf({true, false, true}), 5); // bold + underline
    EXPECT_EQ(styleWordOf({true, true, true}), 7);
    EXPECT_EQ(styleWordOf({}), 0);
    // The plain symbol-face word reads as italic and underline and is stored back as 6.
    EXPECT_EQ(styleChecksOf(8), (StyleChecks{false, true, true}));
    EXPECT_EQ(styleWordOf(styleChecksOf(8)), 6);
    for (int w = 0; w <= 7; ++w) EXPECT_EQ(styleWordOf(styleChecksOf(w)), w);
}

TEST(TextSettings, TheFaceListHoldsOnlyFacesThePlotsAreDrawnWith) {
    // Faces are compared by family, pitch and encoding as plotFont draws them, not by font number.
    // Every number from -1 to 12 maps to an entry drawing the same face. Reapplying the untouched
    // choice keeps the original number; a changed choice stores its entry's number, so choice 1
    // gives 2 and choice 3 gives 4.
    auto face = [](int fontNo) {
        const FontLook f = plotFont(fontNo, 12, 0, 0, TextOrientation::Horizontal, 1, false);
        return std::make_tuple(f.family, f.fixedPitch, f.symbolEncoding);
    };
    std::set<std::tuple<std::string, bool, bool>> faces;
    for (const FontChoice& c : TextFontChoices) faces.insert(face(c.fontNo));
    EXPECT_EQ(faces.size(), TextFontChoices.size()); // no two entries draw alike
    for (int fontNo = -1; fontNo <= 12; ++fontNo) {
        const int choice = fontChoiceOf(fontNo);
        EXPECT_EQ(face(TextFontChoices[static_cast<std::size_t>(choice)].fontNo), face(fontNo)) << fontNo;
        EXPECT_EQ(fontNoOfChoice(choice, fontNo), fontNo); // an untouched entry keeps the number
    }
    EXPECT_EQ(fontNoOfChoice(1, 5), 2);
    EXPECT_EQ(fontNoOfChoice(3, 1), 4);
}

// The 90 typed characters are cut to 80, and face choice 2 stores font 3. The measured box and the
// legend link stay as they were.
TEST(TextSettings, OkStoresEveryEntryAndLeavesThePlaceAndLegendAlone) {
    TextItem t = legendItem();
    TextEntry e = textEntryOf(t);
    EXPECT_EQ(e.text, "Solar");
    EXPECT_EQ(e.size, "14");
    EXPECT_EQ(e.colour, 3);
    EXPECT_EQ(e.fontChoice, 0);
    e.text = std::string(90, 'x');
    e.size = "99";
    e.colour = 15;
    e.fontChoice = 2;
    e.vertical = true;
    e.opaque = false;
    e.framed = true;
    e.style = {true, false, true};
    ASSERT_TRUE(applyTextEntry(t, e));
    EXPECT_EQ(t.text.length(), 80u);
    EXPECT_EQ(t.size, 99);
    EXPECT_EQ(t.colour, 15);
    EXPECT_EQ(t.font, 3);
    EXPECT_EQ(t.orientation, TextOrientation::Vertical);
    EXPECT_FALSE(t.opaque);
    EXPECT_TRUE(t.framed);
    EXPECT_EQ(t.style, 5);
    EXPECT_EQ(t.box, legendItem().box);
    EXPECT_EQ(t.legendOf, 2);
}

// A title that changes its size stays centred where it stood (the Y title on the middle of the
// frame's side); a colour alone leaves its box as it is.
TEST(TextSettings, ATitleThatGrowsStaysCentred) {
    // A size change re-anchors a measured box on its centre: (41 + 61) / 2 = 51 and (170 + 280) /
    // 2 = 225, with CentreMark in right and bottom. A colour change alone keeps the box.
    TextItem title = makeTextItem("Solar Fraction", TextOrientation::Vertical, 0, 1, 16, 1, 0);
    title.box = {41, 170, 61, 280}; // measured at size 16, centred on (51, 225)
    TextEntry e = textEntryOf(title);
    e.colour = 4;
    ASSERT_TRUE(applyTextEntry(title, e));
    EXPECT_EQ(title.box, (PlotRect{41, 170, 61, 280}));
    e.size = "60";
    ASSERT_TRUE(applyTextEntry(title, e));
    EXPECT_EQ(title.box, (PlotRect{51, 225, TextItem::CentreMark, TextItem::CentreMark}));
    // Not yet measured: it is centred already.
    TextItem fresh = makeTextItem("Month", TextOrientation::Horizontal, 0, 1, 16, 1, 0);
    fresh.box = {350, 437, TextItem::CentreMark, TextItem::CentreMark};
    TextEntry f = textEntryOf(fresh);
    f.text = "Month of the year";
    ASSERT_TRUE(applyTextEntry(fresh, f));
    EXPECT_EQ(fresh.box, (PlotRect{350, 437, TextItem::CentreMark, TextItem::CentreMark}));
}

// For each refused size, text, size and style stay as they were, even though valid entries were
// changed along with the size.
TEST(TextSettings, ARefusedSizeStoresNothing) {
    for (const char* size : {"100", "5", "12a"}) {
        TextItem t = legendItem();
        TextEntry e = textEntryOf(t);
        e.text = "changed";
        e.size = size;
        e.style = {true, true, true};
        EXPECT_FALSE(applyTextEntry(t, e)) << size;
        EXPECT_EQ(t.text.utf8(), "Solar");
        EXPECT_EQ(t.size, 14);
        EXPECT_EQ(t.style, 0);
    }
}

// Indices outside 0..size-1 return false. Removing index 0 shifts the rest down in order.
TEST(TextSettings, RemovingATextKeepsTheOthersInOrder) {
    Plot p;
    for (const char* s : {"a", "b", "c"})
        p.texts.push_back(makeTextItem(s, TextOrientation::Horizontal, 0, 1, 12, 0, 0));
    EXPECT_FALSE(removeTextItem(p, 3));
    EXPECT_FALSE(removeTextItem(p, -1));
    ASSERT_TRUE(removeTextItem(p, 0));
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0].text.utf8(), "b");
    EXPECT_EQ(p.texts[1].text.utf8(), "c");
}

// bytes() shows the stored form, five bytes for "Wärme". A 300-character title is cut to 255.
TEST(TextSettings, APlotTitleHoldsUpTo255Characters) {
    Plot p;
    renamePlot(p, "Wärme");
    EXPECT_EQ(p.title.bytes(), "W\xE4rme");
    renamePlot(p, std::string(300, 'y'));
    EXPECT_EQ(p.title.length(), 255u);
}
