#include "model/binio.h"

#include "model/fileerror.h"
#include "model/savebackup.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace pvz {

void ByteWriter::real48(double v) {
    auto b = encodeReal48(v);
    if (!b) throw std::range_error("a value does not fit the six-byte real format");
    bytes(b->data(), 6);
}

namespace {

// Says why a path that is no ordinary file is refused: in detail, and as errno EISDIR or EINVAL.
void refuseNonFile(const struct stat& st, std::string& detail) {
    const bool folder = S_ISDIR(st.st_mode);
    detail = folder ? "it is a folder, not a file" : "it is not an ordinary file";
    errno = folder ? EISDIR : EINVAL;
}

} // namespace

int openOrdinaryFile(const std::string& path, std::string& detail) {
    const auto refuse = [&](const struct stat& sb) {
        refuseNonFile(sb, detail);
        return -1;
    };
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) {
        detail = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(sb.st_mode)) return refuse(sb);
    // Without waiting: a pipe put in place of the file since the look opens at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        detail = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int err = errno;
        ::close(fd);
        if (S_ISREG(sb.st_mode)) {
            detail = std::strerror(err);
            errno = err;
            return -1;
        }
        return refuse(sb);
    }
    return fd;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxSize) {
    out.clear();
    const int fd = openOrdinaryFile(path, error);
    if (fd < 0) return false;
    const auto tooLarge = [&] {
        ::close(fd);
        out.clear();
        error = "it is larger than " + std::to_string(maxSize) + " bytes, more than such a file can hold";
        errno = EFBIG;
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > maxSize) return tooLarge();
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            const int err = errno;
            ::close(fd);
            errno = err;
            return false;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > maxSize) return tooLarge(); // it grew meanwhile
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

namespace {

// Steps left before the test fault point stops a save; none when it is off.
std::optional<std::size_t> stepsUntilStop;
// What the fault point does instead of stopping the save, when a test asks for it.
std::function<void()> atFaultPoint;

// One step of a save that changes a file. At the fault point, stops the save as a kill would.
void takeStep(std::size_t count = 1) {
    if (!stepsUntilStop) return;
    if (*stepsUntilStop < count) {
        if (!atFaultPoint) throw SaveInterrupted{};
        stepsUntilStop.reset();
        std::exchange(atFaultPoint, {})();
        return;
    }
    *stepsUntilStop -= count;
}

// A descriptor closed when it goes out of scope, also when a save is stopped.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes it now; false (errno set) when the system reports a late write error.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

} // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

namespace {

// The file a save writes: the path itself, or for a symbolic link the file it leads to, resolved
// once, so that the link stays a link and its target gets the new content.
std::string saveTarget(const std::string& path) {
    struct stat ls {};
    if (::lstat(path.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string target(real);
        std::free(real);
        return target;
    }
    // A link to a file that does not exist yet: the name it holds, relative to the link's folder.
    std::string text(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) return path;
    text.resize(static_cast<std::size_t>(n));
    return text[0] == '/' ? text : folderOf(path) + "/" + text;
}

// Makes a rename in the folder last through a crash.
void syncFolder(const std::string& dir) {
    const Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

bool failWith(int err, std::string& error) {
    error = std::strerror(err);
    errno = err;
    return false;
}

// Writes data from the file's start. For the test fault point, each byte written is a step where
// the file is seen while it is written (visible), else the whole write is one: no one sees the
// content of a temporary file before it is complete.
bool writeAll(int fd, std::span<const std::uint8_t> data, bool visible) {
    if (!visible && !data.empty()) takeStep();
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t count = data.size() - done;
        if (stepsUntilStop && visible) {
            count = std::max<std::size_t>(1, std::min(count, *stepsUntilStop));
            takeStep(count);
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

bool readAll(int fd, std::vector<std::uint8_t>& out) {
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        out.insert(out.end(), buf, buf + n);
    }
}

// Gives a new file the owner and group the old one had. False when the process may not.
bool keepOwner(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// A save holds a lock on its temporary file for as long as it writes it: a lock of the open file
// (not of the process), which no other opening of the file can take meanwhile, in this process
// or another, and which the system lets go of when the process ends, however it ends. A left
// temporary file that no such lock holds is abandoned, whatever process now has the number in its
// name. False (errno set) when the lock is not had: EAGAIN or EACCES while another holds the file,
// EINVAL where the system has no such locks.
bool lockFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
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

constexpr std::string_view TempPrefix = ".pvz-save-";
constexpr std::string_view PartSuffix = ".part";

// A free name for a temporary file of a save of target in the folder dir:
// ".pvz-save-<process>-<serial>-<key of the target's name>", with ".part" after it for a file
// that is named while it is written (only a name without it is known to hold the whole content).
std::string temporaryName(const std::string& dir, const std::string& target, bool partial) {
    static std::atomic<unsigned> serial = 0;
    return dir + "/" + std::string(TempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++serial) +
           "-" + textKey(target.substr(target.find_last_of('/') + 1)) +
           (partial ? std::string(PartSuffix) : "");
}

// What a temporary file's name says: the process that made it, the key of its target's name
// and whether it holds the whole content. Nothing for another name.
struct TempName {
    pid_t process = 0;
    std::string key;
    bool whole = false;
};
std::optional<TempName> parseTemporaryName(std::string_view name) {
    if (name.substr(0, TempPrefix.size()) != TempPrefix) return std::nullopt;
    name.remove_prefix(TempPrefix.size());
    TempName parsed;
    parsed.whole =
        name.size() < PartSuffix.size() || name.substr(name.size() - PartSuffix.size()) != PartSuffix;
    if (!parsed.whole) name.remove_suffix(PartSuffix.size());
    const auto dash1 = name.find('-');
    const auto dash2 = dash1 == std::string_view::npos ? dash1 : name.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos || dash1 == 0 || dash2 == dash1 + 1) return std::nullopt;
    const std::string_view process = name.substr(0, dash1),
                           serial = name.substr(dash1 + 1, dash2 - dash1 - 1);
    const auto digits = [](std::string_view t) {
        return t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(process) || !digits(serial)) return std::nullopt;
    parsed.process = static_cast<pid_t>(std::stol(std::string(process)));
    parsed.key = name.substr(dash2 + 1);
    return parsed;
}

// Whether the temporary file at path, named after the given process, is no longer being written:
// no save holds its lock (see lockFile). Then held keeps it locked for the caller, so that no save
// begins to write it while the caller moves or removes it. A file this user may not open, or one
// on a system without such locks, is abandoned only when its process has ended.
bool abandoned(const std::string& path, pid_t process, Descriptor& held) {
    const auto processEnded = [&] { return process > 0 && ::kill(process, 0) != 0 && errno == ESRCH; };
    held.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!held.valid()) return processEnded();
    if (lockFile(held.get(), F_RDLCK)) return true;
    const bool noLocks = errno == EINVAL;
    held.reset(-1);
    return noLocks && processEnded();
}

// Calls act(path) for each temporary file that interrupted saves of target left in its folder
// (when asked, only those that hold the whole content), held while it acts (see abandoned).
template <typename Act>
void forEachLeftTemporaryFile(const std::string& target, bool wholeOnly, const Act& act) {
    const std::string dir = folderOf(target);
    const std::string key = textKey(target.substr(target.find_last_of('/') + 1));
    std::vector<std::pair<std::string, pid_t>> candidates;
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const auto parsed = parseTemporaryName(entry->d_name);
        if (parsed && parsed->key == key && (parsed->whole || !wholeOnly))
            candidates.emplace_back(dir + "/" + entry->d_name, parsed->process);
    }
    ::closedir(folder);
    for (const auto& [path, process] : candidates) {
        Descriptor held;
        if (abandoned(path, process, held)) act(path);
    }
}

// Removes what interrupted saves of target left in its folder; a folder that takes no change
// keeps them.
void removeLeftTemporaryFiles(const std::string& target) {
    forEachLeftTemporaryFile(target, false, [](const std::string& path) {
        takeStep();
        ::unlink(path.c_str());
    });
}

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
        takeStep();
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
    takeStep();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return errno;
    // without /proc: by the descriptor itself, which some systems allow
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno;
}

// Puts the complete temporary file in the target's place. Returns 0 or the error number.
int publish(TempFile& tmp, const std::string& dir, const std::string& target) {
    if (tmp.name.empty()) {
        // a new file gets its name at once; else a free name first, which the rename then takes
        int err = linkUnnamed(tmp.fd.get(), target);
        if (err != EEXIST) return err; // 0: named, nothing to rename
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            const std::string name = temporaryName(dir, target, false);
            err = linkUnnamed(tmp.fd.get(), name);
            if (err == 0) tmp.name = name;
        }
        if (err != 0) return err;
    }
    takeStep();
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

// Writes the content to a temporary file in the target's folder and renames it over the target;
// modified, when given, becomes the file's time of change. NotThisWay: the folder takes no new
// file, or the old file's owner cannot be kept. With keepLocked, the new file stays locked as the
// temporary file was (see lockFile) for as long as that descriptor is kept open.
Replaced replaceFile(const std::string& target, const struct stat* old, std::span<const std::uint8_t> data,
                     std::string& error, const struct timespec* modified = nullptr,
                     Descriptor* keepLocked = nullptr) {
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
        const int err = publish(tmp, dir, target);
        if (err == 0 && keepLocked) keepLocked->reset(::fcntl(tmp.fd.get(), F_DUPFD_CLOEXEC, 0));
        if (err == 0 && tmp.fd.close()) {
            syncFolder(dir);
            return Replaced::Done;
        }
        // an unnamed file this system does not let us name: once more with a named one
        if (err != 0 && tmp.name.empty() && unnamed && (err == ENOENT || err == EPERM || err == EXDEV))
            continue;
        failWith(err != 0 ? err : errno, error);
        tmp.discard();
        return Replaced::Failed;
    }
    return Replaced::Failed;
}

// What an in-place save holds locked while it runs (see holdForSave): the file it writes, and the
// record and backup it writes beside it.
struct HeldForSave {
    Descriptor file, record, backup;
};

// An in-place save holds the file it writes with a write lock (see lockFile) from before it reads
// the old content until its backup and record are gone, so that no opening of the file, in this
// process or another, takes that backup for one an interrupted save left (see NoSaveMeanwhile).
// Another save, or an opening that looks at the file's backup, holds the lock only for a moment:
// a save that finds it held waits as long, and then is refused. held keeps the lock.
bool holdForSave(int fd, Descriptor& held, std::string& error) {
    for (int tries = 1; !lockFile(fd, F_WRLCK); ++tries) {
        if (errno != EAGAIN && errno != EACCES) return true; // a file system without such locks
        if (tries == 200) {
            error = "it is being saved by another instance of the program";
            errno = EBUSY;
            return false;
        }
        ::usleep(10000);
    }
    // the lock stays while any descriptor of this opening is open: the file's is closed before
    // its backup goes
    held.reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    return true;
}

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
void removeKeptFiles(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        takeStep();
        if (::unlink(path.c_str()) == 0) syncFolder(folderOf(path));
    }
}
void removeBackup(const std::string& target) {
    removeKeptFiles(saveBackupFiles(target));
}

// Overwrites an existing file where it is: where no file can be made beside it (a read-only
// folder), where its owner could not be kept, and where it has more hard links, which keep
// sharing its content. Its old content goes to the backup first, so that an interrupted write
// leaves a whole version. The room for the whole content is taken first, so a full disk refuses
// before anything changes.
bool writeInPlace(const std::string& target, std::span<const std::uint8_t> data, std::string& error) {
    Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return failWith(errno, error);
    HeldForSave held; // until the backup is gone
    if (!holdForSave(fd.get(), held.file, error)) return false;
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
    takeStep();
    if (::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0 || !fd.close())
        return failWith(errno, error);
    removeKeptFiles(kept);
    return true;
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

} // namespace

NoSaveMeanwhile::NoSaveMeanwhile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || lockFile(fd_, F_RDLCK)) return;
    underWay_ = errno == EAGAIN || errno == EACCES;
    ::close(std::exchange(fd_, -1));
}

NoSaveMeanwhile::~NoSaveMeanwhile() {
    if (fd_ >= 0) ::close(fd_);
}

bool isSaveUnderWay(const std::string& path) {
    return NoSaveMeanwhile(path).saveUnderWay();
}

bool heldBySave(const std::string& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    return fd.valid() && !lockFile(fd.get(), F_RDLCK) && (errno == EAGAIN || errno == EACCES);
}

void setSaveFaultPoint(std::optional<std::size_t> steps, std::function<void()> instead) {
    stepsUntilStop = steps;
    atFaultPoint = std::move(instead);
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
    const std::string target = saveTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !mayWrite(target, st, error)) return false;
    // what interrupted saves kept of a file that was here and is gone goes once a new one is
    const std::vector<std::string> orphaned =
        exists ? std::vector<std::string>() : orphanedSaveBackupFiles(target);
    removeLeftTemporaryFiles(target);
    if (exists && writtenInPlace(target, st)) return writeInPlace(target, data, error);
    switch (replaceFile(target, exists ? &st : nullptr, data, error)) {
    case Replaced::Done:
        // a backup left by an interrupted save is no longer wanted once the file holds this
        removeBackup(target);
        removeKeptFiles(orphaned);
        return true;
    case Replaced::NotThisWay:
        return writeInPlace(target, data, error);
    case Replaced::Failed:
        break;
    }
    return false;
}

namespace {

// No file of the program's kinds comes near this size; a larger left file is not read.
constexpr std::size_t MaxLeftoverSize = std::size_t{64} << 20;

// Reads a file a save beside the file left, when it can be trusted: an ordinary file (not a link)
// of the user's, with no other name, that reads as a whole file. Else false with the reason.
bool readLeftover(const std::string& left, const WholeFileCheck& isWhole, std::vector<std::uint8_t>& content,
                  std::string& reason) {
    content.clear();
    const Descriptor fd(::open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode))
        reason = "it is not an ordinary file";
    else if (st.st_uid != ::geteuid())
        reason = "it belongs to another user";
    else if (st.st_nlink != 1)
        reason = "it has other names";
    else if (static_cast<std::uint64_t>(st.st_size) > MaxLeftoverSize)
        reason = "it is larger than such a file can be";
    else if (!readAll(fd.get(), content))
        reason = std::strerror(errno);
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
    std::string newest;
    struct timespec newestTime = st.st_mtim;
    forEachLeftTemporaryFile(target, true, [&](const std::string& left) {
        struct stat ls {};
        std::vector<std::uint8_t> content;
        std::string reason;
        if (::lstat(left.c_str(), &ls) == 0 && S_ISREG(ls.st_mode) && later(ls.st_mtim, newestTime) &&
            readLeftover(left, isWhole, content, reason)) {
            newest = left;
            newestTime = ls.st_mtim;
        }
    });
    return newest.empty() ? newest : fullPath(newest);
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

bool isReadableFile(const std::string& name) {
    if (name.empty()) return false;
    // A folder opens for reading on this system, but it is no file: it does not count.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
}

bool saveFileOrSayWhy(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
    std::string detail;
    errno = 0;
    if (writeFileAtomically(path, data, detail)) return true;
    error = fileIoError(errno ? errno : FileErrWrite, "writing", path, detail);
    return false;
}

} // namespace pvz
