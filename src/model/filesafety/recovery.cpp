#include "model/filesafety/recovery.h"

#include "model/fileerror.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savefile.h"
#include "model/filesafety/savelocks.h"
#include "model/filesafety/tempfiles.h"
#include "model/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pvz {
namespace {

// "2026-12-14 23:40", in local time.
std::string localTimeText(std::time_t t) {
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// "2026-12-15-0527", in local time.
std::string stampText(std::time_t t) {
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d-%H%M", &local);
    return text;
}

// What the left file at path (a temporary file of a save beside the file) can be told to be
// without reading it: an ordinary file (not a link) of the user's, with no other name, whose size
// is the one its name gives (see namedContent), no larger than such a file can be. Else the reason.
std::string leftoverFaultBySight(const std::string& left, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return "it is not an ordinary file";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    if (st.st_nlink != 1) return "it has other names";
    const auto named = namedContent(left);
    if (!named) return "its name does not say what it holds";
    const std::uint64_t size = fingerprintSize(*named).value_or(0);
    if (static_cast<std::uint64_t>(st.st_size) != size)
        return "it holds " + std::to_string(st.st_size) + " bytes instead of " + std::to_string(size);
    if (size > MaxKeptFileSize) return "it is larger than such a file can be";
    return {};
}

// Whether the open file at fd holds what the name of the left file says, read piece by piece.
bool holdsNamedContent(int fd, const std::string& left) {
    ContentFingerprinter sum;
    std::vector<std::uint8_t> piece(std::size_t{1} << 16);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        sum.add(std::span(piece.data(), static_cast<std::size_t>(n)));
        at += n;
    }
    return sum.fingerprint() == namedContent(left);
}

// Reads a file a save beside the file left, when it can be trusted: one that passes the look of
// leftoverFaultBySight and holds what its name says, a whole file. Else false with the reason.
bool readLeftover(const std::string& left, const WholeFileCheck& isWhole, std::vector<std::uint8_t>& content,
                  std::string& reason) {
    content.clear();
    const Descriptor fd(::open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    reason = leftoverFaultBySight(left, st);
    if (!reason.empty()) return false;
    content.reserve(static_cast<std::size_t>(st.st_size));
    if (!readAll(fd.get(), content))
        reason = std::strerror(errno);
    else if (contentFingerprint(content) != namedContent(left))
        reason = "its bytes are not those that were saved";
    else if (isWhole && !isWhole(content))
        reason = "it does not read as a whole file";
    else
        return true;
    content.clear();
    return false;
}

// The full path of a file named in the folder of another.
std::string fullPath(const std::string& path) {
    const std::string dir = folderOf(path);
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) return path;
    const std::string folder(real);
    std::free(real);
    return (folder == "/" ? "" : folder) + path.substr(path.find_last_of('/'));
}

} // namespace

std::string interruptedSaveLeftover(const std::string& path, const WholeFileCheck& isWhole) {
    const std::string target = saveTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return {};
    const auto later = [](const struct timespec& a, const struct timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    // those that pass a look, newer than the file, the newest first
    struct Candidate {
        std::string path;
        struct timespec modified;
        std::size_t size;
    };
    std::vector<Candidate> candidates;
    forEachLeftTemporaryFile(target, true, [&](const std::string& left) {
        struct stat ls {};
        if (::lstat(left.c_str(), &ls) == 0 && later(ls.st_mtim, st.st_mtim) &&
            leftoverFaultBySight(left, ls).empty())
            candidates.push_back({left, ls.st_mtim, static_cast<std::size_t>(ls.st_size)});
    });
    std::sort(candidates.begin(), candidates.end(),
              [&](const Candidate& x, const Candidate& y) { return later(x.modified, y.modified); });
    // Files put there by others, named like these, cost no more than reading one whole file of
    // the largest size: what does not fit in what is left of that is passed over. Only one that
    // holds what its name says is read whole, to see whether it reads as a whole file.
    std::size_t left = MaxKeptFileSize;
    for (const Candidate& c : candidates) {
        if (c.size > left) continue;
        left -= c.size;
        const Descriptor fd(::open(c.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid() || !holdsNamedContent(fd.get(), c.path)) continue;
        std::vector<std::uint8_t> content;
        std::string reason;
        if (readLeftover(c.path, isWhole, content, reason)) return fullPath(c.path);
    }
    return {};
}

bool finishInterruptedSave(const std::string& path, const std::string& leftover, std::string& error,
                           const WholeFileCheck& isWhole, const std::string& keepAs) {
    std::vector<std::uint8_t> content;
    std::string reason;
    if (!readLeftover(leftover, isWhole, content, reason)) {
        error = leftover + " is not put in place of " + path + ": " + reason + ".";
        return false;
    }
    if (!keepAs.empty() && !keepReplacedContent(path, keepAs, error)) return false;
    // the save removes the left file, as every save removes those its file's saves left
    if (!saveFileOrSayWhy(path, content, error)) return false;
    if (::unlink(leftover.c_str()) == 0) syncFolder(folderOf(leftover));
    return true;
}

std::optional<DamagedFile> damagedBySave(const std::string& path, const WholeFileCheck& isWhole) {
    // what a save under way keeps is not taken for what an interrupted one left, nor removed
    const NoSaveMeanwhile noSave(path);
    const KeptFiles kept = keptFilesOf(path);
    if (noSave.saveUnderWay() || anyHeldBySave(kept)) return std::nullopt;
    const std::string backup = leftBackup(kept);
    if (backup.empty()) {
        // what a save recorded it was writing is of no use without the backup
        removeKeptFiles(kept);
        return std::nullopt;
    }
    DamagedFile damaged;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        // the backup stays for the names of the file that are left
        if (kept.record && recordedFileExists(*kept.record)) return std::nullopt;
        damaged.now = DamagedFile::Now::Missing;
    } else {
        std::vector<std::uint8_t> now;
        std::string detail;
        const bool read = readWholeFile(path, now, detail, MaxKeptFileSize);
        if (read && isWholeBeside(kept, now)) {
            removeKeptFiles(kept);
            return std::nullopt;
        }
        damaged.now = read && isWhole && isWhole(now) ? DamagedFile::Now::Changed : DamagedFile::Now::Torn;
    }
    damaged.backup = backup;
    if (::stat(backup.c_str(), &st) == 0) damaged.savedAt = st.st_mtime;
    BackupFault fault = BackupFault::None;
    damaged.fault = backupFault(kept, backup, isWhole, damaged.content, fault);
    damaged.unreadable = fault == BackupFault::Unreadable;
    damaged.untrusted = fault == BackupFault::Untrusted;
    return damaged;
}

std::string replacedCopyPath(const std::string& path) {
    const std::string full = resolvedPath(path);
    const std::string name = full.substr(full.find_last_of('/') + 1);
    std::string folder = folderOf(full);
    if (::access(folder.c_str(), W_OK | X_OK) != 0 && !saveBackupFolder().empty())
        folder = saveBackupFolder();
    const std::string stem =
        (folder == "/" ? "" : folder) + "/" + name + ".replaced-" + stampText(std::time(nullptr));
    std::string copy = stem;
    struct stat st {};
    for (int n = 2; ::lstat(copy.c_str(), &st) == 0; ++n) copy = stem + "-" + std::to_string(n);
    return copy;
}

bool keepReplacedContent(const std::string& path, const std::string& copy, std::string& error) {
    std::vector<std::uint8_t> bytes;
    std::string detail;
    errno = 0;
    if (!readWholeFile(path, bytes, detail)) {
        error = fileIoError(errno ? errno : EIO, "reading", path, detail);
        return false;
    }
    struct stat st {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0666) | S_IRUSR | S_IWUSR : 0600;
    if (folderOf(copy) == saveBackupFolder()) {
        ::mkdir(folderOf(saveBackupFolder()).c_str(), 0700);
        ::mkdir(saveBackupFolder().c_str(), 0700);
    }
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int err = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) ok = false;
    if (!ok) {
        if (fd >= 0) ::unlink(copy.c_str());
        error = fileIoError(err ? err : EIO, "writing", copy, std::strerror(err ? err : EIO));
        return false;
    }
    if (const int dir = ::open(folderOf(copy).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool offerInterruptedSave(const std::string& path, const WholeFileCheck& isWhole, std::string& error) {
    if (isSaveUnderWay(path)) {
        error = path +
                " is being saved by another instance of the program. Open it again once that save is done.";
        return false;
    }
    removeOrphanedSaveFilesNowAndThen();
    if (auto damaged = damagedBySave(path, isWhole)) {
        const std::string saved = localTimeText(damaged->savedAt);
        if (!damaged->fault.empty()) {
            const std::string left =
                setBackupAside(damaged->backup, damaged->unreadable  ? BackupFault::Unreadable
                                                : damaged->untrusted ? BackupFault::Untrusted
                                                                     : BackupFault::Damaged);
            showMessage("A copy of " + path + " that an interrupted save kept, saved " + saved +
                            ", was found " +
                            (damaged->unreadable  ? "unreadable"
                             : damaged->untrusted ? "unusable"
                                                  : "damaged") +
                            ": " + damaged->fault + ". It is not offered, and is left in " + left + ".",
                        MsgInformation, true);
        } else if (damaged->now == DamagedFile::Now::Missing) {
            const std::string question = path + " no longer exists; its last whole version, saved " + saved +
                                         ", is kept in " + damaged->backup + "; put it back?";
            if (showMessage(question, MsgErrorYesNo, true) == BtnYes) {
                if (!saveFileOrSayWhy(path, damaged->content, error)) return false;
                // the new file holds it now; it is no file's backup any more
                removeBackupAndRecord(damaged->backup);
            }
            // declined, the file is opened as it is: it does not exist
        } else {
            const std::string copy = replacedCopyPath(path);
            const std::string what =
                damaged->now == DamagedFile::Now::Changed
                    ? "A save of " + path +
                          " was interrupted, and the file holds neither what that save was writing nor the "
                          "version it kept, though it reads as a whole file: the save may have left it part "
                          "new and part old, or another program may have written it since. The version kept, "
                          "saved " +
                          saved + ", is in "
                    : "A save of " + path +
                          " was interrupted and left the file damaged, or another program changed it since: "
                          "it holds neither what that save was writing nor its last whole version. Its last "
                          "whole version, saved " +
                          saved + ", is kept in ";
            const std::string question =
                what + damaged->backup +
                " until the file is saved again.\n\nPut it back? What the file holds "
                "now will be kept in " +
                copy + ".";
            if (showMessage(question, MsgErrorYesNo, true) == BtnYes &&
                (!keepReplacedContent(path, copy, error) || !saveFileOrSayWhy(path, damaged->content, error)))
                return false;
        }
    }
    if (const std::string leftover = interruptedSaveLeftover(path, isWhole); !leftover.empty()) {
        const std::string copy = replacedCopyPath(path);
        const std::string question =
            "A save of " + path +
            " was stopped just before its end. Its whole content, newer than the file, is in " + leftover +
            " until the next save of the file.\n\nPut it in place of the file? What the file holds now will "
            "be kept in " +
            copy + ".";
        if (showMessage(question, MsgErrorYesNo, true) == BtnYes &&
            !finishInterruptedSave(path, leftover, error, isWhole, copy))
            return false;
    }
    return true;
}

bool restoreInterruptedSave(const std::string& path, std::string& error, const WholeFileCheck& isWhole) {
    const auto damaged = damagedBySave(path, isWhole);
    if (!damaged || !damaged->fault.empty()) {
        const std::string backup = damaged ? damaged->backup : interruptedSaveBackup(path);
        error = fileIoError(damaged ? EIO : ENOENT, "reading", backup.empty() ? path : backup,
                            damaged ? damaged->fault : "no whole copy of it is kept");
        return false;
    }
    if (damaged->now == DamagedFile::Now::Missing) {
        // a new file: it does not take the backup over
        if (!saveFileOrSayWhy(path, damaged->content, error)) return false;
        removeBackupAndRecord(damaged->backup);
        return true;
    }
    if (!keepReplacedContent(path, replacedCopyPath(path), error)) return false;
    // a save keeps the backup that is already there and removes it once the file holds this
    return saveFileOrSayWhy(path, damaged->content, error);
}

} // namespace pvz
