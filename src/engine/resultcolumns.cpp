/*
 * Presents the results table: the column headings, which system kind includes storage, and a
 * month's hour rows added into one row.
 */
#include "engine/resultcolumns.h"

namespace pvz {

std::string performanceColumnHeading(int systemType, int col) {
    switch (col) {
    case 1:
        return "Solar|[kW-hrs]";
    case 2:
        return "Efficiency|[%]";
    case 3:
        return "Load|[kW-hrs]";
    case 4:
        return "f|[%]";
    case 5:
        return systemType == 1 ? "Sell|[kW-hrs]" : "Excess|[kW-hrs]";
    case 6:
        return "Buy|[kW-hrs]";
    default:
        return {};
    }
}

bool monthIncludesStorage(int systemType) {
    return systemType == 2;
}

HourResult sumOfHours(const PerformanceResults& pr, int m) {
    HourResult sum;
    if (m < 1 || m > 12) return sum;
    const auto& month = pr.hourly[static_cast<std::size_t>(m)];
    for (int h = 1; h <= 24; ++h)
        for (int c : {1, 3, 5, 6}) sum[c] += month[static_cast<std::size_t>(h)][c];
    // The month row's efficiency is used as is, since an efficiency does not add up over hours.
    sum[2] = month[0][2];
    // E.g. load 100 and bought 25 give 75 %; with no load the fraction is 100 %.
    sum[4] = sum[3] > 0 ? (1 - sum[6] / sum[3]) * 100 : 100;
    return sum;
}

} // namespace pvz
