#include "model/real48.h"

#include "hexbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pvz;

using pvz::test::hex;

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
    EXPECT_EQ(roundToReal48(1e-40), 0.0);
    EXPECT_EQ(roundToReal48(-1e-45), 0.0);
}

TEST(Real48, DecodeIgnoresFractionWhenExponentIsZero) {
    const std::uint8_t b[6] = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(decodeReal48(b), 0.0);
}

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
