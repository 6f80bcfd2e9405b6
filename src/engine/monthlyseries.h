#pragma once
// Monthly series during a calculation. A parameter given per month holds a series marker in the
// parameter block; a run takes its month values from the series instead, leaving the block as
// it is. A slot belongs to a parameter through the owner key in its element 0 (window x 1000 +
// kind x 100 + item).
#include "model/appstate.h"

#include <array>

namespace pvz {

struct SeriesOwner {
    int window = 0, kind = 0, item = 0;
};

// Decodes the owner key of monthly slot k (1..18) as the calculation does. False when the slot
// is not allocated, its key is 0, or the key names no item 0..30 of window 1 or 2.
bool decodeSeriesOwner(const CaseData& cs, int k, SeriesOwner& owner);

// True when the slot's owner lies in a slice the calculation of systemType reads: (1,
// systemType) or (2, 1).
bool seriesSlotApplies(const SeriesOwner& owner, int systemType);

// The monthly slots whose values a run with systemType reads, in slot order, decoded once for
// the run (the owner keys do not change during a run).
struct AppliedSeries {
    struct Entry {
        int k = 0;
        SeriesOwner owner;
    };
    std::array<Entry, NumMonthlySlots> entries{};
    int count = 0;

    AppliedSeries() = default;
    AppliedSeries(const CaseData& cs, int systemType);
    // The last applying slot whose owner is (window, kind, item), or 0.
    int slotFor(int window, int kind, int item) const;
};

// The value item (window, kind, item) holds in month m (1..12) during a run with systemType: the slot's
// month value as the block stores it, or the block's own value when no slot applies.
double monthValue(const CaseData& cs, int systemType, int window, int kind, int item, int m);

} // namespace pvz
