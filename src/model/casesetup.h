#pragma once
// Setting up the shared state that the calculation reads from a case, exactly as building the
// input windows does: the row counts of the tables, the array kind, the owner keys of monthly
// series and the unit system of each window's parameter slice. The input windows call the same
// steps when they are built, so a case read from a file can be calculated without any window.
#include "model/appstate.h"

#include <optional>

namespace pvz {

// The series number a stored value names: -990 - v rounded to the nearest integer (halves to
// even) when v is a series marker and that number is 1..18; 0 otherwise. Rows of test type 16,
// 17 and 18 read it as their special series, every other row as a monthly slot.
int markerSeriesNo(double v);

// ---- The steps of building input window W (slice (W, windowType[W])) ------------------------
// mainRowCounts[W][windowType[W]] := the row count in the header of the window's table (0 when
// the table does not exist).
void setMainRowCount(AppState& st, int window);
// The array kind is raised to 1 (flat-plate) when below 1.
void raiseArrayKind(CaseData& cs);
// Every number row of the slice whose stored value is a marker of a monthly slot takes that slot
// up again: when the slot is allocated and the row may be given per month, its element 0
// becomes the row's owner key window x 1000 + kind x 100 + item.
void restoreSeriesOwners(CaseData& cs, int window);
// Converts the slice (W, windowType[W]) from the unit system its item 0 records to `to`: every
// number row with a unit (for window 1 the system rows, then the array rows of arrayKind),
// and the monthly series owned by those rows, are converted with their row's unit and stored at
// six-byte precision; choice rows, the location row, series markers, the special series and
// the load table stay as they are. Item 0 then records `to`. Nothing happens when the slice is
// already in `to`. When a converted value would not fit the six-byte format or would fall into
// the series-marker range, nothing is changed and std::range_error names the row.
void convertSliceUnits(CaseData& cs, int window, UnitSystemType to);
// A value of a row of unit `unit` converted into `to` as convertSliceUnits converts it, at
// six-byte precision; nothing when it does not fit the six-byte format or, for a single value
// (single: not one month of a series), when it would fall into the series-marker range.
std::optional<double> convertedRowValue(int unit, double v, UnitSystemType to, bool single);

// All the steps of building window `window`, in the window's order: item count, array kind, series
// owners, and the conversion of the slice to unitSystem when its item 0 differs.
void prepareSlice(AppState& st, int window);

// The slices the case uses, prepared as building their input windows requires: slice 1 and,
// with economics on, slice 2. May throw std::range_error from convertSliceUnits.
void prepareSlicesInUse(AppState& st);

// What a calculation needs set up: the slices in use prepared, then systemType := windowType[1]
// and shownUnits := unitSystem.
// May throw std::range_error from convertSliceUnits.
void prepareCaseForCalculation(AppState& st);

} // namespace pvz
