#include "engine/rowranges.h"

#include "engine/calcmsg.h"
#include "model/rangemessage.h"
#include "model/rows.h"

namespace pvz {

bool checkRowRange(int window, int kind, int arrayKind, int item, double siValue, int month, UnitSystemType shown,
                   std::string& error) {
    int code = 0, digits = 0;
    if (!windowRowCode(window, kind, arrayKind, item, code, digits) || isChoiceCode(code)) return true;
    const int unit = windowRowUnit(window, kind, arrayKind, item);
    const double value = unit > 0 ? calcmsg::shownValue(unit, siValue, shown) : siValue;
    if (rangeAccepts(rangeCheck(testTypeOf(code)), value)) return true; // no text is made for a pass
    std::string refused =
        rangeRefusal(testTypeOf(code), value, NumberFormat{FixedDecimal, static_cast<std::int16_t>(digits)});
    if (!refused.empty() && refused.back() == '.') refused.pop_back();
    error = calcmsg::rowLabel(window, kind, arrayKind, item) + ": " + refused + " (it is " + calcmsg::num(value) +
            (month > 0 ? " in " + calcmsg::monthName(month) : std::string()) + ").";
    return false;
}

} // namespace pvz
