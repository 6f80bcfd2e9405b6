/*
 * Locks whole open files with F_OFD_SETLK, which never waits: holdForSave retries a write lock
 * before giving up, and a read lock that cannot be had shows that a save holds the file.
 */
#include "model/filesafety/savelocks.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>

namespace pvz {

// The zeroed l_start and l_len make the lock cover the whole file, however long it grows.
bool lockFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool holdForSave(int fd, Descriptor& held, std::string& error) {
    for (int tries = 1; !lockFile(fd, F_WRLCK); ++tries) {
        if (errno != EAGAIN && errno != EACCES) return true; // a file system without such locks
        // Each failed try sleeps 10 ms, so another save's lock is awaited about two seconds before
        // EBUSY.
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

NoSaveMeanwhile::NoSaveMeanwhile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // A read lock that is had keeps fd_ open, so it lasts as long as this object.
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
    // A read lock had here is let go when fd closes on return.
    return fd.valid() && !lockFile(fd.get(), F_RDLCK) && (errno == EAGAIN || errno == EACCES);
}

} // namespace pvz
