#pragma once
// Number formatting and parsing shared by every grid, input field, plot axis and printout.
// Independent of the process locale: the decimal point is always '.', except that the automatic
// format writes ',' when the installed decimal-separator provider reports something else.
#include "model/appstate.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pvz {

enum NumberStyle : std::uint8_t { FloatDecimal = 0, FixedDecimal = 1, NoShow = 2, Auto = 3 };
struct NumberFormat {
    NumberStyle Style = FixedDecimal;
    std::int16_t Digits = 0;
    bool operator==(const NumberFormat&) const = default;
};

// The value that stands for infinity in both directions, and its test. A value that went through
// a double (1e99 as a double differs from 1e99 as an extended) counts as well.
inline constexpr Extended InfinityValue = 1e99L;
bool isInfinityValue(Extended x);

// Fixed notation with Digits decimals, or exponent notation with Digits digits after the point
// and a two- to four-digit exponent; +-1e99 gives "inf" / "-inf".
std::string formatReal(Extended x, NumberFormat form);
// formatReal for a place that shows only the texts `fits` accepts (a field of a given width): a
// text too wide for it gives way to exponent notation with as many decimals as fit, one at the
// least, so that a wide value never shows cut off.
std::string formatRealToFit(Extended x, NumberFormat form,
                            const std::function<bool(const std::string&)>& fits);
// Chooses the style and digits for n significant digits of x.
void autoNumberFormat(NumberFormat& form, int n, Extended& x);
// formatReal, except for Style Auto: 4 significant digits, trailing zeros and a final point
// removed, "infinity" / "-infinity", and ',' for '.' when the system separator is not '.'.
std::string formatValue(Extended x, NumberFormat form);

// Converts the whole text: optional leading blanks, optional sign, digits with an optional '.',
// an optional exponent (E or e, optional sign, digits). Anything else, a trailing blank included,
// fails and leaves value unchanged. An empty text fails, and so does a number too large for any
// real. A number other than 0 too small for any real ("1e-5000") gives the smallest real of its
// sign, never 0, so that a reader can tell it from 0 and refuse it.
bool parseReal(const std::string& s, Extended& value);
// Removes the blanks at both ends of s.
void trimBlanks(std::string& s);
// As parseReal, and INF / -INF in any mix of cases give +-1e99. Returns 0 when ok is false.
Extended parseRealOrInfinity(const std::string& s, bool& ok);

// The range-tested reading of a numeric field. kind < 0 rejects always; kind 0 or above 7 does no
// range test; 1 v > lo, 2 v >= lo, 3 and 6 lo <= v <= hi, 4 v <= hi, 5 lo < v < hi,
// 7 lo <= v < hi. Each reason for rejection beeps once. value is the number when accepted, else 0.
// The field itself moves the focus back and selects its text when this returns false.
bool readRangedReal(const std::string& text, int kind, Extended lo, Extended hi, Extended& value);

// The system's decimal separator as the automatic format sees it; the default reports '.'.
// nullptr restores the default.
void setDecimalSeparatorProvider(char (*provider)());

// a..z to A..Z; every other character, accented letters included, unchanged.
std::string upperCaseAscii(const std::string& s);

} // namespace pvz
