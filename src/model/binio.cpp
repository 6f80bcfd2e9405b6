#include "model/binio.h"

#include "model/fileerror.h"
#include "model/savebackup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

// One step of a save that changes a file. At the fault point, stops the save as a kill would.
void takeStep(std::size_t count = 1) {
    if (!stepsUntilStop) return;
    if (*stepsUntilStop < count) throw SaveInterrupted{};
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

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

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

bool writeAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t count = data.size() - done;
        if (stepsUntilStop) count = std::max<std::size_t>(1, std::min(count, *stepsUntilStop));
        takeStep(count);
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

// The temporary file of a save, in the target's folder: unnamed where the file system allows it
// (nothing is left of it when the save is interrupted), named ".pvz-save-..." otherwise.
struct TempFile {
    Descriptor fd;
    std::string name; // empty while the file has no name

    // Removes a named file of a save that failed (an interrupted one leaves it, as a kill would).
    void discard() {
        if (!name.empty()) ::unlink(name.c_str());
        name.clear();
    }
};

// Opens the temporary file; unnamed when asked and possible. Returns 0 or the error number.
int openTempFile(const std::string& dir, bool unnamed, TempFile& tmp) {
    if (unnamed) {
        const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            tmp.fd.reset(fd);
            return 0;
        }
        // only a file system without unnamed files falls back to a named one
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    std::string name = dir + "/.pvz-save-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return errno;
    tmp.fd.reset(fd);
    tmp.name = name;
    return 0;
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
        static unsigned serial = 0;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
            const std::string name =
                dir + "/.pvz-save-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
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

// Writes the content to a temporary file in the target's folder and renames it over the target.
// NotThisWay: the folder takes no new file, or the old file's owner cannot be kept.
Replaced replaceFile(const std::string& target, const struct stat* old, std::span<const std::uint8_t> data,
                     std::string& error) {
    const std::string dir = folderOf(target);
    for (const bool unnamed : {true, false}) {
        TempFile tmp;
        if (const int err = openTempFile(dir, unnamed, tmp); err != 0) {
            if ((err == EACCES || err == EPERM || err == EROFS) && old) return Replaced::NotThisWay;
            failWith(err, error);
            return Replaced::Failed;
        }
        if (old && !keepOwner(tmp.fd.get(), *old)) {
            tmp.discard();
            return Replaced::NotThisWay;
        }
        if (!writeAll(tmp.fd.get(), data) || ::fsync(tmp.fd.get()) != 0 ||
            ::fchmod(tmp.fd.get(), savedFileMode(old)) != 0) {
            failWith(errno, error);
            tmp.discard();
            return Replaced::Failed;
        }
        const int err = publish(tmp, dir, target);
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

// Keeps the file's old content in its backup, synced, unless a backup of it is left from an
// interrupted save: that one holds the last whole content.
bool writeBackup(const std::string& backup, std::span<const std::uint8_t> old, std::string& error) {
    struct stat st {};
    if (::stat(backup.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    const std::string folder = folderOf(backup);
    ::mkdir(folderOf(folder).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    if (replaceFile(backup, nullptr, old, error) == Replaced::Done) return true;
    error = "no copy of its content could be kept in " + folder + ": " + error;
    return false;
}

// Removes the file's backup once its new content is on disk.
void removeBackup(const std::string& backup) {
    if (backup.empty() || ::access(backup.c_str(), F_OK) != 0) return;
    takeStep();
    if (::unlink(backup.c_str()) == 0) syncFolder(folderOf(backup));
}

// Overwrites an existing file where it is: where no file can be made beside it (a read-only
// folder), where its owner could not be kept, and where it has more hard links, which keep
// sharing its content. Its old content goes to the backup first, so that an interrupted write
// leaves a whole version. The room for the whole content is taken first, so a full disk refuses
// before anything changes.
bool writeInPlace(const std::string& target, std::span<const std::uint8_t> data, std::string& error) {
    Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return failWith(errno, error);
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
    const std::string backup = saveBackupPath(target);
    if (backup.empty()) {
        error = "no copy of its content could be kept: the user has no cache folder";
        errno = ENOENT;
        return false;
    }
    if (!writeBackup(backup, old, error)) return false;
    if (!writeAll(fd.get(), data)) return failWith(errno, error);
    takeStep();
    if (::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0 || !fd.close())
        return failWith(errno, error);
    removeBackup(backup);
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

} // namespace

void setSaveFaultPoint(std::optional<std::size_t> steps) {
    stepsUntilStop = steps;
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
    const std::string target = saveTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !mayWrite(target, st, error)) return false;
    if (exists && st.st_nlink > 1) return writeInPlace(target, data, error);
    switch (replaceFile(target, exists ? &st : nullptr, data, error)) {
    case Replaced::Done:
        // a backup left by an interrupted save is no longer wanted once the file holds this
        removeBackup(saveBackupPath(target));
        return true;
    case Replaced::NotThisWay:
        return writeInPlace(target, data, error);
    case Replaced::Failed:
        break;
    }
    return false;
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
