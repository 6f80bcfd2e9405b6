#include "model/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pvz;

namespace {
std::string hex(const Real48Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto x : b) {
        if (!s.empty()) s += ' ';
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}
} // namespace

TEST(Real48, CheckBytes) {
    struct Case {
        double v;
        const char* bytes;
    } cases[] = {
        {1.0, "81 00 00 00 00 00"},
        {0.1, "7d cd cc cc cc 4c"},
        {-1.0, "81 00 00 00 00 80"},
        {0.0, "00 00 00 00 00 00"},
        {2.0, "82 00 00 00 00 00"},
        {-990.0 - 1, "8a 00 00 00 c0 f7"},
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
