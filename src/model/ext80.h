#pragma once
// The 10-byte extended real of the plot records: a 64-bit significand with an explicit integer
// bit (bytes 0..7, little-endian), then a 15-bit exponent with bias 16383 and the sign in the top
// bit (bytes 8..9). Coded bit by bit, independent of the compiler's long double.
#include <array>
#include <cstdint>

namespace pvz {

using Ext80Bytes = std::array<std::uint8_t, 10>;

// Exact: every double, denormals included, has an extended value. Infinities keep their sign;
// a NaN becomes a quiet NaN that keeps the sign and the payload's top bits.
Ext80Bytes encodeExtended(double v);

// Rounds to the nearest double (ties to even): too large gives an infinity, too small a denormal
// or a signed zero. The exponent 0x7FFF gives an infinity when the 63 fraction bits are 0, else a
// quiet NaN. Other significands without the integer bit (denormals, pseudo-denormals, unnormals)
// are taken at the value their bits spell.
double decodeExtended(const std::uint8_t* b);
inline double decodeExtended(const Ext80Bytes& b) {
    return decodeExtended(b.data());
}

} // namespace pvz
