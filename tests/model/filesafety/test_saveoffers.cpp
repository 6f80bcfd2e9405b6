// What opening a file offers back after an interrupted save, when the copies the save left were
// damaged or replaced behind its back: a backup or a left temporary file that is empty, cut short,
// garbage, another whole file of the same kind, unreadable, a link, or another user's, for case,
// load and weather files. Only a whole copy that the user's own save made is offered; putting a
// version back keeps what the file held; a file that a left temporary file links to never changes.
#include "model/casefile.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/ordinaryfile.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"
#include "model/filesafety/tempfiles.h"
#include "model/loadfile.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "model/weatherrecord.h"
#include "plot/core/plotfile.h"
#include "weather/core/weatherfile.h"
#include "../savefiles.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pvz;
using pvz::plot::isWholeCaseFile;
using pvz::test::bytesOf;
using pvz::test::endedProcess;

namespace {

constexpr uid_t Nobody = 65534;

// Where a save in place over a file is stopped to leave it torn: the record and the backup took
// two steps each, then 60 bytes of the new content were written.
constexpr std::size_t TornAfter = 4 + 60;

std::string textOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Whole files of each kind, told apart by n and all of one size.
std::string caseVersion(int n) {
    CaseData cs;
    cs.unitSystem = n % 2 ? Eng : SI;
    cs.load[1][1] = n;
    cs.windowType = {0, 1, 0};
    cs.arrayKind = 1;
    cs.params.set(1, 1, 9, 20.0 + n);
    return textOf(buildCaseFile(cs, LocationData{}, WindowLayout{}));
}

std::string loadVersion(int n) {
    LoadTable load{};
    for (std::size_t k = 0; k < load.size(); ++k)
        for (std::size_t h = 1; h < load[k].size(); ++h) load[k][h] = 100.0 * n + static_cast<double>(k + h);
    return loadFileText(load);
}

std::string weatherVersion(int n) {
    std::string file(2 * WeatherRecordSize, '\0');
    for (int k = 0; k < 2; ++k) {
        WeatherRecord rec;
        rec.cityNumber = static_cast<std::int16_t>(k + 1);
        rec.cityName.assignBytes("Town " + std::to_string(k + 1));
        rec.latitude = 30.0 + n + k;
        for (std::size_t m = 1; m < rec.meanTemperature.size(); ++m) rec.meanTemperature[m] = 50.0 + n + m;
        encodeWeatherRecord(rec, reinterpret_cast<std::uint8_t*>(file.data()) + k * WeatherRecordSize);
    }
    return file;
}

struct FileKind {
    const char* name;
    const char* file;
    WholeFileCheck isWhole;
    std::string (*version)(int);
};

const FileKind kinds[] = {{"case", "a.PVZ", isWholeCaseFile, caseVersion},
                          {"load file", "a.ELD", isWholeLoadFile, loadVersion},
                          {"weather file", "A.WEA", isWholeWeatherFile, weatherVersion}};

// What is done to a copy a save left, before the file is opened.
enum class Damage {
    None,         // left as the save made it
    Empty,        // cut to 0 bytes
    OneByte,      // cut to 1 byte
    Hundred,      // cut to 100 bytes
    Truncated,    // cut to two thirds
    Garbage,      // the same size of noise
    OtherWhole,   // another whole file of the same kind and size
    Unreadable,   // no permission to read it
    HardLink,     // the right content, but a second name of another file
    SymbolicLink, // the right content, but a link to another file
    ForeignOwner, // the right content, but another user's file
    NoRecord,     // (backups) the record beside it is gone
    OneBit,       // one bit of it changed
    RecordCut,    // cut at the end of its first 455-byte record (a weather file's location)
    OldName,      // (left files) as the save left it, named as older saves named them
};

const char* nameOf(Damage d) {
    static const char* names[] = {"whole",
                                  "empty",
                                  "1 byte",
                                  "100 bytes",
                                  "truncated",
                                  "garbage",
                                  "another whole file",
                                  "unreadable",
                                  "hard link",
                                  "symbolic link",
                                  "foreign owner",
                                  "no record",
                                  "one bit changed",
                                  "cut at a record's end",
                                  "named as by older saves"};
    return names[static_cast<int>(d)];
}

std::string noise(std::size_t size) {
    std::string s(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// Puts a copy holding `right` at path, damaged as asked; a link leads to victim, which then holds
// `right`. False when this system or user cannot make the damage (a test of it is then skipped).
bool makeCopy(const std::string& path, Damage d, const std::string& right, const std::string& other,
              const std::string& victim) {
    ::unlink(path.c_str());
    const auto write = [&](const std::string& at, const std::string& content) {
        std::ofstream(at, std::ios::binary | std::ios::trunc) << content;
    };
    switch (d) {
    case Damage::None:
    case Damage::NoRecord:
    case Damage::OldName:
        write(path, right);
        return true;
    case Damage::OneBit: {
        std::string changed = right;
        changed[changed.size() / 3] ^= 0x10;
        write(path, changed);
        return true;
    }
    case Damage::RecordCut:
        write(path, right.substr(0, WeatherRecordSize));
        return true;
    case Damage::Empty:
        write(path, "");
        return true;
    case Damage::OneByte:
        write(path, right.substr(0, 1));
        return true;
    case Damage::Hundred:
        write(path, right.substr(0, 100));
        return true;
    case Damage::Truncated:
        write(path, right.substr(0, right.size() * 2 / 3));
        return true;
    case Damage::Garbage:
        write(path, noise(right.size()));
        return true;
    case Damage::OtherWhole:
        write(path, other);
        return true;
    case Damage::Unreadable:
        write(path, right);
        return ::chmod(path.c_str(), 0) == 0 && test::cannotRead(path);
    case Damage::HardLink:
        write(victim, right);
        return ::link(victim.c_str(), path.c_str()) == 0;
    case Damage::SymbolicLink:
        write(victim, right);
        return ::symlink(victim.c_str(), path.c_str()) == 0;
    case Damage::ForeignOwner:
        write(path, right);
        return ::geteuid() == 0 && ::chown(path.c_str(), Nobody, Nobody) == 0;
    }
    return false;
}

// Runs a row as "nobody" where it needs permission bits that the privileged user would ignore.
class AsUser {
public:
    explicit AsUser(bool asNobody) : switched_(asNobody && ::geteuid() == 0) {
        if (switched_ && (::setegid(Nobody) != 0 || ::seteuid(Nobody) != 0))
            ADD_FAILURE() << "cannot become nobody";
    }
    ~AsUser() {
        if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            ADD_FAILURE() << "cannot become root again";
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

private:
    bool switched_;
};

// The files in the folder whose names start with prefix.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    return found;
}

int yesNoBoxes(const RecordingUiHooks& hooks) {
    return static_cast<int>(std::count_if(hooks.boxes.begin(), hooks.boxes.end(),
                                          [](const auto& box) { return box.kind == MsgErrorYesNo; }));
}

// How many damaged copies were offered, of how many.
struct OfferTally {
    int damaged = 0, offered = 0;
};

// One folder, open to "nobody", with the user's cache folder in it, and message boxes answered
// with their default button (Yes) and kept.
class Opening : public ::testing::Test {
protected:
    void SetUp() override {
        setUiHooks(&hooks);
        ::chmod(dir.path().c_str(), 0777);
        for (const char* folder : {"other", "cache/pvzorven"}) openFolder(folder);
    }
    void TearDown() override { setUiHooks(nullptr); }

    // A new folder in the test's folder, open to "nobody" as well.
    std::string openFolder(const std::string& name) const {
        const std::string folder = dir.file(name);
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0777);
        return folder;
    }
    // The folder of one row of a table: its own, named by the test's letter, the damage and the
    // file kind.
    std::string rowFolder(const char* letter, Damage d, const FileKind& kind) const {
        return openFolder(letter + std::to_string(static_cast<int>(d)) + kind.file);
    }

    // A damaged copy, counted in tally, was not offered: no question was asked, the file at path
    // still holds `holds`, and nothing was kept as replaced.
    void expectNotOffered(OfferTally& tally, const std::string& path, const std::string& holds,
                          const std::vector<std::string>& replaced, const std::string& what) {
        ++tally.damaged;
        tally.offered += yesNoBoxes(hooks);
        EXPECT_EQ(yesNoBoxes(hooks), 0) << what;
        EXPECT_EQ(test::readFile(path), holds) << what;
        EXPECT_TRUE(replaced.empty()) << what;
    }

    RecordingUiHooks hooks;
    test::TempDir dir;
    test::CacheFolder cache{dir.file("cache")};
};

// A save in place (the file has a second name) stopped early in the file leaves it torn,
// with its last whole version in the backup. A backup damaged afterwards is never offered: it is
// named once, set aside, and the torn file is left as it is; the backup as the save left it is
// offered, and Yes keeps the torn content beside the file before putting the version back.
TEST_F(Opening, OffersABackupOnlyWhenItIsTheWholeVersionItsSaveKept) {
    const Damage damages[] = {
        Damage::None,         Damage::Empty,      Damage::OneByte,    Damage::Hundred,  Damage::Truncated,
        Damage::Garbage,      Damage::OtherWhole, Damage::Unreadable, Damage::HardLink, Damage::SymbolicLink,
        Damage::ForeignOwner, Damage::NoRecord,   Damage::OneBit,     Damage::RecordCut};
    OfferTally tally;
    for (const FileKind& kind : kinds) {
        const std::string v0 = kind.version(0), v1 = kind.version(1), other = kind.version(2);
        ASSERT_TRUE(kind.isWhole(bytesOf(v0)) && kind.isWhole(bytesOf(other))) << kind.name;
        ASSERT_EQ(v0.size(), other.size()) << kind.name;
        for (const Damage d : damages) {
            const std::string what = std::string(kind.name) + ", backup " + nameOf(d);
            const std::string folder = rowFolder("f", d, kind);
            const AsUser user(d == Damage::Unreadable);
            const std::string a = folder + "/" + kind.file, b = folder + "/linked";
            const std::string victim = dir.file("other/victim-" + std::to_string(static_cast<int>(d)));
            ASSERT_TRUE(test::tearInPlace(a, b, v0, v1, TornAfter)) << what;
            std::string error;
            const std::string torn = test::readFile(a), backup = interruptedSaveBackup(a);
            ASSERT_NE(torn, v0) << what;
            ASSERT_EQ(test::readFile(backup), v0) << what;
            if (d == Damage::NoRecord) ::unlink(saveRecordPath(a).c_str());
            if (!makeCopy(backup, d, v0, other, victim)) {
                std::cout << what << ": skipped, this user cannot make it\n";
                continue;
            }
            hooks.boxes.clear();
            ASSERT_TRUE(offerInterruptedSave(a, kind.isWhole, error)) << what << ": " << error;
            const std::vector<std::string> replaced =
                filesStartingWith(folder, std::string(kind.file) + ".replaced-");
            if (d == Damage::None) {
                ASSERT_EQ(yesNoBoxes(hooks), 1) << what;
                EXPECT_EQ(test::readFile(a), v0) << what;
                EXPECT_EQ(test::readFile(b), v0) << what << ": the file keeps its other name";
                ASSERT_EQ(replaced.size(), 1u) << what;
                EXPECT_EQ(test::readFile(replaced[0]), torn) << what;
                EXPECT_NE(hooks.boxes[0].text.find("will be kept in " + replaced[0] + "."), std::string::npos)
                    << hooks.boxes[0].text;
                EXPECT_EQ(interruptedSaveBackup(a), "") << what;
                continue;
            }
            expectNotOffered(tally, a, torn, replaced, what);
            // said once, naming where it is left, which still holds it
            ASSERT_EQ(hooks.boxes.size(), 1u) << what;
            const std::string& said = hooks.boxes[0].text;
            const auto at = said.find(", and is left in ");
            ASSERT_NE(at, std::string::npos) << said;
            const std::string left = said.substr(at + 17, said.size() - at - 18);
            EXPECT_EQ(left.rfind(saveBackupFolder() + "/", 0), 0u) << said;
            struct stat st {};
            EXPECT_EQ(::lstat(left.c_str(), &st), 0) << said;
            if (d == Damage::OneByte) {
                EXPECT_NE(said.find(": it holds 1 byte instead of "), std::string::npos) << said;
            }
            hooks.boxes.clear();
            ASSERT_TRUE(offerInterruptedSave(a, kind.isWhole, error)) << what << ": " << error;
            EXPECT_TRUE(hooks.boxes.empty()) << what << ": said again";
            EXPECT_EQ(test::readFile(a), torn) << what;
            if (d == Damage::HardLink || d == Damage::SymbolicLink) {
                EXPECT_EQ(test::readFile(victim), v0) << what;
            }
            // and the next save of the file goes as any save does
            ASSERT_TRUE(writeFileAtomically(a, bytesOf(v1), error)) << what << ": " << error;
            EXPECT_EQ(test::readFile(a), v1) << what;
            EXPECT_EQ(interruptedSaveBackup(a), "") << what;
        }
    }
    std::cout << "damaged backups offered: " << tally.offered << " of " << tally.damaged << '\n';
    RecordProperty("damaged_backups", tally.damaged);
    RecordProperty("damaged_backups_offered", tally.offered);
    EXPECT_GT(tally.damaged, 0);
}

// A save beside the file stopped just before its complete temporary file took the file's place
// leaves that file, named with the size and checksum of its content. One damaged (also where it
// still reads as a whole file: one bit changed, cut at a record's end, another whole file of the
// same size), named as by older saves that gave no checksum, or put there by someone else, is
// never offered and never takes the file's place: the file, and any file the left one is another
// name of, stay as they are. The one the save left is offered, and Yes writes its content into
// the file, which keeps its permissions, after keeping the file's content beside it.
TEST_F(Opening, OffersALeftFileOnlyWhenItIsTheUsersOwnWholeFile) {
    const Damage damages[] = {
        Damage::None,         Damage::Empty,      Damage::OneByte,    Damage::Hundred,  Damage::Truncated,
        Damage::Garbage,      Damage::OtherWhole, Damage::Unreadable, Damage::HardLink, Damage::SymbolicLink,
        Damage::ForeignOwner, Damage::OneBit,     Damage::RecordCut,  Damage::OldName};
    OfferTally tally;
    const pid_t process = endedProcess();
    for (const FileKind& kind : kinds) {
        const std::string v0 = kind.version(0), v1 = kind.version(1);
        for (const Damage d : damages) {
            const std::string what = std::string(kind.name) + ", left file " + nameOf(d);
            const std::string folder = rowFolder("g", d, kind);
            const AsUser user(d == Damage::Unreadable);
            const std::string a = folder + "/" + kind.file;
            const std::string victim = dir.file("other/victim-" + std::string(kind.file) + nameOf(d));
            std::ofstream(a, std::ios::binary) << v0;
            ::chmod(a.c_str(), 0640);
            const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), longAgo, 0), 0);
            const std::string left =
                folder + "/" +
                (d == Damage::OldName ? ".pvz-save-" + std::to_string(process) + "-1-" + textKey(kind.file)
                                      : completeTemporaryName(process, 1, kind.file, bytesOf(v1)));
            if (!makeCopy(left, d, v1, kind.version(2), victim)) {
                std::cout << what << ": skipped, this user cannot make it\n";
                continue;
            }
            struct stat was {};
            ::stat(a.c_str(), &was);
            hooks.boxes.clear();
            std::string error;
            ASSERT_TRUE(offerInterruptedSave(a, kind.isWhole, error)) << what << ": " << error;
            struct stat now {};
            ::stat(a.c_str(), &now);
            EXPECT_EQ(now.st_mode, was.st_mode) << what;
            EXPECT_EQ(now.st_uid, was.st_uid) << what;
            EXPECT_EQ(now.st_nlink, 1u) << what;
            const std::vector<std::string> replaced =
                filesStartingWith(folder, std::string(kind.file) + ".replaced-");
            if (d == Damage::None) {
                ASSERT_EQ(yesNoBoxes(hooks), 1) << what;
                EXPECT_NE(hooks.boxes[0].text.find(" is in " + left + " until"), std::string::npos)
                    << hooks.boxes[0].text;
                EXPECT_EQ(test::readFile(a), v1) << what;
                ASSERT_EQ(replaced.size(), 1u) << what;
                EXPECT_EQ(test::readFile(replaced[0]), v0) << what;
                EXPECT_FALSE(std::filesystem::exists(left)) << what;
                continue;
            }
            expectNotOffered(tally, a, v0, replaced, what);
            if (d == Damage::HardLink || d == Damage::SymbolicLink) {
                EXPECT_EQ(test::readFile(victim), v1) << what;
                // a later save of the file writes the file alone
                ASSERT_TRUE(writeFileAtomically(a, bytesOf(kind.version(3)), error)) << what << ": " << error;
                EXPECT_EQ(test::readFile(victim), v1) << what;
            }
        }
    }
    std::cout << "damaged or foreign left files offered: " << tally.offered << " of " << tally.damaged
              << '\n';
    RecordProperty("damaged_left_files", tally.damaged);
    RecordProperty("damaged_left_files_offered", tally.offered);
    EXPECT_GT(tally.damaged, 0);
}

// The checks of whole files that opening uses: a whole file of each kind passes; cut short,
// noise and another kind do not.
TEST(WholeFileChecks, TellWholeFilesOfEachKind) {
    for (const FileKind& kind : kinds) {
        const std::string whole = kind.version(0);
        EXPECT_TRUE(kind.isWhole(bytesOf(whole))) << kind.name;
        for (const std::string& bad : {std::string(), whole.substr(0, whole.size() * 2 / 3),
                                       whole.substr(0, 100), noise(whole.size())})
            EXPECT_FALSE(kind.isWhole(bytesOf(bad))) << kind.name << ", " << bad.size() << " bytes";
        for (const FileKind& otherKind : kinds)
            if (&otherKind != &kind) {
                EXPECT_FALSE(kind.isWhole(bytesOf(otherKind.version(0))))
                    << kind.name << " / " << otherKind.name;
            }
    }
}

// A file deleted, by both its names, after an interrupted save: opening it says so and offers its
// last whole version; put back, the backup and its record go. A new file saved under its name does
// not take the backup over (the old file may live on at a name the program never saw): the backup
// stays, and the new file is opened with nothing asked.
TEST_F(Opening, ADeletedFileIsOfferedBackAndItsBackupGoesOnceItIsPutBack) {
    for (const bool putBack : {true, false}) {
        const std::string folder = dir.file(putBack ? "put-back" : "saved-anew");
        std::filesystem::create_directory(folder);
        const std::string a = folder + "/case.PVZ", b = folder + "/other.PVZ";
        const std::string v0 = caseVersion(0), v1 = caseVersion(1), v2 = caseVersion(2);
        ASSERT_TRUE(test::tearInPlace(a, b, v0, v1, TornAfter));
        std::string error;
        const std::string backup = interruptedSaveBackup(a);
        ASSERT_FALSE(backup.empty());
        ASSERT_EQ(::unlink(a.c_str()), 0);
        ASSERT_EQ(::unlink(b.c_str()), 0);

        hooks.setNextAnswer(putBack ? BtnYes : BtnNo);
        ASSERT_TRUE(offerInterruptedSave(a, isWholeCaseFile, error)) << error;
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const std::string head = a + " no longer exists; its last whole version, saved ";
        EXPECT_EQ(hooks.boxes[0].text, head + hooks.boxes[0].text.substr(head.size(), 16) + ", is kept in " +
                                           backup + "; put it back?");
        if (putBack) {
            EXPECT_EQ(test::readFile(a), v0);
            EXPECT_TRUE(filesStartingWith(saveBackupFolder(), "case.PVZ.").empty());
        } else {
            EXPECT_FALSE(std::filesystem::exists(a));
            ASSERT_TRUE(writeFileAtomically(a, bytesOf(v2), error)) << error;
            EXPECT_EQ(test::readFile(backup), v0);
        }
        EXPECT_EQ(saveBackupFiles(a), std::vector<std::string>{});
        hooks.boxes.clear();
        ASSERT_TRUE(offerInterruptedSave(a, isWholeCaseFile, error)) << error;
        EXPECT_TRUE(hooks.boxes.empty());
    }
}

// The file was replaced by another program with another whole file while a backup was kept: it is
// neither what the save wrote nor its last whole version, and opening says so in those words; Yes
// keeps that file's content beside it.
TEST_F(Opening, AWholeFileChangedByAnotherProgramIsNotCalledDamaged) {
    const std::string a = dir.file("a.PVZ"), b = dir.file("b.PVZ");
    const std::string v0 = caseVersion(0), v1 = caseVersion(1), theirs = caseVersion(5);
    ASSERT_TRUE(test::tearInPlace(a, b, v0, v1, TornAfter));
    std::string error;
    std::ofstream(a, std::ios::binary | std::ios::trunc) << theirs; // in place, as cp does
    ASSERT_TRUE(offerInterruptedSave(a, isWholeCaseFile, error)) << error;
    ASSERT_EQ(hooks.boxes.size(), 1u);
    const std::string& said = hooks.boxes[0].text;
    EXPECT_NE(
        said.find("holds neither what that save was writing nor the version it kept, though it reads as "
                  "a whole file: the save may have left it part new and part old, or another program may "
                  "have written it since."),
        std::string::npos)
        << said;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    EXPECT_EQ(test::readFile(a), v0);
    const std::vector<std::string> replaced = filesStartingWith(dir.path(), "a.PVZ.replaced-");
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(test::readFile(replaced[0]), theirs);
}

} // namespace
