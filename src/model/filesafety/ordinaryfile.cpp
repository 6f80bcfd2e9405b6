/*
 * Opens and reads ordinary files for the file-safety code, and works out where files are.
 * openOrdinaryFile looks at a path with stat, opens it without waiting, then checks the open
 * descriptor again with fstat, refusing folders and anything else that is not an ordinary file.
 * readWholeFile builds on it, with a size limit checked both before and during the read. folderOf,
 * realPath and resolvedPath turn names into folders and resolved paths, and syncFolder flushes a
 * folder after a rename.
 */
#include "model/filesafety/ordinaryfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace pvz {

void refuseNonFile(const struct stat& st, std::string& detail) {
    const bool folder = S_ISDIR(st.st_mode);
    detail = folder ? "it is a folder, not a file" : "it is not an ordinary file";
    errno = folder ? EISDIR : EINVAL;
}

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
    // Checked again on the descriptor, since the name may lead to something else by the time it is
    // opened.
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        const int err = errno;
        ::close(fd);
        // When sb is still an ordinary file here, it is fstat that failed, so its error is
        // reported rather than a refusal.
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
    // If fstat fails, st stays zeroed: both the size check and the reserve are passed over, and
    // only the check during the read limits the size.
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
        // For example, with maxSize 100 and 80 bytes read, a further read of 30 makes 110 and
        // fails with EFBIG.
        if (out.size() + static_cast<std::size_t>(n) > maxSize) return tooLarge(); // it grew meanwhile
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

bool readAll(int fd, std::vector<std::uint8_t>& out) {
    std::uint8_t buf[65536];
    for (;;) {
        // Reading at out.size() passes over what out holds: with 10 bytes in it, reading starts at
        // offset 10, and the descriptor's own offset is not moved.
        const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        out.insert(out.end(), buf, buf + n);
    }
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

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "/a" has its slash at 0 and gives "/"; "a/b" gives "a".
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::optional<std::string> realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string resolvedPath(const std::string& path) {
    if (auto resolved = realPath(path)) return *resolved;
    // With no slash, npos + 1 wraps to 0, so the name is the whole path.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (const auto resolved = realPath(folderOf(path)))
        return (*resolved == "/" ? "" : *resolved) + "/" + name;
    return path;
}

void syncFolder(const std::string& dir) {
    const Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened is not synced, and no error is reported.
    if (fd.valid()) ::fsync(fd.get());
}

} // namespace pvz
