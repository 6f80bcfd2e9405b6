#pragma once
// The location list of the location dialog: every location of one weather file, its name
// trimmed, optionally rearranged with the state code first, sorted ignoring letter case, each
// entry carrying its record number in the file.
#include "model/cp1252.h"
#include "model/appstate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pvz {

enum class LocationOrder { City, State };

struct LocationEntry {
    std::string text; // Windows-1252 bytes, as the entry shows it
    int number = 0;   // record position in the file, 1-based
};

// Removes leading and trailing blanks and control characters (bytes 0..32).
std::string trimLocationName(std::string_view name);
// The state-order text of a trimmed name: the last word, one blank, then the rest up to and
// including the last blank ("ALBANY NY" gives "NY ALBANY "). A name without a blank is unchanged.
std::string stateOrderText(std::string_view trimmed);

// Compares two Windows-1252 texts ignoring letter case (ASCII and the accented letters);
// negative, 0 or positive.
int compareNoCase(std::string_view a, std::string_view b);

// The entries for the names of a file's records, in record order (names[k - 1] is record k):
// trimmed, rearranged for the state order, sorted ignoring case; equal texts keep record order.
std::vector<LocationEntry> buildLocationList(const std::vector<std::string>& names, LocationOrder order);

// The entry to select for the current location: the first whose text, taken as a location name
// (cut to 32 characters), equals cityName ignoring case; among several equal ones the one whose
// number is cityNo. -1 when none equals.
int findLocationEntry(const std::vector<LocationEntry>& list, const PStr<32>& cityName, int cityNo);

// The location names (Windows-1252 bytes, as stored) of the whole records of a weather file.
// Returns false with error when the file cannot be read, ends in a partial record or holds more
// locations than a location number can address; names then holds the whole records read.
bool readLocationNames(const std::string& path, std::vector<std::string>& names, std::string& error);

// True when two current-location states describe the same location the same way: file name,
// location number, shown name, the record (byte for byte as stored) and its statistics.
bool sameLocation(const LocationData& a, const LocationData& b);

} // namespace pvz
