#include "model/real48.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pvz {

double decodeReal48(const std::uint8_t* b) {
    if (b[0] == 0) return 0.0;
    std::uint64_t frac = 0;
    for (int i = 4; i >= 0; --i) frac = (frac << 8) | b[1 + i];
    const std::uint64_t sign = (frac >> 39) & 1u;
    frac &= (std::uint64_t{1} << 39) - 1;
    // Every six-byte value is exact as a double: same implicit 1, wider fraction and exponent.
    const std::uint64_t bits =
        (sign << 63) | (static_cast<std::uint64_t>(b[0] - 129 + 1023) << 52) | (frac << 13);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::optional<Real48Bytes> encodeReal48(double v) {
    Real48Bytes out{};
    if (!std::isfinite(v)) return std::nullopt;
    if (v == 0.0) return out;
    const bool negative = std::signbit(v);
    int exp2 = 0;
    const double m = std::frexp(std::fabs(v), &exp2); // |v| = m * 2^exp2, m in [0.5, 1)
    // |v| = (2m) * 2^(exp2-1); the stored exponent is exp2 - 1 + 129.
    int e = exp2 + 128;
    // 40 significant bits: the implicit 1 and the 39-bit fraction. Round to nearest, ties to even.
    double scaled = std::ldexp(m, 40); // in [2^39, 2^40)
    double rounded = std::nearbyint(scaled);
    std::uint64_t mant = static_cast<std::uint64_t>(rounded);
    if (mant == (std::uint64_t{1} << 40)) { // carried into the next power of two
        mant >>= 1;
        ++e;
    }
    if (e <= 0) {
        return out; // too small: flush to zero
    }
    if (e > 255) return std::nullopt;
    std::uint64_t frac = mant & ((std::uint64_t{1} << 39) - 1);
    if (negative) frac |= std::uint64_t{1} << 39;
    out[0] = static_cast<std::uint8_t>(e);
    for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>((frac >> (8 * i)) & 0xFF);
    return out;
}

double roundToReal48(double v) {
    auto bytes = encodeReal48(v);
    if (!bytes) throw std::range_error("value out of the range of a six-byte real");
    return decodeReal48(*bytes);
}

bool fitsReal48(double v) {
    return encodeReal48(v).has_value();
}

namespace {

// The largest magnitude for a result beyond the range, and the sign of x put back.
double storedWithSign(double magnitude, long double x) {
    if (!(magnitude <= Real48Max)) magnitude = Real48Max;
    return roundToReal48(x < 0 ? -magnitude : magnitude);
}

} // namespace

double toReal48(long double x) {
    if (std::isnan(x) || x == 0) return 0.0;
    // Kept for speed (every calculation of an English case converts its location): with the
    // 80-bit format, the 64-bit significand is rounded to 40 bits (ties to even) as integers.
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
        std::memcpy(&significand, &x, sizeof significand);
        std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signAndExponent);
        const int exponent = signAndExponent & 0x7FFF;
        if (exponent != 0 && exponent != 0x7FFF && (significand >> 63) != 0) {
            std::uint64_t q = significand >> 24;
            const std::uint64_t rest = significand & 0xFFFFFF;
            if (rest > 0x800000 || (rest == 0x800000 && (q & 1) != 0)) ++q;
            int e = exponent - 16383; // |x| in [2^e, 2^(e+1))
            if (q == std::uint64_t{1} << 40) {
                q >>= 1;
                ++e;
            }
            if (e < -128 || e > 126) return storedWithSign(std::ldexp(static_cast<double>(q), e - 39), x);
            // In the six-byte range the 40 significant bits are the six-byte value itself.
            const std::uint64_t bits = (static_cast<std::uint64_t>(signAndExponent >> 15) << 63) |
                                       (static_cast<std::uint64_t>(e + 1023) << 52) |
                                       ((q & ((std::uint64_t{1} << 39) - 1)) << 13);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
    }
    int e = 0;
    const long double m = std::frexp(std::fabs(x), &e);
    const long double r = std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
    return storedWithSign(static_cast<double>(r), x);
}

} // namespace pvz
