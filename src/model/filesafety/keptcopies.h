#pragma once
// The store of kept copies in the program's folder of the user's cache folder ($XDG_CACHE_HOME,
// else ~/.cache): the backups saves in place keep, the records beside them, the backups set
// aside as unusable, and the pruning of what provably holds no version of any file.
//
// The backup is the copy of a file's old content that a save keeps while it writes over the file
// itself (see writeFileAtomically). It is named after the file, and is removed once the new
// content is on disk; one that is left behind marks a save of the file that was interrupted, and
// holds the file's last whole version, with the time that version was saved. Beside it, the save
// records the size and checksum of the content it writes, so that a file the interrupted save had
// wholly written is told from a damaged one, and those of the backup itself, so that a backup
// damaged since (by a disk fault, or by another program) is never taken for the file's last
// version.
//
// A backup belongs to the file, not to the name it was saved by: the record names the file's
// device and inode (and its time of birth where the file system keeps one) and every name it was
// saved through, so that any name of the file (another hard link, a symbolic link, a relative
// path) finds, checks and removes the same backup. A save in place keeps the file's inode, and a
// file that has a backup is only ever saved in place, so the inode stays the file's for as long
// as the backup lives. Should the file be replaced behind the program's back, the inode number may
// come to another file; a backup is then taken for that file only when the time of birth agrees,
// or, where the file system keeps none, when one of its recorded names still leads to the file.
#include "model/filesafety/ordinaryfile.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pvz {

// No file of the program's kinds comes near this size: a kept or left copy that is larger, or
// said to be, is judged by its size alone and never read.
inline constexpr std::size_t MaxKeptFileSize = std::size_t{64} << 20;

// The folder the backups go in: "<cache folder>/pvzorven". Empty when the user has no home.
std::string saveBackupFolder();

// Which file a name leads to, whatever the name: its device and inode, and its time of birth
// where the file system keeps one (an inode number that comes to a new file comes with a new
// time of birth).
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::optional<std::pair<std::int64_t, std::uint32_t>> born;
};

// The identity of the file a name leads to (links followed).
std::optional<FileIdentity> identityOf(const std::string& path);

// What the record beside a backup says: the fingerprint of the content the save writes; in the
// records of saves that know files by their identity (older ones hold the fingerprint alone)
// the file's identity and the names it was saved through; last, the fingerprint of the backup's
// own content (a record without it vouches for no backup).
struct SaveRecord {
    std::string fingerprint;
    std::optional<FileIdentity> file;
    std::vector<std::string> names;
    std::string backupFingerprint;
    // How many names the file had, when it was last saved, that are not among names (hard links
    // in other folders): it may live on under them when no recorded name leads to it.
    unsigned unrecordedNames = 0;
    bool complete = true; // false: only its first lines were read
};

// The first of the names a record holds that still leads to the file it is of, else an empty
// text.
std::string livingRecordedName(const SaveRecord& record);

// The kept files of the file at path, found in one look through the backups' folder.
struct KeptFiles {
    std::vector<std::string> stems;   // of the files that belong to it, those with a backup first
    std::optional<SaveRecord> record; // the record of the first, when it has one
    std::string newStem;              // the stem a first backup of the file takes
};
KeptFiles keptFilesOf(const std::string& path);

// The backup a save of the file left (the first of its kept files), else an empty text.
std::string leftBackup(const KeptFiles& kept);

// Whether content is the whole file beside its kept files: what the save they record was
// writing, or the backup's own content.
bool isWholeBeside(const KeptFiles& kept, std::span<const std::uint8_t> content);

// Whether a save under way holds any of the kept files of the file (see heldBySave): one of the
// file through a name that no longer leads to it, or on a file system that keeps no locks.
bool anyHeldBySave(const KeptFiles& kept);

// Removes the kept files of the file: every backup before any record.
void removeKeptFiles(const KeptFiles& kept);

// A folder that is in the way of the backup or record a save in place of the file at path keeps
// (such a save cannot keep its copy, and fails), else an empty text.
std::string keptCopyInTheWay(const std::string& path);

// Why a backup is not offered.
enum class BackupFault { None, Unreadable, Untrusted, Damaged };

// Why the backup at path, of the kept files given, is not the whole version its record says it
// holds, in words, else an empty text with its content in content. A backup is the user's own
// ordinary file with one name, as a save makes it; anything else put in its place is not used.
// When isWhole is given, the backup must also read as a whole file.
std::string backupFault(const KeptFiles& kept, const std::string& backup, const WholeFileCheck& isWhole,
                        std::vector<std::uint8_t>& content, BackupFault& fault);

// Moves a backup that is not offered out of the way, with a name that says why, and removes its
// record, so that it is named once and never taken for a backup again. Its new path, or its own
// when it cannot be moved.
std::string setBackupAside(const std::string& backup, BackupFault fault);

// The backup of the file at path (links are followed as far as they lead): the one a save of the
// file left, found through whichever name of it, else the one the next save in place would make.
// Empty when there is no cache folder.
std::string saveBackupPath(const std::string& path);

// The record beside that backup, of what the save that keeps it writes.
std::string saveRecordPath(const std::string& path);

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
// isWholeBeside). files are the backups and records of the file, the save's among them,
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

// The backup an interrupted save of the file at path left behind, or an empty text when none is.
std::string interruptedSaveBackup(const std::string& path);

// Removes a backup and the record beside it, once what it kept was put back in place of its file
// (a file that no longer existed is made anew: the new file does not take the backup over).
void removeBackupAndRecord(const std::string& backup);

// Removes what provably holds no version of any file, once nothing has written it for 30 days at
// `now`: a record whose backup is gone, and a backup set aside as untrusted that is a link or a
// name of a file that has others. A backup itself is never removed here, whether or not its file
// can be found: the file may live on under a name the program never saw (renamed, another hard
// link), and the backup may hold its last whole version; it goes with the file's next completed
// save, or when it is put back. What a save under way holds stays. Opening a file looks for what
// may go now and then.
void removeOrphanedSaveFiles(std::time_t now);

// removeOrphanedSaveFiles, at most once an hour, so that opening files one after another does not
// walk a crowded folder each time.
void removeOrphanedSaveFilesNowAndThen();

} // namespace pvz
