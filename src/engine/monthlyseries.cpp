/*
 * Maps monthly series slots to the parameters they replace. Element 0 of each slot holds a key
 * that decodeSeriesOwner splits into window, kind and item. AppliedSeries gathers the slots that
 * apply to one system type, and monthValue reads month m from the matching slot or falls back to
 * the single parameter value.
 */
#include "engine/monthlyseries.h"

#include <cmath>

namespace pvz {

bool decodeSeriesOwner(const CaseData& cs, int k, SeriesOwner& owner) {
    const auto& slot = cs.monthlySeries[static_cast<std::size_t>(k)];
    if (!slot) return false;
    const double key = (*slot)[0];
    if (key == 0) return false;
    // Key 2105 splits into window 2, kind 1, item 5; a window other than 1 or 2, or an item
    // outside 0..30, means the slot has no owner.
    const double window = std::trunc(key / 1000);
    if (!(window == 1 || window == 2)) return false;
    const double kind = std::trunc(std::trunc(key - 1000 * window) / 100);
    const double item = std::trunc(key - 1000 * window - 100 * kind);
    if (!(item >= 0 && item <= 30)) return false;
    owner.window = static_cast<int>(window);
    owner.kind = static_cast<int>(kind);
    owner.item = static_cast<int>(item);
    return true;
}

bool seriesSlotApplies(const SeriesOwner& owner, int systemType) {
    // A window 1 series applies only when its kind equals the system type; a window 2 series
    // applies only with kind 1, whatever the system type.
    return (owner.window == 1 && owner.kind == systemType) || (owner.window == 2 && owner.kind == 1);
}

AppliedSeries::AppliedSeries(const CaseData& cs, int systemType) {
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        SeriesOwner o;
        if (!decodeSeriesOwner(cs, k, o) || !seriesSlotApplies(o, systemType)) continue;
        entries[static_cast<std::size_t>(count++)] = {k, o};
    }
}

int AppliedSeries::slotFor(int window, int kind, int item) const {
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[static_cast<std::size_t>(i)];
        // There is no break, so when several slots own one parameter the highest k wins; 0 means
        // no slot owns it.
        if (e.owner.window == window && e.owner.kind == kind && e.owner.item == item) found = e.k;
    }
    return found;
}

double monthValue(const CaseData& cs, int systemType, int window, int kind, int item, int m) {
    const int k = AppliedSeries(cs, systemType).slotFor(window, kind, item);
    if (k == 0) return cs.params.get(window, kind, item);
    return roundToReal48((*cs.monthlySeries[static_cast<std::size_t>(k)])[static_cast<std::size_t>(m)]);
}

} // namespace pvz
