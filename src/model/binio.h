#pragma once
// Little-endian field I/O over memory buffers. Files are read whole and written whole, so
// readers and writers of the binary formats work on bytes and never see a half-done file.
#include "model/real48.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pvz {

class ByteWriter {
public:
    std::vector<std::uint8_t>& buffer() { return buf_; }
    const std::vector<std::uint8_t>& buffer() const { return buf_; }
    std::size_t size() const { return buf_.size(); }

    void u8(std::uint8_t v) { buf_.push_back(v); }
    void i16(std::int16_t v) { le(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        le(bits, 8);
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    void zeros(std::size_t n) { buf_.insert(buf_.end(), n, 0); }
    // Throws std::range_error when the value does not fit the six-byte format.
    void real48(double v);

private:
    void le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) buf_.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
    std::vector<std::uint8_t> buf_;
};

// Reads fields in order; the first read past the end sets failed() and names the field.
// Every later read returns zeros, so a reader can finish its walk and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool failed() const { return failed_; }
    const std::string& failedField() const { return failedField_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }

    // Returns a pointer to n bytes, or nullptr (and the failure) when fewer remain.
    const std::uint8_t* take(std::size_t n, const char* field) {
        if (failed_) return nullptr;
        if (data_.size() - pos_ < n) {
            failed_ = true;
            failedField_ = field;
            return nullptr;
        }
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::uint8_t u8(const char* field) {
        const auto* p = take(1, field);
        return p ? p[0] : 0;
    }
    std::int16_t i16(const char* field) { return static_cast<std::int16_t>(le(2, field)); }
    std::int32_t i32(const char* field) { return static_cast<std::int32_t>(le(4, field)); }
    double f64(const char* field) {
        const std::uint64_t bits = le(8, field);
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    double real48(const char* field) {
        const auto* p = take(6, field);
        return p ? decodeReal48(p) : 0.0;
    }
    bool bytes(void* out, std::size_t n, const char* field) {
        const auto* p = take(n, field);
        if (!p) return false;
        std::memcpy(out, p, n);
        return true;
    }

private:
    std::uint64_t le(int n, const char* field) {
        const auto* p = take(static_cast<std::size_t>(n), field);
        if (!p) return 0;
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    }
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string failedField_;
};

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
// The folder of the file at path: "." for a bare name, "/" for one in the root folder.
std::string folderOf(const std::string& path);

// Whether bytes read as a whole file of the kind being opened (a case, a load file, a weather
// file). An empty check takes any content.
using WholeFileCheck = std::function<bool(std::span<const std::uint8_t>)>;

// Writes to a temporary file in the target's folder and renames it over the target only after
// every byte was written and flushed, then flushes the folder so the new name survives a crash;
// on failure the old file is left as it was. The temporary file has no name until it is complete
// where the file system allows that, so an interrupted save leaves nothing behind (but for the
// instant between naming the complete file and renaming it into place). The target of
// a symbolic link is the file it leads to (the link stays a link); an existing file keeps its
// permissions, and its owner and group where the process may set them. A write-protected file
// (no write permission bit) is refused, also for a privileged user.
// An existing file is overwritten in place where no file can be made beside it, where its owner
// could not be kept, where it has more than one hard link (the links keep sharing it), and where
// a backup of it is left (so that it keeps its inode, which the backup is known by): once
// room for the whole content is taken (a full disk leaves it as it was), its old content is kept
// in a backup (see savebackup.h), synced before the file changes and removed once the new
// content is synced, so an interrupted save leaves the file or the backup whole. A backup an
// earlier interrupted save left is kept while the file is damaged; when the file is whole (see
// savebackup.h), the file's content takes its place. The backup goes with any save that
// completes, through whichever name of the file.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data, std::string& error);

// While an in-place save runs, it holds the file with a lock that the system lets go of when the
// process ends, however it ends; its backup and record, which it keeps locked the same way, are
// then in use (heldBySave). A save of the file from elsewhere waits a moment for the lock and is
// then refused ("it is being saved by another instance of the program").
//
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

// A save beside the file names its complete temporary file ".pvz-save-..." in the file's folder
// on the way to the file's place; one that is left there marks a save that was stopped just
// before its end. A save holds a lock on its temporary file while it writes it, which the system
// lets go of when the process ends, however it ends; one that no lock holds is abandoned,
// whatever process now has the number in its name. The next save of the file removes those left
// for it.
//
// Such a file lies in a folder others may write too, so it is trusted only when it is an
// ordinary file of the user's, readable, with no other name, and reads as a whole file (isWhole).
// interruptedSaveLeftover gives the newest such file of the file at path, by its full path, when
// it is newer than the file itself, else an empty text. finishInterruptedSave checks it again and
// writes its content into the file as a save does (the file keeps its permissions, owner and
// other names); the left file goes with that save. keepAs, when given, first receives what the
// file holds (see keepReplacedContent).
std::string interruptedSaveLeftover(const std::string& path, const WholeFileCheck& isWhole = {});
bool finishInterruptedSave(const std::string& path, const std::string& leftover, std::string& error,
                           const WholeFileCheck& isWhole = {}, const std::string& keepAs = {});

// writeFileAtomically with a failure worded as the program's file error message for writing path.
bool saveFileOrSayWhy(const std::string& path, std::span<const std::uint8_t> data, std::string& error);

// For tests of interrupted saves: after the given number of steps the next step of a save throws
// SaveInterrupted, which leaves the files as a kill at that moment would. Each byte written into a
// file where it is seen is a step (the whole content of a temporary file is one, as no one sees it
// before it is named), and so is each truncation, naming, renaming and removal of a file. nullopt:
// no stop. With `instead`, the fault point calls it and the save goes on, for tests of what is
// seen while a save is under way.
struct SaveInterrupted {};
void setSaveFaultPoint(std::optional<std::size_t> steps, std::function<void()> instead = {});

// True when the name is not empty, names no folder and the file opens for reading.
bool isReadableFile(const std::string& name);

} // namespace pvz
