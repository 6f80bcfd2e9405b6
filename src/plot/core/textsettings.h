#pragma once
// The rules of the text item dialog and the plot tab dialog: what the dialog shows of a text
// item and how its entries are checked and stored, the faces it offers, the style check boxes,
// the size rule shared with the axis label sizes, and renaming a plot.
#include "plot/core/plotmodel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pvz::plot {

// Font sizes (text items and axis labels): whole numbers from 6 to 99 pixels.
inline constexpr int MinFontSize = 6;
inline constexpr int MaxFontSize = 99;
// A size as typed: optional leading blanks, an optional sign and digits, nothing after them;
// nothing when it is not such a number or lies outside 6..99.
std::optional<int> parseFontSize(std::string_view text);

// The faces a text item can be given: one entry per face the plots are drawn with.
struct FontChoice {
    int fontNo;
    const char* caption;
};
inline constexpr std::array<FontChoice, 4> TextFontChoices{{
    {1, "Arial"},
    {2, "Times New Roman"},
    {3, "Courier New"},
    {4, "Symbol"},
}};
// The entry whose face draws a font number (a number without a face of its own is drawn in the
// sans face and shows as its entry).
int fontChoiceOf(int fontNo);
// The font number stored for an entry: the current number while the entry still names its face,
// else the entry's number.
int fontNoOfChoice(int choice, int currentFontNo);

// The style check boxes. A style word is read from the top: 4 or more underline (4 taken off),
// then 2 or more italic (2 taken off), a remainder of exactly 1 bold; so the plain symbol-face
// word 8 reads as italic and underline. Stored back as 1 bold + 2 italic + 4 underline.
struct StyleChecks {
    bool bold = false, italic = false, underline = false;
    bool operator==(const StyleChecks&) const = default;
};
StyleChecks styleChecksOf(int styleWord);
int styleWordOf(const StyleChecks& checks);

// What the text dialog shows and edits of one text item.
struct TextEntry {
    std::string text; // UTF-8
    int fontChoice = 0;
    std::string size;
    int colour = 0; // 0..15; any other value leaves the item's colour as it is
    bool vertical = false;
    bool opaque = true;
    bool framed = false;
    StyleChecks style;
};
TextEntry textEntryOf(const TextItem& item);
// Stores the entry into the item (text cut to 80 Windows-1252 characters). Returns false and
// changes nothing when the size is refused. The legend link and the rest stay, and so does the
// item's place: an item other than a legend whose text, face, size, style or direction changes
// is centred again on the middle of its box at the next drawing.
bool applyTextEntry(TextItem& item, const TextEntry& entry);

// Removes text item index of the plot; false when there is no such item.
bool removeTextItem(Plot& plot, int index);

// The plot's title (its tab caption) from the tab dialog: at most MaxPlotTitleLength Windows-1252
// characters. Bytes past the new length stay as they were.
void renamePlot(Plot& plot, std::string_view utf8Title);
// Why the tab dialog refuses a title (UTF-8), or nothing when it takes it: a title of blanks
// alone leaves a tab too narrow to hit, and a case file holds only Windows-1252 characters.
std::optional<std::string> plotTitleFault(std::string_view utf8Title);

} // namespace pvz::plot
