#include "model/casesetup.h"

#include "model/real48.h"
#include "model/rows.h"
#include "model/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace pvz {

namespace {

int windowKind(const CaseData& cs, int window) {
    return cs.windowType[static_cast<std::size_t>(window)];
}

// The slice (W, windowType[W]) lies inside the parameter block.
bool sliceAddressable(const CaseData& cs, int window) {
    if (window < 1 || window > 2) return false;
    const int kind = windowKind(cs, window);
    return kind >= 1 && kind <= 9;
}

// The unit of item `item` of the window when the unit conversion touches its value (a number row
// with a unit, not the location); 0 otherwise.
int convertedRowUnit(int window, int kind, int arrayKind, int item) {
    RowNumbers r;
    if (!windowRowNumbers(window, kind, arrayKind, item, r)) return 0;
    return r.code == LocationRowCode || isChoiceCode(r.code) ? 0 : r.unit;
}

// The units the conversion of a slice works with, by item: convertedRowUnit, and whether that
// unit is the same in both systems.
struct SliceUnits {
    std::array<int, 31> unit{};
    std::array<bool, 31> same{};
};

// Kept for speed (every calculation of an English case converts its slices): the slices' units
// worked out once for every window, kind and array kind (any array kind outside 1..4 has no
// array rows, like 0).
const SliceUnits& sliceUnits(int window, int kind, int arrayKind) {
    using Table = std::array<std::array<std::array<SliceUnits, 5>, 10>, 3>;
    static const auto table = [] {
        auto t = std::make_unique<Table>();
        for (int w = 1; w <= 2; ++w)
            for (int k = 1; k <= 9; ++k)
                for (int a = 0; a <= 4; ++a) {
                    SliceUnits& s = (*t)[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)]
                                        [static_cast<std::size_t>(a)];
                    const int n = std::min(windowRowCount(w, k, a), 30);
                    for (int i = 1; i <= n; ++i) {
                        const auto ii = static_cast<std::size_t>(i);
                        s.unit[ii] = convertedRowUnit(w, k, a, i);
                        s.same[ii] = s.unit[ii] > 0 && isSameInBothSystems(s.unit[ii]);
                    }
                }
        return t;
    }();
    const int a = arrayKind >= 1 && arrayKind <= 4 ? arrayKind : 0;
    return (*table)[static_cast<std::size_t>(window)][static_cast<std::size_t>(kind)]
                   [static_cast<std::size_t>(a)];
}

bool namesSpecialSeries(int testType) {
    return testType >= 16 && testType <= 18;
}

double convertValue(int unit, double v, UnitSystemType to) {
    return to == Eng ? toEng(unit, v) : toSI(unit, v);
}

[[noreturn]] void conversionFailed(int window, int kind, int arrayKind, int item) {
    RowDef r;
    windowRow(window, kind, arrayKind, item, r);
    throw std::range_error("The unit conversion of \"" + r.label + "\" gives a value out of range.");
}

} // namespace

int markerSeriesNo(double v) {
    if (!isSeriesMarker(v)) return 0;
    const double s = std::nearbyint(SeriesMarkerLimit - v);
    if (!(s >= 1 && s <= NumMonthlySlots)) return 0;
    return static_cast<int>(s);
}

void setMainRowCount(AppState& st, int window) {
    if (window < 1 || window > 2) return;
    const int kind = windowKind(st.cs, window);
    if (kind < 1 || kind > 4) return; // mainRowCounts holds kinds 1..4
    st.calc.mainRowCounts[static_cast<std::size_t>(window)][static_cast<std::size_t>(kind)] =
        static_cast<std::int16_t>(mainRowCount(window, kind));
}

void raiseArrayKind(CaseData& cs) {
    if (cs.arrayKind < 1) cs.arrayKind = 1;
}

void restoreSeriesOwners(CaseData& cs, int window) {
    if (!sliceAddressable(cs, window)) return;
    // Kept for speed (every calculation sets the case up): without an allocated slot there is
    // no owner to restore, and no row needs decoding.
    if (std::none_of(cs.monthlySeries.begin(), cs.monthlySeries.end(),
                     [](const auto& s) { return s.has_value(); }))
        return;
    const int kind = windowKind(cs, window);
    const int n = windowRowCount(window, kind, cs.arrayKind);
    const std::uint8_t* slice = cs.params.bytes().data() + ParamBlock::offset(window, kind, 0);
    for (int i = 1; i <= n; ++i) {
        // A series marker is -990 or below: negative, with an exponent of at least 2^9. Any other
        // stored value is passed over before its row is looked up or the value decoded.
        const std::uint8_t* stored = slice + 6 * i;
        if (stored[0] < 129 + 9 || !(stored[5] & 0x80)) continue;
        RowNumbers row;
        if (!windowRowNumbers(window, kind, cs.arrayKind, i, row)) continue;
        if (row.code == LocationRowCode || isChoiceCode(row.code)) continue;
        if (namesSpecialSeries(testTypeOf(row.code)) || !canBeMonthly(row.code)) continue;
        const int s = markerSeriesNo(decodeReal48(stored));
        if (s == 0) continue;
        auto& slot = cs.monthlySeries[static_cast<std::size_t>(s)];
        if (slot) (*slot)[0] = ownerKey(window, kind, i);
    }
}

std::optional<double> convertedRowValue(int unit, double v, UnitSystemType to, bool single) {
    const double c = convertValue(unit, v, to);
    if (!fitsReal48(c) || (single && isSeriesMarker(roundToReal48(c)))) return std::nullopt;
    return roundToReal48(c);
}

void convertSliceUnits(CaseData& cs, int window, UnitSystemType to) {
    if (!sliceAddressable(cs, window)) return;
    const int kind = windowKind(cs, window);
    const UnitSystemType from = cs.params.get(window, kind, 0) != 0 ? Eng : SI;
    if (from == to) return;

    // Every converted value is worked out before any is stored, so that a refused conversion
    // leaves the case as it was.
    struct ConvertedItem {
        int item;
        double value;
    };
    std::array<ConvertedItem, 31> items;
    int itemCount = 0;
    const SliceUnits& units = sliceUnits(window, kind, cs.arrayKind);
    const int n = windowRowCount(window, kind, cs.arrayKind);
    for (int i = 1; i <= n; ++i) {
        const int unit = units.unit[static_cast<std::size_t>(i)];
        // Kept for speed: a stored value of a unit that is the same in both systems stays as it is.
        if (unit == 0 || units.same[static_cast<std::size_t>(i)]) continue;
        const double v = cs.params.get(window, kind, i);
        if (isSeriesMarker(v)) continue;
        const std::optional<double> c = convertedRowValue(unit, v, to, true);
        if (!c) conversionFailed(window, kind, cs.arrayKind, i);
        items[static_cast<std::size_t>(itemCount++)] = {i, *c};
    }

    // The monthly series owned by a converted row hold values of that row's unit.
    struct ConvertedSeries {
        int slot;
        MonthArray values;
    };
    std::array<ConvertedSeries, NumMonthlySlots> series;
    int seriesCount = 0;
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        const auto& slot = cs.monthlySeries[static_cast<std::size_t>(k)];
        if (!slot || !((*slot)[0] > 0)) continue;
        const double key = (*slot)[0];
        const double kw = std::trunc(key / 1000);
        const double kt = std::trunc((key - 1000 * kw) / 100);
        const double ki = std::trunc(key - 1000 * kw - 100 * kt);
        if (kw != window || kt != kind || !(ki >= 1 && ki <= n)) continue;
        const int unit = units.unit[static_cast<std::size_t>(ki)];
        if (unit == 0) continue;
        ConvertedSeries& converted = series[static_cast<std::size_t>(seriesCount++)];
        converted.slot = k;
        converted.values = *slot;
        for (std::size_t m = 1; m <= 12; ++m) {
            const std::optional<double> c = convertedRowValue(unit, converted.values[m], to, false);
            if (!c) conversionFailed(window, kind, cs.arrayKind, static_cast<int>(ki));
            converted.values[m] = *c;
        }
    }

    cs.params.set(window, kind, 0, to == Eng ? 1.0 : 0.0);
    for (int j = 0; j < itemCount; ++j) {
        const ConvertedItem& c = items[static_cast<std::size_t>(j)];
        cs.params.set(window, kind, c.item, c.value);
    }
    for (int j = 0; j < seriesCount; ++j) {
        const ConvertedSeries& c = series[static_cast<std::size_t>(j)];
        cs.monthlySeries[static_cast<std::size_t>(c.slot)] = c.values;
    }
}

void prepareSlice(AppState& st, int window) {
    setMainRowCount(st, window);
    raiseArrayKind(st.cs);
    restoreSeriesOwners(st.cs, window);
    // The conversion does nothing when item 0 already records unitSystem.
    convertSliceUnits(st.cs, window, st.cs.unitSystem);
}

void prepareSlicesInUse(AppState& st) {
    prepareSlice(st, 1);
    if (economicsOn(st.cs)) prepareSlice(st, 2);
}

void prepareCaseForCalculation(AppState& st) {
    prepareSlicesInUse(st);
    st.calc.systemType = st.cs.windowType[1];
    st.calc.shownUnits = st.cs.unitSystem;
}

} // namespace pvz
