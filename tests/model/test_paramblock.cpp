/*
 * Checks ParamBlock, a fixed-size byte block that holds six-byte reals addressed by window, kind
 * and item. The tests cover the offset arithmetic, writes that change only their own element, and
 * round trips through the six-byte format. They also check that a bad value or a bad address
 * throws and leaves the block equal to a saved copy or a default block.
 */
#include "model/appstate.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace pvz;

// The expected offsets follow ((window-1)*9 + (kind-1))*31 + i elements of six bytes each. For
// example, window 1, kind 9, item 30 is (8*31+30)*6 = 1668, and window 2 starts at 279*6 = 1674.
TEST(ParamBlock, ElementAddresses) {
    struct Case {
        int window, kind, i;
        std::size_t byte;
    } cases[] = {
        {1, 1, 0, 0},    {1, 1, 1, 6},     {1, 2, 0, 186},   {1, 9, 30, 1668},
        {2, 1, 0, 1674}, {2, 1, 29, 1848}, {2, 9, 30, 3342},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamBlock::offset(c.window, c.kind, c.i), c.byte) << c.window << c.kind << c.i;
    // The 558 elements tile the block exactly.
    std::set<std::size_t> seen;
    for (int window = 1; window <= 2; ++window)
        for (int kind = 1; kind <= 9; ++kind)
            for (int i = 0; i <= 30; ++i) seen.insert(ParamBlock::offset(window, kind, i));
    // The count, the first offset, the last offset and the common step together rule out gaps and
    // overlaps: 2*9*31 = 558 starts, all multiples of 6, running from 0 to Size - 6.
    ASSERT_EQ(seen.size(), 558u);
    EXPECT_EQ(*seen.begin(), 0u);
    EXPECT_EQ(*seen.rbegin() + 6, ParamBlock::Size);
    for (std::size_t b : seen) EXPECT_EQ(b % 6, 0u);
}

TEST(ParamBlock, SetStoresSixByteRealsAtTheElement) {
    ParamBlock p;
    p.set(2, 1, 29, 1.0);
    const auto& b = p.bytes();
    // 1848 = (279+29)*6 is the element's first byte, its exponent byte. The pattern 0x81 followed
    // by five zero bytes encodes 1.0, so the other five bytes of the element stay zero as well.
    EXPECT_EQ(b[1848], 0x81);
    for (std::size_t k = 0; k < ParamBlock::Size; ++k)
        if (k != 1848) {
            EXPECT_EQ(b[k], 0) << k; // nothing else touched
        }
    EXPECT_EQ(p.get(2, 1, 29), 1.0);
    EXPECT_EQ(p.get(2, 1, 28), 0.0);
    EXPECT_EQ(p.get(2, 1, 30), 0.0);
}

TEST(ParamBlock, SetGetRoundTrip) {
    ParamBlock p;
    for (double v : {0.0, 1.0, -2.5, 12.5, 0x1p-100, -1006.0, -991.0, 0x1.8p126}) { // exact in 40 bits
        p.set(1, 3, 17, v);
        EXPECT_EQ(p.get(1, 3, 17), v) << v;
    }
    // A value the format cannot hold exactly comes back as stored.
    p.set(1, 1, 1, 0.1);
    EXPECT_EQ(p.get(1, 1, 1), roundToReal48(0.1));
    EXPECT_NE(p.get(1, 1, 1), 0.1);
    // Unit system in item 0.
    p.set(2, 1, 0, Eng);
    EXPECT_EQ(p.get(2, 1, 0), 1.0);
    // Neighbours stay apart.
    p.set(1, 9, 30, 7);
    p.set(2, 1, 0, 8);
    EXPECT_EQ(p.get(1, 9, 30), 7);
    EXPECT_EQ(p.get(2, 1, 0), 8);
}

TEST(ParamBlock, ValueOutOfRangeThrowsAndLeavesTheBlockAlone) {
    ParamBlock p;
    p.set(1, 1, 5, 3.0);
    const ParamBlock before = p;
    for (double v :
         {1e39, -1e39, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(p.set(1, 1, 5, v), std::range_error) << v;
        EXPECT_EQ(p, before) << v;
    }
    // Too small to hold is zero, not an error.
    p.set(1, 1, 5, 1e-45);
    EXPECT_EQ(p.get(1, 1, 5), 0.0);
}

TEST(ParamBlock, AddressOutOfRangeThrows) {
    ParamBlock p;
    struct Case {
        int window, kind, i;
    } cases[] = {{0, 1, 1}, {3, 1, 1}, {1, 0, 1}, {1, 10, 1}, {1, 1, -1}, {1, 1, 31}, {2, 9, 31}};
    for (const auto& c : cases) {
        EXPECT_THROW(p.get(c.window, c.kind, c.i), std::out_of_range) << c.window << c.kind << c.i;
        EXPECT_THROW(p.set(c.window, c.kind, c.i, 1.0), std::out_of_range) << c.window << c.kind << c.i;
    }
    EXPECT_EQ(p, ParamBlock{});
}
