// Saves and put-backs that meet: another instance or program acting while a question about the
// file is open, saves by two users at once, and files with more names.
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/fingerprint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/recovery.h"
#include "model/filesafety/savefile.h"
#include "model/filesafety/tempfiles.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "../savefiles.h"
#include "../tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace pvz;
using pvz::test::bytesOf;
using pvz::test::CacheFolder;
using pvz::test::readFile;
using pvz::test::version;

namespace {

bool save(const std::string& path, const std::string& content) {
    std::string error;
    return writeFileAtomically(path, bytesOf(content), error);
}

// Answers message boxes from a queue, keeps their texts, and runs what a test gives at the first
// question (a Yes/No box), as another instance or program acting while the question is open would.
class RacingHooks : public RecordingUiHooks {
public:
    int messageBox(const std::string& text, int kind) override {
        if (kind == MsgErrorYesNo && atQuestion) std::exchange(atQuestion, {})();
        return RecordingUiHooks::messageBox(text, kind);
    }
    std::function<void()> atQuestion;
};

class SaveRaces : public ::testing::Test {
protected:
    void SetUp() override { setUiHooks(&hooks); }
    void TearDown() override {
        setUiHooks(nullptr);
        setSaveFaultPoint(std::nullopt);
    }
    RacingHooks hooks;

    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& box : hooks.boxes) all.push_back(box.text);
        return all;
    }
    bool saidSomething(const std::string& part) const {
        for (const auto& box : hooks.boxes)
            if (box.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// "a.PVZ" with a second hard link "b.PVZ" (so saves write it in place, keeping a backup), and the
// user's cache folder, in a folder of the test.
struct LinkedFile {
    test::TempDir dir;
    CacheFolder cache{dir.file("cache")};
    const std::string a = dir.file("a.PVZ"), b = dir.file("b.PVZ");

    // Puts content in a.PVZ and gives it its second name.
    bool holds(const std::string& content) {
        dir.write("a.PVZ", content);
        return dir.ok() && ::link(a.c_str(), b.c_str()) == 0;
    }
};

// A LinkedFile whose a.PVZ is left torn by a save stopped halfway, with its last whole version
// `before` in the backup.
struct TornFile : LinkedFile {
    const std::string before = version('o', 40), after = version('n', 60);
    std::string torn;   // what a.PVZ holds once torn
    std::string backup; // where its last whole version is kept
    bool ok = false;

    TornFile() {
        // the record and backup, then half the file
        if (!dir.ok() || !test::tearInPlace(a, b, before, after, 4 + after.size() / 2)) return;
        torn = dir.read("a.PVZ");
        backup = interruptedSaveBackup(a);
        ok = !backup.empty() && torn != before && torn != after;
    }

    // The copies of what a file held before a version was put in its place.
    std::vector<std::string> replacedCopies() const {
        std::vector<std::string> copies;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".replaced-") != std::string::npos)
                copies.push_back(readFile(e.path().string()));
        return copies;
    }
};

// Puts a new file with the given content in the place of path, as another program that takes no
// lock does: written beside it, then renamed over it.
void replaceBehindTheProgramsBack(const std::string& path, const std::string& content) {
    const std::string beside = path + ".other";
    std::ofstream(beside, std::ios::binary) << content;
    ::rename(beside.c_str(), path.c_str());
}

} // namespace

// Every Yes is decided again at the moment of Yes, with the file held as a save holds it: what
// another instance or program did while the question was open is never written over, and what the
// file holds when a version is put in its place is kept beside it.
TEST_F(SaveRaces, APutBackDecidesAgainAtTheMomentOfYes) {
    struct Case {
        const char* what;
        bool removeNames;                        // both names deleted before the file is opened
        std::function<void(TornFile&)> meanwhile; // while the question is open
        std::vector<int> answers;
        std::string (*expected)(const TornFile&); // what a.PVZ holds at the end
        bool changedSaid;                        // the user is told the file changed meanwhile
        std::vector<std::string> (*copies)(const TornFile&); // the .replaced-... copies then
    };
    const auto none = [](const TornFile&) { return std::vector<std::string>{}; };
    const Case cases[] = {
        {"torn, nothing meanwhile, Yes", false, [](TornFile&) {}, {BtnYes},
         [](const TornFile& f) { return f.before; }, false,
         [](const TornFile& f) { return std::vector<std::string>{f.torn}; }},
        {"torn, nothing meanwhile, No", false, [](TornFile&) {}, {BtnNo},
         [](const TornFile& f) { return f.torn; }, false, none},
        {"torn, another instance saves it whole, Yes", false,
         [](TornFile& f) { EXPECT_TRUE(save(f.a, "newer, by another instance")); }, {BtnYes},
         [](const TornFile&) { return std::string("newer, by another instance"); }, true, none},
        {"torn, another program writes it, Yes, then Yes again", false,
         [](TornFile& f) { f.dir.write("a.PVZ", "torn otherwise"); }, {BtnYes, BtnYes},
         [](const TornFile& f) { return f.before; }, true,
         [](const TornFile&) { return std::vector<std::string>{"torn otherwise"}; }},
        {"torn, another program puts a file in its place, Yes", false,
         [](TornFile& f) { replaceBehindTheProgramsBack(f.a, "another program's"); }, {BtnYes},
         [](const TornFile&) { return std::string("another program's"); }, true, none},
        {"names deleted, another instance saves a new file, Yes", true,
         [](TornFile& f) { EXPECT_TRUE(save(f.a, "new, by another instance")); }, {BtnYes},
         [](const TornFile&) { return std::string("new, by another instance"); }, true, none},
        {"names deleted, another program makes a new file, Yes", true,
         [](TornFile& f) { f.dir.write("a.PVZ", "new, by another program"); }, {BtnYes},
         [](const TornFile&) { return std::string("new, by another program"); }, true, none},
        {"names deleted, nothing meanwhile, Yes", true, [](TornFile&) {}, {BtnYes},
         [](const TornFile& f) { return f.before; }, false, none},
    };
    for (const Case& c : cases) {
        TornFile f;
        ASSERT_TRUE(f.ok) << c.what;
        if (c.removeNames) {
            ASSERT_EQ(::unlink(f.a.c_str()), 0);
            ASSERT_EQ(::unlink(f.b.c_str()), 0);
        }
        hooks.boxes.clear();
        hooks.answers.assign(c.answers.begin(), c.answers.end());
        hooks.atQuestion = [&] { c.meanwhile(f); };
        std::string error;
        EXPECT_TRUE(offerInterruptedSave(f.a, {}, error)) << c.what << ": " << error;
        EXPECT_EQ(f.dir.read("a.PVZ"), c.expected(f)) << c.what;
        EXPECT_EQ(saidSomething("changed while the question was open"), c.changedSaid) << c.what;
        EXPECT_EQ(f.replacedCopies(), c.copies(f)) << c.what;
        EXPECT_TRUE(hooks.answers.empty()) << c.what << ": every answer given was asked for";
    }
}

// A Yes while another instance saves the file waits as a save waits, then is refused: nothing is
// put back, and the backup stays.
TEST_F(SaveRaces, APutBackWhileTheFileIsBeingSavedIsRefused) {
    TornFile f;
    ASSERT_TRUE(f.ok);
    std::optional<FileHeldForSave> otherSave;
    hooks.answers.push_back(BtnYes);
    hooks.atQuestion = [&] { otherSave.emplace(f.a); };
    std::string error;
    EXPECT_FALSE(offerInterruptedSave(f.a, {}, error));
    ASSERT_TRUE(otherSave && otherSave->held());
    EXPECT_NE(error.find("being saved by another instance"), std::string::npos) << error;
    EXPECT_EQ(f.dir.read("a.PVZ"), f.torn);
    EXPECT_EQ(interruptedSaveBackup(f.a), f.backup);
    EXPECT_TRUE(f.replacedCopies().empty());
}

// Every save of an existing file holds it first: one made while another runs waits, then is
// refused, whichever way each writes the file.
TEST_F(SaveRaces, ASaveWaitsForAnotherSaveOfTheFileAndIsRefused) {
    for (const bool inPlace : {false, true}) {
        test::TempDir dir;
        ASSERT_TRUE(dir.ok());
        const CacheFolder cache(dir.file("cache"));
        const std::string a = dir.file("a.PVZ");
        dir.write("a.PVZ", "old");
        if (inPlace) {
            ASSERT_EQ(::link(a.c_str(), dir.file("b.PVZ").c_str()), 0);
        }
        bool meanwhileDone = true;
        std::string meanwhileError;
        setSaveFaultPoint(1, [&] { meanwhileDone = writeFileAtomically(a, bytesOf("meanwhile"), meanwhileError); });
        std::string error;
        EXPECT_TRUE(writeFileAtomically(a, bytesOf("first"), error)) << error;
        setSaveFaultPoint(std::nullopt);
        EXPECT_FALSE(meanwhileDone) << (inPlace ? "in place" : "beside");
        EXPECT_EQ(meanwhileError, "it is being saved by another instance of the program");
        EXPECT_EQ(dir.read("a.PVZ"), "first");
    }
}

// A file of root's, writable by all, in a folder open to all: "nobody" must save it in place (it
// may not give a new file to root), root saves it beside it. While nobody's save runs, root's save
// waits and is refused; nobody's completes, and its content is the file's.
TEST_F(SaveRaces, AnotherUsersSaveInPlaceIsWaitedFor) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as two users";
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const CacheFolder cache(dir.file("cache"));
    const std::string x = dir.file("x.PVZ");
    dir.write("x.PVZ", version('r', 30));
    ASSERT_EQ(::chmod(x.c_str(), 0666), 0);
    int reached[2], goOn[2];
    ASSERT_EQ(::pipe(reached), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const std::string byNobody = version('n', 50);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        setSaveFaultPoint(10, [&] {
            char c = 0;
            (void)!::write(reached[1], "x", 1);
            (void)!::read(goOn[0], &c, 1);
        });
        std::string error;
        ::_exit(writeFileAtomically(x, bytesOf(byNobody), error) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    char c = 0;
    ASSERT_EQ(::read(reached[0], &c, 1), 1);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(x, bytesOf("by root"), error));
    EXPECT_EQ(error, "it is being saved by another instance of the program");
    ASSERT_EQ(::write(goOn[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nobody's save reported a failure";
    EXPECT_EQ(dir.read("x.PVZ"), byNobody);
    for (int fd : {reached[0], reached[1], goOn[0], goOn[1]}) ::close(fd);
}

// A save in place that finds the file replaced under it by another program (which takes no lock)
// says so: what it wrote is under no name of the file, and it is not reported as saved.
TEST_F(SaveRaces, ASaveInPlaceWhoseFileIsReplacedMeanwhileSaysSo) {
    LinkedFile f;
    ASSERT_TRUE(f.holds("old"));
    setSaveFaultPoint(6, [&] {
        ::unlink(f.b.c_str());
        replaceBehindTheProgramsBack(f.a, "another program's");
    });
    std::string error;
    EXPECT_FALSE(saveFileOrSayWhy(f.a, bytesOf(version('n', 30)), error));
    setSaveFaultPoint(std::nullopt);
    EXPECT_NE(error.find("another program put a file in its place"), std::string::npos) << error;
    EXPECT_EQ(f.dir.read("a.PVZ"), "another program's");
    EXPECT_EQ(interruptedSaveBackup(f.a), "");
}

// A torn file with more names, of which the one it was saved through is deleted: opening that
// name says the file lives on under the other and offers the put-back there; the backup stays
// until the file it belongs to is whole.
TEST_F(SaveRaces, ATornFileThatLivesOnUnderAnotherNameIsOfferedThere) {
    for (const int answer : {BtnYes, BtnNo}) {
        TornFile f;
        ASSERT_TRUE(f.ok);
        ASSERT_EQ(::unlink(f.a.c_str()), 0);
        hooks.boxes.clear();
        hooks.answers.push_back(answer);
        std::string error;
        EXPECT_TRUE(offerInterruptedSave(f.a, {}, error)) << error;
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find("lives on as " + f.b), std::string::npos) << hooks.boxes[0].text;
        EXPECT_FALSE(std::filesystem::exists(f.a)) << "no new, separate file is made";
        if (answer == BtnYes) {
            EXPECT_EQ(f.dir.read("b.PVZ"), f.before);
            EXPECT_EQ(f.replacedCopies(), std::vector<std::string>{f.torn});
            EXPECT_EQ(interruptedSaveBackup(f.b), "");
        } else {
            EXPECT_EQ(f.dir.read("b.PVZ"), f.torn);
            EXPECT_EQ(interruptedSaveBackup(f.b), f.backup);
            // a new file saved under the deleted name leaves the other file's backup alone
            EXPECT_TRUE(save(f.a, "a new file"));
            EXPECT_EQ(interruptedSaveBackup(f.b), f.backup);
            hooks.boxes.clear();
            hooks.answers.push_back(BtnNo);
            EXPECT_TRUE(offerInterruptedSave(f.b, {}, error)) << error;
            EXPECT_EQ(hooks.boxes.size(), 1u) << "the torn file is still offered its last whole version";
        }
    }
}

// What cannot be put back is said before anything is asked or written; a folder in the way of
// the copy a save keeps is named at once, and by the save that it makes fail.
TEST_F(SaveRaces, WhatCannotBePutBackIsSaidBeforeAsking) {
    {
        TornFile f;
        ASSERT_TRUE(f.ok);
        ASSERT_EQ(::chmod(f.a.c_str(), 0444), 0);
        std::string error;
        EXPECT_TRUE(offerInterruptedSave(f.a, {}, error)) << error;
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].kind, MsgInformation);
        EXPECT_NE(hooks.boxes[0].text.find("cannot be put back: the file is write-protected"), std::string::npos)
            << hooks.boxes[0].text;
        EXPECT_NE(hooks.boxes[0].text.find(f.backup), std::string::npos) << "it says where the version is";
        EXPECT_TRUE(f.replacedCopies().empty());
        EXPECT_EQ(interruptedSaveBackup(f.a), f.backup);
    }
    {
        hooks.boxes.clear();
        LinkedFile f;
        ASSERT_TRUE(f.holds("old"));
        const std::string inTheWay = saveBackupPath(f.a);
        ASSERT_TRUE(std::filesystem::create_directories(inTheWay));
        std::string error;
        EXPECT_TRUE(offerInterruptedSave(f.a, {}, error)) << error;
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find(inTheWay), std::string::npos) << hooks.boxes[0].text;
        EXPECT_FALSE(writeFileAtomically(f.a, bytesOf("new"), error));
        EXPECT_EQ(error, "no copy of its content could be kept: a folder is in the way at " + inTheWay);
        EXPECT_EQ(f.dir.read("a.PVZ"), "old");
    }
}

// The same for what a save beside the file left: a Yes given after the file changed puts nothing
// in its place.
TEST_F(SaveRaces, ALeftFileIsPutInPlaceOnlyOfWhatTheQuestionSaw) {
    struct Case {
        const char* what;
        std::function<void(const std::string& a)> meanwhile;
        const char* expected;
        bool changedSaid;
    };
    const Case cases[] = {
        {"nothing meanwhile", [](const std::string&) {}, "new, left", false},
        {"another instance saves it", [](const std::string& a) { EXPECT_TRUE(save(a, "saved meanwhile")); },
         "saved meanwhile", true},
        {"another program writes it",
         [](const std::string& a) { std::ofstream(a, std::ios::binary | std::ios::trunc) << "written meanwhile"; },
         "written meanwhile", true},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ASSERT_TRUE(dir.ok());
        const CacheFolder cache(dir.file("cache"));
        const std::string a = dir.file("a.PVZ");
        dir.write("a.PVZ", "old");
        const struct timespec longAgo[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), longAgo, 0), 0);
        const pid_t ended = test::endedProcess();
        dir.write(completeTemporaryName(ended, 1, a, bytesOf("new, left")), "new, left");
        ASSERT_FALSE(interruptedSaveLeftover(a).empty());
        hooks.boxes.clear();
        hooks.answers.assign({BtnYes});
        hooks.atQuestion = [&] { c.meanwhile(a); };
        std::string error;
        EXPECT_TRUE(offerInterruptedSave(a, {}, error)) << c.what << ": " << error;
        EXPECT_EQ(dir.read("a.PVZ"), c.expected) << c.what;
        EXPECT_EQ(saidSomething("changed while the question was open"), c.changedSaid) << c.what;
    }
}

// A torn file with a name in another folder, which a save cannot find: once the name it was saved
// through is deleted, putting its last version back there makes a new file, and the backup stays
// for the torn file, which its other name still opens.
TEST_F(SaveRaces, ABackupStaysWhileItsFileMayLiveOnElsewhere) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const CacheFolder cache(dir.file("cache"));
    std::filesystem::create_directory(dir.file("elsewhere"));
    const std::string a = dir.file("a.PVZ"), b = dir.file("elsewhere/b.PVZ");
    const std::string before = version('o', 40), after = version('n', 60);
    ASSERT_TRUE(test::tearInPlace(a, b, before, after, 4 + after.size() / 2));
    const std::string backup = interruptedSaveBackup(a);
    ASSERT_FALSE(backup.empty());
    ASSERT_EQ(::unlink(a.c_str()), 0);
    hooks.answers.assign({BtnYes});
    std::string error;
    EXPECT_TRUE(offerInterruptedSave(a, {}, error)) << error;
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("names in other folders"), std::string::npos) << hooks.boxes[0].text;
    EXPECT_EQ(dir.read("a.PVZ"), before);
    EXPECT_EQ(interruptedSaveBackup(b), backup);
    hooks.boxes.clear();
    hooks.answers.assign({BtnYes});
    EXPECT_TRUE(offerInterruptedSave(b, {}, error)) << error;
    EXPECT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(readFile(b), before);
    EXPECT_EQ(interruptedSaveBackup(b), "");
}
