// The text of a stored parameter: the row's decimals, or the value's own where it is a decimal of
// at most 11 significant digits (all a six-byte real gives back) that has more; a value no such
// decimal stands for keeps the row's decimals.
#include "model/heldvalue.h"
#include "model/real48.h"

#include <gtest/gtest.h>

#include <string>

using namespace pvz;

namespace {

struct HeldCase {
    double value; // as typed; stored at six-byte precision
    int rowDecimals;
    const char* text;
};

std::string heldText(double typed, NumberFormat row) {
    const double stored = roundToReal48(typed);
    return formatReal(stored, heldValueFormat(stored, row));
}

} // namespace

TEST(heldValueFormat, ShowsTheValueAsHeld) {
    const HeldCase cases[] = {
        {2.9238, 0, "2.9238"},     // a CPC ratio on a row of whole numbers
        {1.5, 0, "1.5"},           // not "2"
        {0.1234, 3, "0.1234"},     // an efficiency with a fourth decimal
        {-12.25, 1, "-12.25"},     // negative
        {0.000012, 2, "0.000012"}, // small: all six places
        {123456, 0, "123456"},     // six digits, none after the point
        {12345.6, 0, "12345.6"},   // six digits, one after the point
        // The row's decimals where the value has no more.
        {3, 0, "3"},
        {0.12, 3, "0.120"},
        {40, 1, "40.0"},
        {0, 2, "0.00"},
        // Seven significant digits and more, up to the eleven a six-byte real gives back.
        {1234.567, 1, "1234.567"},
        {2.92381234, 0, "2.92381234"},
        {0.1234567, 3, "0.1234567"},
        {2.0000001, 0, "2.0000001"},   // a CPC ratio just above its limit
        {90.0000001, 0, "90.0000001"}, // a half-angle just above 90
        {12.345678901, 2, "12.345678901"},
        // Beyond what the six-byte real keeps: the row's decimals.
        {12.3456789012345, 2, "12.35"},
        // A value converted into other units: no short decimal stands for it.
        {10 / 0.0929, 2, "107.64"},
        {50 / 0.3043, 1, "164.3"},
        {1 / 3.0, 3, "0.333"},
    };
    for (const HeldCase& c : cases)
        EXPECT_EQ(heldText(c.value, {FixedDecimal, static_cast<std::int16_t>(c.rowDecimals)}), c.text)
            << c.value << " on a row of " << c.rowDecimals << " decimals";
}

TEST(heldValueFormat, KeepsOtherFormatsAndValuesBeyondTheFormat) {
    const NumberFormat exponent{FloatDecimal, 2};
    EXPECT_EQ(heldValueFormat(2.9238, exponent), exponent);
    const NumberFormat whole{FixedDecimal, 0};
    EXPECT_EQ(heldValueFormat(1e-20, whole), whole); // would need 20 places
    EXPECT_EQ(heldValueFormat(1e300, whole), whole); // no six-byte value
    EXPECT_EQ(heldValueFormat(-Real48Max, whole), whole);
    EXPECT_EQ(heldValueFormat(roundToReal48(2.5e-7), whole), (NumberFormat{FixedDecimal, 8}));
}
