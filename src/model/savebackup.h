#pragma once
// The copy of a file's old content that a save keeps while it writes over the file itself (see
// writeFileAtomically). It lies in the program's folder of the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), named after the file, and is removed once the new content is
// on disk; one that is left behind marks a save of the file that was interrupted, and holds the
// file's last whole version, with the time that version was saved. Beside it, the save records
// the size and checksum of the content it writes, so that a file the interrupted save had wholly
// written is told from a damaged one, and those of the backup itself, so that a backup damaged
// since (by a disk fault, or by another program) is never taken for the file's last version.
//
// A backup belongs to the file, not to the name it was saved by: the record names the file's
// device and inode (and its time of birth where the file system keeps one) and every name it was
// saved through, so that any name of the file (another hard link, a symbolic link, a relative
// path) finds, checks and removes the same backup. A save in place keeps the file's inode, and a
// file that has a backup is only ever saved in place, so the inode stays the file's for as long
// as the backup lives. Should the file be replaced behind the program's back, the inode number may
// come to another file; a backup is then taken for that file only when the time of birth agrees,
// or, where the file system keeps none, when one of its recorded names still leads to the file.
#include "model/binio.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pvz {

// The folder the backups go in: "<cache folder>/pvzorven". Empty when the user has no home.
std::string saveBackupFolder();

// The backup of the file at path (links are followed as far as they lead): the one a save of the
// file left, found through whichever name of it, else the one the next save in place would make.
// Empty when there is no cache folder.
std::string saveBackupPath(const std::string& path);

// The record beside that backup, of what the save that keeps it writes.
std::string saveRecordPath(const std::string& path);

// What the record holds for content: its size and checksum, as text.
std::string contentFingerprint(std::span<const std::uint8_t> content);

// The record a save in place writes beside the backup before it writes content into the file
// open as fd, the file at path: the content's fingerprint, the file's identity, the names of
// the file saves went through (those of the record left, and path), and the fingerprint of what
// the backup holds: backup, when given, else what the record left says of the backup kept.
std::string saveRecordFor(const std::string& path, int fd, std::span<const std::uint8_t> content,
                          std::optional<std::span<const std::uint8_t>> backup = std::nullopt);

// What a save in place of the file at path, open as fd, keeps before it writes content over old,
// found in one look through the backups' folder: where the backup and its record go (empty when
// there is no cache folder), the record's text (see saveRecordFor), whether the file has no
// backup left yet (the record is then written before the backup), and whether old goes into the
// backup (for a first backup, or when old is a whole version beside the one left; see
// isWholeBesideBackup). files are the backups and records of the file, the save's among them,
// that go once the new content is on disk, in the order saveBackupFiles gives them; those that
// are no files then are passed over.
struct KeptBySave {
    std::string backup, record, recordText;
    bool first = false, keepsOld = false;
    std::vector<std::string> files;
};
KeptBySave keptBySaveInPlace(const std::string& path, int fd, std::span<const std::uint8_t> old,
                             std::span<const std::uint8_t> content);

// The backups and records that belong to the file at path, in the order they are removed in:
// every backup before any record (a record is not looked at without its backup).
std::vector<std::string> saveBackupFiles(const std::string& path);

// A short, stable stand-in for a text (a path or a name) in the names of the files saves make.
std::string textKey(std::string_view text);

// Whether content, the file's at path, is a whole version while a backup of the file is left:
// the content the interrupted save recorded it was writing, or the backup's own.
bool isWholeBesideBackup(const std::string& path, std::span<const std::uint8_t> content);

// The backup an interrupted save of the file at path left behind, or an empty text when none is.
std::string interruptedSaveBackup(const std::string& path);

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

// Where the current content of the file at path is kept when a version is put in its place: the
// first free name "<file>.replaced-<yyyy>-<mm>-<dd>-<hhmm>" beside the file, or, when its folder
// takes no new file, in the backups' folder.
std::string replacedCopyPath(const std::string& path);

// Removes the backup and record of a save of a file that no longer exists (no name the file was
// saved through leads to it) once nothing has written them for 30 days at `now`: they are of
// no use. So do those whose file cannot be told (a record that is damaged, or missing). What a
// save under way holds stays. Opening a file looks for them now and then.
void removeOrphanedSaveFiles(std::time_t now);

// Copies the current content of the file at path to copy, a new file. False with the message
// when that fails.
bool keepReplacedContent(const std::string& path, const std::string& copy, std::string& error);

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

// The kept files of saves of a file that was at path and no longer exists under any name it was
// saved through; they go once a new file is saved there.
std::vector<std::string> orphanedSaveBackupFiles(const std::string& path);

} // namespace pvz
