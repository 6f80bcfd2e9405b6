#pragma once
// The copy of a file's old content that a save keeps while it writes over the file itself (see
// writeFileAtomically). It lies in the program's folder of the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), named after the file and its full path, and is removed once
// the new content is on disk; one that is left behind marks a save of the file that was
// interrupted, and holds the file's whole content from before that save.
#include <string>

namespace pvz {

// The folder the backups go in: "<cache folder>/pvzorven". Empty when the user has no home.
std::string saveBackupFolder();

// The backup's path for the file at path (existing or not; links are followed as far as they
// lead). Empty when there is no cache folder.
std::string saveBackupPath(const std::string& path);

// The backup an interrupted save of the file at path left behind, or an empty text when none is.
std::string interruptedSaveBackup(const std::string& path);

// Writes the backup's content back into the file at path, which removes the backup. False with
// the message when that fails; the backup is then kept.
bool restoreInterruptedSave(const std::string& path, std::string& error);

} // namespace pvz
