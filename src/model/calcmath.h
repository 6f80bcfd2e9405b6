#pragma once
// Maths in extended precision with the program's own literal constants (a five-digit half pi,
// powers that fold non-positive bases to zero): the calculations keep these exact forms so
// that their results do not move in the last digits.
#include "model/appstate.h"

#include <cstdint>

namespace pvz {

// exp(e ln b) for b > 0; 0 for b <= 0, whatever the exponent.
Extended powerOrZero(Extended base, Extended exponent);
// 1.5708 - arctan(x / sqrt(1 - x^2)), x clipped to +-0.9999999999999 first.
double clippedArcCos(double x);
// ln x / 2.3025851 (the program's own eight-digit divisor, so that rounded axis steps come out
// as they always have). x must be positive.
Extended Log10(Extended x);
// x^n by repeated multiplication (n > 0) or division (n < 0); 1 for n = 0.
Extended integerPower(std::int32_t n, Extended x);

} // namespace pvz
