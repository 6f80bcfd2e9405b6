#include "model/heldvalue.h"

#include "model/real48.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pvz {

namespace {

// The most decimals a held value is shown with; a value needing more keeps the row's format.
constexpr int MostHeldDecimals = 15;

} // namespace

NumberFormat heldValueFormat(double value, NumberFormat rowForm) {
    if (rowForm.Style != FixedDecimal || value == 0 || !std::isfinite(value) || !fitsReal48(value))
        return rowForm;
    const double held = roundToReal48(value);
    for (int digits = 1; digits <= HeldValueDigits; ++digits) {
        // The value rounded to `digits` significant digits, as d.ddddde±xx.
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", digits - 1, held);
        const double decimal = std::strtod(text, nullptr);
        if (!fitsReal48(decimal) || roundToReal48(decimal) != held) continue;
        const char* e = std::strchr(text, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        const int decimals = std::max(0, digits - 1 - exponent);
        if (decimals <= rowForm.Digits || decimals > MostHeldDecimals) return rowForm;
        return NumberFormat{FixedDecimal, static_cast<std::int16_t>(decimals)};
    }
    return rowForm;
}

} // namespace pvz
