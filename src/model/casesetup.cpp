#include "model/casesetup.h"

#include "model/real48.h"
#include "model/rows.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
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

// A row whose value the unit conversion touches: a number row with a unit, not the location.
bool isConvertedRow(const RowDef& r) {
    return r.unit > 0 && r.code != LocationRowCode && !isChoiceCode(r.code);
}

bool namesSpecialSeries(int testType) {
    return testType >= 16 && testType <= 18;
}

double convertValue(int unit, double v, UnitSystemType to) {
    return to == Eng ? toEng(unit, v) : toSI(unit, v);
}

[[noreturn]] void conversionFailed(const RowDef& r) {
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
        int code = 0, digits = 0;
        if (!windowRowCode(window, kind, cs.arrayKind, i, code, digits)) continue;
        if (code == LocationRowCode || isChoiceCode(code)) continue;
        if (namesSpecialSeries(testTypeOf(code)) || !canBeMonthly(code)) continue;
        const int s = markerSeriesNo(decodeReal48(stored));
        if (s == 0) continue;
        auto& slot = cs.monthlySeries[static_cast<std::size_t>(s)];
        if (slot) (*slot)[0] = ownerKey(window, kind, i);
    }
}

void convertSliceUnits(CaseData& cs, int window, UnitSystemType to) {
    if (!sliceAddressable(cs, window)) return;
    const int kind = windowKind(cs, window);
    const UnitSystemType from = cs.params.get(window, kind, 0) != 0 ? Eng : SI;
    if (from == to) return;

    // Work on copies so that a refused conversion leaves the case as it was.
    ParamBlock params = cs.params;
    auto series = cs.monthlySeries;
    params.set(window, kind, 0, to == Eng ? 1.0 : 0.0);

    const int n = windowRowCount(window, kind, cs.arrayKind);
    for (int i = 1; i <= n; ++i) {
        RowDef r;
        if (!windowRow(window, kind, cs.arrayKind, i, r) || !isConvertedRow(r)) continue;
        const double v = params.get(window, kind, i);
        if (isSeriesMarker(v)) continue;
        const double c = convertValue(r.unit, v, to);
        if (!fitsReal48(c) || isSeriesMarker(roundToReal48(c))) conversionFailed(r);
        params.set(window, kind, i, c);
    }

    // The monthly series owned by a converted row hold values of that row's unit.
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        auto& slot = series[static_cast<std::size_t>(k)];
        if (!slot || !((*slot)[0] > 0)) continue;
        const double key = (*slot)[0];
        const double kw = std::trunc(key / 1000);
        const double kt = std::trunc((key - 1000 * kw) / 100);
        const double ki = std::trunc(key - 1000 * kw - 100 * kt);
        if (kw != window || kt != kind || !(ki >= 1 && ki <= n)) continue;
        RowDef r;
        if (!windowRow(window, kind, cs.arrayKind, static_cast<int>(ki), r) || !isConvertedRow(r)) continue;
        for (int m = 1; m <= 12; ++m) {
            double& x = (*slot)[static_cast<std::size_t>(m)];
            const double c = convertValue(r.unit, x, to);
            if (!fitsReal48(c)) conversionFailed(r);
            x = roundToReal48(c);
        }
    }

    cs.params = params;
    cs.monthlySeries = series;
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
