#pragma once
// Windows-1252 texts and the fixed-capacity length-prefixed strings stored in files.
// In memory the program's texts are UTF-8; files and records hold Windows-1252 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pvz {

// Windows-1252 bytes to UTF-8. The five bytes that 1252 leaves undefined map to the control
// characters of the same number (as Windows does), so every byte comes back unchanged.
std::string cp1252ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character 1252 cannot hold becomes '?'. Malformed UTF-8 bytes
// are taken as Latin-1.
std::string utf8ToCp1252(std::string_view utf8);
// The characters of a UTF-8 text that Windows-1252 cannot hold (those utf8ToCp1252 turns into
// '?'), each once, in the order they first appear, as UTF-8; empty when it holds them all.
// Bytes that are no UTF-8 are no characters and are not named.
std::vector<std::string> charactersOutsideCp1252(std::string_view utf8);
// True when every byte is a printable Windows-1252 character (no control codes, no holes).
bool isPrintableCp1252(std::string_view bytes);
// The length of the UTF-8 sequence at s[i] (1..4) with its code point in cp, or 0 when the bytes
// there start none: a stray continuation byte, a byte that leads no sequence, a sequence cut
// short or an overlong form. Surrogates and code points past U+10FFFF are decoded as they stand.
int utf8SequenceAt(std::string_view s, std::size_t i, char32_t& cp);
// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

// A length-prefixed string of capacity N: one length byte, then N bytes. Bytes past the length
// are kept as they were read, so a record comes back byte for byte.
template <std::size_t N> struct PStr {
    static_assert(N > 0 && N < 256);
    std::uint8_t len = 0;
    std::array<char, N> data{};

    static constexpr std::size_t capacity = N;
    static constexpr std::size_t storedSize = N + 1;

    std::string bytes() const { return std::string(data.data(), length()); }
    std::string utf8() const { return cp1252ToUtf8(bytes()); }
    // The length byte as stored may exceed the capacity; it is clamped, never trusted.
    std::size_t length() const { return len > N ? N : len; }
    bool empty() const { return length() == 0; }

    // Takes Windows-1252 bytes, cut to the capacity. Bytes past the new length are left alone.
    void assignBytes(std::string_view s) {
        const std::size_t n = s.size() > N ? N : s.size();
        for (std::size_t i = 0; i < n; ++i) data[i] = s[i];
        len = static_cast<std::uint8_t>(n);
    }
    void assignUtf8(std::string_view s) { assignBytes(utf8ToCp1252(s)); }
    static PStr fromUtf8(std::string_view s) {
        PStr p;
        p.assignUtf8(s);
        return p;
    }
    static PStr fromBytes(std::string_view s) {
        PStr p;
        p.assignBytes(s);
        return p;
    }

    void store(std::uint8_t* out) const {
        out[0] = len;
        for (std::size_t i = 0; i < N; ++i) out[1 + i] = static_cast<std::uint8_t>(data[i]);
    }
    void load(const std::uint8_t* in) {
        len = in[0];
        for (std::size_t i = 0; i < N; ++i) data[i] = static_cast<char>(in[1 + i]);
    }
    bool operator==(const PStr& o) const { return bytes() == o.bytes(); }
};

using String15 = PStr<15>;

} // namespace pvz
