/*
 * Converts between a text item's stored fields and what the text item and plot tab dialogs show
 * and accept. parseFontSize checks a typed size, fontChoiceOf and fontNoOfChoice map font numbers
 * to the face entries by comparing how the faces are drawn, and styleChecksOf and styleWordOf map
 * style words to check boxes. textEntryOf fills a TextEntry from an item. applyTextEntry checks
 * the size before writing anything, then stores every field and, for an item other than a legend
 * whose look changed, marks its box to be centred again. plotTitleFault checks a title that
 * renamePlot stores.
 */
#include "plot/core/textsettings.h"

#include "plot/core/plotstyle.h"

#include <cstddef>

namespace pvz::plot {

// Only spaces are skipped in front; any other character, a trailing blank included, refuses the
// text. For example " +8" gives 8, while "-12" parses to -12 and the range test then refuses it.
std::optional<int> parseFontSize(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    int value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Digits are still checked once the value reaches 1000, but it stops growing, so a long
        // digit string cannot overflow int and still fails the range test: "123456" stops at 1234.
        if (value < 1000) value = value * 10 + (c - '0'); // larger numbers are refused anyway
    }
    // An empty text, or blanks or a sign with no digits after them, is refused here.
    if (i == digitsStart) return std::nullopt;
    if (negative) value = -value;
    if (value < MinFontSize || value > MaxFontSize) return std::nullopt;
    return value;
}

namespace {

// Two font numbers count as one face when plotFont gives them the same family, pitch and symbol
// encoding in a fixed plain horizontal 12-pixel look; size and style play no part.
bool sameFace(int fontA, int fontB) {
    const FontLook a = plotFont(fontA, 12, 0, 0, TextOrientation::Horizontal, 1, false);
    const FontLook b = plotFont(fontB, 12, 0, 0, TextOrientation::Horizontal, 1, false);
    return a.family == b.family && a.fixedPitch == b.fixedPitch && a.symbolEncoding == b.symbolEncoding;
}

} // namespace

// The first entry in table order whose face matches wins; when none matches, entry 0 is returned.
int fontChoiceOf(int fontNo) {
    for (std::size_t i = 0; i < TextFontChoices.size(); ++i)
        if (sameFace(TextFontChoices[i].fontNo, fontNo)) return static_cast<int>(i);
    return 0;
}

int fontNoOfChoice(int choice, int currentFontNo) {
    if (choice < 0 || static_cast<std::size_t>(choice) >= TextFontChoices.size()) return currentFontNo;
    // A number that differs from the entry's own but draws the same face is kept, so confirming
    // the dialog unchanged does not rewrite it.
    if (fontChoiceOf(currentFontNo) == choice) return currentFontNo;
    return TextFontChoices[static_cast<std::size_t>(choice)].fontNo;
}

StyleChecks styleChecksOf(int w) {
    // The drawing reads 8 as the symbol face; read from the top it is underline (4) and italic (2).
    if (w == 8) return {false, true, true};
    const TextStyle s = decodeTextStyle(w);
    return {s.bold, s.italic, s.underline};
}

int styleWordOf(const StyleChecks& s) {
    return encodeTextStyle(s.bold, s.italic, s.underline);
}

// The size is shown as decimal text, which applyTextEntry parses back with parseFontSize.
TextEntry textEntryOf(const TextItem& item) {
    TextEntry e;
    e.text = item.text.utf8();
    e.fontChoice = fontChoiceOf(item.font);
    e.size = std::to_string(item.size);
    e.colour = item.colour;
    e.vertical = item.orientation == TextOrientation::Vertical;
    e.opaque = item.opaque;
    e.framed = item.framed;
    e.style = styleChecksOf(item.style);
    return e;
}

namespace {

// The item is centred again on the middle of its box at its next drawing.
void keepCentre(TextItem& item) {
    // A coordinate pair already holding CentreMark is left alone. Otherwise the midpoint is taken
    // in 64 bits so left + right cannot overflow: left 100 and right 300 give left 200 and right
    // CentreMark.
    PlotRect& b = item.box;
    if (b.right != TextItem::CentreMark) {
        b.left = static_cast<std::int32_t>((static_cast<std::int64_t>(b.left) + b.right) / 2);
        b.right = TextItem::CentreMark;
    }
    if (b.bottom != TextItem::CentreMark) {
        b.top = static_cast<std::int32_t>((static_cast<std::int64_t>(b.top) + b.bottom) / 2);
        b.bottom = TextItem::CentreMark;
    }
}

} // namespace

bool applyTextEntry(TextItem& item, const TextEntry& entry) {
    const std::optional<int> size = parseFontSize(entry.size);
    if (!size) return false;
    // The copy is taken only after the size passes; a refused entry returns before anything is
    // written. It is compared afterwards to decide on re-centring.
    const TextItem before = item;
    item.size = static_cast<std::int16_t>(*size);
    item.text.assignUtf8(entry.text);
    // A colour number outside 0..PlotColourCount-1 keeps the item's colour.
    if (entry.colour >= 0 && entry.colour < PlotColourCount)
        item.colour = static_cast<std::int16_t>(entry.colour);
    item.font = static_cast<std::int16_t>(fontNoOfChoice(entry.fontChoice, item.font));
    item.orientation = entry.vertical ? TextOrientation::Vertical : TextOrientation::Horizontal;
    item.opaque = entry.opaque;
    item.framed = entry.framed;
    item.style = static_cast<std::int16_t>(styleWordOf(entry.style));
    // A text that takes another size stays centred where it stood: an axis title on its side of
    // the frame. A legend keeps its place beside its curve's sample.
    if (item.legendOf <= 0 &&
        (item.size != before.size || item.text.bytes() != before.text.bytes() || item.font != before.font ||
         item.style != before.style || item.orientation != before.orientation))
        keepCentre(item);
    return true;
}

bool removeTextItem(Plot& plot, int index) {
    // A negative or stale index leaves the list untouched and returns false.
    if (index < 0 || static_cast<std::size_t>(index) >= plot.texts.size()) return false;
    plot.texts.erase(plot.texts.begin() + index);
    return true;
}

void renamePlot(Plot& plot, std::string_view utf8Title) {
    plot.title.assignUtf8(utf8Title);
}

namespace {

// The characters of a UTF-8 text that Windows-1252 cannot hold, each once, in order.
std::string charactersOutsideCp1252(std::string_view utf8) {
    std::string outside;
    // The sequence length comes from the lead byte alone; substr shortens it at the end of the
    // text, so i advances by at least one byte each pass.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string_view ch = utf8.substr(i, n);
        i += ch.size();
        // A character counts as outside when the Windows-1252 round trip does not give it back
        // unchanged; the find keeps each such character once.
        if (cp1252ToUtf8(utf8ToCp1252(ch)) != ch && outside.find(ch) == std::string::npos) outside += ch;
    }
    return outside;
}

} // namespace

std::optional<std::string> plotTitleFault(std::string_view utf8Title) {
    // Only spaces and tabs count as blanks here.
    if (utf8Title.find_first_not_of(" \t") == std::string_view::npos) return "The title must not be empty.";
    if (const std::string outside = charactersOutsideCp1252(utf8Title); !outside.empty())
        return "The title cannot hold " + outside + ": a case file holds only Windows-1252 characters.";
    return std::nullopt;
}

} // namespace pvz::plot
