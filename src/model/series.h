#pragma once
// Series parameters: a numeric parameter given as twelve monthly values (held in one of the 18
// monthly slots) or, for the angle-dependent rows (test types 16, 17) and the depreciation
// schedule (18), as ten values in that type's special series. The parameter's own place in the
// parameter block then holds the marker -990 - s (s = slot, or the test type); element 0 of a
// monthly slot holds the owner key window x 1000 + kind x 100 + item. A slot is free when it was
// never allocated or its element 0 is 0 or below; freeing keeps the memory and writes -1.
//
// These are the storage steps of the monthly values dialog, free of any window.
#include "model/appstate.h"
#include "model/numfmt.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace pvz {

inline bool isSpecialSeriesType(int testType) {
    return testType >= 16 && testType <= 18;
}
// Values of a series: 10 for the special series, 12 (the months) otherwise.
inline int seriesLength(int testType) {
    return isSpecialSeriesType(testType) ? 10 : 12;
}

// The parameter a series belongs to: item `item` of slice (W, windowType[W]).
struct SeriesParam {
    int window = 1;
    int item = 1;
    int testType = 0;
};

int seriesOwnerKey(const CaseData& cs, const SeriesParam& p);

bool monthlySlotFree(const CaseData& cs, int k);
// The first free slot 1..18, or 0 when all 18 carry an owner key.
int firstFreeMonthlySlot(const CaseData& cs);
// Frees every allocated slot other than keepSlot whose owner key is `key`.
void freeSlotsOfOwner(CaseData& cs, int key, int keepSlot);

// Whether storing a series for the parameter needs a new slot: a monthly parameter whose
// series number names no slot it may use (none yet, a slot never allocated, or one another
// parameter owns).
bool seriesNeedsNewSlot(const CaseData& cs, const SeriesParam& p, int exNo);

// The values a series editor starts from, [1..seriesLength]: the special series of the test
// type; the parameter's slot when it has one; otherwise the stored single value in every month.
// Entries are empty when there is nothing to show (a marker whose slot is gone).
std::array<std::optional<double>, 13> seriesStartValues(const CaseData& cs, const SeriesParam& p, int exNo);

// Stores values[0 .. seriesLength-1] as the parameter's series (each at six-byte precision):
// the special series of the test type, or the parameter's slot (a new one when
// seriesNeedsNewSlot) with its owner key; writes the marker and frees every other slot of the
// same owner. exNo becomes the series number. Returns false, changing nothing, when a new slot
// is needed and none is free. The values must fit the six-byte format.
bool storeSeries(CaseData& cs, const SeriesParam& p, int& exNo, std::span<const double> values);

// Makes the parameter a single value again: value (six-byte) into its place, its monthly slot
// and every other slot of the same owner freed, exNo := 0. The special series keep their
// values.
void makeConstant(CaseData& cs, const SeriesParam& p, int& exNo, double value);

// True when the parameter block, the monthly slots or the special series differ.
bool seriesStateDiffers(const CaseData& a, const CaseData& b);

// Reads a typed series value and tests it as the parameter's field would: empty, not a number,
// out of the row's range (test type), or not storable. Returns the message for the user, or an
// empty text with value set. asSingleValue: the value goes into the parameter's own place, so a
// value in the series-marker range is refused as well.
std::string checkSeriesEntry(const std::string& text, int testType, NumberFormat form, bool asSingleValue,
                             double& value);

// A series value as the dialog, the copy and the printout show it: as held, that is fixed
// notation with the parameter's decimals, or with the value's own where it has more
// (model/heldvalue.h); a value as a conversion into other units left it (converted) with the
// parameter's decimals.
std::string formatSeriesValue(double v, int digits, bool converted = false);

} // namespace pvz
