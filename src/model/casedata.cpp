#include "model/casedata.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pvz {

namespace {
void checkAddress(int window, int kind, int item) {
    if (window < 1 || window > 2 || kind < 1 || kind > 9 || item < 0 || item > 30)
        throw std::out_of_range("parameter block address out of range");
}
} // namespace

double ParamBlock::get(int window, int kind, int item) const {
    checkAddress(window, kind, item);
    return decodeReal48(bytes_.data() + offset(window, kind, item));
}

void ParamBlock::set(int window, int kind, int item, double v) {
    checkAddress(window, kind, item);
    auto b = encodeReal48(v);
    if (!b) throw std::range_error("parameter value out of the storable range");
    std::copy(b->begin(), b->end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset(window, kind, item)));
}

namespace {
struct DeclTables {
    std::array<double, 13> cos{}, sin{};
    DeclTables() {
        for (int m = 1; m <= 12; ++m) {
            cos[m] = std::cos(MonthDeclination[m] * 0.017453);
            sin[m] = std::sin(MonthDeclination[m] * 0.017453);
        }
    }
};
const DeclTables& declTables() {
    static const DeclTables t;
    return t;
}
} // namespace

const std::array<double, 13>& cosDeclination() {
    return declTables().cos;
}
const std::array<double, 13>& sinDeclination() {
    return declTables().sin;
}

} // namespace pvz
