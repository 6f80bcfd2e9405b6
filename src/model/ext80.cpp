#include "model/ext80.h"

#include <bit>
#include <cmath>
#include <limits>

namespace pvz {

namespace {
constexpr int Bias = 16383;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

Ext80Bytes pack(bool negative, int exponent, std::uint64_t significand) {
    Ext80Bytes out{};
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>((significand >> (8 * i)) & 0xFF);
    const unsigned top = static_cast<unsigned>(exponent) | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(top & 0xFF);
    out[9] = static_cast<std::uint8_t>(top >> 8);
    return out;
}
} // namespace

Ext80Bytes encodeExtended(double v) {
    const bool negative = std::signbit(v);
    if (v == 0) return pack(negative, 0, 0);
    if (std::isinf(v)) return pack(negative, 0x7FFF, IntegerBit);
    if (std::isnan(v)) {
        // The double's 51 payload bits move to the top of the extended fraction, quiet bit set.
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        const std::uint64_t payload = bits & ((std::uint64_t{1} << 51) - 1);
        return pack(negative, 0x7FFF, IntegerBit | (std::uint64_t{1} << 62) | (payload << 11));
    }
    int e2 = 0;
    const double m = std::frexp(std::fabs(v), &e2);                         // |v| = m * 2^e2, m in [0.5, 1)
    const auto significand = static_cast<std::uint64_t>(std::ldexp(m, 64)); // exact, top bit set
    return pack(negative, e2 - 1 + Bias, significand);
}

double decodeExtended(const std::uint8_t* b) {
    std::uint64_t sig = 0;
    for (int i = 7; i >= 0; --i) sig = (sig << 8) | b[i];
    const unsigned top = static_cast<unsigned>(b[8]) | (static_cast<unsigned>(b[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);
    const double sign = negative ? -1.0 : 1.0;

    if (exponent == 0x7FFF) {
        if ((sig & ~IntegerBit) == 0) return sign * std::numeric_limits<double>::infinity();
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    }
    if (sig == 0) return sign * 0.0;

    // value = sig * 2^(e - Bias - 63), with e = 1 for the denormal exponent 0.
    const int lead = std::countl_zero(sig);
    sig <<= lead; // now the top bit is set
    // Value = 1.xxx * 2^unbiased.
    const int unbiased = (exponent == 0 ? 1 : exponent) - Bias - lead;

    // Bits of the double's significand that can be kept: 53 for normal results, fewer as the
    // result sinks into the denormal range (2^-1074 is the smallest step).
    int keep = 53;
    if (unbiased < -1022) keep = 53 - (-1022 - unbiased);
    if (keep < 0) return sign * 0.0; // below half the smallest denormal

    std::uint64_t kept = 0;
    if (keep > 0) kept = sig >> (64 - keep);
    // Round to nearest, ties to even, on the dropped bits.
    const int dropped = 64 - keep; // 11..64
    const std::uint64_t rest = dropped == 64 ? sig : sig & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1u))) ++kept;
    // kept * 2^(unbiased - keep + 1) is exact in a double (or overflows to infinity).
    const int scale = unbiased - keep + 1;
    if (unbiased > 1023) return sign * std::numeric_limits<double>::infinity();
    return sign * std::ldexp(static_cast<double>(kept), scale);
}

} // namespace pvz
