#include "engine/rowranges.h"

#include "engine/calcmsg.h"
#include "model/rangemessage.h"
#include "model/rows.h"

namespace pvz {

bool checkRowRange(int window, int kind, int arrayKind, int item, double siValue, int month,
                   UnitSystemType shown, std::string& error) {
    RowNumbers row;
    if (!windowRowNumbers(window, kind, arrayKind, item, row) || isChoiceCode(row.code)) return true;
    const double value = row.unit > 0 ? calcmsg::shownValue(row.unit, siValue, shown) : siValue;
    if (rangeAccepts(rangeCheck(testTypeOf(row.code)), value)) return true; // no text is made for a pass
    std::string refused = rangeRefusal(testTypeOf(row.code), value,
                                       NumberFormat{FixedDecimal, static_cast<std::int16_t>(row.digits)});
    if (!refused.empty() && refused.back() == '.') refused.pop_back();
    error = calcmsg::rowLabel(window, kind, arrayKind, item) + ": " + refused + " (it is " + calcmsg::num(value) +
            (month > 0 ? " in " + calcmsg::monthName(month) : std::string()) + ").";
    return false;
}

} // namespace pvz
