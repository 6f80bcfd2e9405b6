#pragma once
// The six-byte real used by every stored parameter, weather value and monthly series.
//   byte 0      exponent, bias 129 (0 means the value is zero)
//   bytes 1..5  39-bit fraction, little-endian, with an implicit leading 1
//   bit 7 of byte 5  the sign
#include <array>
#include <cstdint>
#include <optional>

namespace pvz {

using Real48Bytes = std::array<std::uint8_t, 6>;

// Largest magnitude a six-byte real holds: (2 - 2^-39) * 2^126, about 1.7014118346031e38.
inline constexpr double Real48Max = 0x1.fffffffffep+126;

// Decodes six bytes; exponent byte 0 gives 0.0 whatever the other bytes hold.
double decodeReal48(const std::uint8_t* b);
inline double decodeReal48(const Real48Bytes& b) {
    return decodeReal48(b.data());
}

// Encodes with round-to-nearest (ties to even). Values too small for the format flush to zero.
// NaN, infinities and magnitudes beyond the format's range give std::nullopt.
std::optional<Real48Bytes> encodeReal48(double v);

// The value as it would come back from storage (rounded to six-byte precision). Out-of-range
// values throw std::range_error.
double roundToReal48(double v);

// True when the value fits the six-byte format.
bool fitsReal48(double v);

// An extended-precision result stored as a six-byte real: rounded to nearest at 40 significant
// bits, tiny values flushed to zero, NaN taken as 0, values beyond the range held at the largest
// magnitude.
double toReal48(long double x);

} // namespace pvz
