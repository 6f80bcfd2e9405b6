#pragma once
// Ordinary files: opening one for reading without being fooled by what else a name may lead to,
// reading one whole, and where a file is.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pvz {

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

// Says why a path that is no ordinary file is refused: in detail, and as errno EISDIR or EINVAL.
void refuseNonFile(const struct stat& st, std::string& detail);

// Opens an ordinary file for reading. The path is looked at before it is opened, and the open
// does not wait, so a pipe put in the file's place never blocks the program and a device never
// floods a reader; what was opened is checked again. Returns the descriptor, or -1 with errno
// set (EISDIR for a folder, EINVAL for anything else that is not an ordinary file) and detail
// saying what is wrong.
int openOrdinaryFile(const std::string& path, std::string& detail);

// Whole-file helpers. readWholeFile reads an ordinary file (see openOrdinaryFile) of at most
// maxSize bytes, looking at the size before it reads; it fails with a message (and errno set;
// EFBIG for a file that is too large) for a missing, unreadable, unordinary or larger file.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t maxSize = SIZE_MAX);

// Reads what follows the first out.size() bytes of the open file into out, to its end. False
// (errno set) when a read fails.
bool readAll(int fd, std::vector<std::uint8_t>& out);

// Whether bytes read as a whole file of the kind being opened (a case, a load file, a weather
// file). An empty check takes any content.
using WholeFileCheck = std::function<bool(std::span<const std::uint8_t>)>;

// True when the name is not empty, names no folder and the file opens for reading.
bool isReadableFile(const std::string& name);

// The folder of the file at path: "." for a bare name, "/" for one in the root folder.
std::string folderOf(const std::string& path);

// The path of an existing file or folder with every link resolved.
std::optional<std::string> realPath(const std::string& path);

// The path with every link resolved, also for a file that does not exist yet (then its folder
// is resolved); the path itself when not even the folder can be.
std::string resolvedPath(const std::string& path);

// Makes a rename in the folder last through a crash.
void syncFolder(const std::string& dir);

} // namespace pvz
