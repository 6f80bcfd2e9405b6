#include "model/rangemessage.h"

#include "model/real48.h"
#include "model/rows.h"

namespace pvz {

std::string rangeRefusal(int testType, double value, NumberFormat form) {
    const RangeCheck rc = rangeCheck(testType);
    if (rangeAccepts(rc, value)) return {};
    switch (rc.kind) {
    case RangeKind::Positive:
        return "This parameter must have a positive value.";
    case RangeKind::NonNegative:
        return "This parameter value must be >= 0.";
    case RangeKind::AtLeastOne:
        return "This parameter must be >= 1.0";
    default:
        return "This parameter must be >= " + formatReal(rc.lo, form) + " and <= " + formatReal(rc.hi, form);
    }
}

std::string storageMessage(double value, NumberFormat form) {
    if (!fitsReal48(value)) return "This value is too large to be stored.";
    if (isSeriesMarker(roundToReal48(value)))
        return "This parameter must be > " + formatReal(SeriesMarkerLimit, form);
    return {};
}

} // namespace pvz
