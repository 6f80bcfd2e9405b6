#include "engine/monthlyseries.h"

#include "model/real48.h"

#include <cmath>

namespace pvz {

bool decodeSeriesOwner(const CaseData& cs, int k, SeriesOwner& owner) {
    const auto& slot = cs.MonthlySeries[static_cast<std::size_t>(k)];
    if (!slot) return false;
    const double key = (*slot)[0];
    if (key == 0) return false;
    const double W = std::trunc(key / 1000);
    if (!(W == 1 || W == 2)) return false;
    const double T = std::trunc(std::trunc(key - 1000 * W) / 100);
    const double item = std::trunc(key - 1000 * W - 100 * T);
    if (!(item >= 0 && item <= 30)) return false;
    owner.W = static_cast<int>(W);
    owner.T = static_cast<int>(T);
    owner.item = static_cast<int>(item);
    return true;
}

bool seriesSlotApplies(const SeriesOwner& owner, int systemType) {
    return (owner.W == 1 && owner.T == systemType) || (owner.W == 2 && owner.T == 1);
}

int seriesSlotFor(const CaseData& cs, int systemType, int W, int T, int item) {
    int found = 0;
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        SeriesOwner o;
        if (!decodeSeriesOwner(cs, k, o) || !seriesSlotApplies(o, systemType)) continue;
        if (o.W == W && o.T == T && o.item == item) found = k;
    }
    return found;
}

double monthValue(const CaseData& cs, int systemType, int W, int T, int item, int m) {
    const int k = seriesSlotFor(cs, systemType, W, T, item);
    if (k == 0) return cs.Params.get(W, T, item);
    return roundToReal48((*cs.MonthlySeries[static_cast<std::size_t>(k)])[static_cast<std::size_t>(m)]);
}

void InsertMonthlyValues(CaseData& cs, int systemType, int m) {
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        SeriesOwner o;
        if (!decodeSeriesOwner(cs, k, o) || !seriesSlotApplies(o, systemType)) continue;
        cs.Params.set(o.W, o.T, o.item,
                      (*cs.MonthlySeries[static_cast<std::size_t>(k)])[static_cast<std::size_t>(m)]);
    }
}

void RestoreMonthlyMarkers(CaseData& cs, int systemType) {
    for (int k = 1; k <= NumMonthlySlots; ++k) {
        SeriesOwner o;
        if (!decodeSeriesOwner(cs, k, o) || !seriesSlotApplies(o, systemType)) continue;
        cs.Params.set(o.W, o.T, o.item, -990.0 - k);
    }
}

} // namespace pvz
