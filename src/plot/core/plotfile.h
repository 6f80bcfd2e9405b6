#pragma once
// The plots in a case file: the section after the special series, written by the case writer
// from the bytes serializePlotSection gives; the case reader hands its bytes over unread and
// Open reads them with readPlotSection into the plot window.
//
//   int32 number of plots, then for each plot in tab order:
//     the plot record (941 bytes)
//     when the plot has curves (the record's curve-list field is not 0):
//       int32 number of curves; each curve's record (264 bytes) followed by its X values and
//       its Y values (doubles); int32 number of text items; each text item's record (148 bytes)
//
// Plot record (offsets): 24 frame left, 28 right, 32 bottom, 36 top (int32); 40 bounding box of
// the last screen drawing; 70 resize handle; 134 frame rubber band; 150 screen frame held while
// printing (left, right, bottom, top); 166 border colour; 170 thick border; 171 tick width; 175
// major and 179 minor tick length; 183 ordinal of the last curve drawn; 187 the frame on the
// last output; 203 line, 207 symbol, 211 colour of the last curve drawn; 239, 255, 271 colour,
// style and font of the axis labels ([0..3], int32); 287 widest left label; 291 selected text;
// 295 frame at a resize; 311 text rubber band; 327 last press; 335 grid line width; 339 grid
// line colour; 343 right scale drawn; 506, 510 frame right and bottom at the last press; 514,
// 518 offset on the printed page; 522 axis label sizes ([0..3]); 542 last curve smoothed; 543
// how the plot came to be (1 monthly, 2 parametric); 547 the curve list (1 when there are
// curves, else 0); 555 title (length byte + 255). Rectangles are left, top, right, bottom.
//
// Curve record: 0 number of points (int16); 2 bytes per value column; 14 kind; 15 smooth; 16
// own Y scale; 17 logarithmic X, Y; 19 grid lines X, Y; 21 minimum X, Y and 41 maximum X, Y
// (10-byte extended reals); 61 first and 63 last source row; 65 source quantity X, Y; 69 major
// intervals X, Y; 73 axis titles X, Y (length byte + 80); 237 number in the plot; 239 label
// format X, Y (style byte, int16 digits); 245 minor ticks X, Y; 253 line; 255 symbol; 257
// colour.
//
// Control characters in the texts read (titles, axis titles, text items) become blanks.
//
// Text record: 0 text (length byte + 80); 81 box; 97 the screen box at the last printing; 121
// legend of curve; 123 colour; 125 size; 127 font; 131 style word; 133 opaque; 134 framed; 135
// orientation (0 horizontal, 1 vertical).
//
// Every other field (references, font and region handles, reserved fields) is written as 0 and
// never read. Files written by older versions hold a memory address in the curve-list field:
// any value other than 0 means that curve and text counts follow.
#include "plot/core/plotmodel.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pvz {
class ByteWriter;
}

namespace pvz::plot {

inline constexpr std::size_t PlotRecordSize = 941;
inline constexpr std::size_t CurveRecordSize = 264;
inline constexpr std::size_t TextRecordSize = 148;

void writePlotRecord(ByteWriter& w, const Plot& plot);
void writeCurveRecord(ByteWriter& w, const Curve& curve);
void writeTextRecord(ByteWriter& w, const TextItem& text);

// The section for a case file; for no plots the int32 count 0.
std::vector<std::uint8_t> serializePlotSection(std::span<const Plot> plots);

// Whether two plots are written into a case file as the same bytes.
bool savedAlike(const Plot& a, const Plot& b);

// Reads a whole section. Every count and size is checked against the bytes that remain; a
// malformed section is refused with a message and plots is left as it was.
bool readPlotSection(std::span<const std::uint8_t> section, std::vector<Plot>& plots, std::string& error);

// The plots of a case file's section as the plot window shows them: the section read, then each
// plot that plotDrawingFault refuses left out. Returns the message for the user, naming the file
// (path) and each fault (a section that cannot be read: no plots at all); empty when every plot
// was read and kept. unlabelled, when given, gets the note for the user on the plots kept that
// are shown without the labels of an axis (axesWithoutLabels), naming each plot and axis; empty
// when there are none.
std::string readPlotsToShow(std::span<const std::uint8_t> section, const std::string& path,
                            std::vector<Plot>& plots, std::string* unlabelled = nullptr);

// Where the plot section of a case file starts; false with the case reader's message when the
// bytes are no case file.
bool findPlotSection(std::span<const std::uint8_t> caseFile, std::size_t& offset, std::string& error);

// Whether bytes read as a whole case file: the case, and its plot section.
bool isWholeCaseFile(std::span<const std::uint8_t> bytes);

// Reads the plots of a case file; false with a message naming the file and the fault.
bool readCasePlots(const std::string& path, std::vector<Plot>& plots, std::string& error);

} // namespace pvz::plot
