#pragma once
// How a parameter field writes the value it holds: with the row's decimals, or with more where
// the value is a decimal of few digits that has more (as the user typed it), so that a field, its
// copy and its printout never show another number than the one the calculation uses.
#include "model/numfmt.h"

namespace pvz {

// The most significant digits of a value shown whole although its row has fewer decimals.
inline constexpr int HeldValueDigits = 6;

// The format for a stored (six-byte) value on a row of format rowForm: rowForm, or fixed
// notation with as many decimals as the value needs when it is a decimal of at most
// HeldValueDigits significant digits with more decimals than the row (2.9238 and 1.5 on a row of
// whole numbers, 0.1234 on a row of three decimals). A value that no such decimal stands for (a
// value converted into other units) keeps the row's format, as does every format but fixed.
NumberFormat heldValueFormat(double value, NumberFormat rowForm);

} // namespace pvz
