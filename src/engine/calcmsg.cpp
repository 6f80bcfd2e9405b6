#include "engine/calcmsg.h"

#include "model/rows.h"
#include "model/units.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pvz::calcmsg {

std::string num(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

std::string numNotAbove(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 5);
    std::string digits(buf, r.ptr); // d.ddddde±x, the sixth digit rounded
    double shown = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), shown);
    if (std::fabs(shown) <= std::fabs(v)) return num(shown);
    // one unit of the sixth digit toward zero
    const int exponent = std::atoi(digits.c_str() + digits.find('e') + 1);
    const double step = std::pow(10.0, exponent - 5);
    return num(std::trunc(v / step) * step);
}

double shownValue(int unit, double si, UnitSystemType shown) {
    return shown == Eng && unit > 0 ? toEng(unit, si) : si;
}

std::string unitName(int unit, UnitSystemType shown) {
    const UnitInfo& u = unitInfo(unit);
    return shown == Eng ? u.eng : u.si;
}

std::string rowLabel(int window, int kind, int arrayKind, int item) {
    RowDef r;
    if (!windowRow(window, kind, arrayKind, item, r)) return "item " + std::to_string(item);
    std::string s = r.label;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string monthName(int m) {
    if (m < 1 || m > 12) return "month " + std::to_string(m);
    return MonthNames[static_cast<std::size_t>(m)];
}

std::string periodName(int m, int h) {
    if (m == 13) return "the year";
    if (h == 0) return monthName(m);
    return monthName(m) + ", hour " + std::to_string(h);
}

const char* resultColumnName(int c) {
    static const char* const names[7] = {"",
                                         "solar energy",
                                         "array efficiency",
                                         "load",
                                         "fraction of the load met",
                                         "energy sold or left over",
                                         "energy bought"};
    return c >= 1 && c <= 6 ? names[c] : "";
}

} // namespace pvz::calcmsg
