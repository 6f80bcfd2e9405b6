/*
 * Turns a number's range and storage tests into the words shown to the user. rangeRefusal asks
 * rangeCheck and rangeAccepts whether a value passes, and builds a text only when it fails.
 * real48Message and storageMessage test the six-byte format through fitsReal48 and roundToReal48.
 * An empty string always means the value is accepted.
 */
#include "model/rangemessage.h"

#include "model/real48.h"
#include "model/rows.h"

namespace pvz {

namespace {

std::string refusalOf(const RangeCheck& rc, NumberFormat form) {
    switch (rc.kind) {
    case RangeKind::Positive:
        return "This parameter must have a positive value.";
    case RangeKind::NonNegative:
        return "This parameter value must be >= 0.";
    case RangeKind::AtLeastOne:
        return "This parameter must be >= 1.0";
    case RangeKind::AboveUpTo: // the low bound itself is refused: the message says so
        // Both bounds are written with no decimals here, whatever form the caller passes: lo 0 and
        // hi 100 give "> 0 and <= 100".
        return "This parameter must be > " + formatReal(rc.lo, {FixedDecimal, 0}) +
               " and <= " + formatReal(rc.hi, {FixedDecimal, 0});
    default:
        return "This parameter must be >= " + formatReal(rc.lo, form) + " and <= " + formatReal(rc.hi, form);
    }
}

} // namespace

std::string rangeRefusal(int testType, double value, NumberFormat form) {
    const RangeCheck rc = rangeCheck(testType);
    return rangeAccepts(rc, value) ? std::string() : refusalOf(rc, form);
}

std::string real48Message(long double value) {
    const double v = static_cast<double>(value);
    if (!fitsReal48(v)) return "This value is too large to be stored.";
    // fitsReal48 has already passed, so roundToReal48 cannot throw here.
    if (value != 0 && roundToReal48(v) == 0)
        return "This value is too close to 0 to be stored: it would be kept as 0.";
    return {};
}

std::string storageMessage(long double value, NumberFormat form) {
    if (std::string refused = real48Message(value); !refused.empty()) return refused;
    if (isSeriesMarker(roundToReal48(static_cast<double>(value))))
        return "This parameter must be > " + formatReal(SeriesMarkerLimit, form);
    return {};
}

} // namespace pvz
