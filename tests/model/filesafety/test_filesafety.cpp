#include "model/filesafety/bytefields.h"
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"
#include "model/filesafety/tempfiles.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "../savefiles.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pvz;
using pvz::test::bytesOf;
using pvz::test::CacheFolder;
using pvz::test::endedProcess;
using pvz::test::readFile;
using pvz::test::version;

namespace {
// Names in the folder other than the expected ones: a leftover temporary file shows here.
std::vector<std::string> strayFiles(const test::TempDir& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> stray;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
    }
    return stray;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
} // namespace

namespace {

// One save of `now` over the file, stopped at the fault point after `steps` steps. True when
// the save ran to its end.
bool saveStoppedAfter(std::size_t steps, const std::string& path, const std::string& now) {
    setSaveFaultPoint(steps);
    bool done = false;
    try {
        std::string error;
        done = writeFileAtomically(path, bytesOf(now), error);
        EXPECT_TRUE(done) << error;
    } catch (const SaveInterrupted&) {
    }
    setSaveFaultPoint(std::nullopt);
    return done;
}

bool unnamedFilesWork(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

struct Tally {
    int stops = 0;
    int whole = 0;
};

} // namespace

TEST(ByteWriter, FieldsAreLittleEndian) {
    ByteWriter w;
    w.u8(0xab);
    w.i16(0x1234);
    w.i16(-2);
    w.i32(-2);
    w.i32(0x01020304);
    w.f64(1.0);
    w.real48(1.0);
    w.zeros(2);
    const std::vector<std::uint8_t> expected = {
        0xab, 0x34, 0x12, 0xfe, 0xff, 0xfe, 0xff, 0xff, 0xff, 0x04, 0x03, 0x02, 0x01, // ints
        0,    0,    0,    0,    0,    0,    0xf0, 0x3f,                               // 1.0 as a double
        0x81, 0,    0,    0,    0,    0,                                              // 1.0 six-byte
        0,    0};
    EXPECT_EQ(w.buffer(), expected);
    EXPECT_THROW(w.real48(1e39), std::range_error);
    EXPECT_EQ(w.size(), expected.size()); // nothing written by the failed field
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
    ByteWriter w;
    w.u8(7);
    w.i16(-12345);
    w.i32(-123456789);
    w.f64(-0.1);
    w.real48(20.0);
    w.bytes("xyz", 3);
    ByteReader r(w.buffer());
    EXPECT_EQ(r.u8("a"), 7);
    EXPECT_EQ(r.i16("b"), -12345);
    EXPECT_EQ(r.i32("c"), -123456789);
    EXPECT_EQ(r.f64("d"), -0.1);
    EXPECT_EQ(r.real48("e"), 20.0);
    char xyz[3];
    EXPECT_TRUE(r.bytes(xyz, 3, "f"));
    EXPECT_EQ(std::string(xyz, 3), "xyz");
    EXPECT_FALSE(r.failed()); // reading exactly to the end is no failure
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.pos(), w.size());
}

TEST(ByteReader, FirstShortReadNamesTheFieldAndLaterReadsGiveZeros) {
    const std::vector<std::uint8_t> data = {1, 0, 0, 0, 9, 9, 9};
    ByteReader r(data);
    EXPECT_EQ(r.i32("Count"), 1);
    EXPECT_EQ(r.remaining(), 3u);
    EXPECT_EQ(r.i32("Version"), 0); // 3 bytes left: fails, consumes nothing
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.failedField(), "Version");
    EXPECT_EQ(r.pos(), 4u);
    EXPECT_EQ(r.remaining(), 0u);
    // Later reads, even ones that would fit, give zeros and keep the first field's name.
    EXPECT_EQ(r.u8("Flag"), 0);
    EXPECT_EQ(r.f64("Value"), 0.0);
    EXPECT_EQ(r.real48("Param"), 0.0);
    char buf[1] = {'k'};
    EXPECT_FALSE(r.bytes(buf, 1, "Name"));
    EXPECT_EQ(buf[0], 'k');
    EXPECT_EQ(r.failedField(), "Version");
}

TEST(ByteReader, EmptyInput) {
    ByteReader r(std::span<const std::uint8_t>{});
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.i16("First"), 0);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.failedField(), "First");
}

TEST(WholeFile, ReadsEveryByte) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string content(200000, '\0'); // more than one read's worth
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    dir.write("big", content);
    std::vector<std::uint8_t> out = {1, 2, 3};
    std::string error;
    ASSERT_TRUE(readWholeFile(dir.file("big"), out, error)) << error;
    EXPECT_EQ(out, bytesOf(content));
    dir.write("empty", "");
    ASSERT_TRUE(readWholeFile(dir.file("empty"), out, error));
    EXPECT_TRUE(out.empty());
}

TEST(WholeFile, ReadFailures) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const std::string& path : {dir.file("missing"), dir.path(), std::string()}) {
        std::vector<std::uint8_t> out = {1};
        std::string error;
        EXPECT_FALSE(readWholeFile(path, out, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_TRUE(out.empty()) << path;
    }
}

TEST(WriteFileAtomically, CreatesAndReplaces) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("first"), error)) << error;
    EXPECT_EQ(dir.read("a.PVZ"), "first");
    ASSERT_EQ(::chmod(dir.file("a.PVZ").c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("second, longer"), error)) << error;
    EXPECT_EQ(dir.read("a.PVZ"), "second, longer");
    EXPECT_EQ(modeOf(dir.file("a.PVZ")), 0640u); // the old file's permissions stay
    ASSERT_TRUE(writeFileAtomically(dir.file("a.PVZ"), {}, error)) << error;
    EXPECT_EQ(dir.read("a.PVZ"), "");
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ"}).empty());
}

TEST(WriteFileAtomically, FailureLeavesTheFolderAsItWas) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string error;
    // The name is a folder.
    std::filesystem::create_directory(dir.file("folder"));
    dir.write("folder/inside", "kept");
    EXPECT_FALSE(writeFileAtomically(dir.file("folder"), bytesOf("new"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_EQ(dir.read("folder/inside"), "kept");
    // The folder does not exist.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(dir.file("nowhere/a.PVZ"), bytesOf("new"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(strayFiles(dir, {"folder"}).empty());
}

// Runs body where permission bits hold: as an ordinary user directly, as root in a child
// process that has become the user "nobody". Returns body's answer.
bool withPermissionsEnforced(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && body() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(WriteFileAtomically, ReadOnlyFolderWritesAWritableFileInPlace) {
    test::TempDir dir, cacheDir;
    ASSERT_TRUE(dir.ok() && cacheDir.ok());
    const CacheFolder cache(cacheDir.file("cache"));
    ASSERT_EQ(::chmod(cacheDir.path().c_str(), 0755), 0);
    dir.write("a.PVZ", "old, and longer than the new content");
    dir.write("b.PVZ", "old");
    ASSERT_EQ(::chmod(dir.file("a.PVZ").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.file("b.PVZ").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const std::string a = dir.file("a.PVZ"), b = dir.file("b.PVZ"), c = dir.file("c.PVZ");
    EXPECT_TRUE(withPermissionsEnforced([&] {
        std::string error;
        if (!test::cannotCreateIn(dir.path())) return false;
        // shorter and longer than before, and a new file, which cannot be made
        return writeFileAtomically(a, bytesOf("new"), error) &&
               writeFileAtomically(b, bytesOf("new, and longer than the old content"), error) &&
               !writeFileAtomically(c, bytesOf("new"), error) && !error.empty();
    }));
    EXPECT_EQ(dir.read("a.PVZ"), "new");
    EXPECT_EQ(dir.read("b.PVZ"), "new, and longer than the old content");
    EXPECT_EQ(modeOf(dir.file("a.PVZ")), 0666u);
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "b.PVZ"}).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cacheDir.file("cache/pvzorven")), {}), 0);
}

TEST(WriteFileAtomically, SavesThroughALinkIntoItsTarget) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory(dir.file("cases"));
    dir.write("cases/real.PVZ", "old");
    ASSERT_EQ(::chmod(dir.file("cases/real.PVZ").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("cases/real.PVZ", dir.file("link.PVZ").c_str()), 0);
    ASSERT_EQ(::symlink("link.PVZ", dir.file("second.PVZ").c_str()), 0); // a link to the link
    ASSERT_EQ(::symlink("cases/new.PVZ", dir.file("dangling.PVZ").c_str()), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir.file("link.PVZ"), bytesOf("new"), error)) << error;
    ASSERT_TRUE(writeFileAtomically(dir.file("second.PVZ"), bytesOf("newer"), error)) << error;
    ASSERT_TRUE(writeFileAtomically(dir.file("dangling.PVZ"), bytesOf("made"), error)) << error;
    for (const char* link : {"link.PVZ", "second.PVZ", "dangling.PVZ"})
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link))) << link;
    EXPECT_EQ(dir.read("cases/real.PVZ"), "newer");
    EXPECT_EQ(dir.read("cases/new.PVZ"), "made");
    EXPECT_EQ(modeOf(dir.file("cases/real.PVZ")), 0640u);
    // the temporary file was made beside the target, and nothing is left of it
    EXPECT_TRUE(strayFiles(dir, {"cases", "link.PVZ", "second.PVZ", "dangling.PVZ"}).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("cases")), {}), 2);
}

TEST(WriteFileAtomically, FullDiskKeepsTheOldFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // a small disk of its own: a memory file system, where the test may mount one
    if (::mount("pvz-test", dir.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount{dir.path()};
    dir.write("a.PVZ", std::string(8192, 'o'));
    std::vector<std::uint8_t> filler(4096, 'f');
    std::string error;
    {
        const int fd = ::open(dir.file("filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        while (::write(fd, filler.data(), filler.size()) > 0) {
        }
        ::close(fd);
    }
    EXPECT_FALSE(writeFileAtomically(dir.file("a.PVZ"), std::vector<std::uint8_t>(20000, 'n'), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read("a.PVZ"), std::string(8192, 'o'));
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "filler"}).empty());
    // in place, in a folder that takes no new file: refused before the old content is touched
    ASSERT_EQ(::chmod(dir.file("a.PVZ").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const std::string a = dir.file("a.PVZ");
    EXPECT_TRUE(withPermissionsEnforced([&] {
        std::string e;
        return !writeFileAtomically(a, std::vector<std::uint8_t>(20000, 'n'), e) && !e.empty();
    }));
    EXPECT_EQ(dir.read("a.PVZ"), std::string(8192, 'o'));
}

TEST(WriteFileAtomically, WriteProtectedFileStaysUnchangedAlsoForAPrivilegedUser) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("a.PVZ", "old");
    ASSERT_EQ(::chmod(dir.file("a.PVZ").c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("new"), error));
    EXPECT_EQ(error, "the file is write-protected");
    EXPECT_EQ(dir.read("a.PVZ"), "old");
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ"}).empty());
}

// A save over a file with a second hard link writes the file where it is, with its old content
// in a backup first. Stopped after every step in turn, the file or its backup holds one whole
// version, the links share what the file holds, and the backup puts the old content back.
TEST(WriteFileAtomically, InterruptedInPlaceSaveLeavesOneWholeVersion) {
    struct Sizes {
        const char* what;
        std::size_t before, after;
    };
    const Sizes table[] = {{"shorter", 300, 120}, {"longer", 120, 300}, {"same size", 200, 200}};
    Tally tally;
    for (const Sizes& c : table) {
        const std::string before = version('o', c.before), after = version('n', c.after);
        for (std::size_t k = 0;; ++k) {
            test::TempDir dir;
            ASSERT_TRUE(dir.ok());
            const CacheFolder cache(dir.file("cache"));
            dir.write("a.PVZ", before);
            ASSERT_EQ(::link(dir.file("a.PVZ").c_str(), dir.file("b.PVZ").c_str()), 0);
            const bool done = saveStoppedAfter(k, dir.file("a.PVZ"), after);
            const std::string now = dir.read("a.PVZ");
            const std::string backup = interruptedSaveBackup(dir.file("a.PVZ"));
            EXPECT_EQ(dir.read("b.PVZ"), now) << c.what << ", stopped after " << k;
            EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "b.PVZ", "cache"}).empty()) << c.what << ", " << k;
            if (done) {
                EXPECT_EQ(now, after) << c.what;
                EXPECT_EQ(backup, "") << c.what;
                EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("cache/pvzorven")), {}),
                          0);
                break;
            }
            ++tally.stops;
            const bool whole =
                now == before || now == after || (!backup.empty() && readFile(backup) == before);
            tally.whole += whole;
            EXPECT_TRUE(whole) << c.what << ", stopped after " << k;
            if (now != before && now != after) {
                ASSERT_FALSE(backup.empty()) << c.what << ", stopped after " << k;
                EXPECT_EQ(readFile(backup), before) << c.what << ", stopped after " << k;
            }
            if (backup.empty() || now == before || now == after) continue;
            std::string error;
            ASSERT_TRUE(restoreInterruptedSave(dir.file("a.PVZ"), error)) << error;
            EXPECT_EQ(dir.read("a.PVZ"), before) << c.what << ", " << k;
            EXPECT_EQ(dir.read("b.PVZ"), before) << c.what << ", " << k;
            EXPECT_EQ(interruptedSaveBackup(dir.file("a.PVZ")), "") << c.what << ", " << k;
        }
    }
    EXPECT_EQ(tally.whole, tally.stops);
    RecordProperty("stops", tally.stops);
    RecordProperty("whole_versions", tally.whole);
}

// A save beside the file, stopped after every step in turn: the file is the old or the new
// version, and the unnamed temporary file leaves nothing behind. Only while the complete file
// takes its free name on the way to its place can a stop leave it there.
TEST(WriteFileAtomically, InterruptedSaveBesideTheFileLeavesNoTemporaryFile) {
    for (const bool existing : {true, false}) {
        const std::string before = version('o', 150), after = version('n', 200);
        int leftBehind = 0;
        std::size_t stops = 0;
        for (std::size_t k = 0;; ++k, ++stops) {
            test::TempDir dir;
            ASSERT_TRUE(dir.ok());
            if (!unnamedFilesWork(dir.path())) GTEST_SKIP() << "no unnamed files on this file system";
            const CacheFolder cache(dir.file("cache"));
            if (existing) dir.write("a.PVZ", before);
            const bool done = saveStoppedAfter(k, dir.file("a.PVZ"), after);
            const std::string now = dir.read("a.PVZ");
            EXPECT_TRUE(now == after ||
                        (existing ? now == before : !std::filesystem::exists(dir.file("a.PVZ"))))
                << "stopped after " << k;
            leftBehind += !strayFiles(dir, {"a.PVZ", "cache"}).empty();
            if (done) {
                EXPECT_EQ(now, after);
                break;
            }
        }
        EXPECT_LE(leftBehind, existing ? 1 : 0) << (existing ? "replacing" : "creating");
        RecordProperty(existing ? "replacing_stops" : "creating_stops", static_cast<int>(stops));
        RecordProperty(existing ? "replacing_left_behind" : "creating_left_behind", leftBehind);
    }
}

TEST(WriteFileAtomically, HardLinksKeepSharingTheFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const CacheFolder cache(dir.file("cache"));
    dir.write("a.PVZ", "old, and longer than the new content");
    ASSERT_EQ(::chmod(dir.file("a.PVZ").c_str(), 0640), 0);
    ASSERT_EQ(::link(dir.file("a.PVZ").c_str(), dir.file("b.PVZ").c_str()), 0);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("new"), error)) << error;
    EXPECT_EQ(dir.read("b.PVZ"), "new");
    EXPECT_TRUE(std::filesystem::equivalent(dir.file("a.PVZ"), dir.file("b.PVZ")));
    EXPECT_EQ(modeOf(dir.file("b.PVZ")), 0640u);
    EXPECT_EQ(interruptedSaveBackup(dir.file("a.PVZ")), "");
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "b.PVZ", "cache"}).empty());
}

TEST(WriteFileAtomically, InPlaceSaveWithoutRoomForTheBackupIsRefused) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("not a folder", "x");
    const CacheFolder cache(dir.file("cache"));
    ::setenv("XDG_CACHE_HOME", dir.file("not a folder").c_str(), 1); // no backup folder can be made there
    dir.write("a.PVZ", "old");
    ASSERT_EQ(::link(dir.file("a.PVZ").c_str(), dir.file("b.PVZ").c_str()), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("new"), error));
    EXPECT_NE(error.find("no copy of its content could be kept in " + dir.file("not a folder/pvzorven")),
              std::string::npos)
        << error;
    EXPECT_EQ(dir.read("a.PVZ"), "old");
}

TEST(WriteFileAtomically, KeepsTheOwnerAndGroupOfAnotherUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged user can make a file of another owner";
    const auto ownerOf = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return std::pair<uid_t, gid_t>(st.st_uid, st.st_gid);
    };
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const CacheFolder cache(dir.file("cache"));
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string a = dir.file("a.PVZ"), b = dir.file("b.PVZ");
    dir.write("a.PVZ", "old");
    dir.write("b.PVZ", "old");
    ASSERT_EQ(::chown(a.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(b.c_str(), 0666), 0);
    // saved by the privileged user: the new file is given the old owner
    std::string error;
    ASSERT_TRUE(writeFileAtomically(a, bytesOf("new"), error)) << error;
    EXPECT_EQ(ownerOf(a), std::make_pair(uid_t{65534}, gid_t{65534}));
    EXPECT_EQ(dir.read("a.PVZ"), "new");
    // saved by "nobody", who may not give a file away: written where it is
    EXPECT_TRUE(withPermissionsEnforced([&] {
        std::string e;
        return writeFileAtomically(b, bytesOf("new, by nobody"), e);
    }));
    EXPECT_EQ(ownerOf(b), std::make_pair(uid_t{0}, gid_t{0}));
    EXPECT_EQ(dir.read("b.PVZ"), "new, by nobody");
    EXPECT_EQ(interruptedSaveBackup(b), "");
    EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "b.PVZ", "cache"}).empty());
}

TEST(SaveBackup, LiesInTheUsersCacheFolderNamedAfterTheFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const CacheFolder cache(dir.file("cache"));
    std::filesystem::create_directories(dir.file("one"));
    std::filesystem::create_directories(dir.file("two"));
    const std::string backup = saveBackupPath(dir.file("one/a.PVZ"));
    EXPECT_EQ(backup.rfind(dir.file("cache/pvzorven/a.PVZ."), 0), 0u) << backup;
    EXPECT_NE(saveBackupPath(dir.file("two/a.PVZ")), backup); // the same name in another folder
    // a link and a relative name lead to the same file, and to the same backup
    ASSERT_EQ(::symlink("one/a.PVZ", dir.file("link.PVZ").c_str()), 0);
    dir.write("one/a.PVZ", "x");
    EXPECT_EQ(saveBackupPath(dir.file("link.PVZ")), backup);
    EXPECT_EQ(saveBackupPath(dir.file("two/../one/a.PVZ")), backup);
    // without $XDG_CACHE_HOME, or with a relative one: the home folder's cache
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.file("home").c_str(), 1);
    for (const char* xdg : {static_cast<const char*>(nullptr), "relative/cache"}) {
        if (xdg)
            ::setenv("XDG_CACHE_HOME", xdg, 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        EXPECT_EQ(saveBackupFolder(), dir.file("home/.cache/pvzorven")) << (xdg ? xdg : "unset");
    }
    ::setenv("HOME", home.c_str(), 1);
}

TEST(SaveBackup, ALeftBackupIsFoundAndGoesWithTheNextSave) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const CacheFolder cache(dir.file("cache"));
    dir.write("a.PVZ", "torn");
    EXPECT_EQ(interruptedSaveBackup(dir.file("a.PVZ")), "");
    std::string error;
    EXPECT_FALSE(restoreInterruptedSave(dir.file("a.PVZ"), error));
    EXPECT_FALSE(error.empty());
    std::filesystem::create_directories(dir.file("cache/pvzorven"));
    const std::string backup = saveBackupPath(dir.file("a.PVZ"));
    std::ofstream(backup, std::ios::binary) << "whole";
    EXPECT_EQ(interruptedSaveBackup(dir.file("a.PVZ")), backup);
    ASSERT_TRUE(writeFileAtomically(dir.file("a.PVZ"), bytesOf("saved anew"), error)) << error;
    EXPECT_EQ(interruptedSaveBackup(dir.file("a.PVZ")), "");
}

namespace {

// The fault point at which a save of `after` over `before` in place has written half of the file.
std::size_t tornPoint(std::size_t afterSize) {
    return 4 + afterSize / 2; // the record and the backup, each written and named, then the file
}

// A file "a.PVZ" with a second hard link "b.PVZ", and the user's cache folder, in a folder of the
// test; a save of `after` over `before` is written in place.
struct LinkedFile {
    test::TempDir dir;
    CacheFolder cache{dir.file("cache")};
    const std::string a = dir.file("a.PVZ"), b = dir.file("b.PVZ");
    const std::string before = version('o', 40), after = version('n', 60);
    bool ok = false;

    LinkedFile() {
        dir.write("a.PVZ", before);
        ok = dir.ok() && ::link(a.c_str(), b.c_str()) == 0;
    }
};

// Changes what the backup's record says of which file it is of ("file <device> <inode> <born>"):
// the time of birth, when given, and the device's number, when asked.
void rewriteFileLine(const std::string& record, const char* born, bool otherDevice) {
    std::istringstream in(readFile(record));
    std::string text, line;
    while (std::getline(in, line)) {
        if (line.rfind("file ", 0) == 0) {
            std::istringstream fields(line);
            std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
            if (born) words[3] = born;
            if (otherDevice) words[1] = std::to_string(std::stoull(words[1]) + 1);
            line = words[0] + " " + words[1] + " " + words[2] + " " + words[3];
        }
        text += line + "\n";
    }
    std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

// A backup is the file's, not its inode number's: a file deleted behind the program's back hands
// its number on to the next file made. So the backup is taken for a file only when the time of
// birth agrees as well, or, where the file system keeps none (or the device is numbered otherwise,
// as after a restart), when a name the file is recorded by still leads to it: one it was saved
// through, or another name it had in its folder then (b.PVZ here).
TEST(SaveBackup, IsTheFilesOnlyWhileItsIdentityHolds) {
    struct Case {
        const char* what;
        const char* born; // the time of birth the record gives instead ("-": none), or nullptr
        bool otherDevice; // the record gives the device another number
        bool replaceA;    // a.PVZ, the name the save went through, now names another file
        bool viaA, viaB;  // the backup is found through a.PVZ, through b.PVZ
        bool byBirthTime; // told by the time of birth alone
    };
    const Case cases[] = {
        {"as recorded", nullptr, false, false, true, true, false},
        {"born at another time", "1.5", false, false, false, false, true},
        {"no time of birth", "-", false, false, true, true, false},
        {"no time of birth, the saved name now another file's", "-", false, true, false, true, false},
        {"device numbered otherwise", nullptr, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        const LinkedFile f;
        ASSERT_TRUE(f.ok);
        const std::string &a = f.a, &b = f.b;
        struct statx sx {};
        if (c.byBirthTime &&
            (::statx(AT_FDCWD, a.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)))
            continue; // a file system that keeps no time of birth
        ASSERT_FALSE(saveStoppedAfter(tornPoint(f.after.size()), a, f.after)) << c.what;
        const std::string backup = interruptedSaveBackup(a);
        ASSERT_FALSE(backup.empty()) << c.what;
        rewriteFileLine(saveRecordPath(a), c.born, c.otherDevice);
        if (c.replaceA) {
            ASSERT_EQ(::unlink(a.c_str()), 0);
            f.dir.write("a.PVZ", "another file");
        }
        EXPECT_EQ(interruptedSaveBackup(b), c.viaB ? backup : "") << c.what;
        EXPECT_EQ(interruptedSaveBackup(a), c.viaA ? backup : "") << c.what;
        EXPECT_EQ(damagedBySave(b).has_value(), c.viaB) << c.what;
    }
}

// A file with a backup keeps its inode, and so its backup, until a save completes: one whose
// other names went meanwhile is still written in place, and its backup goes with the save.
TEST(SaveBackup, GoesWithTheSaveOfAFileThatLostItsOtherNames) {
    for (const bool torn : {true, false}) {
        const LinkedFile f;
        ASSERT_TRUE(f.ok);
        const std::string &a = f.a, &b = f.b;
        // torn: stopped halfway through the file; else once it was written wholly
        ASSERT_FALSE(saveStoppedAfter(torn ? tornPoint(f.after.size()) : 4 + f.after.size(), b, f.after));
        ASSERT_FALSE(interruptedSaveBackup(a).empty());
        ASSERT_EQ(::unlink(b.c_str()), 0);
        struct stat was {
        }, now{};
        ::stat(a.c_str(), &was);
        std::string error;
        ASSERT_TRUE(writeFileAtomically(a, bytesOf("saved"), error)) << error;
        ::stat(a.c_str(), &now);
        EXPECT_EQ(now.st_ino, was.st_ino) << torn;
        EXPECT_EQ(f.dir.read("a.PVZ"), "saved");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.file("cache/pvzorven")), {}), 0)
            << torn;
    }
}

TEST(ReadableFile, ReadableFileIsAnOpenableNonFolder) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("case.PVZ", "x");
    dir.write("empty", "");
    EXPECT_TRUE(isReadableFile(dir.file("case.PVZ")));
    EXPECT_TRUE(isReadableFile(dir.file("empty")));
    EXPECT_FALSE(isReadableFile(""));
    EXPECT_FALSE(isReadableFile(dir.file("missing.PVZ")));
    EXPECT_FALSE(isReadableFile(dir.path()));             // a folder is no file
    EXPECT_FALSE(isReadableFile(dir.file("case.PVZ/x"))); // a file is no folder
}

TEST(ReadableFile, IsFalseForANameThatCannotBeOpened) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A socket exists in the folder but cannot be opened, whoever asks.
    const std::string sock = dir.file("sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_FALSE(isReadableFile(sock));
    ::close(fd);
    // A link to nothing.
    ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), dir.file("link").c_str()), 0);
    EXPECT_FALSE(isReadableFile(dir.file("link")));
}

TEST(ReadableFile, IsFalseForAnUnreadableFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("locked", "x");
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0), 0);
    if (!test::cannotRead(dir.file("locked"))) GTEST_SKIP() << "permission bits not enforced (root)";
    EXPECT_FALSE(isReadableFile(dir.file("locked")));
}

namespace {

// Answers message boxes from a queue and keeps their texts.
class AnsweringHooks : public ::testing::Test {
protected:
    void SetUp() override { setUiHooks(&hooks); }
    void TearDown() override { setUiHooks(nullptr); }
    RecordingUiHooks hooks;
};

std::string timeText(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A folder with the user's cache folder and the file "a.PVZ", last saved long ago, in it.
struct OldFile {
    test::TempDir dir;
    CacheFolder cache{dir.file("cache")};
    const std::string a = dir.file("a.PVZ");
    bool ok = false;

    OldFile() {
        dir.write("a.PVZ", "old");
        const struct timespec saved[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ok = dir.ok() && ::utimensat(AT_FDCWD, a.c_str(), saved, 0) == 0;
    }
};

} // namespace

using OpeningAfterAnInterruptedSave = AnsweringHooks;

// Opening looks at what an interrupted in-place save left: a file that is whole (the save had
// written it wholly, or had not yet begun) gets no question and loses the backup; a damaged one
// is offered its last whole version with the time it was saved.
TEST_F(OpeningAfterAnInterruptedSave, OffersTheLastWholeVersionOnlyForADamagedFile) {
    const std::string before = version('o', 40), after = version('n', 60);
    struct Case {
        const char* what;
        std::size_t stopAfter; // steps of the save before it stops
        bool damaged;
        int answer;
    };
    // the save's steps: the record of what is written and the backup (each written, then named),
    // the file (60 bytes, then its truncation) and the removal of backup and record
    const Case cases[] = {{"not yet begun", 4, false, 0},       {"written wholly", 64, false, 0},
                          {"truncated", 65, false, 0},          {"backup removed", 66, false, 0},
                          {"torn, put back", 34, true, BtnYes}, {"torn, declined", 34, true, BtnNo}};
    for (const Case& c : cases) {
        test::TempDir dir;
        ASSERT_TRUE(dir.ok());
        const CacheFolder cache(dir.file("cache"));
        dir.write("a.PVZ", before);
        const std::string a = dir.file("a.PVZ");
        ASSERT_EQ(::link(a.c_str(), dir.file("b.PVZ").c_str()), 0);
        const struct timespec saved[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), saved, 0), 0);
        ASSERT_FALSE(saveStoppedAfter(c.stopAfter, a, after)) << c.what;
        const std::string torn = dir.read("a.PVZ");
        hooks.boxes.clear();
        if (c.answer) hooks.setNextAnswer(c.answer);
        std::string error;
        ASSERT_TRUE(offerInterruptedSave(a, {}, error)) << error;
        if (!c.damaged) {
            EXPECT_TRUE(hooks.boxes.empty()) << c.what;
            EXPECT_EQ(interruptedSaveBackup(a), "") << c.what;
            EXPECT_FALSE(std::filesystem::exists(saveRecordPath(a))) << c.what;
            continue;
        }
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.what;
        const std::string said = "A save of " + a +
                                 " was interrupted and left the file damaged, or another program changed it "
                                 "since: it holds neither what that save was writing nor its last whole "
                                 "version. Its last whole version, saved " +
                                 timeText(1700000000) + ", is kept in " + saveBackupPath(a) +
                                 " until the file is saved again.\n\nPut it back? What the file holds now "
                                 "will be kept in " +
                                 a + ".replaced-";
        EXPECT_EQ(hooks.boxes[0].text.substr(0, said.size()), said) << c.what;
        const std::vector<std::string> kept = strayFiles(dir, {"a.PVZ", "b.PVZ", "cache"});
        EXPECT_EQ(kept.size(), c.answer == BtnYes ? 1u : 0u) << c.what;
        if (c.answer == BtnYes && kept.size() == 1) {
            EXPECT_EQ(hooks.boxes[0].text,
                      said.substr(0, said.size() - a.size() - 10) + dir.file(kept[0]) + ".");
            EXPECT_EQ(dir.read(kept[0]), torn) << "the torn content is kept";
        }
        EXPECT_EQ(dir.read("a.PVZ"), c.answer == BtnYes ? before : dir.read("b.PVZ")) << c.what;
        EXPECT_EQ(dir.read("b.PVZ"), dir.read("a.PVZ")) << c.what;
        EXPECT_EQ(interruptedSaveBackup(a).empty(), c.answer == BtnYes) << c.what;
    }
}

// A save beside the file stopped after naming its complete temporary file leaves that file: the
// next save of the same file removes it (and one still being written by an ended process), while
// those of another file stay. Opening says so while it is newer than the file, and puts it in
// place when asked.
TEST_F(OpeningAfterAnInterruptedSave, LeftTemporaryFilesAreOfferedAndGoWithTheNextSave) {
    const OldFile f;
    ASSERT_TRUE(f.ok);
    const test::TempDir& dir = f.dir;
    const std::string& a = f.a;
    const struct timespec saved[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    const pid_t ended = endedProcess();
    const std::string mine = completeTemporaryName(ended, 1, a, bytesOf("new, mine"));
    const std::string partial = ".pvz-save-" + std::to_string(ended) + "-2-" + textKey("a.PVZ") + ".part";
    const std::string others = completeTemporaryName(ended, 3, dir.file("b.PVZ"), bytesOf("new, others"));
    dir.write(mine, "new, mine");
    dir.write(partial, "new, partial");
    dir.write(others, "new, others");
    EXPECT_EQ(interruptedSaveLeftover(a), dir.file(mine));

    // declined: the file stays as it is
    hooks.setNextAnswer(BtnNo);
    std::string error;
    ASSERT_TRUE(offerInterruptedSave(a, {}, error)) << error;
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "A save of " + a +
                                       " was stopped just before its end. Its whole content, newer "
                                       "than the file, is in " +
                                       dir.file(mine) +
                                       " until the next save of the file.\n\nPut it in place of the file? "
                                       "What the file holds now will be kept in " +
                                       replacedCopyPath(a) + ".");
    EXPECT_EQ(dir.read("a.PVZ"), "old");
    // accepted: it takes the file's place
    hooks.setNextAnswer(BtnYes);
    ASSERT_TRUE(offerInterruptedSave(a, {}, error)) << error;
    EXPECT_EQ(dir.read("a.PVZ"), "new, mine");
    const std::vector<std::string> replaced = strayFiles(dir, {"a.PVZ", "cache", partial, others});
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].rfind("a.PVZ.replaced-", 0), 0u);
    EXPECT_EQ(dir.read(replaced[0]), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.file(mine)));
    EXPECT_EQ(interruptedSaveLeftover(a), "");

    // the next save removes what is left of its own file's saves, but no other's
    dir.write(mine, "new, mine");
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file(mine).c_str(), saved, 0), 0);
    EXPECT_EQ(interruptedSaveLeftover(a), ""); // older than the file: not offered
    ASSERT_TRUE(writeFileAtomically(a, bytesOf("saved"), error)) << error;
    EXPECT_EQ(strayFiles(dir, {"a.PVZ", "cache", replaced[0]}), std::vector<std::string>{others});
}

namespace {

// A process that runs until it goes out of scope, holding nothing or, when given a file, the
// lock a save holds on its temporary file while it writes it.
class LiveProcess {
public:
    explicit LiveProcess(const std::string& locked = {}) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        id_ = ::fork();
        if (id_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            if (!locked.empty()) {
                const int fd = ::open(locked.c_str(), O_RDWR | O_CLOEXEC);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ::_exit(1);
            }
            char c = 1;
            if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            while (::read(release[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 0;
        ready_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LiveProcess() {
        if (release_ >= 0) ::close(release_);
        if (id_ > 0) ::waitpid(id_, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    bool ready() const { return ready_; }
    pid_t id() const { return id_; }

private:
    pid_t id_ = -1;
    int release_ = -1;
    bool ready_ = false;
};

} // namespace

// Whether a left temporary file is abandoned does not hang on its process number, which the
// system hands to other processes in time: one whose number a live process has since been given
// is offered and removed like one of an ended process; only one whose save still holds it (here
// another process, alive, with the save's lock on it) is left alone.
TEST(LeftTemporaryFiles, AreAbandonedWhateverProcessNowHasTheirNumber) {
    struct Case {
        const char* what;
        bool ended;  // named after a process that has ended, else after a live one
        bool locked; // the live process holds the lock of a save on it
        bool whole;  // named as a complete file, else as one still being written
        bool kept;   // neither offered nor removed by the next save
    };
    const Case cases[] = {{"ended process", true, false, true, false},
                          {"number given to a live process", false, false, true, false},
                          {"part written, number given to a live process", false, false, false, false},
                          {"being written by a live process", false, true, true, true},
                          {"part being written by a live process", false, true, false, true}};
    for (const Case& c : cases) {
        const OldFile f;
        ASSERT_TRUE(f.ok);
        const test::TempDir& dir = f.dir;
        const std::string& a = f.a;
        const auto leftName = [&](pid_t process) {
            return dir.file(c.whole ? completeTemporaryName(process, 7, a, bytesOf("new"))
                                    : ".pvz-save-" + std::to_string(process) + "-7-" + textKey("a.PVZ") +
                                          ".part");
        };
        // the number of a live process is known only once it runs: the file it may lock is
        // named after it then
        dir.write(".spare", "new");
        std::optional<LiveProcess> live;
        if (!c.ended) {
            live.emplace(c.locked ? dir.file(".spare") : std::string());
            ASSERT_TRUE(live->ready()) << c.what;
        }
        const std::string left = leftName(c.ended ? endedProcess() : live->id());
        ASSERT_EQ(::rename(dir.file(".spare").c_str(), left.c_str()), 0);
        EXPECT_EQ(interruptedSaveLeftover(a), c.whole && !c.kept ? left : "") << c.what;
        std::string error;
        ASSERT_TRUE(writeFileAtomically(a, bytesOf("saved"), error)) << error;
        EXPECT_EQ(std::filesystem::exists(left), c.kept) << c.what;
    }
}

// A save under way holds its temporary file: at every step of it, opening the file offers none
// of it, and another save of the same file made meanwhile waits for it and is refused, so the
// first one completes.
TEST(LeftTemporaryFiles, OfASaveUnderWayAreLeftAlone) {
    const std::string first = version('n', 50), meanwhile = version('m', 30);
    for (std::size_t k = 0;; ++k) {
        const OldFile f;
        ASSERT_TRUE(f.ok);
        const test::TempDir& dir = f.dir;
        const std::string& a = f.a;
        bool reached = false, meanwhileDone = false;
        std::string offered, error, meanwhileError;
        setSaveFaultPoint(k, [&] {
            reached = true;
            offered = interruptedSaveLeftover(a);
            meanwhileDone = writeFileAtomically(a, bytesOf(meanwhile), meanwhileError);
        });
        const bool done = writeFileAtomically(a, bytesOf(first), error);
        setSaveFaultPoint(std::nullopt);
        if (!reached) break;
        EXPECT_EQ(offered, "") << "at step " << k;
        EXPECT_FALSE(meanwhileDone) << "at step " << k;
        EXPECT_EQ(meanwhileError, "it is being saved by another instance of the program") << "at step " << k;
        EXPECT_TRUE(done) << "at step " << k << ": " << error;
        EXPECT_EQ(dir.read("a.PVZ"), first) << "at step " << k;
        EXPECT_TRUE(strayFiles(dir, {"a.PVZ", "cache"}).empty()) << "at step " << k;
        ASSERT_LT(k, 100u);
    }
}

// A left file put in place of a file that has more names, or a backup, is written into the file:
// its names keep sharing it, and the backup goes once the file holds it.
TEST_F(OpeningAfterAnInterruptedSave, ALeftFileIsWrittenIntoAFileWithMoreNamesOrABackup) {
    for (const bool withBackup : {false, true}) {
        const LinkedFile f;
        ASSERT_TRUE(f.ok);
        const test::TempDir& dir = f.dir;
        const std::string &a = f.a, &b = f.b;
        if (withBackup) {
            // torn by a save in place that was stopped, then left with the one name
            ASSERT_FALSE(saveStoppedAfter(tornPoint(f.after.size()), a, f.after));
            ASSERT_EQ(::unlink(b.c_str()), 0);
        }
        const struct timespec saved[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), saved, 0), 0);
        const std::string left = completeTemporaryName(endedProcess(), 1, a, bytesOf("whole and newer"));
        dir.write(left, "whole and newer");
        struct stat was {
        }, now{};
        ::stat(a.c_str(), &was);
        hooks.boxes.clear();
        if (withBackup) hooks.setNextAnswer(BtnNo); // the damaged file's last whole version: not put back
        hooks.setNextAnswer(BtnYes);
        std::string error;
        ASSERT_TRUE(offerInterruptedSave(a, {}, error)) << error;
        EXPECT_EQ(hooks.boxes.size(), withBackup ? 2u : 1u);
        ::stat(a.c_str(), &now);
        EXPECT_EQ(now.st_ino, was.st_ino) << withBackup;
        EXPECT_EQ(dir.read("a.PVZ"), "whole and newer") << withBackup;
        if (!withBackup) {
            EXPECT_EQ(dir.read("b.PVZ"), "whole and newer");
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file(left))) << withBackup;
        EXPECT_EQ(interruptedSaveBackup(a), "") << withBackup;
    }
}

namespace {

// Puts `count` names of other files, long ones, before the names the record of the file's backup
// gives, so that the record is longer than what is read to tell whose it is.
void putLongNamesFirst(const std::string& record, int count) {
    std::istringstream in(readFile(record));
    std::string text, line;
    bool namesPut = false;
    while (std::getline(in, line)) {
        if (line.rfind("name ", 0) == 0 && !namesPut) {
            for (int i = 0; i < count; ++i)
                text += "name /elsewhere/" + std::string(200, 'x') + std::to_string(i) + "\n";
            namesPut = true;
        }
        text += line + "\n";
    }
    std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

// A record is read only as far as it tells whose it is, but where the file is told by its names
// (as without a time of birth), a name far into a long record still finds the backup, through
// either name of the file; another file's record as long is not taken for it.
TEST(SaveBackup, ALongRecordIsFoundByANameFarIntoIt) {
    const LinkedFile f;
    ASSERT_TRUE(f.ok);
    ASSERT_FALSE(saveStoppedAfter(tornPoint(f.after.size()), f.a, f.after));
    const std::string backup = interruptedSaveBackup(f.a), record = saveRecordPath(f.a);
    ASSERT_FALSE(backup.empty());
    rewriteFileLine(record, "-", false);
    putLongNamesFirst(record, 100);
    ASSERT_GT(std::filesystem::file_size(record), 20000u);
    EXPECT_EQ(interruptedSaveBackup(f.a), backup);
    EXPECT_EQ(interruptedSaveBackup(f.b), backup);
    ASSERT_TRUE(damagedBySave(f.b).has_value());
    EXPECT_EQ(readFile(damagedBySave(f.a)->backup), f.before);

    // the same record for another file (another inode), in the folder beside it
    const LinkedFile other;
    ASSERT_TRUE(other.ok);
    EXPECT_EQ(interruptedSaveBackup(other.a), "");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(f.a, bytesOf("saved"), error)) << error;
    EXPECT_EQ(interruptedSaveBackup(f.a), "");
}

// Pruning the kept copies, 29 and 31 days after nothing wrote them: a backup stays whatever has
// become of the names its file was saved through, for the file may live on under another name
// (renamed, a hard link, the name given to a new file while the old one lives on at another
// link), and opening the torn file by that name still offers its last whole version. Only what
// holds no version goes after 30 days: a record whose backup is gone (unless a save holds it),
// and a backup set aside as untrusted that is a link to a file elsewhere.
TEST(SaveBackup, PruningRemovesOnlyWhatHoldsNoVersion) {
    using Change =
        std::function<void(const LinkedFile&, const std::string& record, const std::string& backup)>;
    struct Case {
        const char* what;
        Change change;
        const char* openedAs; // the name the torn file lives at afterwards, or nullptr
        bool holdRecord;      // another process holds the record as a save under way does
        bool removed;         // the record (and what is named as set aside) goes after 30 days
    };
    const Change nothing = [](const LinkedFile&, const std::string&, const std::string&) {};
    const Change removeBackup = [](const LinkedFile&, const std::string&, const std::string& backup) {
        ::unlink(backup.c_str());
    };
    const Case cases[] = {
        {"the file is there", nothing, "a.PVZ", false, false},
        {"renamed",
         [](const LinkedFile& f, const std::string&, const std::string&) {
             ::rename(f.a.c_str(), f.dir.file("c.PVZ").c_str());
             ::unlink(f.b.c_str());
         },
         "c.PVZ", false, false},
        {"the name saved through deleted, a hard link left",
         [](const LinkedFile& f, const std::string&, const std::string&) { ::unlink(f.a.c_str()); }, "b.PVZ",
         false, false},
        {"a new file moved over the name, the old one left at a hard link",
         [](const LinkedFile& f, const std::string&, const std::string&) {
             f.dir.write("new.PVZ", "another file");
             ::rename(f.dir.file("new.PVZ").c_str(), f.a.c_str());
         },
         "b.PVZ", false, false},
        {"both names deleted",
         [](const LinkedFile& f, const std::string&, const std::string&) {
             ::unlink(f.a.c_str());
             ::unlink(f.b.c_str());
         },
         nullptr, false, false},
        {"the record cut inside the time of birth",
         [](const LinkedFile&, const std::string& record, const std::string&) {
             const std::string text = readFile(record);
             std::ofstream(record, std::ios::binary | std::ios::trunc) << text.substr(0, text.find('.') + 1);
         },
         nullptr, false, false},
        {"the record gone",
         [](const LinkedFile&, const std::string& record, const std::string&) { ::unlink(record.c_str()); },
         nullptr, false, false},
        {"the backup gone", removeBackup, nullptr, false, true},
        {"the backup gone, a save holds the record", removeBackup, nullptr, true, false},
        {"set aside as untrusted, a link",
         [](const LinkedFile& f, const std::string&, const std::string& backup) {
             ::unlink(backup.c_str());
             ::symlink(f.a.c_str(), backup.c_str());
             setBackupAside(backup, BackupFault::Untrusted);
         },
         nullptr, false, true},
        {"set aside as damaged",
         [](const LinkedFile&, const std::string&, const std::string& backup) {
             std::ofstream(backup, std::ios::binary | std::ios::app) << "more";
             setBackupAside(backup, BackupFault::Damaged);
         },
         nullptr, false, false},
    };
    constexpr std::time_t Day = 24 * 3600;
    for (const Case& c : cases) {
        const LinkedFile f;
        ASSERT_TRUE(f.ok);
        ASSERT_FALSE(saveStoppedAfter(tornPoint(f.after.size()), f.a, f.after)) << c.what;
        const std::string backup = interruptedSaveBackup(f.a), record = saveRecordPath(f.a);
        ASSERT_FALSE(backup.empty()) << c.what;
        const std::string folder = saveBackupFolder();
        c.change(f, record, backup);
        const auto keptNames = [&] {
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(folder))
                names.push_back(e.path().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> before = keptNames();
        ASSERT_FALSE(before.empty()) << c.what;
        std::optional<LiveProcess> save;
        if (c.holdRecord) {
            save.emplace(record);
            ASSERT_TRUE(save->ready()) << c.what;
        }
        removeOrphanedSaveFiles(std::time(nullptr) + 29 * Day);
        EXPECT_EQ(keptNames(), before) << c.what << ", after 29 days";
        removeOrphanedSaveFiles(std::time(nullptr) + 31 * Day);
        const std::vector<std::string> after = keptNames();
        if (c.removed) {
            EXPECT_TRUE(after.empty()) << c.what;
        } else {
            EXPECT_EQ(after, before) << c.what;
        }
        if (std::filesystem::exists(backup)) {
            EXPECT_EQ(readFile(backup), f.before) << c.what;
        }
        if (c.openedAs) {
            // the torn file, opened by the name it lives at, is offered its last whole version
            const auto damaged = damagedBySave(f.dir.file(c.openedAs));
            ASSERT_TRUE(damaged.has_value()) << c.what;
            EXPECT_EQ(damaged->backup, backup) << c.what;
            EXPECT_EQ(damaged->fault, "") << c.what;
            EXPECT_EQ(std::string(damaged->content.begin(), damaged->content.end()), f.before) << c.what;
        }
    }
}
