#pragma once
// An input window's rows as text: what Copy Window puts on the clipboard and what a print run
// lays out. The input windows render it; the printout and the clipboard only read it.
#include <QString>

#include <vector>

namespace pvz {

enum RowKind : int { NumberRow = 1, ChoiceRow = 2, LocationRow = 3 };

struct InputTableRow {
    int item = 0;
    int kind = 0;       // RowKind
    QString label;      // the row label's caption
    QString value;      // the field's text, or the chosen item
    QString unit;       // the unit label's text
    int valueWidth = 0; // width of the value control on screen, pixels (160 location, 100 others)
    // The values of a series row as its field would show them (12 months or 10 values).
    std::vector<QString> series;
};

struct InputTable {
    QString title;                   // the window's caption
    QString captionFile;             // the file path the caption begins with; empty when it names none
    std::vector<InputTableRow> rows; // the shown rows, top to bottom
};

// The clipboard text of a rendered table: the title, then per row label (without the blanks a
// caption may end with) TAB value TAB unit, then for a series row its values each followed by
// two blanks; every line ends with CR LF, as the results windows' copies do.
QString inputTableText(const InputTable& t);

} // namespace pvz
