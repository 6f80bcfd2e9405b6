#include "model/cp1252.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace pvz;

TEST(PStr, StoredLengthAboveTheCapacityIsClamped) {
    std::uint8_t stored[33];
    stored[0] = 200; // a corrupt length byte
    for (int i = 1; i <= 32; ++i) stored[i] = static_cast<std::uint8_t>('A' + i % 26);
    PStr<32> s;
    s.load(stored);
    EXPECT_EQ(s.length(), 32u);
    EXPECT_EQ(s.bytes().size(), 32u);
    EXPECT_EQ(s.bytes()[31], 'A' + 32 % 26);
    // It goes back to storage as it came.
    std::uint8_t out[33] = {};
    s.store(out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 33),
              std::string(reinterpret_cast<char*>(stored), 33));

    PStr<3> m;
    const std::uint8_t month[4] = {4, 'J', 'a', 'n'};
    m.load(month);
    EXPECT_EQ(m.bytes(), "Jan");
}

TEST(PStr, BytesPastTheLengthAreKept) {
    const std::uint8_t stored[16] = {3, 'a', 'b', 'c', 'X', 'Y', 'Z', 0, 1, 2, 3, 4, 5, 6, 7, 0xff};
    String15 s;
    s.load(stored);
    EXPECT_EQ(s.bytes(), "abc");
    std::uint8_t out[16] = {};
    s.store(out);
    EXPECT_EQ(0, std::memcmp(out, stored, 16));

    // A shorter assignment leaves the old tail alone; equality looks at the text only.
    s.assignBytes("q");
    s.store(out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 'q');
    EXPECT_EQ(out[2], 'b');
    EXPECT_EQ(s, String15::fromBytes("q"));
}

TEST(PStr, AssignmentIsCutToTheCapacity) {
    const auto s = PStr<15>::fromBytes("0123456789abcdefghij");
    EXPECT_EQ(s.length(), 15u);
    EXPECT_EQ(s.bytes(), "0123456789abcde");
    // UTF-8 in, Windows-1252 bytes stored: one byte per character.
    const auto t = PStr<3>::fromUtf8("\xc3\xa9\xe2\x82\xac\xc2\xb0xyz"); // é € ° x y z
    EXPECT_EQ(t.bytes(), "\xe9\x80\xb0");
    EXPECT_EQ(t.utf8(), "\xc3\xa9\xe2\x82\xac\xc2\xb0");
    EXPECT_TRUE(PStr<32>().empty());
}

TEST(Cp1252, ToUtf8) {
    struct Case {
        std::string bytes, utf8;
    } cases[] = {
        {"abc 123", "abc 123"},
        {"\x80", "\xe2\x82\xac"},                                             // euro
        {"\xb0", "\xc2\xb0"},                                                 // degree
        {"\xe9", "\xc3\xa9"},                                                 // é
        {"\xff", "\xc3\xbf"},                                                 // ÿ
        {"\x9f", "\xc5\xb8"},                                                 // Ÿ
        {"\x96", "\xe2\x80\x93"},                                             // en dash
        {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"}, // undefined bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
    }
}

TEST(Cp1252, EveryByteComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, FromUtf8WhatTheCodePageCannotHold) {
    struct Case {
        std::string utf8, bytes;
    } cases[] = {
        {"\xe4\xb8\xad", "?"},         // a CJK character
        {"\xf0\x9f\x98\x80", "?"},     // an emoji
        {"\xe2\x80\x8b", "?"},         // zero-width space
        {"\xc2\x80", "?"},             // U+0080 is not the euro
        {"\xc3", "\xc3"},              // cut short: taken as Latin-1
        {"\xc3(", "\xc3("},            // bad continuation
        {"\xc0\x80", "\xc0?"},         // an overlong NUL never becomes a NUL
        {"\xe0\x80\xaf", "\xe0?\xaf"}, // overlong '/': its bytes taken one by one
        {"\xff\xfe", "\xff\xfe"},      // no UTF-8 lead bytes: Latin-1
    };
    for (const auto& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

TEST(Cp1252, Printable) {
    EXPECT_TRUE(isPrintableCp1252("Abc 12.5 \xb0\x80\xe9"));
    EXPECT_TRUE(isPrintableCp1252(""));
    for (const char* bad : {"\t", "a\rb", "\x7f", "\x81", "\x9d", "\x1f"})
        EXPECT_FALSE(isPrintableCp1252(bad)) << int(static_cast<unsigned char>(bad[0]));
    EXPECT_FALSE(isPrintableCp1252(std::string("a\0", 2)));
}

TEST(Cp1252, CharactersTheCodePageCannotHoldAreNamedOnce) {
    struct Case {
        std::string utf8;
        std::vector<std::string> outside;
    } cases[] = {
        // the narrow literals hold UTF-8
        {"Z\u00fcrich-H\u00f6ngg S\u00fcd", {}},
        {"Z\u00fcrich-H\u00f6ngg S\u00fcd \u6771", {"\u6771"}},
        {"\u20ac 5 \u2013 Montr\u00e9al?", {}}, // euro, en dash, and a '?' of its own
        {"\U0001F600 a \u4e2d \U0001F600 \u4e2d", {"\U0001F600", "\u4e2d"}}, // each once
        {"\u0080x", {"\u0080"}},                                             // U+0080 is not the euro
        {"\xc3(", {}},                                                       // no UTF-8: held as Latin-1
    };
    for (const auto& c : cases) EXPECT_EQ(charactersOutsideCp1252(c.utf8), c.outside) << c.utf8;
}
