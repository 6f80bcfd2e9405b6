/*
 * Tests number formatting and parsing. formatReal writes fixed or exponent notation, and 1e99
 * reads as infinity. formatRealToFit switches to exponent notation when a value is too wide for
 * its place. formatValue's automatic style picks decimals with autoNumberFormat and drops trailing
 * zeros. parseReal, parseRealOrInfinity and readRangedReal read entered text, with readRangedReal
 * checking a range and beeping through the UI hooks. Separator-provider and locale tests check
 * that only the automatic format changes its decimal mark and that nothing follows the C library's
 * locale.
 */
#include "model/numfmt.h"
#include "model/uihooks.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace pvz;

namespace {
// Digits is stored as std::int16_t, hence the casts in these helpers.
constexpr NumberFormat Fixed(int d) {
    return {FixedDecimal, static_cast<std::int16_t>(d)};
}
constexpr NumberFormat Float(int d) {
    return {FloatDecimal, static_cast<std::int16_t>(d)};
}
// The automatic style, with its digit count left at 0.
constexpr NumberFormat AutoForm{Auto, 0};

struct FormatCase {
    Extended x;
    NumberFormat form;
    const char* text;
};

// Passed to setDecimalSeparatorProvider as plain function pointers, so they cannot capture state.
char commaSeparator() {
    return ',';
}
char semicolonSeparator() {
    return ';';
}
} // namespace

// In exponent notation with zero decimals, the point is dropped and the mantissa is cut, not
// rounded: 12345 gives 1E+04, although rounding would also give 1. The exponent keeps at least two
// digits, so E+0005 becomes E+05. A negative digit count widens the field to one decimal, and at
// most 17 decimals are written.
TEST(formatReal, FixedAndExponentNotation) {
    const FormatCase cases[] = {
        // Fixed: rounded, trailing zeros kept, no leading blanks.
        {12.5L, Fixed(3), "12.500"},
        {12345, Fixed(0), "12345"},
        {-12.5L, Fixed(1), "-12.5"},
        {0, Fixed(2), "0.00"},
        {-0.0L, Fixed(2), "0.00"},
        {2.0L / 3, Fixed(4), "0.6667"},
        {999.96L, Fixed(1), "1000.0"},
        {1234567.891L, Fixed(2), "1234567.89"},
        // Exponent: sign, one digit, Digits decimals, E, sign, two to four exponent digits.
        {12.5L, Float(3), "1.250E+01"},
        {-12.5L, Float(2), "-1.25E+01"},
        {12.5L, Float(0), "1E+01"}, // point and digit before E deleted
        {12345, Float(0), "1E+04"}, // ... which cuts, not rounds: 1.2E+04
        {19999, Float(0), "2E+04"}, // 2.0E+04
        {-0.5L, Float(0), "-5E-01"},
        {123456, Float(2), "1.23E+05"}, // E+0005 -> E+05
        {1.5e-123L, Float(1), "1.5E-123"},
        {1e300L, Float(2), "1.00E+300"},
        {1e1000L, Float(2), "1.00E+1000"}, // no leading zero to delete
        {1.5e-1000L, Float(1), "1.5E-1000"},
        {0, Float(2), "0.00E+00"},
        {9.96L, Float(1), "1.0E+01"},
        {12.6L, Float(-3), "1.3E+01"},                    // field widened to one decimal, no deletion
        {1.0L / 3, Float(20), "3.33333333333333333E-01"}, // at most 17 decimals
        // NoShow formats as exponent notation.
        {12.5L, {NoShow, 3}, "1.250E+01"},
        {12.5L, {Auto, 3}, "1.250E+01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatReal(c.x, c.form), c.text)
            << c.x << " style " << int(c.form.Style) << " digits " << c.form.Digits;
}

// Fixed notation keeps at most 18 significant digits and pads the rest with zeros. 1/3 with 20
// decimals shows 18 threes and then 00.
TEST(formatReal, FixedCarriesAtMostEighteenSignificantDigits) {
    const FormatCase cases[] = {
        {0.1L, Fixed(25), "0.1000000000000000000000000"},    {1.0L / 3, Fixed(20), "0.33333333333333333300"},
        {123456789.0L, Fixed(12), "123456789.000000000000"}, {1e20L, Fixed(2), "100000000000000000000.00"},
        {-2.5e-3L, Fixed(22), "-0.0025000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatReal(c.x, c.form), c.text) << c.x;
}

// In these cases, a magnitude of 1e36 or more, or a negative digit count, switches Fixed to
// exponent notation with 12 decimals. 9e35 still prints in full.
TEST(formatReal, FixedGivesWayToExponentForHugeValuesAndNegativeDigits) {
    EXPECT_EQ(formatReal(2e99L, Fixed(2)), "2.000000000000E+99");
    EXPECT_EQ(formatReal(-1e36L, Fixed(0)), "-1.000000000000E+36");
    EXPECT_EQ(formatReal(9e35L, Fixed(0)), "900000000000000000000000000000000000");
    EXPECT_EQ(formatReal(12.5L, Fixed(-1)), "1.250000000000E+01");
}

// A value too wide for its place shows in exponent notation with as many decimals as fit; what
// fits shows as formatReal gives it.
TEST(formatRealToFit, TooWideGivesWayToExponentNotation) {
    // within(n) builds the fit test that formatRealToFit calls, accepting any text of at most n
    // characters.
    const auto within = [](std::size_t n) { return [n](const std::string& s) { return s.size() <= n; }; };
    EXPECT_EQ(formatRealToFit(30, Fixed(2), within(12)), "30.00");
    EXPECT_EQ(formatRealToFit(123456789.5L, Fixed(2), within(12)), "123456789.50");
    // "1234567890.50" is 13 characters, too wide for 12. The exponent form gets as many decimals
    // as fit: 6 here.
    EXPECT_EQ(formatRealToFit(1234567890.5L, Fixed(2), within(12)), "1.234568E+09");
    EXPECT_EQ(formatRealToFit(1e30L, Fixed(2), within(12)), "1.000000E+30");
    // The minus sign takes one place, so one decimal fewer fits than for +1e30.
    EXPECT_EQ(formatRealToFit(-1e30L, Fixed(2), within(12)), "-1.00000E+30");
    EXPECT_EQ(formatRealToFit(3.24e32L, Fixed(0), within(8)), "3.24E+32");
    EXPECT_EQ(formatRealToFit(1.75e38L, Fixed(2), within(7)), "1.8E+38");
    // Even when no width fits, one decimal is kept.
    EXPECT_EQ(formatRealToFit(1.75e38L, Fixed(2), within(2)), "1.8E+38") << "one decimal at the least";
    EXPECT_EQ(formatRealToFit(1e-30L, Fixed(2), within(12)), "0.00") << "narrow enough as it is";
    EXPECT_EQ(formatRealToFit(1e99L, Fixed(2), within(2)), "inf");
}

TEST(formatReal, TextNeverExceedsTheStringCapacity) {
    // Fixed(1000) is capped at 255 characters.
    EXPECT_EQ(formatReal(1, Fixed(1000)).size(), 255u);
    EXPECT_EQ(formatReal(1, Fixed(1000)).substr(0, 4), "1.00");
}

TEST(formatReal, InfinityIsExactlyOneE99) {
    // Exactly 1e99, in either sign, reads as infinity in every style, also after passing through a
    // double. Its next larger neighbour does not.
    for (NumberFormat f : {Fixed(3), Float(3), Float(0), NumberFormat{NoShow, 2}, NumberFormat{Auto, 1}}) {
        EXPECT_EQ(formatReal(1e99L, f), "inf");
        EXPECT_EQ(formatReal(-1e99L, f), "-inf");
        // The value after a trip through a double counts too.
        EXPECT_EQ(formatReal(static_cast<Extended>(1e99), f), "inf");
    }
    EXPECT_EQ(formatReal(2e99L, Float(3)), "2.000E+99");
    EXPECT_EQ(formatReal(-2e99L, Float(3)), "-2.000E+99");
    EXPECT_EQ(formatReal(1e98L, Float(1)), "1.0E+98");
    EXPECT_TRUE(isInfinityValue(InfinityValue));
    EXPECT_FALSE(isInfinityValue(std::nextafter(1e99L, 2e99L)));
}

// True infinity and NaN print in upper case, unlike the lower-case "inf" of 1e99.
TEST(formatReal, NonFiniteValues) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_EQ(formatReal(inf, Fixed(2)), "INF");
    EXPECT_EQ(formatReal(-inf, Float(2)), "-INF");
    EXPECT_EQ(formatReal(std::numeric_limits<Extended>::quiet_NaN(), Fixed(2)), "NAN");
    EXPECT_EQ(formatValue(inf, AutoForm), "INF");
    EXPECT_EQ(formatValue(std::numeric_limits<Extended>::quiet_NaN(), AutoForm), "NAN");
}

// autoNumberFormat sets the style and digit count for the given significant digits and leaves x
// unchanged. With 4 digits: 3.14159 gets Fixed(3), 0.001234 gets Fixed(6), 100 gets Fixed(1) and
// 12345 gets Fixed(0). Exponent form is chosen above 1000000 and below 1e-6.
TEST(autoNumberFormat, ChoosesStyleAndDigitsFromTheValue) {
    struct Case {
        Extended x;
        NumberFormat expected;
    } cases[] = {
        {0, Fixed(2)},       {3.14159L, Fixed(3)}, {-3.14159L, Fixed(3)}, {0.001234L, Fixed(6)},
        {12345, Fixed(0)},   {123456, Fixed(0)},   {1000000, Fixed(0)},   {1000001, Float(3)},
        {2500000, Float(3)}, {5e-7L, Float(3)},    {1e-6L, Fixed(10)},    {100, Fixed(1)},
        {1000, Fixed(0)},    {0.5L, Fixed(4)},     {1e99L, Float(3)},
    };
    for (const auto& c : cases) {
        NumberFormat f{Auto, 7};
        Extended x = c.x;
        autoNumberFormat(f, 4, x);
        EXPECT_EQ(f, c.expected) << c.x << " gave style " << int(f.Style) << " digits " << f.Digits;
        EXPECT_EQ(x, c.x);
    }
    // Other numbers of significant digits.
    NumberFormat f;
    Extended x = 1234.5678L;
    autoNumberFormat(f, 6, x);
    // With 6 significant digits, 1234.5678 has four integer digits and gets two decimals.
    EXPECT_EQ(f, Fixed(2));
    x = 1e-7L;
    autoNumberFormat(f, 2, x);
    EXPECT_EQ(f, Float(1));
}

// The automatic style drops trailing zeros and then a bare point, so 12.00 becomes 12. A number
// with no decimals keeps its zeros, so 12340 stays 12340. Plus or minus 1e99 is written out as
// "infinity".
TEST(formatValue, AutoUsesFourSignificantDigits) {
    const FormatCase cases[] = {
        {0, AutoForm, "0"},
        {-0.0L, AutoForm, "0"},
        {3.14159L, AutoForm, "3.142"},
        {-3.14159L, AutoForm, "-3.142"},
        {0.001234L, AutoForm, "0.001234"},
        {12345, AutoForm, "12345"},
        {123456, AutoForm, "123456"},
        {2500000, AutoForm, "2.500E+06"},
        {-2500000, AutoForm, "-2.500E+06"},
        {5e-7L, AutoForm, "5.000E-07"},
        {1e-6L, AutoForm, "0.000001"}, // ten decimals, trailing zeros gone
        {1000000, AutoForm, "1000000"},
        {1000001, AutoForm, "1.000E+06"},
        {12, AutoForm, "12"}, // 12.00 -> 12. -> 12
        {100, AutoForm, "100"},
        {12340, AutoForm, "12340"}, // no decimals: the zeros are digits
        {0.5L, AutoForm, "0.5"},
        {1e99L, AutoForm, "infinity"},
        {-1e99L, AutoForm, "-infinity"},
        {2e99L, AutoForm, "2.000E+99"},
        // Any other style goes to formatReal unchanged.
        {1e99L, Fixed(3), "inf"},
        {12, Fixed(2), "12.00"},
        {3.14159L, Float(1), "3.1E+00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(c.x, c.form), c.text) << c.x << " style " << int(c.form.Style);
}

class SeparatorTest : public ::testing::Test {
protected:
    // Resetting the provider keeps a comma from leaking into later tests.
    void TearDown() override { setDecimalSeparatorProvider(nullptr); }
};

// With any provider set, the automatic format writes a comma, even when the provider returns ';'.
// With no provider it writes a point. The explicit Fixed style always writes a point.
TEST_F(SeparatorTest, OnlyTheAutomaticFormatWritesAComma) {
    setDecimalSeparatorProvider(&commaSeparator);
    EXPECT_EQ(formatValue(3.14159L, AutoForm), "3,142");
    EXPECT_EQ(formatValue(2500000, AutoForm), "2,500E+06");
    EXPECT_EQ(formatValue(12, AutoForm), "12");
    EXPECT_EQ(formatValue(3.14159L, Fixed(3)), "3.142");
    EXPECT_EQ(formatReal(3.14159L, Fixed(3)), "3.142");
    // Whatever the separator, the automatic format writes a comma.
    setDecimalSeparatorProvider(&semicolonSeparator);
    EXPECT_EQ(formatValue(3.14159L, AutoForm), "3,142");
    setDecimalSeparatorProvider(nullptr);
    EXPECT_EQ(formatValue(3.14159L, AutoForm), "3.142");
}

namespace {
// Switches the C library to a locale whose decimal separator is a comma: an installed one, or
// one compiled into a scratch folder when none is installed.
bool switchToCommaLocale(const test::TempDir& scratch) {
    // Tries installed locales first. Failing that, compiles a comma locale into the scratch folder
    // with localedef and points LOCPATH at it only for the setlocale call.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name)) return true;
    if (!scratch.ok()) return false;
    const std::string cmd =
        "localedef -i de_DE -f UTF-8 '" + scratch.file("de_DE.UTF-8") + "' >/dev/null 2>&1";
    // A non-zero status, for example because localedef is missing, means no locale could be built.
    if (std::system(cmd.c_str()) != 0) return false;
    ::setenv("LOCPATH", scratch.path().c_str(), 1);
    const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return ok;
}
} // namespace

TEST(NumFmt, IndependentOfTheProcessLocale) {
    // The locale name is copied into a string, because a later setlocale call may overwrite the
    // text that the returned pointer refers to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    test::TempDir scratch;
    // The locale name is not trusted alone: decimal_point must actually be a comma.
    if (!switchToCommaLocale(scratch) || std::string(std::localeconv()->decimal_point) != ",") {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma available";
    }
    // Every call runs while the comma locale is active. The locale is restored before any
    // expectation is checked.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 12.5);
    const std::string fixed = formatReal(12.5L, Fixed(3));
    const std::string exponent = formatReal(12.5L, Float(3));
    const std::string automatic = formatValue(3.14159L, AutoForm);
    Extended v = 0, w = 0;
    const bool ok = parseReal("12.5", v);
    const bool commaOk = parseReal("12,5", w);
    std::setlocale(LC_ALL, saved.c_str());

    // Confirms that the C library's own conversion switched, so the other checks really test
    // independence from the locale.
    EXPECT_STREQ(printed, "12,5"); // the C library's own conversion has switched
    EXPECT_EQ(fixed, "12.500");
    EXPECT_EQ(exponent, "1.250E+01");
    EXPECT_EQ(automatic, "3.142");
    EXPECT_TRUE(ok);
    EXPECT_EQ(v, 12.5L);
    EXPECT_FALSE(commaOk);
}

// parseReal allows leading spaces but no TAB and nothing trailing. On failure, v keeps its preset
// value of −77.
TEST(parseReal, AcceptsOneDecimalNumberAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        Extended value;
    } cases[] = {
        {"12.5", true, 12.5L},
        {"   12.5", true, 12.5L}, // leading blanks are allowed
        {"-3", true, -3},
        {"+3", true, 3},
        {" -0.25", true, -0.25L},
        {"1e3", true, 1000},
        {"1E-3", true, 0.001L},
        {"1.5e+2", true, 150},
        {"2.E1", true, 20},
        {".5", true, 0.5L},
        {"5.", true, 5},
        {"007", true, 7},
        {"0", true, 0},
        {"0.1", true, 0.1L},  // the nearest extended value
        {"0e-5000", true, 0}, // zeros are 0 at any exponent
        {"", false, 0},
        {" ", false, 0},
        {"12.5 ", false, 0}, // a trailing blank
        {"12,5", false, 0},
        {"1,000", false, 0},
        {"\t12", false, 0},
        {"12\t", false, 0},
        {".", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"- 1", false, 0},
        {"1..2", false, 0},
        {"1.2.3", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"1e5.5", false, 0},
        {"1d5", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
        {"$10", false, 0},
        {"inf", false, 0},
        {"INF", false, 0},
        {"nan", false, 0},
        {"1e5000", false, 0}, // too large for any real
        {"-1e99999999999", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        Extended v = -77;
        EXPECT_EQ(parseReal(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : -77) << '"' << c.text << '"'; // unchanged on failure
    }
    Extended v = -77;
    // The explicit lengths keep the NUL characters inside the strings, so a NUL counts as a stray
    // character.
    EXPECT_FALSE(parseReal(std::string("12.5\0", 5), v)); // an embedded NUL is a stray character
    EXPECT_FALSE(parseReal(std::string("1\0"
                                       "2",
                                       3),
                           v));
    EXPECT_EQ(v, -77);
}

// A number too small for any real is no zero: it keeps its sign and a magnitude above 0, so
// that every reader refuses it as too close to 0 to be held instead of keeping 0 without a word.
TEST(parseReal, TooSmallForAnyRealIsNotZero) {
    // Each of these is smaller than any nonzero value the type holds, yet the result is nonzero
    // with the text's sign, and a double conversion of it gives 0.
    for (const char* text :
         {"1e-5000", "1e-99999", "0.0001e-4950", "1e-9999999999", "+1E-5000", "-1e-5000"}) {
        SCOPED_TRACE(text);
        Extended v = 0;
        ASSERT_TRUE(parseReal(text, v));
        EXPECT_NE(v, 0);
        EXPECT_EQ(std::signbit(v), text[0] == '-');
        EXPECT_EQ(static_cast<double>(v), 0); // what a double would keep of it
    }
    // a mantissa of zeros is 0 whatever its exponent, and a number too large still fails
    for (const char* text : {"0e-5000", "-0.000e-99999"}) {
        Extended v = 1;
        ASSERT_TRUE(parseReal(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
    }
    Extended v = 7;
    EXPECT_FALSE(parseReal("1e5000", v));
    EXPECT_EQ(v, 7);
}

TEST(parseReal, LongTextsConvertWhole) {
    Extended v = 0;
    // The 300-digit integer and the 302-character fraction are converted whole, not cut.
    ASSERT_TRUE(parseReal("1" + std::string(299, '0'), v));
    EXPECT_EQ(v, 1e299L);
    ASSERT_TRUE(parseReal("0." + std::string(300, '0') + "1", v));
    EXPECT_EQ(v, 1e-301L);
}

TEST(parseRealOrInfinity, InfWordsInAnyCase) {
    struct Case {
        const char* text;
        bool ok;
        Extended value;
    } cases[] = {
        {"inf", true, 1e99L},   {"INF", true, 1e99L},   {"iNf", true, 1e99L}, {"-INF", true, -1e99L},
        {"-inf", true, -1e99L}, {"12.5", true, 12.5L},  {"1e2", true, 100},   {"1E2", true, 100},
        {"  7", true, 7},       {"+INF", false, 0},     {" INF", false, 0},   {"INF ", false, 0},
        {"- INF", false, 0},    {"INFINITY", false, 0}, {"12.5 ", false, 0},  {"", false, 0},
    };
    for (const auto& c : cases) {
        // ok starts opposite to the expected result, so the check proves the function set it.
        bool ok = !c.ok;
        const Extended v = parseRealOrInfinity(c.text, ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

namespace {
class CheckEditTest : public ::testing::Test {
protected:
    void SetUp() override { setUiHooks(&hooks); }
    void TearDown() override { setUiHooks(nullptr); }
    RecordingUiHooks hooks;
};
} // namespace

TEST_F(CheckEditTest, RangeKinds) {
    struct Case {
        const char* text;
        int kind;
        Extended lo, hi;
        bool ok;
    } cases[] = {
        {"5", 0, 10, 0, true},    {"-1e30", 0, 0, 1, true},   {"1e30", 8, 0, 1, true},
        {"0", 1, 0, 1, false},    {"0.001", 1, 0, 1, true},   {"1e9", 1, 0, 1, true},
        {"0", 2, 0, 1, true},     {"-0.001", 2, 0, 1, false}, {"0", 3, 0, 1, true},
        {"1", 3, 0, 1, true},     {"1.001", 3, 0, 1, false},  {"-1", 3, 0, 1, false},
        {"1", 4, 0, 1, true},     {"-1e9", 4, 0, 1, true},    {"1.001", 4, 0, 1, false},
        {"0", 5, 0, 1, false},    {"1", 5, 0, 1, false},      {"0.5", 5, 0, 1, true},
        {"0", 6, 0, 1, true},     {"1", 6, 0, 1, true},       {"2", 6, 0, 1, false},
        {"0", 7, 0, 1, true},     {"1", 7, 0, 1, false},      {"0.999", 7, 0, 1, true},
        {"-0.1", 7, 0, 1, false},
    };
    for (const auto& c : cases) {
        hooks.beeps = 0;
        Extended v = 99;
        EXPECT_EQ(readRangedReal(c.text, c.kind, c.lo, c.hi, v), c.ok) << c.text << " kind " << c.kind;
        Extended expected = 0;
        if (c.ok) parseReal(c.text, expected);
        // On success, v holds the parsed number. On any refusal, v is set to 0.
        EXPECT_EQ(v, expected) << c.text << " kind " << c.kind;
        EXPECT_EQ(hooks.beeps, c.ok ? 0 : 1) << c.text << " kind " << c.kind;
    }
    EXPECT_TRUE(hooks.boxes.empty()); // rejections never show a box
}

TEST_F(CheckEditTest, EachReasonForRejectionBeepsOnce) {
    struct Case {
        const char* text;
        int kind;
        int beeps;
    } cases[] = {
        {"", 0, 1},                      // empty: taken as a blank, which does not convert
        {" ", 3, 1},                     // unreadable: no range test, one beep
        {"12.5 ", 0, 1},                 // trailing blank
        {"abc", -1, 2},                  // negative kind and unreadable
        {"", -1, 2},     {"0.5", -1, 1}, // negative kind rejects a good number too
        {"5", 3, 1},                     // out of [0, 1]
    };
    for (const auto& c : cases) {
        hooks.beeps = 0;
        Extended v = 99;
        EXPECT_FALSE(readRangedReal(c.text, c.kind, 0, 1, v)) << '"' << c.text << "\" kind " << c.kind;
        EXPECT_EQ(v, 0);
        EXPECT_EQ(hooks.beeps, c.beeps) << '"' << c.text << "\" kind " << c.kind;
    }
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(CheckEditTest, TakesTheSameNumbersAsTheParser) {
    Extended v = 0;
    EXPECT_TRUE(readRangedReal("  -2.5E1", 0, 0, 0, v));
    EXPECT_EQ(v, -25);
    // readRangedReal does not accept the infinity words that parseRealOrInfinity takes.
    EXPECT_FALSE(readRangedReal("INF", 0, 0, 0, v)); // the words are for plot ranges only
    EXPECT_EQ(hooks.beeps, 1);
}

TEST(NumFmt, UpperCaseAsciiTouchesOnlyAToZ) {
    // Only the letters a to z change. Bytes above 127, whether part of UTF-8 or Windows-1252 text,
    // pass through unchanged.
    EXPECT_EQ(upperCaseAscii("abc-xyz \xc3\xa9"), "ABC-XYZ \xc3\xa9"); // UTF-8 é unchanged
    EXPECT_EQ(upperCaseAscii("\xe9t\xe9"), "\xe9T\xe9");               // Windows-1252 é unchanged
    EXPECT_EQ(upperCaseAscii("inf 1e5 {z}`"), "INF 1E5 {Z}`");
    EXPECT_EQ(upperCaseAscii(""), "");
}
