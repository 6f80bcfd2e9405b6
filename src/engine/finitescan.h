#pragma once
// Quick finiteness scans of result and input tables: one pass without branches, for the usual
// case where every value is a number; a caller that gets false walks the table to name the
// first value that is not.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pvz {

// True when no double of the range is an infinity or a NaN. The exponent field plus one in its
// lowest bit carries into the sign bit exactly when all eleven exponent bits are set.
inline bool allFinite(const double* first, std::size_t count) {
    constexpr std::uint64_t exponent = 0x7FF0000000000000u, exponentOne = 0x0010000000000000u;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, first + i, sizeof bits);
        carry |= (bits & exponent) + exponentOne;
    }
    return (carry >> 63) == 0;
}

// The same over a table of doubles (nested std::arrays of double).
template <class Table> bool tableFinite(const Table& t) {
    static_assert(sizeof(t) % sizeof(double) == 0);
    return allFinite(reinterpret_cast<const double*>(&t), sizeof(t) / sizeof(double));
}

} // namespace pvz
