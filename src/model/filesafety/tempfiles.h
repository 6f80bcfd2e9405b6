#pragma once
// The temporary files a save beside the file writes in the file's folder, and those that
// interrupted saves left there.
//
// A save beside the file names its complete temporary file ".pvz-save-..." in the file's folder
// on the way to the file's place; one that is left there marks a save that was stopped just
// before its end. A save holds a lock on its temporary file while it writes it (see lockFile),
// which the system lets go of when the process ends, however it ends; one that no lock holds is
// abandoned, whatever process now has the number in its name. The next save of the file removes
// those left for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pvz {

// What the names of the temporary files of saves begin with.
inline constexpr std::string_view TempFilePrefix = ".pvz-save-";

// A free name for a temporary file of a save of target in the folder dir:
// ".pvz-save-<process>-<serial>-<key of the target's name>", then ".part" for a file that is named
// while it is written, or, for one named once it holds the whole content, its size and checksum:
// ".<size>-<checksum>" (see completeTemporaryName). Only a file whose content matches them is
// known to hold the whole content: a file cut short, changed, or put in its place by another
// program is told from it without a look at anything else.
std::string temporaryName(const std::string& dir, const std::string& target, bool partial,
                          std::span<const std::uint8_t> content = {});

// The name the given process gives, as its serial-th, the complete temporary file of a save of
// target that holds content.
std::string completeTemporaryName(pid_t process, unsigned serial, const std::string& target,
                                  std::span<const std::uint8_t> content);

// What the name of a temporary file says it holds, in the form of contentFingerprint (its size
// and checksum), when it says so (the names of older saves do not).
std::optional<std::string> namedContent(std::string_view name);

// Calls act(path) for each temporary file that interrupted saves of target left in its folder
// (when asked, only those named as holding the whole content), held locked while it acts, so that no
// save begins to write it while act moves or removes it. A file this user may not open, or one
// on a system without such locks, is abandoned only when its process has ended.
void forEachLeftTemporaryFile(const std::string& target, bool wholeOnly,
                              const std::function<void(const std::string&)>& act);

// Removes what interrupted saves of target left in its folder; a folder that takes no change
// keeps them. Each removal is a step of the save (see takeSaveStep).
void removeLeftTemporaryFiles(const std::string& target);

} // namespace pvz
