#pragma once
// The save of a file: beside it and renamed into its place, or in place with a backup of its old
// content in the store of kept copies (see keptcopies.h).
#include "model/filesafety/ordinaryfile.h"

#include <cstdint>
#include <span>
#include <string>

namespace pvz {

// The file a save writes: the path itself, or for a symbolic link the file it leads to, resolved
// once, so that the link stays a link and its target gets the new content.
std::string saveTarget(const std::string& path);

// What a save may count on or must find: lockedFile, the file open for writing and held with the
// save's lock by the caller (see FileHeldForSave), whose lock the save takes over instead of
// waiting for it; onlyNew, that no file is there (one that has come meanwhile is left as it is,
// and the save fails with EEXIST).
struct SaveConditions {
    int lockedFile = -1;
    bool onlyNew = false;
};

// Writes to a temporary file in the target's folder and renames it over the target only after
// every byte was written and flushed, then flushes the folder so the new name survives a crash;
// on failure the old file is left as it was. The temporary file has no name until it is complete
// where the file system allows that, so an interrupted save leaves nothing behind (but for the
// instant between naming the complete file and renaming it into place; see tempfiles.h). The
// target of a symbolic link is the file it leads to (the link stays a link); an existing file
// keeps its permissions, and its owner and group where the process may set them. A
// write-protected file (no write permission bit) is refused, also for a privileged user.
// An existing file is overwritten in place where no file can be made beside it, where its owner
// could not be kept, where it has more than one hard link (the links keep sharing it), and where
// a backup of it is left (so that it keeps its inode, which the backup is known by): once
// room for the whole content is taken (a full disk leaves it as it was), its old content is kept
// in a backup (see keptcopies.h), synced before the file changes and removed once the new
// content is synced, so an interrupted save leaves the file or the backup whole. A backup an
// earlier interrupted save left is kept while the file is damaged; when the file is whole (see
// isWholeBeside in keptcopies.h), the file's content takes its place. The backup goes with any
// save that completes, through whichever name of the file.
// Every save of an existing file first holds it with the save's lock (see savelocks.h), waiting as
// long as a save waits and then refused, so saves of a file by several instances or users follow
// one another. A save that finds the file replaced by another program under it while it wrote
// (one that takes no lock) says so and fails: what it wrote is not under the file's name.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error,
                         const SaveConditions& conditions = {});

// Whether a save could write the file at path (see saveTarget): an existing file that is no
// ordinary file, is write-protected or that the system does not let this user write cannot be
// saved, nor a new file in a folder that takes none. Else false with the reason in words.
bool maySave(const std::string& path, std::string& why);

// writeFileAtomically with a failure worded as the program's file error message for writing path.
bool saveFileOrSayWhy(const std::string& path, std::span<const std::uint8_t> data, std::string& error,
                      const SaveConditions& conditions = {});

// The file at path (see saveTarget) open for writing and held with the save's lock, as a save
// holds it, waiting as long; so that what is decided about its content holds until a save with
// lockedFile writes it. False with the reason (errno set: ENOENT when there is no such file,
// EBUSY while another save holds it) when it cannot be held.
class FileHeldForSave {
public:
    explicit FileHeldForSave(const std::string& path);
    bool held() const { return file_.valid(); }
    int fd() const { return file_.get(); }
    const std::string& error() const { return error_; }
    int errorNumber() const { return errno_; }

private:
    Descriptor file_;
    std::string error_;
    int errno_ = 0;
};

} // namespace pvz
