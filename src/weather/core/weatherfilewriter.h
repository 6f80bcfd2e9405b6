#pragma once
// Writing weather files: one location archived into a file (in place of one of its locations,
// or appended as its new last location), and a new file built from locations of other files.
// Both read everything they need first and replace the file only once every byte is ready (see
// writeFileAtomically), so a failure leaves the file as it was and never a part of one.
#include "model/appstate.h"
#include "weather/core/weatherfile.h"

#include <string>
#include <vector>

namespace pvz {

// Writes rec (in English units) as location cityNo of the weather file fileName (a bare name,
// UTF-8) in programDir. In place
// (append false) cityNo must be one of the file's locations, 1..count; appending it must be
// count + 1, the file's next location, so a file that changed since that number was taken is
// refused rather than given a gap or a lost location; locationsNow (when given) then receives the
// count the file holds now. A file that cannot be written (missing, not a plain file,
// write-protected by its permission bits or refused by the system) is refused before anything
// else happens. On failure returns false with the message; the file is unchanged.
bool archiveWeatherLocation(const std::string& programDir, const std::string& fileName,
                            const WeatherRecord& rec, int cityNo, bool append, std::string& error,
                            int* locationsNow = nullptr);

// The number a location appended to the weather file fileName in programDir would get: its
// count of locations + 1. -1 with the message when the file cannot be read or is full.
int nextWeatherLocationNumber(const std::string& programDir, const std::string& fileName, std::string& error);

// A name that does not end in ".WEA" (in any letter case) with ".WEA" appended, so the weather
// dialogs list the file.
std::string withWeatherExtension(const std::string& path);

// One location chosen for a new weather file: a weather file of the program folder (bare name,
// UTF-8) and the location's number in it.
struct ChosenLocation {
    std::string fileName;
    int number = 0;
    bool operator==(const ChosenLocation&) const = default;
};

// Writes the weather file target holding the chosen locations' records, copied byte for byte in
// the given order. Every record is read before the target is written, so a target that is one of
// the sources is built from what it held; on failure (a source missing or damaged, a location no
// longer in its file, the target not writable) returns false with the message and writes nothing.
bool buildWeatherFile(const std::string& programDir, const std::vector<ChosenLocation>& chosen,
                      const std::string& target, std::string& error);

} // namespace pvz
