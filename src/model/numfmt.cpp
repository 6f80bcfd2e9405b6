#include "model/numfmt.h"

#include "model/calcmath.h"
#include "model/messages.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace pvz {

namespace {

// A text never grows past the capacity of the program's working strings.
constexpr std::size_t TextCapacity = 255;
// The real-to-text conversion carries at most 18 significant digits; further digits are zeros.
constexpr int MaxSignificant = 18;
// Beyond this magnitude fixed notation gives way to exponent notation in a 21-character field.
constexpr Extended FixedLimit = 1e36L;

char defaultSeparator() {
    return '.';
}
char (*separatorProvider)() = &defaultSeparator;

// x in exponent notation: "d.ddd" with `digits` decimals (1..17), then the exponent; returns the
// mantissa text (with its sign) and the decimal exponent.
void scientific(Extended x, int digits, std::string& mantissa, int& exponent) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits);
    const std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    const auto e = t.find('e');
    mantissa.assign(t.substr(0, e));
    exponent = std::atoi(std::string(t.substr(e + 1)).c_str());
}

// Exponent notation in a field of digits + 9 characters, with the exponent's leading zeros and
// the Digits = 0 rule applied: 12.5 with 3 digits gives 1.250E+01, with 0 digits 1E+01.
std::string exponentText(Extended x, int digits) {
    const int d = digits < 1 ? 1 : (digits > 17 ? 17 : digits);
    std::string s;
    int e = 0;
    scientific(x, d, s, e);
    const int ae = e < 0 ? -e : e;
    const std::size_t posE = s.size();
    s += 'E';
    s += e < 0 ? '-' : '+';
    s += static_cast<char>('0' + ae / 1000 % 10);
    s += static_cast<char>('0' + ae / 100 % 10);
    s += static_cast<char>('0' + ae / 10 % 10);
    s += static_cast<char>('0' + ae % 10);
    // Up to two leading zeros of the exponent go: E+0005 -> E+05, E-0123 -> E-123.
    for (int k = 0; k < 2; ++k)
        if (s[posE + 2] == '0') s.erase(posE + 2, 1);
    if (digits == 0) s.erase(posE - 2, 2);
    return s;
}

// Fixed notation with `digits` decimals (>= 0), rounded to the nearest; beyond 18 significant
// digits the text continues with zeros.
std::string fixedText(Extended x, int digits) {
    std::string mant;
    int e = 0;
    if (x != 0) scientific(x, MaxSignificant - 1, mant, e);
    if (x == 0 || e + 1 + digits <= MaxSignificant) {
        std::string buf(static_cast<std::size_t>(digits) + 64, '\0');
        const auto r =
            std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, digits);
        buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
        return buf;
    }
    // All 18 digits fall in front of the last decimal: spell them out and pad with zeros.
    std::string out;
    std::string sig;
    for (char c : mant) {
        if (c == '-')
            out += '-';
        else if (c != '.')
            sig += c;
    }
    if (e >= 0) {
        for (int i = 0; i <= e; ++i) out += i < MaxSignificant ? sig[static_cast<std::size_t>(i)] : '0';
    } else {
        out += '0';
    }
    if (digits > 0) {
        out += '.';
        std::string frac;
        if (e < 0) frac.assign(static_cast<std::size_t>(-e - 1), '0');
        if (e + 1 < MaxSignificant) frac += sig.substr(static_cast<std::size_t>(e < 0 ? 0 : e + 1));
        frac.resize(static_cast<std::size_t>(digits), '0');
        out += frac;
    }
    return out;
}

// The text of a value that is not a number or an overflowed result.
bool nonFiniteText(Extended x, std::string& s) {
    if (std::isnan(x))
        s = "NAN";
    else if (std::isinf(x))
        s = x < 0 ? "-INF" : "INF";
    else
        return false;
    return true;
}

void capText(std::string& s) {
    if (s.size() > TextCapacity) s.resize(TextCapacity);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool isInfinityValue(Extended x) {
    const Extended a = std::fabs(x);
    return a == InfinityValue || a == static_cast<Extended>(1e99);
}

std::string formatReal(Extended x, NumberFormat form) {
    std::string s;
    if (nonFiniteText(x, s)) return s;
    if (x == 0) x = 0; // no sign on a zero
    if (form.Style == FixedDecimal) {
        if (form.Digits < 0 || std::fabs(x) >= FixedLimit)
            s = exponentText(x, 12);
        else
            s = fixedText(x, form.Digits);
    } else {
        s = exponentText(x, form.Digits);
    }
    if (isInfinityValue(x)) s = x < 0 ? "-inf" : "inf";
    capText(s);
    return s;
}

std::string formatRealToFit(Extended x, NumberFormat form,
                            const std::function<bool(const std::string&)>& fits) {
    std::string s = formatReal(x, form);
    if (fits(s) || !std::isfinite(x) || isInfinityValue(x)) return s;
    for (int digits = 17; digits >= 1; --digits) {
        s = exponentText(x, digits);
        if (fits(s)) break;
    }
    return s;
}

void autoNumberFormat(NumberFormat& form, int n, Extended& x) {
    form = {FixedDecimal, 1};
    if (x == 0) {
        form = {FixedDecimal, 2};
        return;
    }
    const Extended ax = std::fabs(x);
    if (!std::isfinite(x) || ax < 1e-6L) {
        form = {FloatDecimal, static_cast<std::int16_t>(n - 1)};
        return;
    }
    const int d = static_cast<int>(std::trunc(n - std::log(ax) / 2.3025L));
    form.Digits = static_cast<std::int16_t>(d);
    if (d > n || d < 0) {
        if (ax > integerPower(n, 10))
            form.Digits = 0;
        else if (ax > integerPower(n - 1, 10))
            form.Digits = static_cast<std::int16_t>(n);
    }
    if (ax > 1e6L) form = {FloatDecimal, static_cast<std::int16_t>(n - 1)};
}

std::string formatValue(Extended x, NumberFormat form) {
    if (form.Style != Auto) return formatReal(x, form);
    std::string s;
    if (nonFiniteText(x, s)) return s;
    if (x == 0) x = 0;
    autoNumberFormat(form, 4, x);
    if (form.Style == FixedDecimal) {
        s = fixedText(x, form.Digits);
        if (form.Digits > 0)
            while (!s.empty() && s.back() == '0') s.pop_back();
    } else {
        s = exponentText(x, form.Digits);
    }
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (isInfinityValue(x)) s = x < 0 ? "-infinity" : "infinity";
    if (separatorProvider() != '.') {
        const auto p = s.find('.');
        if (p != std::string::npos) s[p] = ',';
    }
    capText(s);
    return s;
}

bool parseReal(const std::string& s, Extended& value) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t numStart = i;
    // Decimal magnitude of the first significant digit, for telling overflow from underflow.
    long magnitude = 0;
    bool seenNonZero = false;
    std::size_t intDigits = 0, fracDigits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++intDigits)
        if (!seenNonZero && s[i] != '0')
            seenNonZero = true, magnitude = 0;
        else if (seenNonZero)
            ++magnitude;
    if (i < n && s[i] == '.') {
        ++i;
        for (; i < n && isDigit(s[i]); ++i, ++fracDigits)
            if (!seenNonZero && s[i] != '0')
                seenNonZero = true, magnitude = -static_cast<long>(fracDigits) - 1;
    }
    if (intDigits + fracDigits == 0) return false;
    long exponent = 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
        std::size_t expDigits = 0;
        for (; i < n && isDigit(s[i]); ++i, ++expDigits)
            if (exponent < 1000000) exponent = exponent * 10 + (s[i] - '0');
        if (expDigits == 0) return false;
        if (negExp) exponent = -exponent;
    }
    if (i != n) return false;

    // The syntax is settled; the nearest extended value comes from the standard conversion,
    // which takes no leading '+'.
    const char* first = s.data() + (s[start] == '+' ? numStart : start);
    const char* last = s.data() + n;
    Extended v = 0;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude + exponent > 0) return false; // too large for any real
        // Too small for any real. Zero would hide that the text named something else: the
        // smallest real of its sign stands for it, which every reader refuses as too close to 0
        // to be held. A mantissa of zeros ("0e-5000") is 0 and never gets here.
        v = std::numeric_limits<Extended>::denorm_min();
        if (s[start] == '-') v = -v;
    } else if (r.ec != std::errc() || r.ptr != last) {
        return false;
    }
    value = v;
    return true;
}

Extended parseRealOrInfinity(const std::string& s, bool& ok) {
    ok = true;
    const std::string u = upperCaseAscii(s);
    if (u == "INF") return InfinityValue;
    if (u == "-INF") return -InfinityValue;
    Extended v = 0;
    ok = parseReal(u, v);
    return ok ? v : 0;
}

bool readRangedReal(const std::string& text, int kind, Extended lo, Extended hi, Extended& value) {
    bool ok = true;
    Extended v = 0;
    const bool converted = parseReal(text.empty() ? std::string(" ") : text, v);
    if (kind < 0) {
        soundBeep();
        ok = false;
    }
    if (!converted) {
        soundBeep();
        ok = false;
    }
    if (ok && kind >= 1 && kind <= 7) {
        bool inRange = true;
        switch (kind) {
        case 1:
            inRange = v > lo;
            break;
        case 2:
            inRange = v >= lo;
            break;
        case 3:
        case 6:
            inRange = lo <= v && v <= hi;
            break;
        case 4:
            inRange = v <= hi;
            break;
        case 5:
            inRange = lo < v && v < hi;
            break;
        case 7:
            inRange = lo <= v && v < hi;
            break;
        }
        if (!inRange) {
            soundBeep();
            ok = false;
        }
    }
    value = ok ? v : 0;
    return ok;
}

void setDecimalSeparatorProvider(char (*provider)()) {
    separatorProvider = provider ? provider : &defaultSeparator;
}

std::string upperCaseAscii(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

void trimBlanks(std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace pvz
