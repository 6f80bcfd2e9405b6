#pragma once
// Recovery from interrupted saves: what opening a file finds of them (a backup in the store of
// kept copies while the file is damaged or gone, a complete temporary file a save beside the file
// left), what it offers the user, and putting a version back.
#include "model/filesafety/ordinaryfile.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pvz {

// What an interrupted save left of a file that does not hold a whole version of its own.
struct DamagedFile {
    enum class Now {
        Torn,    // the file does not read as a whole file of its kind (or cannot be read)
        Changed, // it does, but is neither what the save was writing nor the backup's content
        Missing, // the file no longer exists under any name it was saved through
    };
    Now now = Now::Torn;
    std::string backup;
    std::time_t savedAt = 0; // when the version in the backup was saved
    // The name the file lives on as when path no longer leads to it but another name it is
    // recorded by does; what is found is then that name's. Empty otherwise.
    std::string livesOnAs;
    // Missing: the file had names the record does not know (in other folders), under which it may
    // live on; its backup then stays when a new file takes path.
    bool mayLiveOnElsewhere = false;
    // What the file held when it was looked at (see contentFingerprint); empty when it could not
    // be read or is missing.
    std::string fileFingerprint;
    // Why the backup is not offered: it cannot be read, or it is not the whole version its
    // record says it holds. Empty for a backup that is.
    std::string fault;
    bool unreadable = false;           // the fault: it cannot be read
    bool untrusted = false;            // the fault: it is no ordinary file of the user's with one name
    std::vector<std::uint8_t> content; // the backup's content, when it has no fault
};

// Whether an interrupted save left the file at path without a whole version. A backup beside a
// file that is whole (the file holds the content that save was writing, or the backup's own) is
// of no more use and is removed on the way, with the record beside it. The backup is checked
// against what its record says it holds and, when isWhole is given, must read as a whole file.
std::optional<DamagedFile> damagedBySave(const std::string& path, const WholeFileCheck& isWhole = {});

// A temporary file that a save beside the file left (see tempfiles.h) lies in a folder others may
// write too, so it is trusted only when it is an ordinary file of the user's, readable, with no
// other name, holds the size and checksum its name gives, and reads as a whole file (isWhole).
// interruptedSaveLeftover gives the newest such file of the file at path, by its full path, when
// it is newer than the file itself, else an empty text. Only what passes a look at its name, size,
// owner and names is read, newest first, and no more of them than one whole file of the largest
// size a file of the program can have, so that files put there by others cost an opening little.
std::string interruptedSaveLeftover(const std::string& path, const WholeFileCheck& isWhole = {});

// Where the current content of the file at path is kept when a version is put in its place: the
// first free name "<file>.replaced-<yyyy>-<mm>-<dd>-<hhmm>" beside the file, or, when its folder
// takes no new file, in the backups' folder.
std::string replacedCopyPath(const std::string& path);

// Before a file is opened: when an interrupted save left it without a whole version, asks whether
// its last whole version is put back, and does so; when a save stopped just before its complete
// new content took the file's place, says so and asks whether it takes it now. Only a copy that
// is whole (isWhole, and for a backup its record) is offered; a damaged backup is named once and
// set aside. Putting a version back first keeps what the file holds beside it. False with the
// message when what the user asked for could not be done, also while the file is being saved (by
// another instance of the program): nothing is then offered, nor removed.
bool offerInterruptedSave(const std::string& path, const WholeFileCheck& isWhole, std::string& error);

// Writes the backup's content back into the file at path, which removes the backup, after keeping
// the file's current content in replacedCopyPath(path). False with the message when that fails
// or the backup is not whole; the backup is then kept.
bool restoreInterruptedSave(const std::string& path, std::string& error, const WholeFileCheck& isWhole = {});

} // namespace pvz
