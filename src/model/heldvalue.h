#pragma once
// How a field or grid cell writes the value it holds: with the row's decimals, or with more where
// the value is a decimal the six-byte real holds exactly enough to give it back (as the user typed
// it), so that a field, its copy and its printout never show another number than the one the
// calculation uses.
#include "model/numfmt.h"

namespace pvz {

// The most significant digits of a value shown whole although its row has fewer decimals: every
// decimal of up to 11 significant digits comes back unchanged from a six-byte real (39 bits of
// fraction, about 11.7 digits), while a value converted into other units needs 12 or more in
// nearly every case.
inline constexpr int HeldValueDigits = 11;

// The format for a stored (six-byte) value on a row of format rowForm: rowForm, or fixed
// notation with as many decimals as the value needs when the shortest decimal that reads back to
// it has at most HeldValueDigits significant digits and more decimals than the row (2.9238 and
// 1.5 on a row of whole numbers, 0.1234 and 0.1234567 on a row of three decimals). A value that no
// such decimal stands for (a value converted into other units) keeps the row's format, as does
// every format but fixed.
NumberFormat heldValueFormat(double value, NumberFormat rowForm);

} // namespace pvz
