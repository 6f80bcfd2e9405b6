/*
 * Records, for a case before and after a conversion, each value the conversion changed, and later
 * tells whether the case still holds that same value. note fills three maps: parameters keyed by
 * their offset in the parameter block, monthly and special series keyed by series × SeriesKey +
 * month. Entries left by an earlier note stay unless overwritten, so clear is what forgets them.
 * Each is* method looks a position up and compares the recorded value with the current one.
 */
#include "model/convertedvalues.h"

#include "model/heldvalue.h"

namespace pvz {

namespace {

constexpr int NumWindows = 2;
constexpr int NumKinds = 9;
constexpr int NumItems = 30;
constexpr int NumSpecialSeries = 3;
// Keys for series cells: slot 7, month 3 gives 703; months never exceed 12, so keys of different
// series cannot collide.
constexpr int SeriesKey = 100;

} // namespace

void ConvertedValues::clear() {
    params_.clear();
    monthly_.clear();
    special_.clear();
}

void ConvertedValues::note(const CaseData& before, const CaseData& after) {
    for (int w = 1; w <= NumWindows; ++w)
        for (int k = 1; k <= NumKinds; ++k) {
            // Item 0 records a slice's unit system, so an unchanged item 0 means the slice was not
            // converted and its items are passed over.
            if (before.params.get(w, k, 0) == after.params.get(w, k, 0)) continue;
            for (int i = 1; i <= NumItems; ++i) {
                const double v = after.params.get(w, k, i);
                // Series markers keep their value through a conversion, so they are never
                // recorded.
                if (v != before.params.get(w, k, i) && !isSeriesMarker(v))
                    params_[ParamBlock::offset(w, k, i)] = v;
            }
        }
    for (int s = 1; s <= NumMonthlySlots; ++s) {
        const auto& a = before.monthlySeries[static_cast<std::size_t>(s)];
        const auto& b = after.monthlySeries[static_cast<std::size_t>(s)];
        // Only a slot allocated both before and after can hold converted months.
        if (!a || !b) continue;
        for (int m = 1; m <= 12; ++m)
            if ((*a)[static_cast<std::size_t>(m)] != (*b)[static_cast<std::size_t>(m)])
                monthly_[s * SeriesKey + m] = (*b)[static_cast<std::size_t>(m)];
    }
    for (int s = 1; s <= NumSpecialSeries; ++s)
        for (int m = 1; m <= 12; ++m) {
            const double v = after.specialSeries[static_cast<std::size_t>(s)][static_cast<std::size_t>(m)];
            if (v != before.specialSeries[static_cast<std::size_t>(s)][static_cast<std::size_t>(m)])
                special_[s * SeriesKey + m] = v;
        }
}

bool ConvertedValues::isParameter(const CaseData& cs, int window, int kind, int item) const {
    if (window < 1 || window > NumWindows || kind < 1 || kind > NumKinds || item < 1 || item > NumItems)
        return false;
    const auto at = params_.find(ParamBlock::offset(window, kind, item));
    // Once the user enters a different value the comparison fails, so the value stops counting as
    // converted without the map being touched.
    return at != params_.end() && at->second == cs.params.get(window, kind, item);
}

bool ConvertedValues::isMonthlyValue(const CaseData& cs, int slot, int month) const {
    if (slot < 1 || slot > NumMonthlySlots || month < 1 || month > 12) return false;
    const auto& a = cs.monthlySeries[static_cast<std::size_t>(slot)];
    const auto at = monthly_.find(slot * SeriesKey + month);
    return a && at != monthly_.end() && at->second == (*a)[static_cast<std::size_t>(month)];
}

bool ConvertedValues::isSpecialValue(const CaseData& cs, int series, int element) const {
    if (series < 1 || series > NumSpecialSeries || element < 1 || element > 12) return false;
    const auto at = special_.find(series * SeriesKey + element);
    return at != special_.end() &&
           at->second ==
               cs.specialSeries[static_cast<std::size_t>(series)][static_cast<std::size_t>(element)];
}

NumberFormat shownValueFormat(double value, NumberFormat rowForm, bool converted) {
    return converted ? rowForm : heldValueFormat(value, rowForm);
}

} // namespace pvz
