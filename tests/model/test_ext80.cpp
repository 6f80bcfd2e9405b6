/*
 * Checks encodeExtended and decodeExtended, which turn a double into the ten-byte 80-bit extended
 * real and back. The helper make builds such bytes by hand from sign, exponent and significand,
 * and sameBits compares doubles by their bit patterns. The tests cover known byte patterns, random
 * round trips, NaNs, round-to-nearest-even in decoding, and the special and non-canonical
 * encodings. On x86 with a compiler whose long double is this format, the hardware conversion is
 * used as a second check.
 */
#include "model/ext80.h"

#include "hexbytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace pvz;

namespace {
using pvz::test::hex;

// Puts the significand in bytes 0 to 7, least significant first, and the 15-bit exponent with the
// sign in the top bit in bytes 8 and 9. For example make(false, Bias, One) gives byte 7 = 0x80,
// byte 8 = 0xff, byte 9 = 0x3f, which is 1.0. There is no range check, so an exponent above 0x7fff
// would run into the sign bit.
Ext80Bytes make(bool negative, unsigned exponent, std::uint64_t significand) {
    Ext80Bytes b{};
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    const unsigned top = exponent | (negative ? 0x8000u : 0u);
    b[8] = static_cast<std::uint8_t>(top);
    b[9] = static_cast<std::uint8_t>(top >> 8);
    return b;
}

// The extended format stores the leading 1 that a double leaves implicit, so a normal value always
// has this bit set.
constexpr std::uint64_t One = std::uint64_t{1} << 63; // the explicit integer bit
// The exponent field that stands for 2^0.
constexpr unsigned Bias = 16383;

// Comparing with == would call 0.0 and -0.0 equal and every NaN unequal; the bit pattern tells the
// sign of zero apart.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
} // namespace

TEST(Ext80, CheckBytes) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        const char* bytes;
    } cases[] = {
        {1.0, "00 00 00 00 00 00 00 80 ff 3f"},
        {-1.0, "00 00 00 00 00 00 00 80 ff bf"},
        {2.0, "00 00 00 00 00 00 00 80 00 40"},
        {0.5, "00 00 00 00 00 00 00 80 fe 3f"},
        {3.0, "00 00 00 00 00 00 00 c0 00 40"},
        {0.1, "00 d0 cc cc cc cc cc cc fb 3f"},
        {0.0, "00 00 00 00 00 00 00 00 00 00"},
        {-0.0, "00 00 00 00 00 00 00 00 00 80"},
        {1e99, "00 70 f9 3c 14 75 15 ea 47 41"},
        {inf, "00 00 00 00 00 00 00 80 ff 7f"},
        {-inf, "00 00 00 00 00 00 00 80 ff ff"},
        {std::numeric_limits<double>::max(), "00 f8 ff ff ff ff ff ff fe 43"},
        {std::numeric_limits<double>::min(), "00 00 00 00 00 00 00 80 01 3c"},
        {std::numeric_limits<double>::denorm_min(), "00 00 00 00 00 00 00 80 cd 3b"},
    };
    // Each value must give exactly the listed bytes and decode back to the same bits.
    for (const auto& c : cases) {
        EXPECT_EQ(hex(encodeExtended(c.v)), c.bytes) << c.v;
        EXPECT_TRUE(sameBits(decodeExtended(encodeExtended(c.v)), c.v)) << c.v;
    }
}

// Random 64-bit patterns read as doubles reach normals, denormals, infinities and NaNs alike. A
// NaN only has to stay a NaN with its sign; every other value must come back bit for bit. ASSERT
// stops at the first failure instead of printing thousands.
TEST(Ext80, EveryDoubleRoundTripsBitForBit) {
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 200000; ++i) {
        const double v = std::bit_cast<double>(rng());
        const double back = decodeExtended(encodeExtended(v));
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(back));
            EXPECT_EQ(std::signbit(back), std::signbit(v));
        } else {
            ASSERT_TRUE(sameBits(back, v)) << std::hexfloat << v;
        }
    }
    // Denormals of every size.
    for (int k = 0; k < 52; ++k) {
        // For k ≥ 1 the value has its top bit at 2^(-1074+k) and its bottom bit at 2^-1074, so k =
        // 1 gives 3·2^-1074 and the loop covers denormals from two to fifty-two significant bits.
        // For k = 0 the two terms add up to the single bit 2^-1073.
        const double v = std::ldexp(1.0 + std::ldexp(1.0, -k), -1074 + k);
        ASSERT_TRUE(sameBits(decodeExtended(encodeExtended(v)), v)) << k;
        ASSERT_TRUE(sameBits(decodeExtended(encodeExtended(-v)), -v)) << k;
    }
}

TEST(Ext80, NaNStaysAQuietNaN) {
    const auto b = encodeExtended(std::numeric_limits<double>::quiet_NaN());
    // Byte 9 is masked so that the sign bit is not checked; with byte 8 this is the all-ones
    // exponent.
    EXPECT_EQ(b[9] & 0x7f, 0x7f);
    EXPECT_EQ(b[8], 0xff);
    EXPECT_EQ(b[7] & 0xc0, 0xc0); // integer bit and quiet bit
    EXPECT_TRUE(std::isnan(decodeExtended(b)));
    EXPECT_TRUE(std::isnan(decodeExtended(encodeExtended(std::numeric_limits<double>::signaling_NaN()))));
    EXPECT_TRUE(std::signbit(decodeExtended(encodeExtended(-std::numeric_limits<double>::quiet_NaN()))));
}

// One >> 53 is the bit worth half an ulp of 1.0, so One | (One >> 53) lies exactly between 1 and 1
// + 2^-52 and tests the tie. At exponent Bias - 1030 a double keeps only 44 bits, which is why the
// low bit of One | 1 is lost.
TEST(Ext80, DecodeRoundsToNearestEven) {
    struct Case {
        const char* what;
        Ext80Bytes bytes;
        double expected;
    } cases[] = {
        {"1 + 2^-53, a tie, goes down to even", make(false, Bias, One | (One >> 53)), 1.0},
        {"just above the tie goes up", make(false, Bias, One | (One >> 53) | 1), 1.0 + 0x1p-52},
        {"1 + 3*2^-53, a tie, goes up to even", make(false, Bias, One | (One >> 52) | (One >> 53)),
         1.0 + 0x1p-51},
        {"just below the tie goes down", make(false, Bias, One | ((One >> 53) - 1)), 1.0},
        {"all ones round up into the next binade", make(true, Bias, ~std::uint64_t{0}), -2.0},
        {"the largest double", make(false, Bias + 1023, ~std::uint64_t{0} << 11),
         std::numeric_limits<double>::max()},
        {"half an ulp above the largest double overflows", make(false, Bias + 1023, ~std::uint64_t{0} << 10),
         std::numeric_limits<double>::infinity()},
        {"2^1024", make(false, Bias + 1024, One), std::numeric_limits<double>::infinity()},
        {"-2^16383", make(true, 0x7ffe, One), -std::numeric_limits<double>::infinity()},
        {"the smallest normal", make(false, Bias - 1022, One), std::numeric_limits<double>::min()},
        {"a denormal", make(false, Bias - 1030, One | (One >> 1)), 0x1.8p-1030},
        {"a denormal rounded to 52 - 8 bits", make(false, Bias - 1030, One | 1), 0x1p-1030},
        {"2^-1074", make(false, Bias - 1074, One), std::numeric_limits<double>::denorm_min()},
        {"2^-1075, a tie, goes to zero", make(false, Bias - 1075, One), 0.0},
        {"1.5 * 2^-1075 goes up to 2^-1074", make(false, Bias - 1075, One | (One >> 1)), 0x1p-1074},
        {"2^-1076 is zero", make(false, Bias - 1076, One), 0.0},
        {"-2^-1100 is minus zero", make(true, Bias - 1100, One), -0.0},
        {"the smallest extended", make(false, 0, 1), 0.0},
        {"minus zero", make(true, 0, 0), -0.0},
    };
    // sameBits lets the expected -0.0 results differ from +0.0.
    for (const auto& c : cases) {
        const double d = decodeExtended(c.bytes);
        EXPECT_TRUE(sameBits(d, c.expected)) << c.what << ": " << std::hexfloat << d;
    }
}

TEST(Ext80, DecodeOfTheSpecialEncodings) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(decodeExtended(make(false, 0x7fff, One)), inf);
    EXPECT_EQ(decodeExtended(make(true, 0x7fff, One)), -inf);
    // With the all-ones exponent, a significand whose integer bit is clear still decodes as
    // infinity when the rest is zero, and as NaN otherwise.
    EXPECT_EQ(decodeExtended(make(false, 0x7fff, 0)), inf); // pseudo-infinity
    EXPECT_TRUE(std::isnan(decodeExtended(make(false, 0x7fff, One | 1))));
    EXPECT_TRUE(std::isnan(decodeExtended(make(false, 0x7fff, One | (One >> 1)))));
    EXPECT_TRUE(std::isnan(decodeExtended(make(false, 0x7fff, 1)))); // pseudo-NaN
    // Without the integer bit the significand is taken at the value its bits spell.
    EXPECT_EQ(decodeExtended(make(false, Bias, One >> 1)), 0.5);  // unnormal
    // The value is significand · 2^-63 · 2^(exponent - Bias): 3 · 2^-63 · 2^3 = 3·2^-60.
    EXPECT_EQ(decodeExtended(make(false, Bias + 3, 3)), 0x3p-60); // unnormal
    EXPECT_EQ(decodeExtended(make(false, Bias, 0)), 0.0);         // pseudo-zero
    // Exponent 0 with the integer bit set is 2^-16382, far below the smallest double, so it
    // decodes to zero.
    EXPECT_EQ(decodeExtended(make(false, 0, One)), 0.0);          // pseudo-denormal, 2^-16382
}

#if (defined(__x86_64__) || defined(__i386__)) && !defined(_MSC_VER)
// On x86 the compiler's long double is this very format: the hardware's conversion to double
// is an independent check of the rounding.
TEST(Ext80, DecodeAgreesWithTheX87Conversion) {
    // A 64-bit significand makes long double the x87 extended format, so the ten bytes can be
    // copied straight into it.
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<unsigned> nearDoubleRange(Bias - 1100, Bias + 1100);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t sig = rng() | One; // the hardware rejects significands without the integer bit
        if (i % 4 == 0) sig &= ~std::uint64_t{0} << (rng() % 20); // ties and short significands
        // One case in three takes any finite exponent; the rest stay near the range where a double
        // is neither zero nor infinite.
        const unsigned exponent = i % 3 == 0 ? static_cast<unsigned>(rng() % 0x7fff) : nearDoubleRange(rng);
        // With a zero exponent the integer bit is cleared, so the bytes are an ordinary denormal
        // or zero.
        const Ext80Bytes b = make(rng() & 1, exponent, exponent == 0 ? sig & ~One : sig);
        long double ld = 0;
        std::memcpy(&ld, b.data(), 10);
        const double expected = static_cast<double>(ld);
        ASSERT_TRUE(sameBits(decodeExtended(b), expected))
            << hex(b) << " gave " << std::hexfloat << decodeExtended(b) << " not " << expected;
    }
}
#endif
