#pragma once
// The measurement-unit table: 38 numbered units, each with an SI name, an English name and the
// linear conversion between them (SI value = factor x (English value - offset)).
#include <string>

namespace pvz {

inline constexpr int NumUnits = 38;

struct UnitInfo {
    std::string si, eng; // UTF-8; empty for a dimensionless quantity
    double factor, offset;
};

// Entry unitNo (1..38). Any other number throws std::out_of_range.
const UnitInfo& unitInfo(int unitNo);

// True when the unit's SI and English values are the same numbers (factor 1, no offset).
bool isSameInBothSystems(int unitNo);

// English value -> SI value: factor x (eng - offset).
double toSI(int unitNo, double eng);
// SI value -> English value: si / factor + offset.
double toEng(int unitNo, double si);

} // namespace pvz
