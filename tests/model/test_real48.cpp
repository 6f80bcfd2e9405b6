/*
 * Tests the six-byte real codec. encodeReal48 gives an optional byte array that is empty when the
 * value is out of range, and decodeReal48 reads such an array back. roundToReal48 passes a double
 * through the format and throws std::range_error when it cannot, and toReal48 rounds a long double
 * once to 40 significant bits. As the byte cases show, byte 0 is a biased exponent where 0 means
 * zero, the top bit of byte 5 is the sign, and ties round to even.
 */
#include "model/real48.h"

#include "hexbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace pvz;

using pvz::test::hex;

// Each step of exponent byte 0x81 doubles the value, as 2.0 encoding to 0x82 shows. hex prints
// lowercase pairs separated by spaces.
TEST(Real48, CheckBytes) {
    struct Case {
        double v;
        const char* bytes;
    } cases[] = {
        {1.0, "81 00 00 00 00 00"}, {0.1, "7d cd cc cc cc 4c"}, {-1.0, "81 00 00 00 00 80"},
        {0.0, "00 00 00 00 00 00"}, {2.0, "82 00 00 00 00 00"}, {-990.0 - 1, "8a 00 00 00 c0 f7"},
    };
    for (const auto& c : cases) {
        auto b = encodeReal48(c.v);
        ASSERT_TRUE(b) << c.v;
        EXPECT_EQ(hex(*b), c.bytes) << c.v;
    }
}

TEST(Real48, RoundTripsExactlyRepresentableValues) {
    for (double v : {1.0, -2.5, 20.0, 0.19, 1e-30, 1.5e38, 123456.789, -1006.0}) {
        const double r = roundToReal48(v);
        // Half a step of 40 significant bits is at most 2^-40, about 9.1e-13 relative, so 2e-12
        // leaves room for any correct rounding.
        EXPECT_NEAR(r, v, std::fabs(v) * 2e-12) << v;
        EXPECT_EQ(roundToReal48(r), r) << v; // stable once rounded
    }
}

TEST(Real48, RangeErrorsAndFlushToZero) {
    EXPECT_FALSE(encodeReal48(1e39));
    EXPECT_FALSE(encodeReal48(-1e39));
    EXPECT_FALSE(encodeReal48(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(encodeReal48(std::numeric_limits<double>::infinity()));
    EXPECT_THROW(roundToReal48(1e40), std::range_error);
    // Values below the smallest magnitude flush to zero, for either sign, rather than throwing as
    // oversized values do.
    EXPECT_EQ(roundToReal48(1e-40), 0.0);
    EXPECT_EQ(roundToReal48(-1e-45), 0.0);
}

TEST(Real48, DecodeIgnoresFractionWhenExponentIsZero) {
    const std::uint8_t b[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(decodeReal48(b), 0.0);
}

// At 1.0 the step is 2^-39, so 1 + 2^-40 is an exact tie that stays at the even pattern 00, while
// 1 + 3*2^-40 goes up to 02. Real48Max is (2 - 2^-39)*2^126; its tie rounds up to 2^127, one
// exponent past byte 0xff.
TEST(Real48, RoundingAtTheEdgesOfTheRange) {
    struct Case {
        const char* what;
        double v;
        const char* bytes; // nullptr: out of range
    } cases[] = {
        {"1 + half an ulp, a tie, goes to even", 1.0 + 0x1p-40, "81 00 00 00 00 00"},
        {"1 + 3 half ulps, a tie, goes to even", 1.0 + 0x3p-40, "81 02 00 00 00 00"},
        {"just above the tie goes up", 1.0 + 0x1p-40 + 0x1p-52, "81 01 00 00 00 00"},
        {"the largest value", Real48Max, "ff ff ff ff ff 7f"},
        {"minus the largest value", -Real48Max, "ff ff ff ff ff ff"},
        {"just under the tie above the largest value", 0x1.fffffffffefffp+126, "ff ff ff ff ff 7f"},
        {"the tie above the largest value rounds out of range", 0x1.ffffffffffp+126, nullptr},
        {"2^127", 0x1p127, nullptr},
        {"the smallest value, 2^-128", 0x1p-128, "01 00 00 00 00 00"},
        {"a value just under 2^-128 rounds up into range", 0x1.fffffffffffp-129, "01 00 00 00 00 00"},
        {"2^-129 is below the range", 0x1p-129, "00 00 00 00 00 00"},
        {"a double denormal", 0x1p-1074, "00 00 00 00 00 00"},
        {"minus zero", -0.0, "00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        const auto b = encodeReal48(c.v);
        // A null bytes field marks an out-of-range case, where both the optional and fitsReal48
        // must report failure.
        if (!c.bytes) {
            EXPECT_FALSE(b) << c.what;
            EXPECT_FALSE(fitsReal48(c.v)) << c.what;
            continue;
        }
        ASSERT_TRUE(b) << c.what;
        EXPECT_EQ(hex(*b), c.bytes) << c.what;
    }
    EXPECT_EQ(roundToReal48(Real48Max), Real48Max);
    const Real48Bytes top = {0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
    EXPECT_EQ(decodeReal48(top), Real48Max);
}

TEST(Real48, EveryStoredPatternDecodesAndReencodesToItself) {
    // Six-byte reals read from a file come back byte for byte when written again (exponent 0
    // aside, which means zero whatever the fraction holds).
    std::uint64_t seed = 12345;
    // A fixed-seed linear congruential step fills each byte from the top 8 bits of the state, so
    // the same 100000 patterns are tried on every run.
    for (int n = 0; n < 100000; ++n) {
        Real48Bytes b;
        for (auto& x : b) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            x = static_cast<std::uint8_t>(seed >> 56);
        }
        if (b[0] == 0) continue;
        const auto again = encodeReal48(decodeReal48(b));
        ASSERT_TRUE(again) << hex(b);
        ASSERT_EQ(hex(*again), hex(b));
    }
}

namespace {

// toReal48 as the plain arithmetic of libm writes it: the reference for its integer rounding.
double toReal48Reference(long double x) {
    // NaN and both zeros return +0.0 before reaching frexp.
    if (std::isnan(x) || x == 0) return 0.0;
    int e = 0;
    // frexp writes |x| as m * 2^e with m in [0.5, 1). Scaling m by 2^40 leaves the kept bits above
    // the point, and nearbyint rounds off the rest in the current mode, ties to even by default. A
    // carry up to 2^40 simply yields the next power of two.
    const long double m = std::frexp(std::fabs(x), &e);
    const long double r = std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
    double d = static_cast<double>(r);
    // Anything above Real48Max, infinity included, saturates to it instead of failing. The final
    // roundToReal48 then flushes results below the range to zero.
    if (!(d <= Real48Max)) d = Real48Max;
    return roundToReal48(x < 0 ? -d : d);
}

} // namespace

TEST(Real48, ExtendedResultsRoundAsTheArithmeticDoes) {
    std::vector<long double> values = {1.0L,
                                       -1.0L,
                                       0.1L,
                                       1.0L / 3,
                                       -2.0L / 3,
                                       0.088L,
                                       1.8L,
                                       459.67L,
                                       1e38L,
                                       1.7e38L,
                                       1.8e38L,
                                       -1e39L,
                                       1e-38L,
                                       3e-39L,
                                       2e-39L,
                                       1e-40L,
                                       -1e-45L,
                                       std::numeric_limits<long double>::denorm_min(),
                                       std::numeric_limits<long double>::infinity(),
                                       -NAN};
    // the ties and the carries of the 40-bit rounding, at every exponent of the range and beyond
    for (int e = -135; e <= 130; e += 1)
        for (long double frac : {0x1.00000000008p0L, 0x1.00000000018p0L, 0x1.fffffffff8p0L,
                                 0x1.ffffffffff8p0L, 0x1.00000000007fffffep0L, 0x1.000000000080001p0L})
            for (long double sign : {1.0L, -1.0L}) values.push_back(sign * std::ldexp(frac, e));
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // m lies in [1, 2) with 63 random bits, more than a double holds wherever long double is
        // wider, so each value needs a real rounding step. The exponent runs from -140 to 139,
        // past both ends of the range.
        const long double m = 1 + static_cast<long double>(seed >> 1) / 0x1p63L;
        values.push_back((seed & 1 ? -1 : 1) * std::ldexp(m, static_cast<int>(seed % 280) - 140));
    }
    for (long double x : values) {
        const double want = toReal48Reference(x), got = toReal48(x);
        // memcmp compares bit patterns, so even the sign of a zero must match the reference.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0)
            << static_cast<double>(x) << ": " << want << " " << got;
    }
}
