#include "model/binio.h"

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

int openOrdinaryFile(const std::string& path, std::string& detail) {
    const auto refuse = [&](const struct stat& sb) {
        const bool folder = S_ISDIR(sb.st_mode);
        detail = folder ? "it is a folder, not a file" : "it is not an ordinary file";
        errno = folder ? EISDIR : EINVAL;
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
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Overwrites an existing writable file where no file can be made beside it (a read-only folder).
// The room for the whole content is taken first, so a full disk refuses before the first byte of
// the old content is overwritten.
bool writeInPlace(const std::string& target, std::span<const std::uint8_t> data, std::string& error) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    const auto fail = [&](int err) {
        error = std::strerror(err);
        if (fd >= 0) ::close(fd);
        errno = err;
        return false;
    };
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(EINVAL);
    const auto size = static_cast<off_t>(data.size());
    if (size > st.st_size && ::fallocate(fd, 0, 0, size) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) return fail(errno);
        struct statvfs fs {};
        const auto growth = static_cast<unsigned long long>(size - st.st_size);
        if (::fstatvfs(fd, &fs) == 0 && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < growth)
            return fail(ENOSPC);
    }
    if (!writeAll(fd, data) || ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error) {
    const std::string target = saveTarget(path);
    const std::string dir = folderOf(target);
    std::string tmpl = dir + "/.pvz-save-XXXXXX";
    // A write-protected file stays protected: replacing it by rename would get round that.
    const bool exists = ::access(target.c_str(), F_OK) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        // a writable file in a folder that takes no new file is written where it is
        if ((err == EACCES || err == EPERM) && exists && ::stat(target.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            return writeInPlace(target, data, error);
        error = std::strerror(err);
        errno = err;
        return false;
    }
    auto fail = [&](int err) {
        error = std::strerror(err);
        ::close(fd);
        ::unlink(tmpl.c_str());
        errno = err;
        return false;
    };
    if (!writeAll(fd, data)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    // Keep the permissions an existing file had; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        const int err = errno;
        error = std::strerror(err);
        ::unlink(tmpl.c_str());
        errno = err;
        return false;
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        error = std::strerror(err);
        ::unlink(tmpl.c_str());
        errno = err;
        return false;
    }
    syncFolder(dir);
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

} // namespace pvz
