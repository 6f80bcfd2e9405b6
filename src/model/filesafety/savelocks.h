#pragma once
// The locks saves hold: a lock of the open file (not of the process), which no other opening of
// the file can take meanwhile, in this process or another, and which the system lets go of when
// the process ends, however it ends.
//
// While an in-place save runs, it holds the file with such a lock; its backup and record, which
// it keeps locked the same way, are then in use (heldBySave). A save of the file from elsewhere
// waits a moment for the lock and is then refused ("it is being saved by another instance of the
// program").
#include "model/filesafety/ordinaryfile.h"

#include <string>

namespace pvz {

// Takes a lock of the given type (F_RDLCK or F_WRLCK) on the whole open file, without waiting.
// False (errno set) when the lock is not had: EAGAIN or EACCES while another holds the file,
// EINVAL where the system has no such locks.
bool lockFile(int fd, short type);

// An in-place save holds the file it writes with a write lock from before it reads the old
// content until its backup and record are gone, so that no opening of the file, in this process
// or another, takes that backup for one an interrupted save left (see NoSaveMeanwhile). Another
// save, or an opening that looks at the file's backup, holds the lock only for a moment: a save
// that finds it held waits as long, and then is refused (false, errno EBUSY, with the reason in
// error). held keeps the lock.
bool holdForSave(int fd, Descriptor& held, std::string& error);

// NoSaveMeanwhile, while it lives, keeps in-place saves of the file at path from starting (a save
// made meanwhile waits, as above), unless one runs already: then saveUnderWay() is true, and
// nothing that save keeps may be taken for what an interrupted save left. Without such locks on
// the file's system, or for a file that cannot be read, it holds nothing and finds no save.
class NoSaveMeanwhile {
public:
    explicit NoSaveMeanwhile(const std::string& path);
    ~NoSaveMeanwhile();
    NoSaveMeanwhile(const NoSaveMeanwhile&) = delete;
    NoSaveMeanwhile& operator=(const NoSaveMeanwhile&) = delete;

    bool saveUnderWay() const { return underWay_; }

private:
    int fd_ = -1;
    bool underWay_ = false;
};

// Whether an in-place save of the file at path runs now, in this process or another.
bool isSaveUnderWay(const std::string& path);

// Whether a save under way holds the file at path: the backup or record it keeps (links are not
// followed).
bool heldBySave(const std::string& path);

} // namespace pvz
