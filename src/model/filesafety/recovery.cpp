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
#include <optional>
#include <span>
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
        return wrongSizeText(static_cast<std::uint64_t>(st.st_size), size);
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

namespace {

// Writes bytes, what the file at path holds, to copy, a new file with the file's permissions
// (readable and writable by the user). False with the message when that fails.
bool writeReplacedCopy(std::span<const std::uint8_t> bytes, const std::string& path, const std::string& copy,
                       std::string& error) {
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
    syncFolder(folderOf(copy));
    return true;
}

// The file at path held for a save (see FileHeldForSave) with what it holds now: the ground on
// which a Yes to a question about it is decided again.
struct HeldFile {
    explicit HeldFile(const std::string& path) : lock(path) {
        if (lock.held()) read = readAll(lock.fd(), content);
        if (lock.held() && !read) readErrno = errno;
    }
    FileHeldForSave lock;
    bool read = false;
    int readErrno = 0;
    std::vector<std::uint8_t> content;
    // What the file held, as DamagedFile::fileFingerprint tells it.
    std::string fingerprint() const { return read ? contentFingerprint(content) : std::string(); }
};

// How a Yes ended.
enum class Answered { Done, Failed, Changed };

// Puts content in place of the file at path, which the caller holds (see HeldFile), after keeping
// what it holds in copy (a free name of the same kind when copy was taken meanwhile).
Answered keepAndPutInPlace(const std::string& path, const HeldFile& file, std::span<const std::uint8_t> content,
                           std::string copy, std::string& error) {
    if (!file.read) {
        error = fileIoError(file.readErrno ? file.readErrno : EIO, "reading", path,
                            std::strerror(file.readErrno ? file.readErrno : EIO));
        return Answered::Failed;
    }
    struct stat st {};
    if (copy.empty() || ::lstat(copy.c_str(), &st) == 0) copy = replacedCopyPath(path);
    if (!writeReplacedCopy(file.content, path, copy, error)) return Answered::Failed;
    SaveConditions held;
    held.lockedFile = file.lock.fd();
    return saveFileOrSayWhy(path, content, error, held) ? Answered::Done : Answered::Failed;
}

// What a failure to hold the file says, or Changed when it is gone.
Answered notHeld(const std::string& path, const FileHeldForSave& lock, std::string& error) {
    if (lock.errorNumber() == ENOENT || lock.errorNumber() == ENOTDIR) return Answered::Changed;
    error = fileIoError(lock.errorNumber() ? lock.errorNumber() : EIO, "writing", path, lock.error());
    return Answered::Failed;
}

// Puts the left file in place of the file at path, after keeping what the file holds in keepAs,
// deciding again with the file held: the file must hold what it held when the question was asked
// (seen, a fingerprint).
Answered finishLeftover(const std::string& path, const std::string& leftover, const WholeFileCheck& isWhole,
                        const std::string& keepAs, const std::string& seen, std::string& error) {
    const HeldFile file(path);
    if (!file.lock.held()) return notHeld(path, file.lock, error);
    if (file.fingerprint() != seen) return Answered::Changed;
    std::vector<std::uint8_t> content;
    std::string reason;
    if (!readLeftover(leftover, isWhole, content, reason)) {
        struct stat st {};
        // gone with a save of the file that another instance made meanwhile
        if (::lstat(leftover.c_str(), &st) != 0) return Answered::Changed;
        error = leftover + " is not put in place of " + path + ": " + reason + ".";
        return Answered::Failed;
    }
    if (const Answered done = keepAndPutInPlace(path, file, content, keepAs, error); done != Answered::Done)
        return done;
    // the save removes the left file, as every save removes those its file's saves left
    if (::unlink(leftover.c_str()) == 0) syncFolder(folderOf(leftover));
    return Answered::Done;
}

// Whether the backup still holds what was offered of it.
bool backupStillHolds(const DamagedFile& seen) {
    std::vector<std::uint8_t> now;
    std::string detail;
    return readWholeFile(seen.backup, now, detail) && now == seen.content;
}

// Puts the backup offered (seen) back, deciding again at this moment: a file that was missing
// must still be missing (one that has come meanwhile is left as it is); one that was there is
// held for the save and must still hold what it held when the question was asked; the backup must
// still hold what was offered. Else Changed, and nothing is done.
Answered putBackupBack(const std::string& path, const DamagedFile& seen, const WholeFileCheck& isWhole,
                       const std::string& copy, std::string& error) {
    if (seen.now == DamagedFile::Now::Missing) {
        const auto now = damagedBySave(path, isWhole);
        if (!now || now->now != DamagedFile::Now::Missing || now->backup != seen.backup ||
            now->content != seen.content)
            return Answered::Changed;
        SaveConditions onlyNew;
        onlyNew.onlyNew = true;
        if (saveFileOrSayWhy(path, seen.content, error, onlyNew)) {
            // the new file holds it now: it is no longer the backup of a file that is gone
            removeBackupAndRecord(seen.backup);
            return Answered::Done;
        }
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? Answered::Changed : Answered::Failed;
    }
    const HeldFile file(path);
    if (!file.lock.held()) return notHeld(path, file.lock, error);
    if (file.fingerprint() != seen.fileFingerprint || !backupStillHolds(seen)) return Answered::Changed;
    // a save keeps the backup that is already there and removes it once the file holds this
    return keepAndPutInPlace(path, file, seen.content, copy, error);
}

// The file a backup of path is put back into: path, or the name its file lives on as.
const std::string& fileOf(const std::string& path, const DamagedFile& damaged) {
    return damaged.livesOnAs.empty() ? path : damaged.livesOnAs;
}

// Says that path changed while a question about it was open, and that nothing was done.
void sayChangedMeanwhile(const std::string& path) {
    showMessage(path +
                    " changed while the question was open: another instance of the program or another "
                    "program saved it, put it back or removed it meanwhile. Nothing was put in its place.",
                MsgInformation, true);
}

// What a fingerprint of the file at path, as it is now, says (see DamagedFile::fileFingerprint).
std::string fingerprintNow(const std::string& path) {
    std::vector<std::uint8_t> now;
    std::string detail;
    return readWholeFile(path, now, detail) ? contentFingerprint(now) : std::string();
}

} // namespace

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
        // the file lives on under another name: what is found is that name's
        if (kept.record) {
            if (const std::string living = livingRecordedName(*kept.record); !living.empty()) {
                auto there = damagedBySave(living, isWhole);
                if (there) there->livesOnAs = living;
                return there;
            }
        }
        damaged.now = DamagedFile::Now::Missing;
        damaged.mayLiveOnElsewhere = kept.record && kept.record->unrecordedNames > 0;
    } else {
        std::vector<std::uint8_t> now;
        std::string detail;
        const bool read = readWholeFile(path, now, detail, MaxKeptFileSize);
        if (read && isWholeBeside(kept, now)) {
            removeKeptFiles(kept);
            return std::nullopt;
        }
        damaged.now = read && isWhole && isWhole(now) ? DamagedFile::Now::Changed : DamagedFile::Now::Torn;
        if (read) damaged.fileFingerprint = contentFingerprint(now);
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

namespace {

// The question about a backup that is whole, or the message that says it cannot be put back.
// Empty when nothing is asked.
struct BackupQuestion {
    std::string text;
    bool ask = true;
    std::string copy; // where what the file holds now is kept
};

BackupQuestion backupQuestion(const std::string& path, const DamagedFile& damaged) {
    BackupQuestion q;
    const std::string saved = localTimeText(damaged.savedAt);
    const std::string& file = fileOf(path, damaged);
    const std::string livesOn =
        damaged.livesOnAs.empty() ? std::string()
                                  : path + " no longer exists, but the file it named lives on as " + file + ". ";
    std::string why;
    if (!maySave(file, why)) {
        q.ask = false;
        q.text = livesOn + "A save of " + file + " was interrupted, and its last whole version, saved " + saved +
                 ", is kept in " + damaged.backup + ", but it cannot be put back: " + why +
                 ". Copy it from there to keep it.";
        return q;
    }
    if (damaged.now == DamagedFile::Now::Missing) {
        q.text = path + " no longer exists" +
                 (damaged.mayLiveOnElsewhere
                      ? " under this name, though the file had names in other folders that may still lead to "
                        "it, for which its last version stays kept"
                      : std::string()) +
                 "; its last whole version, saved " + saved + ", is kept in " + damaged.backup +
                 "; put it back?";
        return q;
    }
    q.copy = replacedCopyPath(file);
    const std::string what =
        damaged.now == DamagedFile::Now::Changed
            ? "A save of " + file +
                  " was interrupted, and the file holds neither what that save was writing nor the "
                  "version it kept, though it reads as a whole file: the save may have left it part "
                  "new and part old, or another program may have written it since. The version kept, "
                  "saved " +
                  saved + ", is in "
            : "A save of " + file +
                  " was interrupted and left the file damaged, or another program changed it since: "
                  "it holds neither what that save was writing nor its last whole version. Its last "
                  "whole version, saved " +
                  saved + ", is kept in ";
    q.text = livesOn + what + damaged.backup +
             " until the file is saved again.\n\nPut it back? What the file holds "
             "now will be kept in " +
             q.copy + ".";
    return q;
}

// A question is asked again at most this often when the file keeps changing under it.
constexpr int MaxAsked = 3;

// Offers the backup an interrupted save left of the file at path, as offerInterruptedSave says.
bool offerBackup(const std::string& path, const WholeFileCheck& isWhole, std::string& error) {
    for (int asked = 0; asked < MaxAsked; ++asked) {
        const auto damaged = damagedBySave(path, isWhole);
        if (!damaged) return true;
        if (!damaged->fault.empty()) {
            const std::string saved = localTimeText(damaged->savedAt);
            const std::string left =
                setBackupAside(damaged->backup, damaged->unreadable  ? BackupFault::Unreadable
                                                : damaged->untrusted ? BackupFault::Untrusted
                                                                     : BackupFault::Damaged);
            showMessage("A copy of " + fileOf(path, *damaged) + " that an interrupted save kept, saved " + saved +
                            ", was found " +
                            (damaged->unreadable  ? "unreadable"
                             : damaged->untrusted ? "unusable"
                                                  : "damaged") +
                            ": " + damaged->fault + ". It is not offered, and is left in " + left + ".",
                        MsgInformation, true);
            return true;
        }
        const BackupQuestion q = backupQuestion(path, *damaged);
        if (!q.ask) {
            showMessage(q.text, MsgInformation, true);
            return true;
        }
        // declined, the file is opened as it is
        if (showMessage(q.text, MsgErrorYesNo, true) != BtnYes) return true;
        const std::string& file = fileOf(path, *damaged);
        switch (putBackupBack(file, *damaged, isWhole, q.copy, error)) {
        case Answered::Done:
            return true;
        case Answered::Failed:
            return false;
        case Answered::Changed:
            sayChangedMeanwhile(file);
            break;
        }
    }
    return true;
}

// Offers what a save beside the file left of the file at path, as offerInterruptedSave says.
bool offerLeftover(const std::string& path, const WholeFileCheck& isWhole, std::string& error) {
    for (int asked = 0; asked < MaxAsked; ++asked) {
        const std::string leftover = interruptedSaveLeftover(path, isWhole);
        if (leftover.empty()) return true;
        const std::string seen = fingerprintNow(path);
        const std::string copy = replacedCopyPath(path);
        const std::string question =
            "A save of " + path +
            " was stopped just before its end. Its whole content, newer than the file, is in " + leftover +
            " until the next save of the file.\n\nPut it in place of the file? What the file holds now will "
            "be kept in " +
            copy + ".";
        if (showMessage(question, MsgErrorYesNo, true) != BtnYes) return true;
        switch (finishLeftover(path, leftover, isWhole, copy, seen, error)) {
        case Answered::Done:
            return true;
        case Answered::Failed:
            return false;
        case Answered::Changed:
            sayChangedMeanwhile(path);
            break;
        }
    }
    return true;
}

} // namespace

bool offerInterruptedSave(const std::string& path, const WholeFileCheck& isWhole, std::string& error) {
    if (isSaveUnderWay(path)) {
        error = path +
                " is being saved by another instance of the program. Open it again once that save is done.";
        return false;
    }
    removeOrphanedSaveFilesNowAndThen();
    if (const std::string inTheWay = keptCopyInTheWay(path); !inTheWay.empty())
        showMessage("A save of " + path + " in place keeps a copy of its content in " + inTheWay +
                        ", but something that is no file is in the way there, so such a save will fail. "
                        "Remove it from there.",
                    MsgInformation, true);
    return offerBackup(path, isWhole, error) && offerLeftover(path, isWhole, error);
}

bool restoreInterruptedSave(const std::string& path, std::string& error, const WholeFileCheck& isWhole) {
    const auto damaged = damagedBySave(path, isWhole);
    if (!damaged || !damaged->fault.empty()) {
        const std::string backup = damaged ? damaged->backup : interruptedSaveBackup(path);
        error = fileIoError(damaged ? EIO : ENOENT, "reading", backup.empty() ? path : backup,
                            damaged ? damaged->fault : "no whole copy of it is kept");
        return false;
    }
    const std::string& file = fileOf(path, *damaged);
    const std::string copy = damaged->now == DamagedFile::Now::Missing ? std::string() : replacedCopyPath(file);
    switch (putBackupBack(file, *damaged, isWhole, copy, error)) {
    case Answered::Done:
        return true;
    case Answered::Failed:
        return false;
    case Answered::Changed:
        break;
    }
    error = fileIoError(EBUSY, "writing", file, "it changed meanwhile, and is left as it is");
    return false;
}

} // namespace pvz

