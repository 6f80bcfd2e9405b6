#pragma once
// Case files (".PVZ"): a plain concatenation of little-endian fields.
//
//   offset  size  content
//      0     16   version text "5.80", NUL, zeros
//     16      1   unit system of every stored value (0 SI, 1 English)
//     17   2600   hourly load, 13 x 25 doubles
//   2617      2   active input window (1 or 2)
//   2619     13   window 1: int16 kind, shown byte, rectangle (4 x int16), int16 array kind
//   2632     13   window 2: int16 kind, shown byte, rectangle, int16 0
//   2645      2   location number
//   2647     16   weather file name (length byte + 15)
//   2663    455   location record
//   3118    156   two spare monthly arrays
//   3274     12   monthly temperature deviation, annual mean temperature (six-byte reals)
//   3286   3348   parameter block
//   6634      2   n: number of series records
//   6636   80 n   series records: int16 slot 1..18, 13 six-byte reals
//   6636+80n 234  the three special series
//   6870+80n ...  plot section (plot/core/plotfile.h); without plots the int32 count 0
//
// The array kind sits in the int16 after window 1's rectangle: 1..4, or 0 in files of older
// versions, which leaves the current array kind as it is.
#include "model/appstate.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pvz {

inline constexpr std::size_t CaseFileBaseSize = 6870; // everything but series and plots
inline constexpr std::size_t CaseSeriesRecordSize = 80;
// No valid case comes near this: 18 series and a plot section of many plots take well under a
// megabyte. A larger file is refused before it is read.
inline constexpr std::size_t MaxCaseFileSize = std::size_t{64} << 20;

// Layout of the two input windows as stored in a case file ([1] system, [2] economics).
struct WindowLayout {
    int activeWindow = 1;
    std::array<bool, 3> shown{};
    std::array<WindowRect, 3> rect{};
};

// The plot section of a case without plots: the int32 count 0. The section's bytes come from the
// caller; the case file holds them as they are, and its reader hands them over unread (the plot
// code reads them, plot/core/plotfile.h).
inline constexpr std::array<std::uint8_t, 4> NoPlotsSection{};

// Parses a whole case file. On success cs and loc hold the case (fields a case file does not
// hold keep their values; an array kind of 0 keeps cs.arrayKind), loc.cityName is derived,
// layout holds the windows and *plotSectionOffset (when given) is where the plot section
// starts. On failure nothing is changed and error says what is wrong.
bool parseCaseFile(std::span<const std::uint8_t> data, CaseData& cs, LocationData& loc, WindowLayout& layout,
                   std::string& error, std::size_t* plotSectionOffset = nullptr);
// The bytes of a case file for this case, plot section included. Throws std::range_error when a
// series value does not fit the six-byte format.
std::vector<std::uint8_t> buildCaseFile(const CaseData& cs, const LocationData& loc,
                                        const WindowLayout& layout,
                                        std::span<const std::uint8_t> plotSection = NoPlotsSection);

// Reads a case file into st.cs and st.loc. Only an ordinary file of at most MaxCaseFileSize
// bytes is read; anything else is refused before reading. Only a file that was read whole and is
// valid replaces the current case. Returns false with a message naming the file and the fault
// otherwise, leaving st unchanged. The run flags are the case document's: they are not touched.
// plotSection, when given, receives the bytes of the plot section as they are (unchecked).
bool readCaseFile(const std::string& path, AppState& st, std::string& error, WindowLayout* layout = nullptr,
                  std::vector<std::uint8_t>* plotSection = nullptr);
// Writes the current case, with the plot section given (no plots unless one is given); the file
// is replaced only once every byte was written.
bool saveCaseFile(const std::string& path, const AppState& st, const WindowLayout& layout, std::string& error,
                  std::span<const std::uint8_t> plotSection = NoPlotsSection);

} // namespace pvz
