#pragma once
// The one column-layout rule of the results tables, shared by their grids and their printouts:
// a first column and equal further columns, widths in design pixels (96 to the inch), each
// column followed by a one-pixel grid line. The grid takes its column widths from the layout;
// a printout places each column on the same edges, scaled to the printer and by the table's
// print scale.
namespace pvz {

struct ColumnLayout {
    int columns = 0;
    int firstWidth = 0; // column 0
    int width = 0;      // columns 1 ..
    double printScale = 1;

    constexpr int widthOf(int c) const { return c == 0 ? firstWidth : width; }
    // Left and right edge of column c, design pixels from the table's left edge.
    constexpr int left(int c) const { return c <= 0 ? 0 : firstWidth + 1 + (c - 1) * (width + 1); }
    constexpr int right(int c) const { return left(c) + widthOf(c); }
};

// The performance results (Summary and month tables), printed at nine tenths of the grid.
inline constexpr ColumnLayout PerformanceColumns{7, 80, 96, 0.9};
// A month of a battery-storage system: its last rows are labelled in words ("Sum before storage",
// "Storage correction", "Month with storage"), so its first column is wider and the others
// narrower, the table as wide as the others (80 + 6 x 96 = 152 + 6 x 84).
inline constexpr ColumnLayout StorageMonthColumns{7, 152, 84, 0.9};
// The economics cash-flow table, printed at the grid's size.
inline constexpr ColumnLayout CashFlowColumns{7, 64, 96, 1.0};

} // namespace pvz
