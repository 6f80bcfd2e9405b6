#pragma once
// The text load file (.ELD): the hourly load of the average day of each month, outside the case
// file. Thirteen lines, each ended by CR LF: "All" then "Jan" .. "Dec", a TAB, and the 24 hourly
// values (W) of that row separated by TABs. Column 0 of the table (the month totals the
// calculation fills in) is not in the file.
#include "model/appstate.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pvz {

// One value as the file holds it: 23 characters, a blank or '-', one digit, a point, 14 digits,
// "E", the exponent's sign and four exponent digits (1500 -> " 1.50000000000000E+0003").
std::string formatLoadValue(double v);

// The whole file text for a load table.
std::string loadFileText(const LoadTable& load);

struct LoadFileError {
    int line = 0;   // 1-based line of the file where reading failed
    int number = 0; // FileErrBadNumber or FileErrReadPastEnd (model/fileerror.h)
    std::string message;
};

// Reads a load file's text into rows 0..12, columns 1..24 of out; the other entries of out are
// left alone. The reader is tolerant: a row starts with any label (no blank, TAB or comma in
// it) ended by a TAB, blank or comma; the numbers may be in any decimal notation and separated
// by any white space, line ends included; after the 24th number the rest of its line is
// skipped. Anything else (a token that is not a number, a file that ends early) fails, and
// then err tells the line and what was wrong; out may then be partly written, so parse into
// a scratch table.
bool parseLoadFileText(std::string_view text, LoadTable& out, LoadFileError& err);

// Writes load as a load file. Returns false with an "Unexpected file I/O error" message naming
// the file when it cannot be written or a value is not a finite number; an existing file is
// then left as it was.
bool saveLoadFile(const LoadTable& load, const std::string& fileName, std::string& error);

// A load file is a few kilobytes; a hand-typed one may be looser, but never near this size.
inline constexpr std::size_t MaxLoadFileSize = std::size_t{64} << 20;

// Whether bytes read as a whole load file (see parseLoadFileText).
bool isWholeLoadFile(std::span<const std::uint8_t> bytes);

// Reads a load file into load. The whole file is parsed into a separate table first: on any
// error load is left unchanged and error holds a message naming the file and the line.
// changed tells whether any hourly value differs from before.
bool readLoadFile(LoadTable& load, const std::string& fileName, std::string& error, bool* changed = nullptr);

// True when the hourly values (columns 1..24 of rows 0..12) of a and b differ.
bool loadHoursDiffer(const LoadTable& a, const LoadTable& b);

// ---- Entries of the load window's hour fields ----------------------------------------------
// row: 0 the row of all months, 1..12 the months; hour: 1..24 (hour 1 is "0 - 1").

// Reads an hour field's text: one number in the decimal notation, nothing before but blanks and
// nothing after it, 0 or more, of a size a double holds (not so close to 0 that it would be held
// as 0). Unicode spaces (no-break, ideographic, ...) count as blanks. On failure, error says
// why in words, naming the row and the hour ("Jan, hour 0 - 1: ..."), and quotes no more than
// the head of a long text.
bool readLoadEntry(const std::string& text, int row, int hour, double& watts, std::string& error);

// Values pasted into hour field `hour`: the numbers of a column or a row of cells, for that hour
// and the ones after it, in order. Cells are separated by TABs and line ends (CR LF, LF or CR),
// the numbers inside a cell by blanks (Unicode spaces included), one hour each; an empty cell
// between values keeps its hour as it is (an empty entry of values), so no value ever moves to
// another hour. Empty cells after the last value fill nothing. All the values or none: error
// says in words why when a value is refused (as readLoadEntry refuses it) or there are more
// hours than are left in the day.
struct LoadPaste {
    std::vector<std::optional<double>> values;
    std::string error;
};
LoadPaste readLoadPaste(std::string_view text, int row, int hour);

// The text of the one value a pasted text holds, without the blanks and line ends around it,
// when it holds one value and no empty cell before it; nothing otherwise.
std::optional<std::string> onePastedValue(std::string_view text);

} // namespace pvz
