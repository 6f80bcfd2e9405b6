#pragma once
// Bytes as lower-case hex pairs separated by spaces ("81 00 00 00 00 00"), for comparing
// encoded values with the expected bytes.
#include <cstdint>
#include <string>

namespace pvz::test {

template <class Bytes> std::string hex(const Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (std::uint8_t x : b) {
        if (!s.empty()) s += ' ';
        s += d[x >> 4];
        s += d[x & 15];
    }
    return s;
}

} // namespace pvz::test
