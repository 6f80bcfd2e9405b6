/*
 * Builds the names of a file's save backup and record in the user's cache folder, and uses them
 * when a file is opened to decide whether an interrupted save left it damaged. saveBackupPath keys
 * each backup by a hash of the file's resolved path, and saveRecordPath derives the record's name
 * from it, so a symbolic link or relative path to the same location finds the same pair.
 * damagedBySave compares the file's bytes with the record's fingerprint and then with the backup,
 * removing both when either matches. offerInterruptedSave asks the user about what remains and
 * hands the repair to restoreInterruptedSave or to the leftover handling.
 */
#include "model/savebackup.h"

#include "model/binio.h"
#include "model/fileerror.h"
#include "model/messages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {
namespace {

// Falls back from an absolute XDG_CACHE_HOME to $HOME/.cache, then to the home folder in the
// password entry of the effective user. An empty result means no backups can be kept.
std::string cacheFolder() {
    // only an absolute $XDG_CACHE_HOME counts; a relative one is ignored, as the standard says
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.cache" : std::string();
}

// The path of an existing file or folder with every link resolved.
std::optional<std::string> realPath(const std::string& path) {
    // realpath with a null buffer allocates its result, which is copied and then released with
    // free.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The path with every link resolved, also for a file that does not exist yet (then its folder
// is resolved); the path itself when not even the folder can be.
std::string resolvedPath(const std::string& path) {
    if (auto resolved = realPath(path)) return *resolved;
    const auto slash = path.find_last_of('/');
    // A name with no slash gets the folder ".", and "/x" gets the folder "/". Example:
    // "/tmp/link/new.pvz", not yet existing, with /tmp/link resolving to /data, gives
    // "/data/new.pvz". A resolved "/" becomes an empty prefix so the result is not "//x".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const auto resolved = realPath(dir)) return (*resolved == "/" ? "" : *resolved) + "/" + name;
    return path;
}

// FNV-1a over bytes.
template <typename Bytes> std::uint64_t fnv1a(const Bytes& bytes) {
    // The standard 64-bit FNV offset basis and prime. Each element is cast to unsigned char, so a
    // string_view and a byte span with the same bytes hash alike.
    std::uint64_t h = 14695981039346656037ull;
    for (const auto c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex16(std::uint64_t value) {
    // Sixteen hex digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool isFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts as a file. An empty path is refused
    // before the call.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "2026-12-14 23:40", in local time.
std::string localTimeText(std::time_t t) {
    std::tm local{};
    // Starts empty so that a failed conversion returns an empty text.
    char text[32] = "";
    if (::localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace

std::string textKey(std::string_view text) {
    return hex16(fnv1a(text));
}

std::string contentFingerprint(std::span<const std::uint8_t> content) {
    // Example: 1000 bytes give "1000 " followed by sixteen hex digits and a newline.
    // isWholeBesideBackup compares the record's text with this exactly.
    return std::to_string(content.size()) + " " + hex16(fnv1a(content)) + "\n";
}

std::string saveBackupFolder() {
    const std::string cache = cacheFolder();
    return cache.empty() ? cache : cache + "/pvzorven";
}

std::string saveBackupPath(const std::string& path) {
    const std::string folder = saveBackupFolder();
    if (folder.empty()) return folder;
    const std::string full = resolvedPath(path);
    // The key comes from the full resolved path, so files of the same name in different folders
    // get different backups.
    std::string name = full.substr(full.find_last_of('/') + 1);
    if (name.size() > 200) name.resize(200); // room for the key within the longest name
    return folder + "/" + name + "." + textKey(full) + ".backup";
}

std::string saveRecordPath(const std::string& path) {
    std::string backup = saveBackupPath(path);
    // Swaps the trailing "backup" for "saving", giving "<name>.<key>.saving" beside the backup.
    return backup.empty() ? backup : backup.replace(backup.size() - 6, 6, "saving");
}

bool isWholeBesideBackup(const std::string& path, std::span<const std::uint8_t> content) {
    std::vector<std::uint8_t> recorded, kept;
    std::string detail;
    // The record is tried first. Only when it cannot be read or names other content is the backup
    // read and compared byte for byte.
    if (readWholeFile(saveRecordPath(path), recorded, detail, 256) &&
        std::string(recorded.begin(), recorded.end()) == contentFingerprint(content))
        return true;
    return readWholeFile(saveBackupPath(path), kept, detail) &&
           std::equal(kept.begin(), kept.end(), content.begin(), content.end());
}

std::string interruptedSaveBackup(const std::string& path) {
    const std::string backup = saveBackupPath(path);
    return isFile(backup) ? backup : std::string();
}

std::optional<DamagedFile> damagedBySave(const std::string& path) {
    const std::string backup = interruptedSaveBackup(path);
    if (backup.empty()) {
        // what a save recorded it was writing is of no use without the backup
        if (const std::string record = saveRecordPath(path); !record.empty()) ::unlink(record.c_str());
        return std::nullopt;
    }
    std::vector<std::uint8_t> now;
    std::string detail;
    // A file that reads and matches either the recorded content or the backup is whole, so the
    // leftovers are removed and nothing is reported. A file that cannot be read falls through and
    // counts as damaged.
    if (readWholeFile(path, now, detail) && isWholeBesideBackup(path, now)) {
        ::unlink(backup.c_str());
        ::unlink(saveRecordPath(path).c_str());
        return std::nullopt;
    }
    struct stat st {};
    ::stat(backup.c_str(), &st);
    // The backup's modification time is reported as the time its version was saved.
    return DamagedFile{backup, st.st_mtime};
}

bool offerInterruptedSave(const std::string& path, std::string& error) {
    if (const auto damaged = damagedBySave(path)) {
        const std::string question =
            "A save of " + path +
            " was interrupted and left the file damaged. Its last whole version, saved " +
            localTimeText(damaged->savedAt) + ", is kept in " + damaged->backup +
            " until the file is saved again.\n\nPut it back?";
        // Answering No keeps the backup and goes on. False comes only from a repair the user asked
        // for that failed, which also skips the leftover question.
        if (showMessage(question, MsgErrorYesNo, true) == BtnYes && !restoreInterruptedSave(path, error))
            return false;
    }
    // The leftover check runs whether or not a backup was offered.
    if (const std::string leftover = interruptedSaveLeftover(path); !leftover.empty()) {
        const std::string question =
            "A save of " + path +
            " was stopped just before its end. Its whole content, newer than the file, is in " + leftover +
            " until the next save of the file.\n\nPut it in place of the file?";
        if (showMessage(question, MsgErrorYesNo, true) == BtnYes &&
            !finishInterruptedSave(path, leftover, error))
            return false;
    }
    return true;
}

bool restoreInterruptedSave(const std::string& path, std::string& error) {
    const std::string backup = interruptedSaveBackup(path);
    std::vector<std::uint8_t> bytes;
    std::string detail;
    // errno is cleared so that a failure which sets none is reported as ENOENT. With no backup,
    // the message names the file's path instead.
    errno = 0;
    if (backup.empty() || !readWholeFile(backup, bytes, detail)) {
        error = fileIoError(errno ? errno : ENOENT, "reading", backup.empty() ? path : backup,
                            backup.empty() ? "no copy of it is kept" : detail);
        return false;
    }
    // a save keeps the backup that is already there and removes it once the file holds this
    return saveFileOrSayWhy(path, bytes, error);
}

} // namespace pvz
