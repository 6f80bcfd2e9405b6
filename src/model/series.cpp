/*
 * Holds a parameter's series in one of two stores. Monthly parameters use the numbered monthly
 * slots, where element 0 carries the owner key. The special test types use one fixed array each.
 * In both cases the parameter block holds a marker in place of the plain value. seriesStartValues
 * reads this state, storeSeries writes it, and makeConstant undoes it. storeSeries writes the
 * values, the owner key and the marker before freeing the owner's other slots, so a parameter ends
 * up owning at most one slot.
 */
#include "model/series.h"

#include "model/casesetup.h"
#include "model/convertedvalues.h"
#include "model/rangemessage.h"
#include "model/real48.h"
#include "model/rows.h"

#include <cmath>

namespace pvz {

namespace {

int kindOf(const CaseData& cs, int window) {
    return cs.windowType[static_cast<std::size_t>(window)];
}

std::optional<MonthArray>& slot(CaseData& cs, int k) {
    return cs.monthlySeries[static_cast<std::size_t>(k)];
}
const std::optional<MonthArray>& slot(const CaseData& cs, int k) {
    return cs.monthlySeries[static_cast<std::size_t>(k)];
}

// Valid only for test types 16..18, which map to specialSeries indexes 1..3 (for example 17 - 15 =
// 2).
MonthArray& specialOf(CaseData& cs, int testType) {
    return cs.specialSeries[static_cast<std::size_t>(testType - 15)];
}
const MonthArray& specialOf(const CaseData& cs, int testType) {
    return cs.specialSeries[static_cast<std::size_t>(testType - 15)];
}

double storedValue(const CaseData& cs, const SeriesParam& p) {
    return cs.params.get(p.window, kindOf(cs, p.window), p.item);
}

void freeSlot(CaseData& cs, int k) {
    // Freeing marks element 0 with -1 but keeps the allocation and the old values. An unallocated
    // slot is left alone.
    if (slot(cs, k)) (*slot(cs, k))[0] = -1.0;
}

// The slot the parameter already has and may keep using: allocated, and owned by it (or free).
bool ownSlot(const CaseData& cs, int k, int key) {
    // An exNo of 0 or past the last slot fails here. A slot whose owner is 0 or below counts as
    // usable, so a parameter may reuse a freed slot.
    if (k < 1 || k > NumMonthlySlots || !slot(cs, k)) return false;
    const double owner = (*slot(cs, k))[0];
    return owner == key || owner <= 0;
}

} // namespace

int seriesOwnerKey(const CaseData& cs, const SeriesParam& p) {
    return ownerKey(p.window, kindOf(cs, p.window), p.item);
}

bool monthlySlotFree(const CaseData& cs, int k) {
    return !slot(cs, k) || (*slot(cs, k))[0] <= 0;
}

// Slot numbering starts at 1, so 0 can safely mean that every slot is taken.
int firstFreeMonthlySlot(const CaseData& cs) {
    for (int k = 1; k <= NumMonthlySlots; ++k)
        if (monthlySlotFree(cs, k)) return k;
    return 0;
}

void freeSlotsOfOwner(CaseData& cs, int key, int keepSlot) {
    for (int k = 1; k <= NumMonthlySlots; ++k)
        if (k != keepSlot && slot(cs, k) && (*slot(cs, k))[0] == key) freeSlot(cs, k);
}

bool seriesNeedsNewSlot(const CaseData& cs, const SeriesParam& p, int exNo) {
    if (isSpecialSeriesType(p.testType)) return false;
    return !ownSlot(cs, exNo, seriesOwnerKey(cs, p));
}

std::array<std::optional<double>, 13> seriesStartValues(const CaseData& cs, const SeriesParam& p, int exNo) {
    std::array<std::optional<double>, 13> out{};
    const int n = seriesLength(p.testType);
    if (isSpecialSeriesType(p.testType)) {
        for (int i = 1; i <= n; ++i)
            out[static_cast<std::size_t>(i)] = specialOf(cs, p.testType)[static_cast<std::size_t>(i)];
        return out;
    }
    const double v = storedValue(cs, p);
    if (isSeriesMarker(v)) {
        // A series: its slot's values, when the marker names a slot the parameter may use.
        if (markerSeriesNo(v) == exNo && ownSlot(cs, exNo, seriesOwnerKey(cs, p)))
            for (int i = 1; i <= n; ++i)
                out[static_cast<std::size_t>(i)] = (*slot(cs, exNo))[static_cast<std::size_t>(i)];
        return out;
    }
    for (int i = 1; i <= n; ++i) out[static_cast<std::size_t>(i)] = v;
    return out;
}

bool storeSeries(CaseData& cs, const SeriesParam& p, int& exNo, std::span<const double> values) {
    const int n = seriesLength(p.testType);
    const int kind = kindOf(cs, p.window);
    const int key = seriesOwnerKey(cs, p);
    if (isSpecialSeriesType(p.testType)) {
        MonthArray& s = specialOf(cs, p.testType);
        for (int i = 1; i <= n; ++i)
            s[static_cast<std::size_t>(i)] = roundToReal48(values[static_cast<std::size_t>(i - 1)]);
        // The marker here uses the test type, so type 17 stores -1007, and exNo becomes 17 rather
        // than a slot number.
        cs.params.set(p.window, kind, p.item, -990.0 - p.testType);
        exNo = p.testType;
        freeSlotsOfOwner(cs, key, 0); // a special parameter owns no monthly slot
        return true;
    }
    int k = exNo;
    // The slot is kept when it is owned or free; otherwise the first free slot is taken. The false
    // return comes before any write, so a full store changes nothing.
    if (!ownSlot(cs, k, key)) {
        k = firstFreeMonthlySlot(cs);
        if (k == 0) return false;
    }
    if (!slot(cs, k)) {
        // A new slot is zero-filled, so any entries past n read as 0.
        slot(cs, k).emplace();
        slot(cs, k)->fill(0.0);
    }
    MonthArray& s = *slot(cs, k);
    for (int i = 1; i <= n; ++i)
        s[static_cast<std::size_t>(i)] = roundToReal48(values[static_cast<std::size_t>(i - 1)]);
    s[0] = key;
    // For example, slot 3 gives the marker -993, which seriesStartValues matches against exNo.
    cs.params.set(p.window, kind, p.item, -990.0 - k);
    exNo = k;
    // keepSlot = k protects the slot just written while any earlier slot of the same owner is
    // released.
    freeSlotsOfOwner(cs, key, k);
    return true;
}

void makeConstant(CaseData& cs, const SeriesParam& p, int& exNo, double value) {
    const int key = seriesOwnerKey(cs, p);
    cs.params.set(p.window, kindOf(cs, p.window), p.item, value);
    // Special types are skipped because their exNo is a test type (16..18), which would otherwise
    // be mistaken for a monthly slot number.
    if (!isSpecialSeriesType(p.testType) && ownSlot(cs, exNo, key)) freeSlot(cs, exNo);
    freeSlotsOfOwner(cs, key, 0);
    exNo = 0;
}

bool seriesStateDiffers(const CaseData& a, const CaseData& b) {
    return !(a.params == b.params) || a.monthlySeries != b.monthlySeries ||
           a.specialSeries != b.specialSeries;
}

std::string checkSeriesEntry(const std::string& text, int testType, NumberFormat form, bool asSingleValue,
                             double& value) {
    // The checks run in this order: empty, unparsable, outside the row's range, then not storable.
    // value is written only when every check passes.
    if (text.empty()) return "This field is empty";
    Extended x = 0;
    if (!parseReal(text, x)) return "Illegal characters have been entered.";
    const double v = static_cast<double>(x);
    if (std::string refused = rangeRefusal(testType, v, form); !refused.empty()) return refused;
    // only a value for the parameter's own place is refused in the series-marker range
    if (std::string refused = asSingleValue ? storageMessage(x, form) : real48Message(x); !refused.empty())
        return refused;
    value = v;
    return {};
}

std::string formatSeriesValue(double v, int digits, bool converted) {
    // Only the decimals come from the caller; shownValueFormat decides the notation actually used
    // for v.
    const NumberFormat row{FixedDecimal, static_cast<std::int16_t>(digits)};
    return formatReal(v, shownValueFormat(v, row, converted));
}

} // namespace pvz
