// Saves stopped at every step in turn, one save and two in a row, for each way a file is written
// in place (a second hard link, a folder that takes no new file, an owner that cannot be kept)
// and for a file replaced beside itself. After every stop the file or its backup must hold the
// last whole version, opening must offer a backup only for a damaged file (and then the last
// whole version), and no temporary file may outlive the next save.
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"
#include "model/uihooks.h"
#include "../savefiles.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace pvz;

namespace {

constexpr uid_t Nobody = 65534;

enum class Kind { HardLinked, ReadOnlyFolder, ForeignOwner, Beside };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::HardLinked:
        return "hard-linked";
    case Kind::ReadOnlyFolder:
        return "write-protected folder";
    case Kind::ForeignOwner:
        return "foreign owner";
    case Kind::Beside:
        return "replaced beside itself";
    }
    return "";
}

// One folder with the case file "a.PVZ" written the given way, and the user's cache folder (where
// in-place saves keep their backups) pointed into it while it lives.
class Scene {
public:
    Scene(Kind kind, const std::string& content) : kind_(kind) {
        std::filesystem::create_directory(dir_.file("cases"));
        ::chmod(dir_.path().c_str(), 0755);
        dir_.write("cases/a.PVZ", content);
        ::chmod(file().c_str(), 0666);
        if (kind == Kind::HardLinked) ::link(file().c_str(), dir_.file("cases/b.PVZ").c_str());
        // the file belongs to the privileged user and the save is made by "nobody"
        if (kind == Kind::ForeignOwner) ::chmod(dir_.file("cases").c_str(), 0777);
        if (kind == Kind::ReadOnlyFolder) {
            if (::geteuid() == 0) ::chown(dir_.file("cases").c_str(), Nobody, Nobody);
            ::chmod(dir_.file("cases").c_str(), 0555);
        }
    }
    ~Scene() { ::chmod(dir_.file("cases").c_str(), 0755); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string file() const { return dir_.file("cases/a.PVZ"); }
    std::string content() const { return test::readFile(file()); }

    // Runs body as the user who saves: "nobody" (for the permission checks) where the privileged
    // user would not be stopped by the permission bits, else this process's own user.
    template <typename Body> auto asSaver(const Body& body) const {
        const bool asNobody = ::geteuid() == 0 && kind_ != Kind::HardLinked && kind_ != Kind::Beside;
        if (asNobody && (::setegid(Nobody) != 0 || ::seteuid(Nobody) != 0))
            ADD_FAILURE() << "cannot become nobody";
        const auto answer = body();
        if (asNobody && (::seteuid(0) != 0 || ::setegid(0) != 0)) ADD_FAILURE() << "cannot become root again";
        return answer;
    }

    // One save of `now` stopped at the fault point after `steps` steps (none: to its end), through
    // the given name of the file (the file's own by default). True when the save ran to its end.
    bool save(const std::string& now, std::optional<std::size_t> steps) const {
        return save(file(), now, steps);
    }
    bool save(const std::string& name, const std::string& now, std::optional<std::size_t> steps) const {
        setSaveFaultPoint(steps);
        bool done = false;
        try {
            std::string error;
            done = writeFileAtomically(name, std::vector<std::uint8_t>(now.begin(), now.end()), error);
        } catch (const SaveInterrupted&) {
        }
        setSaveFaultPoint(std::nullopt);
        return done;
    }

    // Another name of the file, outside its write-protected folder where it has one.
    std::string symbolicLink() const {
        const std::string link = dir_.file("link.PVZ");
        if (::access(link.c_str(), F_OK) != 0) ::symlink("cases/a.PVZ", link.c_str());
        return link;
    }
    std::string hardLink() const { return dir_.file("cases/b.PVZ"); }
    const std::string& folder() const { return dir_.path(); }

    // The files in the backups' folder, with their content.
    std::map<std::string, std::string> keptFiles() const {
        std::map<std::string, std::string> kept;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.file("cache/pvzorven"), ec))
            kept[e.path().filename().string()] = test::readFile(e.path().string());
        return kept;
    }

    // The backups in the backups' folder.
    int backups() const {
        int count = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.file("cache/pvzorven"), ec))
            count += e.path().extension() == ".backup";
        return count;
    }

    // The temporary files of saves in the case's folder and in the backups' folder.
    int temporaryFiles() const {
        int count = 0;
        for (const std::string& folder : {dir_.file("cases"), dir_.file("cache/pvzorven")}) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(folder, ec))
                count += e.path().filename().string().rfind(".pvz-save-", 0) == 0;
        }
        return count;
    }

private:
    Kind kind_;
    test::TempDir dir_;
    test::CacheFolder cache_{dir_.file("cache")};
};

// The content opening the case would offer to put back, if any.
std::optional<std::string> offeredOnOpening(const std::string& path) {
    const auto damaged = damagedBySave(path);
    if (!damaged) return std::nullopt;
    return test::readFile(damaged->backup);
}

// What the stops of one kind of file came to.
struct Tally {
    int stops = 0;
    int lastWholeKept = 0;    // the file or its backup holds the last whole version
    int wholeOffered = 0;     // opening offers a backup for a file that holds a whole version
    int staleOffered = 0;     // the backup offered is not the last whole version
    int tornNotOffered = 0;   // a damaged file whose last whole version is not offered
    int leftBehind = 0;       // stops that leave a temporary file
    int outlivedNextSave = 0; // temporary files the next save did not remove

    // Looks at the scene after a stop, opening the file through each of the names (by default its
    // own); lastWhole is the newest version the file held whole.
    void stopped(const Scene& scene, const std::string& lastWhole, const std::vector<std::string>& versions,
                 std::vector<std::string> names = {}) {
        if (names.empty()) names = {scene.file()};
        ++stops;
        const std::string now = scene.content();
        const std::string backup = test::readFile(saveBackupPath(names[0]));
        const bool fileWhole = std::find(versions.begin(), versions.end(), now) != versions.end();
        lastWholeKept +=
            now == lastWhole || (std::filesystem::exists(saveBackupPath(names[0])) && backup == lastWhole);
        leftBehind += scene.temporaryFiles() > 0;
        bool offered = false, wrongOffer = false;
        for (const std::string& name : names) {
            const auto offer = offeredOnOpening(name);
            offered |= offer.has_value();
            wrongOffer |= offer.has_value() && *offer != lastWhole;
        }
        wholeOffered += fileWhole && offered;
        staleOffered += wrongOffer;
        tornNotOffered += !fileWhole && !offered;
    }

    void expectSound() const {
        EXPECT_EQ(lastWholeKept, stops);
        EXPECT_EQ(wholeOffered, 0);
        EXPECT_EQ(staleOffered, 0);
        EXPECT_EQ(tornNotOffered, 0);
        EXPECT_EQ(outlivedNextSave, 0);
    }
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
    return out << t.stops << " stops, " << t.lastWholeKept << " keep the last whole version, "
               << t.wholeOffered << " offer a whole file back, " << t.staleOffered
               << " offer an older version, " << t.tornNotOffered << " leave a damaged file unoffered, "
               << t.leftBehind << " leave a temporary file, " << t.outlivedNextSave
               << " temporary files outlive the next save";
}

void record(const char* what, Kind kind, const Tally& t) {
    std::string key = std::string(what) + " " + nameOf(kind);
    for (char& c : key)
        if (c == ' ' || c == '-') c = '_';
    testing::Test::RecordProperty(key + "_stops", t.stops);
    testing::Test::RecordProperty(key + "_last_whole_kept", t.lastWholeKept);
    testing::Test::RecordProperty(key + "_whole_offered", t.wholeOffered);
    testing::Test::RecordProperty(key + "_stale_offered", t.staleOffered);
    testing::Test::RecordProperty(key + "_left_behind", t.leftBehind);
    testing::Test::RecordProperty(key + "_outlived_next_save", t.outlivedNextSave);
    std::cout << what << ", " << nameOf(kind) << ": " << t << '\n';
}

bool canSimulate(Kind kind) {
    // only a privileged user can make a file of another owner for "nobody" to save
    return kind != Kind::ForeignOwner || ::geteuid() == 0;
}

// Small, so that the sweep of two saves stays short: shorter and longer than the one before.
const std::string v0 = test::version('a', 5), v1 = test::version('b', 8), v2 = test::version('c', 3);

class SaveSweep : public testing::TestWithParam<Kind> {};

// One save, stopped after every step in turn, then a complete save.
TEST_P(SaveSweep, OneSaveStoppedAtEveryStep) {
    const Kind kind = GetParam();
    if (!canSimulate(kind)) GTEST_SKIP() << "only a privileged user can make a file of another owner";
    Tally tally;
    for (std::size_t k = 0;; ++k) {
        const Scene scene(kind, v0);
        if (scene.asSaver([&] { return scene.save(v1, k); })) break;
        const std::string lastWhole = scene.content() == v1 ? v1 : v0;
        tally.stopped(scene, lastWhole, {v0, v1});
        ASSERT_TRUE(scene.asSaver([&] { return scene.save(v2, std::nullopt); }))
            << nameOf(kind) << ", stopped after " << k;
        EXPECT_EQ(scene.content(), v2);
        tally.outlivedNextSave += scene.temporaryFiles();
        ASSERT_LT(k, 10000u);
    }
    record("one save", kind, tally);
    tally.expectSound();
}

// Two saves in a row, the first stopped after every step in turn (or not at all) and the second
// after every step in turn, with no opening between them.
TEST_P(SaveSweep, TwoSavesStoppedAtEveryPairOfSteps) {
    const Kind kind = GetParam();
    if (!canSimulate(kind)) GTEST_SKIP() << "only a privileged user can make a file of another owner";
    Tally tally;
    bool firstDone = false;
    for (std::size_t i = 0; !firstDone; ++i) {
        for (std::size_t j = 0;; ++j) {
            const Scene scene(kind, v0);
            firstDone = scene.asSaver([&] { return scene.save(v1, i); });
            const std::string afterFirst = scene.content() == v1 ? v1 : v0;
            if (scene.asSaver([&] { return scene.save(v2, j); })) break;
            tally.stopped(scene, scene.content() == v2 ? v2 : afterFirst, {v0, v1, v2});
            ASSERT_TRUE(scene.asSaver([&] { return scene.save(v0, std::nullopt); }));
            tally.outlivedNextSave += scene.temporaryFiles();
            ASSERT_LT(j, 10000u);
        }
    }
    record("two saves", kind, tally);
    tally.expectSound();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveSweep,
                         testing::Values(Kind::HardLinked, Kind::ReadOnlyFolder, Kind::ForeignOwner,
                                         Kind::Beside),
                         [](const testing::TestParamInfo<Kind>& info) {
                             switch (info.param) {
                             case Kind::HardLinked:
                                 return std::string("HardLinked");
                             case Kind::ReadOnlyFolder:
                                 return std::string("WriteProtectedFolder");
                             case Kind::ForeignOwner:
                                 return std::string("ForeignOwner");
                             case Kind::Beside:
                                 return std::string("ReplacedBesideItself");
                             }
                             return std::string();
                         });

} // namespace

namespace {

// How the second name of the file reaches it.
enum class OtherName { HardLink, SymbolicLink, RelativePath };

struct NamePair {
    OtherName other;
    bool interruptedThroughOther; // the interrupted save went through the second name, else the first
};

std::string nameOf(const NamePair& names) {
    std::string what = names.other == OtherName::HardLink       ? "HardLink"
                       : names.other == OtherName::SymbolicLink ? "SymbolicLink"
                                                                : "RelativePath";
    return what + (names.interruptedThroughOther ? "InterruptedThroughIt" : "CompletedThroughIt");
}

// The working folder, changed for as long as it lives (for a relative name).
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() { std::filesystem::current_path(old_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path old_;
};

// What the stops of the two-name sequence came to.
struct TwoNameTally {
    int stops = 0;
    int lastWholeKept = 0; // at the stop, the file or the backup its name finds holds the last whole version
    int wholeOffered = 0;  // after the completed save, opening offers a backup for the whole file
    int staleOffered = 0;  // ... offers a version older than the one the completed save wrote
    int survived = 0;      // after Yes to every offer, the file holds what the completed save wrote
    int backupsLeft = 0;   // backups the completed save under the other name left behind
};

class TwoNames : public testing::TestWithParam<NamePair> {
protected:
    // A hard-linked file is written in place for its links; the others for their folder.
    static Kind kind() {
        return GetParam().other == OtherName::HardLink ? Kind::HardLinked : Kind::ReadOnlyFolder;
    }

    // The name the first save goes through, and the other one (the working folder must be the
    // scene's, for a relative name).
    static std::pair<std::string, std::string> namesIn(const Scene& scene) {
        const NamePair names = GetParam();
        const std::string other = names.other == OtherName::HardLink ? scene.hardLink()
                                  : names.other == OtherName::SymbolicLink
                                      ? scene.symbolicLink()
                                      : std::string("./cases/../cases/a.PVZ");
        if (names.interruptedThroughOther) return {other, scene.file()};
        return {scene.file(), other};
    }
};

// A save through one name of the file is stopped after every step in turn; a save through the
// other name then runs to its end; the file is opened through the first name, then the second.
// Whatever the names, the completed save leaves no backup, and no opening offers one.
TEST_P(TwoNames, InterruptedSaveThenCompletedSaveThroughTheOtherName) {
    TwoNameTally tally;
    for (std::size_t k = 0;; ++k) {
        const Scene scene(kind(), v0);
        const WorkingFolder here(scene.folder());
        const auto [first, second] = namesIn(scene);
        if (scene.asSaver([&] { return scene.save(first, v1, k); })) break;
        ++tally.stops;
        const std::string lastWhole = scene.content() == v1 ? v1 : v0;
        const std::string backup = interruptedSaveBackup(first);
        tally.lastWholeKept +=
            scene.content() == lastWhole || (!backup.empty() && test::readFile(backup) == lastWhole);

        ASSERT_TRUE(scene.asSaver([&] { return scene.save(second, v2, std::nullopt); })) << "after " << k;
        tally.backupsLeft += scene.backups() > 0;
        bool wholeOffered = false, staleOffered = false;
        for (const std::string& name : {first, second}) {
            const auto damaged = damagedBySave(name);
            if (!damaged) continue;
            wholeOffered |= scene.content() == v2;
            staleOffered |= test::readFile(damaged->backup) != v2;
            std::string error;
            EXPECT_TRUE(scene.asSaver([&] { return restoreInterruptedSave(name, error); })) << error;
        }
        tally.wholeOffered += wholeOffered;
        tally.staleOffered += staleOffered;
        tally.survived += scene.content() == v2;
        ASSERT_LT(k, 10000u);
    }
    std::cout << nameOf(GetParam()) << ": " << tally.stops << " stops, " << tally.lastWholeKept
              << " keep the last whole version, " << tally.wholeOffered << " offer a whole file back, "
              << tally.staleOffered << " offer an older version, " << tally.survived
              << " keep the completed save's version after Yes, " << tally.backupsLeft
              << " leave a backup after the completed save\n";
    RecordProperty("stops", tally.stops);
    RecordProperty("last_whole_kept", tally.lastWholeKept);
    RecordProperty("whole_offered", tally.wholeOffered);
    RecordProperty("stale_offered", tally.staleOffered);
    RecordProperty("survived", tally.survived);
    RecordProperty("backups_left", tally.backupsLeft);
    EXPECT_GT(tally.stops, 0);
    EXPECT_EQ(tally.lastWholeKept, tally.stops);
    EXPECT_EQ(tally.wholeOffered, 0);
    EXPECT_EQ(tally.staleOffered, 0);
    EXPECT_EQ(tally.survived, tally.stops);
    EXPECT_EQ(tally.backupsLeft, 0);
}

// Two saves in a row through the two names, the first stopped after every step in turn (or not
// at all) and the second after every step in turn: through either name, opening offers a backup
// only for a damaged file, and then the last whole version.
TEST_P(TwoNames, TwoSavesThroughEachNameStoppedAtEveryPairOfSteps) {
    Tally tally;
    bool firstDone = false;
    for (std::size_t i = 0; !firstDone; ++i) {
        for (std::size_t j = 0;; ++j) {
            const Scene scene(kind(), v0);
            const WorkingFolder here(scene.folder());
            const auto [first, second] = namesIn(scene);
            firstDone = scene.asSaver([&] { return scene.save(first, v1, i); });
            const std::string afterFirst = scene.content() == v1 ? v1 : v0;
            if (scene.asSaver([&] { return scene.save(second, v2, j); })) break;
            tally.stopped(scene, scene.content() == v2 ? v2 : afterFirst, {v0, v1, v2}, {second, first});
            ASSERT_TRUE(scene.asSaver([&] { return scene.save(first, v0, std::nullopt); }));
            EXPECT_EQ(scene.backups(), 0) << "after " << i << ", " << j;
            tally.outlivedNextSave += scene.temporaryFiles();
            ASSERT_LT(j, 10000u);
        }
    }
    std::cout << nameOf(GetParam()) << ", two saves: " << tally << '\n';
    tally.expectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Names, TwoNames,
    testing::Values(NamePair{OtherName::HardLink, false}, NamePair{OtherName::HardLink, true},
                    NamePair{OtherName::SymbolicLink, false}, NamePair{OtherName::SymbolicLink, true},
                    NamePair{OtherName::RelativePath, false}, NamePair{OtherName::RelativePath, true}),
    [](const testing::TestParamInfo<NamePair>& info) { return nameOf(info.param); });

// How the second instance of the program runs: in this process (as another document would be
// opened), or in a process of its own.
enum class SecondInstance { ThisProcess, OtherProcess };

// What opening the file did in the second instance, where every box is answered Yes.
struct Opening {
    int boxes = 0;
    bool refused = false; // the opening did not go on
    std::string error;
};

Opening openAsASecondInstance(const std::string& name) {
    RecordingUiHooks hooks; // answers every box with its first button: Yes
    setUiHooks(&hooks);
    Opening opening;
    opening.refused = !offerInterruptedSave(name, {}, opening.error);
    opening.boxes = static_cast<int>(hooks.boxes.size());
    setUiHooks(nullptr);
    return opening;
}

// The same from a process of its own (which shares no lock with this one's save): its boxes and
// whether it was refused, in its exit status.
Opening openInAnotherProcess(const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        const Opening opening = openAsASecondInstance(name);
        ::_exit(std::min(opening.boxes, 50) * 2 + (opening.refused ? 1 : 0));
    }
    int status = 0;
    Opening opening;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        opening.boxes = -1;
        return opening;
    }
    opening.boxes = WEXITSTATUS(status) / 2;
    opening.refused = WEXITSTATUS(status) % 2 == 1;
    return opening;
}

struct SecondInstanceCase {
    SecondInstance instance;
    bool damagedBefore; // an earlier save of the file was interrupted and left it damaged
};

class SecondInstanceOpens : public testing::TestWithParam<SecondInstanceCase> {};

// A save in place of a file with two hard links is held at every step in turn, while a second
// instance of the program opens the file through its other name. However far the save has gone,
// and also while the backup of an earlier interrupted save is kept, the second instance offers
// nothing (though it would answer Yes), says the file is being saved, and leaves the backups and
// records as they are; the save then completes with its version whole and nothing left behind.
TEST_P(SecondInstanceOpens, WhileASaveInPlaceRunsAtEveryStep) {
    const SecondInstanceCase c = GetParam();
    int steps = 0;
    for (std::size_t k = 0;; ++k) {
        const Scene scene(Kind::HardLinked, v0);
        const std::string other = scene.hardLink();
        if (c.damagedBefore) {
            ASSERT_FALSE(scene.save(v1, 4 + v1.size() / 2)); // half of it written over the file
            ASSERT_TRUE(damagedBySave(scene.file()).has_value());
        }
        bool reached = false;
        Opening opening;
        std::map<std::string, std::string> keptBefore, keptAfter;
        setSaveFaultPoint(k, [&] {
            reached = true;
            keptBefore = scene.keptFiles();
            opening = c.instance == SecondInstance::ThisProcess ? openAsASecondInstance(other)
                                                                : openInAnotherProcess(other);
            keptAfter = scene.keptFiles();
        });
        std::string error;
        const bool done =
            writeFileAtomically(scene.file(), std::vector<std::uint8_t>(v2.begin(), v2.end()), error);
        setSaveFaultPoint(std::nullopt);
        if (!reached) break;
        ++steps;
        EXPECT_EQ(opening.boxes, 0) << "at step " << k;
        EXPECT_TRUE(opening.refused) << "at step " << k;
        if (c.instance == SecondInstance::ThisProcess) {
            EXPECT_EQ(opening.error, other + " is being saved by another instance of the program. Open it "
                                             "again once that save is done.");
        }
        EXPECT_EQ(keptAfter, keptBefore) << "at step " << k;
        EXPECT_TRUE(done) << "at step " << k << ": " << error;
        EXPECT_EQ(scene.content(), v2) << "at step " << k;
        EXPECT_EQ(test::readFile(other), v2) << "at step " << k;
        EXPECT_TRUE(scene.keptFiles().empty()) << "at step " << k;
        const Opening later = openAsASecondInstance(other);
        EXPECT_FALSE(later.refused) << "at step " << k << ": " << later.error;
        EXPECT_EQ(later.boxes, 0) << "at step " << k;
        ASSERT_LT(k, 1000u);
    }
    // the record and the backup (each written and named), every byte, the truncation, and the
    // removal of both
    EXPECT_GE(steps, static_cast<int>(v2.size()) + 5);
}

INSTANTIATE_TEST_SUITE_P(Saves, SecondInstanceOpens,
                         testing::Values(SecondInstanceCase{SecondInstance::ThisProcess, false},
                                         SecondInstanceCase{SecondInstance::ThisProcess, true},
                                         SecondInstanceCase{SecondInstance::OtherProcess, false},
                                         SecondInstanceCase{SecondInstance::OtherProcess, true}),
                         [](const testing::TestParamInfo<SecondInstanceCase>& info) {
                             return std::string(info.param.instance == SecondInstance::ThisProcess
                                                    ? "ThisProcess"
                                                    : "OtherProcess") +
                                    (info.param.damagedBefore ? "AfterAnInterruptedSave" : "");
                         });

// A save of the file made by a second instance while the first one's save in place runs waits for
// a moment and is then refused, saying why: the first save completes with its own version.
TEST(SecondInstanceSaves, WhileASaveInPlaceRunsIsRefused) {
    const Scene scene(Kind::HardLinked, v0);
    bool meanwhileDone = true;
    std::string meanwhileError, error;
    setSaveFaultPoint(4 + v1.size() / 2, [&] {
        meanwhileDone = saveFileOrSayWhy(scene.hardLink(), std::vector<std::uint8_t>(v2.begin(), v2.end()),
                                         meanwhileError);
    });
    const bool done =
        writeFileAtomically(scene.file(), std::vector<std::uint8_t>(v1.begin(), v1.end()), error);
    setSaveFaultPoint(std::nullopt);
    EXPECT_FALSE(meanwhileDone);
    EXPECT_EQ(meanwhileError, "Unexpected file I/O error #16 writing \"" + scene.hardLink() +
                                  "\": it is being saved by another instance of the program.");
    EXPECT_TRUE(done) << error;
    EXPECT_EQ(scene.content(), v1);
    EXPECT_TRUE(scene.keptFiles().empty());
}

} // namespace
