#include "model/filesafety/savefile.h"

#include "model/fileerror.h"
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/savelocks.h"
#include "model/filesafety/tempfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace pvz {

std::string saveTarget(const std::string& path) {
    struct stat ls {};
    if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return path;
    if (auto target = realPath(path)) return *target;
    // A link to a file that does not exist yet: the name it holds, relative to the link's folder.
    std::string text(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return path;
    text.resize(static_cast<std::size_t>(n));
    return text[0] == '/' ? text : folderOf(path) + "/" + text;
}

namespace {

bool failWith(int err, std::string& error) {
    error = std::strerror(err);
    errno = err;
    return false;
}

// Writes data from the file's start. For the test fault point, each byte written is a step where
// the file is seen while it is written (visible), else the whole write is one: no one sees the
// content of a temporary file before it is complete.
bool writeAll(int fd, std::span<const std::uint8_t> data, bool visible) {
    if (!visible && !data.empty()) takeSaveStep();
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t count = data.size() - done;
        if (const auto left = saveStepsLeft(); left && visible) {
            count = std::max<std::size_t>(1, std::min(count, *left));
            takeSaveStep(count);
        }
        const ssize_t n = ::pwrite(fd, data.data() + done, count, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Gives a new file the owner and group the old one had. False when the process may not.
bool keepOwner(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Whether the name leads to the open file.
bool isNameOf(int fd, const std::string& name) {
    struct stat byName {};
    struct stat open {};
    return ::stat(name.c_str(), &byName) == 0 && ::fstat(fd, &open) == 0 && byName.st_dev == open.st_dev &&
           byName.st_ino == open.st_ino;
}

// The temporary file of a save, in the target's folder: unnamed where the file system allows it
// (nothing is left of it when the save is interrupted), named otherwise (see temporaryName).
struct TempFile {
    Descriptor fd;
    std::string name; // empty while the file has no name

    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Removes a named file of a save that failed (an interrupted one leaves it, as a kill would).
    void discard() {
        if (!name.empty()) ::unlink(name.c_str());
        name.clear();
    }
};

// Opens the temporary file; unnamed when asked and possible. Returns 0 or the error number.
int openTempFile(const std::string& dir, const std::string& target, bool unnamed, TempFile& tmp) {
    if (unnamed) {
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            tmp.fd.reset(fd);
            lockFile(fd, F_WRLCK); // nothing else can have it yet
            return 0;
        }
        // only a file system without unnamed files falls back to a named one
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(dir, target, true);
        takeSaveStep();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            tmp.fd.reset(fd);
            // a clean-up that took it for a left file before it was locked is removing it
            if ((!lockFile(fd, F_WRLCK) && errno != EINVAL) || !isNameOf(fd, name)) continue;
            tmp.name = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Gives the unnamed file the name `name` (which must not exist). Returns 0 or the error number.
int linkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    takeSaveStep();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return errno;
    // without /proc: by the descriptor itself, which some systems allow
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// Puts the complete temporary file, which holds data, in the target's place. Returns 0 or the
// error number. With onlyNew, a file that has come to the target's name is left as it is (EEXIST).
int publish(TempFile& tmp, const std::string& dir, const std::string& target, bool onlyNew,
            std::span<const std::uint8_t> data) {
    if (tmp.name.empty()) {
        // a new file gets its name at once; else a free name first, which the rename then takes
        int err = linkUnnamed(tmp.fd.get(), target);
        if (err != EEXIST || onlyNew) return err; // 0: named, nothing to rename
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            const std::string name = temporaryName(dir, target, false, data);
            err = linkUnnamed(tmp.fd.get(), name);
            if (err == 0) tmp.name = name;
        }
        if (err != 0) return err;
    }
    takeSaveStep();
    if (onlyNew) {
        if (::link(tmp.name.c_str(), target.c_str()) != 0) return errno;
        tmp.discard();
        return 0;
    }
    if (::rename(tmp.name.c_str(), target.c_str()) != 0) return errno;
    tmp.name.clear();
    return 0;
}

// The permissions of a saved file: those the existing file had; for a new file the usual
// 0666 & ~umask.
mode_t savedFileMode(const struct stat* old) {
    if (old) return old->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

enum class Replaced { Done, Failed, NotThisWay };

// What a save beside the file must find before its file takes the target's place: the old file,
// held open (and locked) as heldOld, still there under the target's name; or, with onlyNew, no
// file there at all.
struct ReplaceOnlyIf {
    int heldOld = -1;
    bool onlyNew = false;
};

// What a save says when the file it holds was replaced by another program while it wrote.
bool replacedMeanwhile(std::string& error) {
    error = "another program put a file in its place while it was being saved, so what was saved is not "
            "in it; save it again";
    errno = EBUSY;
    return false;
}

// Writes the content to a temporary file in the target's folder and renames it over the target;
// modified, when given, becomes the file's time of change. NotThisWay: the folder takes no new
// file, or the old file's owner cannot be kept. With keepLocked, the new file stays locked as the
// temporary file was (see lockFile) for as long as that descriptor is kept open.
Replaced replaceFile(const std::string& target, const struct stat* old, std::span<const std::uint8_t> data,
                     std::string& error, const struct timespec* modified = nullptr,
                     Descriptor* keepLocked = nullptr, const ReplaceOnlyIf& onlyIf = {}) {
    const std::string dir = folderOf(target);
    for (const bool unnamed : {true, false}) {
        TempFile tmp;
        if (const int err = openTempFile(dir, target, unnamed, tmp); err != 0) {
            if ((err == EACCES || err == EPERM || err == EROFS) && old) return Replaced::NotThisWay;
            failWith(err, error);
            return Replaced::Failed;
        }
        if (old && !keepOwner(tmp.fd.get(), *old)) {
            tmp.discard();
            return Replaced::NotThisWay;
        }
        const struct timespec times[2] = {{0, UTIME_OMIT}, modified ? *modified : timespec{0, UTIME_OMIT}};
        if (!writeAll(tmp.fd.get(), data, false) || ::futimens(tmp.fd.get(), times) != 0 ||
            ::fsync(tmp.fd.get()) != 0 || ::fchmod(tmp.fd.get(), savedFileMode(old)) != 0) {
            failWith(errno, error);
            tmp.discard();
            return Replaced::Failed;
        }
        if (onlyIf.heldOld >= 0 && !isNameOf(onlyIf.heldOld, target)) {
            tmp.discard();
            replacedMeanwhile(error);
            return Replaced::Failed;
        }
        const int err = publish(tmp, dir, target, onlyIf.onlyNew, data);
        if (err == 0 && keepLocked) keepLocked->reset(::fcntl(tmp.fd.get(), F_DUPFD_CLOEXEC, 0));
        if (err == 0 && tmp.fd.close()) {
            syncFolder(dir);
            return Replaced::Done;
        }
        // an unnamed file this system does not let us name: once more with a named one
        if (err != 0 && tmp.name.empty() && unnamed && (err == ENOENT || err == EPERM || err == EXDEV))
            continue;
        if (err == EEXIST && onlyIf.onlyNew)
            error = "a file of that name was made meanwhile, and is left as it is";
        else
            failWith(err != 0 ? err : errno, error);
        errno = err != 0 ? err : errno;
        tmp.discard();
        return Replaced::Failed;
    }
    return Replaced::Failed;
}

// What an in-place save holds locked while it runs, beside the file it writes (see heldBySave):
// the record and backup it writes.
struct HeldForSave {
    Descriptor record, backup;
};

// Writes one of the files an in-place save keeps in the backups' folder, synced, and removes
// what interrupted writes of it left there. held keeps it locked while the save runs, so that
// nothing takes it for a file an interrupted save left (see heldBySave).
bool writeKeptFile(const std::string& path, std::span<const std::uint8_t> data, std::string& error,
                   const struct timespec* modified, Descriptor& held) {
    const std::string folder = folderOf(path);
    ::mkdir(folderOf(folder).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    removeLeftTemporaryFiles(path);
    if (replaceFile(path, nullptr, data, error, modified, &held) == Replaced::Done) return true;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        error = "no copy of its content could be kept: a folder is in the way at " + path;
    else
        error = "no copy of its content could be kept in " + folder + ": " + error;
    return false;
}

// Makes sure the backup holds the file's last whole version before the file (open as fd) is
// written over, and records beside it what the save is about to write, with the file's identity
// and the names it was saved through. A first backup follows its record, which is not looked at
// without it, so that a record always tells the backup's file. A backup an interrupted save left
// is kept while the file is damaged: it holds the last whole version. When the file is whole (it
// holds what that save was writing, or the backup's own content), the file's content is the last
// whole version and replaces the backup before the record changes. The backup keeps the time the
// version was saved. kept receives the kept files that go once the new content is on disk.
bool keepLastWholeVersion(const std::string& target, int fd, const struct stat& st,
                          std::span<const std::uint8_t> old, std::span<const std::uint8_t> data,
                          HeldForSave& held, std::vector<std::string>& kept, std::string& error) {
    KeptBySave keep = keptBySaveInPlace(target, fd, old, data);
    kept = std::move(keep.files);
    if (keep.backup.empty()) {
        error = "no copy of its content could be kept: the user has no cache folder";
        errno = ENOENT;
        return false;
    }
    const std::string& text = keep.recordText;
    const auto writeRecord = [&] {
        return writeKeptFile(keep.record,
                             std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                             error, nullptr, held.record);
    };
    const auto writeBackup = [&] { return writeKeptFile(keep.backup, old, error, &st.st_mtim, held.backup); };
    if (keep.first) return writeRecord() && writeBackup();
    if (keep.keepsOld && !writeBackup()) return false;
    return writeRecord();
}

// Removes the file's backup once its new content is on disk, then the record of what the save
// wrote (a record without a backup is not looked at). Those that are no files are passed over.
void removeFilesKept(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        takeSaveStep();
        if (::unlink(path.c_str()) == 0) syncFolder(folderOf(path));
    }
}
void removeBackup(const std::string& target) {
    removeFilesKept(saveBackupFiles(target));
}

// Overwrites an existing file where it is: where no file can be made beside it (a read-only
// folder), where its owner could not be kept, and where it has more hard links, which keep
// sharing its content. Its old content goes to the backup first, so that an interrupted write
// leaves a whole version. The room for the whole content is taken first, so a full disk refuses
// before anything changes. file is the file open for writing and held with the save's lock (see
// holdExistingFile), which stays until the backup is gone. Should another program put a file in
// its place meanwhile (one that takes no lock), the save says so: what it wrote is not under the
// file's name.
bool writeInPlace(const std::string& target, int file, std::span<const std::uint8_t> data, std::string& error) {
    Descriptor fd(::fcntl(file, F_DUPFD_CLOEXEC, 0));
    if (!fd.valid()) return failWith(errno, error);
    HeldForSave held; // until the backup is gone
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failWith(errno, error);
    if (!S_ISREG(st.st_mode)) return failWith(EINVAL, error);
    const auto size = static_cast<off_t>(data.size());
    if (size > st.st_size && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) return failWith(errno, error);
        struct statvfs fs {};
        const auto growth = static_cast<unsigned long long>(size - st.st_size);
        if (::fstatvfs(fd.get(), &fs) == 0 &&
            static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < growth)
            return failWith(ENOSPC, error);
    }
    std::vector<std::uint8_t> old;
    if (!readAll(fd.get(), old)) return failWith(errno, error);
    std::vector<std::string> kept;
    if (!keepLastWholeVersion(target, fd.get(), st, old, data, held, kept, error)) return false;
    if (!writeAll(fd.get(), data, true)) return failWith(errno, error);
    takeSaveStep();
    if (::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0 || !fd.close())
        return failWith(errno, error);
    // the file holds the new content whole, under whichever names it still has
    removeFilesKept(kept);
    return isNameOf(file, target) || replacedMeanwhile(error);
}

// Whether an existing file may be written: a write-protected file (no write permission bit)
// stays protected, also for a privileged user, and the system must allow it.
bool mayWrite(const std::string& target, const struct stat& st, std::string& error) {
    if (!S_ISREG(st.st_mode)) {
        refuseNonFile(st, error);
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        error = "the file is write-protected";
        errno = EACCES;
        return false;
    }
    if (::access(target.c_str(), W_OK) != 0) return failWith(errno, error);
    return true;
}

// Whether an existing file is written where it is, whatever its folder allows: one with more
// names, for them all to keep sharing it, and one with a backup, which keeps its inode (and so
// its backup, which is known by it) until a save completes and the backup goes.
bool writtenInPlace(const std::string& target, const struct stat& st) {
    return st.st_nlink > 1 || !interruptedSaveBackup(target).empty();
}

enum class Held { Yes, Moved, Failed };

// Opens the existing file at target for writing and holds it with the save's lock, waiting as
// long as a save waits (see holdForSave); with locked (the caller's descriptor of the file, locked
// already), takes that lock over. Moved: another save put a new file in its place meanwhile, which
// the caller looks at again.
Held holdExistingFile(const std::string& target, int locked, Descriptor& file, struct stat& st,
                      std::string& error) {
    file.reset(locked >= 0 ? ::fcntl(locked, F_DUPFD_CLOEXEC, 0)
                           : ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        failWith(errno, error);
        return Held::Failed;
    }
    Descriptor lock;
    if (!holdForSave(file.get(), lock, error)) return Held::Failed;
    if (!isNameOf(file.get(), target)) {
        if (locked < 0) return Held::Moved;
        replacedMeanwhile(error);
        return Held::Failed;
    }
    if (::fstat(file.get(), &st) != 0) {
        failWith(errno, error);
        return Held::Failed;
    }
    return Held::Yes;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error,
                         const SaveConditions& conditions) {
    const std::string target = saveTarget(path);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    Descriptor file; // the existing file, held with the save's lock until the save is done
    for (int look = 1; exists; ++look) {
        if (conditions.onlyNew) {
            error = "a file of that name was made meanwhile, and is left as it is";
            errno = EEXIST;
            return false;
        }
        if (!mayWrite(target, st, error)) return false;
        const Held held = holdExistingFile(target, conditions.lockedFile, file, st, error);
        if (held == Held::Yes) break;
        if (held == Held::Failed) return false;
        // saved anew by another instance while this one waited: this save takes the place of that one
        if (look == 10) return replacedMeanwhile(error);
        exists = ::stat(target.c_str(), &st) == 0;
        file.reset(-1);
    }
    removeLeftTemporaryFiles(target);
    if (exists && writtenInPlace(target, st)) return writeInPlace(target, file.get(), data, error);
    switch (replaceFile(target, exists ? &st : nullptr, data, error, nullptr, nullptr,
                        ReplaceOnlyIf{file.get(), conditions.onlyNew})) {
    case Replaced::Done:
        // a backup left by an interrupted save is no longer wanted once the file holds this
        removeBackup(target);
        return true;
    case Replaced::NotThisWay:
        return writeInPlace(target, file.get(), data, error);
    case Replaced::Failed:
        break;
    }
    return false;
}
bool maySave(const std::string& path, std::string& why) {
    const std::string target = saveTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return mayWrite(target, st, why);
    if (::access(folderOf(target).c_str(), W_OK | X_OK) == 0) return true;
    why = std::string("its folder takes no new file (") + std::strerror(errno) + ")";
    return false;
}

FileHeldForSave::FileHeldForSave(const std::string& path) {
    const std::string target = saveTarget(path);
    struct stat st {};
    const Held held = holdExistingFile(target, -1, file_, st, error_);
    errno_ = errno;
    if (held == Held::Yes) return;
    if (held == Held::Moved) {
        error_ = "another program put a file in its place meanwhile";
        errno_ = EBUSY;
    }
    file_.reset(-1);
}

bool saveFileOrSayWhy(const std::string& path, std::span<const std::uint8_t> data, std::string& error,
                      const SaveConditions& conditions) {
    std::string detail;
    errno = 0;
    if (writeFileAtomically(path, data, detail, conditions)) return true;
    error = fileIoError(errno ? errno : FileErrWrite, "writing", path, detail);
    return false;
}

} // namespace pvz
