#include "engine/rowranges.h"

#include "engine/calcmsg.h"
#include "model/rangemessage.h"
#include "model/rows.h"

#include <cmath>

namespace pvz {

namespace {

// A choice row holds the number of its chosen item, 1 for the first; 0 means nothing is chosen.
bool checkChoice(int window, int kind, int arrayKind, int item, int code, double value, std::string& error) {
    const int count = choiceCount(code);
    const double chosen = std::nearbyint(value);
    if (count == 0 || (chosen >= 1 && chosen <= count)) return true;
    const auto& items = choiceList(code);
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    error = calcmsg::rowLabel(window, kind, arrayKind, item) + ": choose " + list +
            (value == 0 ? " (nothing is chosen)." : " (it is " + calcmsg::num(value) + ").");
    return false;
}

} // namespace

bool checkRowRange(int window, int kind, int arrayKind, int item, double siValue, int month,
                   UnitSystemType shown, std::string& error) {
    RowNumbers row;
    if (!windowRowNumbers(window, kind, arrayKind, item, row)) return true;
    if (isChoiceCode(row.code)) return checkChoice(window, kind, arrayKind, item, row.code, siValue, error);
    const double value = calcmsg::shownValue(row.unit, siValue, shown);
    const RangeCheck check = rangeCheck(testTypeOf(row.code));
    if (rangeAccepts(check, value)) return true; // no text is made for a pass
    std::string refused = rangeRefusal(testTypeOf(row.code), value,
                                       NumberFormat{FixedDecimal, static_cast<std::int16_t>(row.digits)});
    if (!refused.empty() && refused.back() == '.') refused.pop_back();
    // the bound the value broke: the upper one of a range it lies above, else the lower one
    const double bound = check.kind == RangeKind::AboveUpTo || check.kind == RangeKind::Within
                             ? (value > check.hi ? check.hi : check.lo)
                             : check.lo;
    const std::string shownValue =
        calcmsg::apart(value, bound, [&check](double v) { return !rangeAccepts(check, v); }).value;
    error = calcmsg::rowLabel(window, kind, arrayKind, item) + ": " + refused + " (it is " + shownValue +
            (month > 0 ? " in " + calcmsg::monthName(month) : std::string()) + ").";
    return false;
}

} // namespace pvz
