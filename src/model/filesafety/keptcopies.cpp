#include "model/filesafety/keptcopies.h"

#include "model/filesafety/fingerprint.h"
#include "model/filesafety/savelocks.h"
#include "model/filesafety/tempfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pvz {
namespace {

std::string cacheFolder() {
    // only an absolute $XDG_CACHE_HOME counts; a relative one is ignored, as the standard says
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::geteuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.cache" : std::string();
}

bool isFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileIdentity> identityAt(int dirfd, const char* path, int flags) {
    struct statx sx {};
    if (::statx(dirfd, path, flags, STATX_INO | STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_INO))
        return std::nullopt;
    FileIdentity id;
    id.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    id.inode = sx.stx_ino;
    if (sx.stx_mask & STATX_BTIME) id.born.emplace(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
    return id;
}

} // namespace

std::optional<FileIdentity> identityOf(const std::string& path) {
    return identityAt(AT_FDCWD, path.c_str(), 0);
}

namespace {

constexpr std::size_t MaxRecordSize = 65536;
// What is read of a record to tell whose it is: its first lines, the identity among them, and in
// all but records with very long names the whole of it.
constexpr std::size_t RecordHeadSize = 2048;
constexpr std::size_t MaxRecordedNames = 8; // the newest; room for them all within the size above

// A name on one line of the record: a backslash and a line end are written as \\ and \n.
std::string escapedName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

std::string unescapedName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            name += text[i] == 'n' ? '\n' : text[i];
        } else {
            name += text[i];
        }
    }
    return name;
}

std::string recordText(const SaveRecord& record) {
    std::string text = record.fingerprint;
    if (record.file) {
        const FileIdentity& f = *record.file;
        char born[32] = "-";
        if (f.born)
            std::snprintf(born, sizeof born, "%lld.%09u", static_cast<long long>(f.born->first),
                          f.born->second);
        text += "file " + std::to_string(f.device) + " " + std::to_string(f.inode) + " " + born + "\n";
    }
    if (record.unrecordedNames > 0) text += "unrecorded-names " + std::to_string(record.unrecordedNames) + "\n";
    for (const std::string& name : record.names) text += "name " + escapedName(name) + "\n";
    if (!record.backupFingerprint.empty()) text += "backup " + record.backupFingerprint;
    return text;
}

// Reads "file <device> <inode> <seconds>.<nanoseconds>|-".
std::optional<FileIdentity> parseIdentity(const std::string& line) {
    unsigned long long device = 0, inode = 0;
    long long seconds = 0;
    unsigned nanoseconds = 0;
    char born[2] = "";
    FileIdentity id;
    if (std::sscanf(line.c_str(), "file %llu %llu %lld.%u", &device, &inode, &seconds, &nanoseconds) == 4)
        id.born.emplace(seconds, nanoseconds);
    else if (std::sscanf(line.c_str(), "file %llu %llu %1[-]", &device, &inode, born) != 3)
        return std::nullopt;
    id.device = device;
    id.inode = inode;
    return id;
}

// Reads the record at path, whole, or when asked only as far as its first RecordHeadSize bytes:
// the lines that end within them (so no name is ever cut), with `complete` false when more
// follows. A folder crowded with records of other files is so looked through without reading
// their names. A record that is no ordinary file, or larger than a record can be, is none.
std::optional<SaveRecord> readRecord(const std::string& path, bool whole = true) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // one byte more than is wanted, to know whether more follows
    const std::size_t wanted = whole ? MaxRecordSize : RecordHeadSize;
    std::string text(wanted + 1, '\0');
    std::size_t done = 0;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok && done < text.size()) {
        const ssize_t n = ::pread(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        ok = n >= 0;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const bool complete = done <= wanted;
    if (!ok || (whole && !complete)) return std::nullopt;
    text.resize(done);
    if (!complete) {
        // only the lines read whole: a name cut short could be taken for another
        const auto lastEnd = text.find_last_of('\n', wanted - 1);
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    SaveRecord record;
    record.complete = complete;
    std::size_t start = 0;
    for (bool first = true; start < text.size(); first = false) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (first)
            record.fingerprint = line + (end == std::string::npos ? "" : "\n");
        else if (line.rfind("file ", 0) == 0)
            record.file = parseIdentity(line);
        else if (unsigned count = 0; std::sscanf(line.c_str(), "unrecorded-names %u", &count) == 1)
            record.unrecordedNames = count;
        else if (line.rfind("name ", 0) == 0)
            record.names.push_back(unescapedName(std::string_view(line).substr(5)));
        else if (line.rfind("backup ", 0) == 0)
            record.backupFingerprint = line.substr(7) + "\n";
    }
    return record;
}

// The record at path as far as it tells whose it is: its first lines, or the whole of it where
// they do not say.
std::optional<SaveRecord> readRecordHead(const std::string& path) {
    auto record = readRecord(path, false);
    if (record && !record->complete && !record->file) return readRecord(path);
    return record;
}

// Whether a record of a save that knew the file by its identity belongs to the file with the
// given identity (none: there is no such file) and resolved path. The same inode with the same
// time of birth is the same file. Without times of birth to compare (or on a device numbered
// otherwise since, as after a restart), the inode must be reached by a name the file was saved
// through: the path itself, or a recorded name that still leads to it. An inode number that came
// to another file after the file was deleted or replaced is so never taken for it. The names of a
// record read only in part (see readRecord) are read from recordPath when they are needed.
bool belongs(SaveRecord& record, const std::string& recordPath, const std::optional<FileIdentity>& file,
             const std::string& full) {
    const FileIdentity was = *record.file;
    // the names, read only when the identity alone does not tell
    const auto names = [&]() -> const std::vector<std::string>& {
        if (!record.complete) {
            auto whole = readRecord(recordPath);
            record = whole ? std::move(*whole) : SaveRecord{};
        }
        return record.names;
    };
    const auto named = [&] {
        const auto& all = names();
        return std::find(all.begin(), all.end(), full) != all.end();
    };
    if (!file) return named();
    if (was.inode != file->inode) return false;
    if (was.born && file->born) {
        if (*was.born != *file->born) return false;
        if (was.device == file->device) return true;
    }
    if (named()) return true;
    if (was.device != file->device) return false;
    const auto& all = names();
    return std::any_of(all.begin(), all.end(), [&](const std::string& name) {
        const auto now = identityOf(name);
        return now && now->device == file->device && now->inode == file->inode;
    });
}

} // namespace

std::string livingRecordedName(const SaveRecord& record) {
    if (!record.file) return {};
    const FileIdentity& was = *record.file;
    const auto living = std::find_if(record.names.begin(), record.names.end(), [&](const std::string& name) {
        const auto now = identityOf(name);
        return now && now->device == was.device && now->inode == was.inode &&
               (!now->born || !was.born || *now->born == *was.born);
    });
    return living == record.names.end() ? std::string() : *living;
}

namespace {

// The kept files of one save share a stem: "<stem>.backup" and "<stem>.saving".
std::string backupOfStem(const std::string& stem) {
    return stem + ".backup";
}
std::string recordOfStem(const std::string& stem) {
    return stem + ".saving";
}

// The stem a file's backup gets by default: "<folder>/<name>.<key of the resolved path>".
std::string defaultStem(const std::string& folder, const std::string& full, std::string_view variant = {}) {
    std::string name = full.substr(full.find_last_of('/') + 1);
    if (name.size() > 200) name.resize(200); // room for the key within the longest name
    return folder + "/" + name + "." + textKey(variant.empty() ? full : full + "\n" + std::string(variant));
}

// The stems of the kept files in the folder.
std::vector<std::string> stemsIn(const std::string& folder) {
    std::vector<std::string> stems;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return stems;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.rfind(TempFilePrefix, 0) == 0) continue; // a temporary file of a save of one of them
        for (const std::string_view suffix : {std::string_view(".backup"), std::string_view(".saving")})
            if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
                stems.push_back(folder + "/" + std::string(name.substr(0, name.size() - suffix.size())));
    }
    ::closedir(dir);
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    return stems;
}

} // namespace

KeptFiles keptFilesOf(const std::string& path) {
    KeptFiles kept;
    const std::string folder = saveBackupFolder();
    if (folder.empty()) return kept;
    const std::string full = resolvedPath(path);
    const auto file = identityOf(path);
    // the name the backup of this path had before backups knew files by their identity
    const std::string byName = defaultStem(folder, full);
    std::vector<std::pair<std::string, std::optional<SaveRecord>>> found;
    const std::vector<std::string> all = stemsIn(folder);
    for (const std::string& stem : all) {
        // the records of other files are read only as far as their identity
        auto record = readRecordHead(recordOfStem(stem));
        if (record && record->file ? belongs(*record, recordOfStem(stem), file, full) : stem == byName) {
            if (record && !record->complete) record = readRecord(recordOfStem(stem));
            found.emplace_back(stem, std::move(record));
        }
    }
    std::stable_partition(found.begin(), found.end(),
                          [](const auto& f) { return isFile(backupOfStem(f.first)); });
    for (const auto& f : found) kept.stems.push_back(f.first);
    if (!found.empty()) kept.record = found.front().second;
    // a first backup is named after the path, unless another file's kept files have that name
    for (int n = 0; kept.newStem.empty(); ++n) {
        const std::string stem = n == 0 ? byName : defaultStem(folder, full, std::to_string(n));
        if (!std::binary_search(all.begin(), all.end(), stem) ||
            std::find(kept.stems.begin(), kept.stems.end(), stem) != kept.stems.end())
            kept.newStem = stem;
    }
    return kept;
}

namespace {

// The stem of the file's backup: the one left, else the one a save would make.
std::string stemOf(const KeptFiles& kept) {
    return kept.stems.empty() ? kept.newStem : kept.stems.front();
}

} // namespace

std::string leftBackup(const KeptFiles& kept) {
    const std::string backup = kept.stems.empty() ? std::string() : backupOfStem(kept.stems.front());
    return isFile(backup) ? backup : std::string();
}

bool isWholeBeside(const KeptFiles& kept, std::span<const std::uint8_t> content) {
    if (kept.record && kept.record->fingerprint == contentFingerprint(content)) return true;
    if (kept.stems.empty()) return false;
    // a backup of another size is told by its size alone: whatever was put in its place, it is
    // never read for nothing
    std::vector<std::uint8_t> backup;
    std::string detail;
    return readWholeFile(backupOfStem(kept.stems.front()), backup, detail, content.size()) &&
           std::equal(backup.begin(), backup.end(), content.begin(), content.end());
}

bool anyHeldBySave(const KeptFiles& kept) {
    return std::any_of(kept.stems.begin(), kept.stems.end(), [](const std::string& stem) {
        return heldBySave(backupOfStem(stem)) || heldBySave(recordOfStem(stem));
    });
}

void removeKeptFiles(const KeptFiles& kept) {
    for (const std::string& stem : kept.stems) ::unlink(backupOfStem(stem).c_str());
    for (const std::string& stem : kept.stems) ::unlink(recordOfStem(stem).c_str());
}

std::string keptCopyInTheWay(const std::string& path) {
    // a folder has no record to tell whose it is: only one at the name the file's first backup
    // takes is in the way, and it is found without a look through the folder
    const std::string folder = saveBackupFolder();
    if (folder.empty()) return {};
    const std::string stem = defaultStem(folder, resolvedPath(path));
    for (const std::string& kept : {backupOfStem(stem), recordOfStem(stem)}) {
        struct stat st {};
        if (::lstat(kept.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kept;
    }
    return {};
}

std::string backupFault(const KeptFiles& kept, const std::string& backup, const WholeFileCheck& isWhole,
                        std::vector<std::uint8_t>& content, BackupFault& fault) {
    content.clear();
    const auto fails = [&](BackupFault why, std::string text) {
        fault = why;
        content.clear();
        return text;
    };
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0) return fails(BackupFault::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fails(BackupFault::Untrusted, "it is a link, not a file");
    if (st.st_uid != ::geteuid()) return fails(BackupFault::Untrusted, "it belongs to another user");
    if (st.st_nlink != 1) return fails(BackupFault::Untrusted, "it has other names");
    const std::string said = kept.record ? kept.record->backupFingerprint : std::string();
    const auto size = fingerprintSize(said);
    if (!size) return fails(BackupFault::Damaged, "nothing records what it should hold");
    if (static_cast<std::uint64_t>(st.st_size) != *size)
        return fails(BackupFault::Damaged, wrongSizeText(static_cast<std::uint64_t>(st.st_size), *size));
    if (*size > MaxKeptFileSize) return fails(BackupFault::Damaged, "it is larger than such a file can be");
    std::string detail;
    if (!readWholeFile(backup, content, detail, MaxKeptFileSize))
        return fails(BackupFault::Unreadable, detail);
    if (contentFingerprint(content) != said)
        return fails(BackupFault::Damaged, "its bytes are not those that were kept");
    if (isWhole && !isWhole(content)) return fails(BackupFault::Damaged, "it does not read as a whole file");
    fault = BackupFault::None;
    return {};
}

std::string setBackupAside(const std::string& backup, BackupFault fault) {
    const std::string stem = backup.substr(0, backup.size() - backupOfStem("").size());
    const std::string aside = stem + (fault == BackupFault::Unreadable  ? ".unreadable-backup"
                                      : fault == BackupFault::Untrusted ? ".untrusted-backup"
                                                                        : ".damaged-backup");
    if (::rename(backup.c_str(), aside.c_str()) != 0) return backup;
    ::unlink(recordOfStem(stem).c_str());
    return aside;
}

namespace {

// Records without their backup, and set-aside names that hold nothing of their own, that nothing
// has written for this long go (see removeOrphanedSaveFiles).
constexpr std::time_t OrphanAge = 30 * 24 * 3600;

// What the name of a backup set aside as untrusted ends in (see setBackupAside).
constexpr std::string_view UntrustedSuffix = ".untrusted-backup";

} // namespace

void removeOrphanedSaveFilesNowAndThen() {
    static std::time_t last = 0;
    const std::time_t now = std::time(nullptr);
    if (last != 0 && now >= last && now - last < 3600) return;
    last = now;
    removeOrphanedSaveFiles(now);
}

namespace {

// The record a save in place of the file at path writes, given the file's kept files (see
// saveRecordFor).
// The other names the file open as fd, at full (a resolved path), has in its own folder: the
// hard links a save can find without a search of the disk.
std::vector<std::string> otherNamesInFolder(int fd, const std::string& full) {
    std::vector<std::string> names;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink < 2) return names;
    const std::string folder = folderOf(full);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_ino != st.st_ino || names.size() + 1 >= MaxRecordedNames) continue;
        const std::string name = (folder == "/" ? "" : folder) + "/" + entry->d_name;
        struct stat other {};
        if (name != full && ::lstat(name.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
            other.st_ino == st.st_ino)
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string recordFor(const KeptFiles& kept, const std::string& path, int fd,
                      std::span<const std::uint8_t> content,
                      std::optional<std::span<const std::uint8_t>> backup) {
    SaveRecord record;
    record.file = identityAt(fd, "", AT_EMPTY_PATH); // without it, the record is known by its name
    record.fingerprint = contentFingerprint(content);
    if (kept.record) {
        record.names = kept.record->names;
        record.backupFingerprint = kept.record->backupFingerprint;
    }
    if (backup) record.backupFingerprint = contentFingerprint(*backup);
    const std::string full = resolvedPath(path);
    // the file's other names in its folder, so that it is found through them once this one is gone;
    // and how many names it has elsewhere
    const std::vector<std::string> others = otherNamesInFolder(fd, full);
    for (const std::string& name : others) {
        std::erase(record.names, name);
        record.names.push_back(name);
    }
    if (struct stat st {}; ::fstat(fd, &st) == 0 && st.st_nlink > others.size() + 1)
        record.unrecordedNames = static_cast<unsigned>(st.st_nlink - others.size() - 1);
    std::erase(record.names, full);
    record.names.push_back(full);
    if (record.names.size() > MaxRecordedNames)
        record.names.erase(record.names.begin(), record.names.end() - MaxRecordedNames);
    return recordText(record);
}

} // namespace

void removeOrphanedSaveFiles(std::time_t now) {
    const std::string folder = saveBackupFolder();
    if (folder.empty()) return;
    const auto unwrittenSince = [&](const struct stat& st) { return now - st.st_ctime >= OrphanAge; };
    for (const std::string& stem : stemsIn(folder)) {
        const std::string backup = backupOfStem(stem), record = recordOfStem(stem);
        // A backup stays whatever its record says: the file it is of may live on under a name
        // the program never saw (renamed, or another hard link), and the backup may be all that
        // is left of its last whole version.
        struct stat st {};
        if (::lstat(backup.c_str(), &st) == 0 || errno != ENOENT) continue;
        // a record alone holds no version: when the last save wrote it, and nothing holds it now
        if (::lstat(record.c_str(), &st) != 0 || !unwrittenSince(st) || heldBySave(record)) continue;
        ::unlink(record.c_str());
    }
    // A backup set aside as untrusted that is a link, or a name of a file that has others, holds
    // nothing that its other names, or the file it leads to, do not.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() > UntrustedSuffix.size() &&
            name.substr(name.size() - UntrustedSuffix.size()) == UntrustedSuffix)
            names.push_back(folder + "/" + std::string(name));
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && unwrittenSince(st) &&
            (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)))
            ::unlink(name.c_str());
    }
}

std::string saveBackupFolder() {
    const std::string cache = cacheFolder();
    return cache.empty() ? cache : cache + "/pvzorven";
}

std::string saveBackupPath(const std::string& path) {
    const std::string stem = stemOf(keptFilesOf(path));
    return stem.empty() ? stem : backupOfStem(stem);
}

std::string saveRecordPath(const std::string& path) {
    const std::string stem = stemOf(keptFilesOf(path));
    return stem.empty() ? stem : recordOfStem(stem);
}

std::string saveRecordFor(const std::string& path, int fd, std::span<const std::uint8_t> content,
                          std::optional<std::span<const std::uint8_t>> backup) {
    return recordFor(keptFilesOf(path), path, fd, content, backup);
}

KeptBySave keptBySaveInPlace(const std::string& path, int fd, std::span<const std::uint8_t> old,
                             std::span<const std::uint8_t> content) {
    const KeptFiles kept = keptFilesOf(path);
    const std::string stem = stemOf(kept);
    if (stem.empty()) return {};
    KeptBySave keep;
    keep.backup = backupOfStem(stem);
    keep.record = recordOfStem(stem);
    keep.first = leftBackup(kept).empty();
    keep.keepsOld = keep.first || isWholeBeside(kept, old);
    // the record vouches for the backup's content: the old content when it goes there, else
    // what the record left said of the backup kept
    keep.recordText = recordFor(kept, path, fd, content, keep.keepsOld ? std::optional(old) : std::nullopt);
    const std::vector<std::string> stems = kept.stems.empty() ? std::vector{stem} : kept.stems;
    for (const auto& kind : {backupOfStem, recordOfStem})
        for (const std::string& s : stems) keep.files.push_back(kind(s));
    return keep;
}

std::vector<std::string> saveBackupFiles(const std::string& path) {
    const KeptFiles kept = keptFilesOf(path);
    std::vector<std::string> files;
    for (const auto& kind : {backupOfStem, recordOfStem})
        for (const std::string& stem : kept.stems)
            if (isFile(kind(stem))) files.push_back(kind(stem));
    return files;
}

std::string interruptedSaveBackup(const std::string& path) {
    return leftBackup(keptFilesOf(path));
}

void removeBackupAndRecord(const std::string& backup) {
    const std::string stem = backup.substr(0, backup.size() - backupOfStem("").size());
    if (backup != backupOfStem(stem)) return;
    // while the file it kept may live on under a name in another folder, it may be its last whole version
    if (const auto record = readRecord(recordOfStem(stem)); record && record->unrecordedNames > 0) return;
    if (::unlink(backup.c_str()) == 0) syncFolder(folderOf(backup));
    ::unlink(recordOfStem(stem).c_str());
}

} // namespace pvz
