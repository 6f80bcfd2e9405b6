#pragma once
// Monthly series during a calculation. A parameter given per month holds a series marker in the
// parameter block; for each month the calculation writes that month's value into the marked
// place and puts the marker back when the run ends. A slot belongs to a parameter through the
// owner key in its element 0 (window x 1000 + kind x 100 + item).
#include "model/globals.h"

#include <array>
#include <cstdint>

namespace pvz {

struct SeriesOwner {
    int W = 0, T = 0, item = 0;
};

// Decodes the owner key of monthly slot k (1..18) as the calculation does. False when the slot
// is not allocated, its key is 0, or the key names no item 0..30 of window 1 or 2.
bool decodeSeriesOwner(const CaseData& cs, int k, SeriesOwner& owner);

// True when the slot's owner lies in a slice the calculation of systemType reads: (1,
// systemType) or (2, 1).
bool seriesSlotApplies(const SeriesOwner& owner, int systemType);

// The monthly slots whose values a run with systemType writes into the parameter block, in slot
// order, decoded once for the run (the owner keys do not change during a run).
struct AppliedSeries {
    struct Entry {
        int k = 0;
        SeriesOwner owner;
    };
    std::array<Entry, NumMonthlySlots> entries{};
    int count = 0;

    AppliedSeries() = default;
    AppliedSeries(const CaseData& cs, int systemType);
    // The last applying slot whose owner is (W, T, item), or 0.
    int slotFor(int W, int T, int item) const;
};

// The monthly slot whose values a run with systemType writes into item (W, T, item): the last
// applying slot with that owner, or 0 when none does.
int seriesSlotFor(const CaseData& cs, int systemType, int W, int T, int item);

// The value item (W, T, item) holds in month m (1..12) during a run: the slot's month value as
// the block stores it, or the block's own value when no slot applies.
double monthValue(const CaseData& cs, int systemType, int W, int T, int item, int m);

// Writes month m of every applying slot into its owner's place of the parameter block. The
// month values must fit the six-byte format.
void InsertMonthlyValues(CaseData& cs, int systemType, int m);
void InsertMonthlyValues(CaseData& cs, const AppliedSeries& applied, int m);

// Writes the marker -990 - k of every applying slot k back into its owner's place.
void RestoreMonthlyMarkers(CaseData& cs, int systemType);
void RestoreMonthlyMarkers(CaseData& cs, const AppliedSeries& applied);

// Puts the parameter block back byte for byte when it goes out of scope, however the scope is
// left: a run never leaves month values in the places of series markers.
class ParamBlockGuard {
public:
    explicit ParamBlockGuard(ParamBlock& block) : block_(block), saved_(block.bytes()) {}
    ~ParamBlockGuard() { block_.bytes() = saved_; }
    ParamBlockGuard(const ParamBlockGuard&) = delete;
    ParamBlockGuard& operator=(const ParamBlockGuard&) = delete;

private:
    ParamBlock& block_;
    std::array<std::uint8_t, ParamBlock::Size> saved_;
};

} // namespace pvz
