#include "engine/calcmsg.h"

#include "model/rows.h"
#include "model/units.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pvz::calcmsg {

namespace {

std::string general(double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    return std::string(buf, r.ptr);
}

double parsed(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// v with `digits` significant digits: the nearest such number (direction 0), or the nearest
// not above v (direction -1) or not below it (+1).
std::string roundedText(double v, int digits, int direction) {
    const std::string nearest = general(v, digits);
    const double shown = parsed(nearest);
    if (direction == 0 || !std::isfinite(v) || (direction < 0 ? shown <= v : shown >= v)) return nearest;
    // One unit of the last digit the other way, counted on the decimal digits themselves.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, digits - 1);
    const std::string sci(buf, r.ptr); // d.ddddde±x
    const std::size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, 1) + sci.substr(2, e - 2);
    int exponent = std::atoi(sci.c_str() + e + 1);
    // toward zero when the value is positive and must not be exceeded, or negative and must not
    // be undercut; away from zero otherwise
    const bool towardZero = (direction < 0) == (v > 0);
    if (towardZero) {
        int i = static_cast<int>(mantissa.size()) - 1;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '0')
            mantissa[static_cast<std::size_t>(i--)] = '9';
        if (i >= 0) --mantissa[static_cast<std::size_t>(i)];
        if (mantissa[0] == '0') { // 1.00000 became 0.99999: 9.99999 one decade lower
            mantissa = std::string(mantissa.size(), '9');
            --exponent;
        }
    } else {
        int i = static_cast<int>(mantissa.size()) - 1;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '9')
            mantissa[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++mantissa[static_cast<std::size_t>(i)];
        } else { // 9.99999 became 10.0000
            mantissa.insert(0, "1");
            mantissa.pop_back();
            ++exponent;
        }
    }
    const std::string text = (v < 0 ? "-" : "") + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" +
                             std::to_string(exponent);
    return general(parsed(text), digits);
}

} // namespace

std::string num(double v) {
    return general(v, 6);
}

ValueAndLimit apart(double value, double limit, const std::function<bool(double)>& refused) {
    // The side of the limit the check accepts: the other side from the value, or for a value at
    // the limit itself, the side where a value just next to it passes.
    int side = value > limit ? -1 : 1;
    if (value == limit)
        side = !refused(std::nextafter(limit, -HUGE_VAL))  ? -1
               : !refused(std::nextafter(limit, HUGE_VAL)) ? 1
                                                           : 0;
    ValueAndLimit out;
    for (int digits = 6; digits <= 17; ++digits) {
        out = {roundedText(value, digits, 0), roundedText(limit, digits, side)};
        const double v = parsed(out.value), l = parsed(out.limit);
        // the same text for both only where the value is the limit, written exactly
        if (refused(v) && (v != l || (value == limit && l == limit))) break;
    }
    return out;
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
    return monthName(m) + ", hour " + std::to_string(h - 1) + " - " + std::to_string(h);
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
