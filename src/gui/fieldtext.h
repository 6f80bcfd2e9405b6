#pragma once
// A number in a line edit: a value too wide for the field shows in exponent notation, with as
// many digits as fit, instead of being cut off.
#include "model/numfmt.h"

#include <QString>

class QLineEdit;

namespace pvz {

// The value in form (formatReal), or, when that text is wider than the field's room for text,
// in exponent notation with as many decimals as fit (formatRealToFit).
QString fittingNumberText(const QLineEdit& field, Extended value, NumberFormat form);

} // namespace pvz
