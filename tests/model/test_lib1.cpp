/*
 * Checks the helpers in lib1: message boxes and beeps sent through the UI hooks, the numeric
 * routines Power, Log10, ArcCos and IntPower, the string helpers, and FileExistsIO. The MsgBoxTest
 * fixture installs its hooks before each test and removes them afterwards, so every box and beep a
 * test causes is recorded. OrderedHooks adds one shared log so the order of beep and box shows.
 * The file checks use temporary folders, sockets, links and permission bits.
 */
#include "model/lib1.h"
#include "model/uihooks.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

using namespace pvz;

namespace {

// Records beeps and boxes in one log so the order shows.
class OrderedHooks : public RecordingUiHooks {
public:
    // Logs first, then forwards, so the base class still counts boxes and gives its answer.
    int messageBox(const std::string& text, int kind) override {
        log.push_back("box");
        return RecordingUiHooks::messageBox(text, kind);
    }
    // Logs, then forwards so the base class's beep count still rises.
    void beep() override {
        log.push_back("beep");
        RecordingUiHooks::beep();
    }
    std::vector<std::string> log;
};

class MsgBoxTest : public ::testing::Test {
protected:
    // Every box and beep in a test reaches these hooks; TearDown unsets them so no pointer to the
    // fixture's member outlives it.
    void SetUp() override { setUiHooks(&hooks); }
    void TearDown() override { setUiHooks(nullptr); }
    OrderedHooks hooks;
};

} // namespace

TEST_F(MsgBoxTest, EveryKindHasItsCaptionButtonsAndDefaultAnswer) {
    struct Case {
        int kind;
        const char* caption;
        std::vector<int> buttons;
    } cases[] = {
        {0, "Error", {BtnOK}},
        {1, "Information", {BtnOK}},
        {2, "Warning", {BtnOK, BtnCancel}},
        {3, "Error", {BtnYes, BtnNo}},
        {4, "Parameter Input Error", {BtnOK}},
        {5, "Save File Confirmation", {BtnYes, BtnNo, BtnCancel}},
        {6, "Save File Confirmation", {BtnOK, BtnCancel}},
        {7, "Import Data Confirmation", {BtnYes, BtnNo}},
    };
    // Kinds 0 to 7 each get their caption and button list checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(msgBoxCaption(c.kind), c.caption);
        EXPECT_EQ(msgBoxButtons(c.kind), c.buttons);
        // The hooks answer an unattended box with its default button, the first one.
        EXPECT_EQ(defaultButtonOfKind(c.kind), c.buttons.front());
        // Cleared first so that a size of one shows each call opened exactly one box.
        hooks.boxes.clear();
        // With the third argument false no beep is made, which the zero beep count after the loop
        // confirms.
        EXPECT_EQ(ShowMsgBox("text", c.kind, false), c.buttons.front());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].kind, c.kind);
        EXPECT_EQ(hooks.boxes[0].text, "text");
    }
    EXPECT_EQ(hooks.beeps, 0);
}

TEST_F(MsgBoxTest, SaveConfirmationBeepsFirstAndReturnsTheButtonPressed) {
    const std::string text = "Do you wish to save your current parameter file?";
    for (int answer : {BtnYes, BtnNo, BtnCancel}) {
        SCOPED_TRACE(answer);
        hooks.log.clear();
        // The hooks then answer with this button. With the beep flag true the log must show the
        // beep before the box.
        hooks.setNextAnswer(answer);
        EXPECT_EQ(ShowMsgBox(text, MsgSaveYesNoCancel, true), answer);
        EXPECT_EQ(hooks.log, (std::vector<std::string>{"beep", "box"}));
        EXPECT_EQ(hooks.boxes.back().text, text);
        EXPECT_EQ(hooks.boxes.back().kind, 5);
    }
    // Three calls, one beep each.
    EXPECT_EQ(hooks.beeps, 3);
}

TEST_F(MsgBoxTest, BeepAloneShowsNoBox) {
    Beep();
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

// Kinds outside 0 to 7 give an empty caption and no buttons rather than failing.
TEST(Lib1, UnknownBoxKindHasNoCaptionOrButtons) {
    for (int kind : {-1, 8, 100}) {
        EXPECT_STREQ(msgBoxCaption(kind), "") << kind;
        EXPECT_TRUE(msgBoxButtons(kind).empty()) << kind;
    }
}

TEST(Lib1, ErrorStringIsTheNumber) {
    EXPECT_EQ(GetErrorString(404), "Error #404");
    EXPECT_EQ(GetErrorString(-3), "Error #-3");
}

// Any base that is zero or negative gives 0, even -2 squared, which has a real result.
TEST(Lib1, PowerFoldsNonPositiveBasesToZero) {
    struct Case {
        Extended base, exponent, expected;
    } cases[] = {
        {0, 2, 0}, {-8, 1.0L / 3, 0}, {0, -1, 0}, {-2, 2, 0}, {2, 10, 1024}, {9, 0.5L, 3}, {10, -2, 0.01L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(Power(c.base, c.exponent)), static_cast<double>(c.expected), 1e-12)
            << c.base << " ^ " << c.exponent;
}

TEST(Lib1, Log10UsesTheEightDigitDivisor) {
    // ln 1000 / 2.3025851 falls just short of 3.
    EXPECT_NEAR(static_cast<double>(Log10(1000)), 2.999999990872058, 1e-14);
    EXPECT_LT(Log10(1000), 3);
    // Log10(1) is exactly zero because ln 1 is zero, whatever the divisor.
    EXPECT_EQ(Log10(1), 0);
}

// ArcCos(1) is a few millionths rather than 0 and ArcCos(-1) lies slightly above π. Arguments
// beyond ±1 give the same result as ±1 instead of NaN.
TEST(Lib1, ArcCosClipsAndUsesTheFiveDigitHalfPi) {
    EXPECT_EQ(ArcCos(0), 1.5708);
    EXPECT_NEAR(ArcCos(1), 4.120488222847385e-06, 1e-15);
    EXPECT_EQ(ArcCos(1.5), ArcCos(1));
    EXPECT_EQ(ArcCos(1e300), ArcCos(1));
    EXPECT_NEAR(ArcCos(-1), 3.141595879511777, 1e-12);
    EXPECT_EQ(ArcCos(-7), ArcCos(-1));
    EXPECT_NEAR(ArcCos(0.5), 1.0472012, 1e-7);
    EXPECT_FALSE(std::isnan(ArcCos(-1)));
}

// A negative n divides instead of multiplying: 2 to the power -3 gives 0.125. A zero n gives 1
// even for a base of 0.
TEST(Lib1, IntPowerMultipliesOrDivides) {
    struct Case {
        std::int32_t n;
        Extended x, expected;
    } cases[] = {
        {-2, 10, 0.01L}, {0, 10, 1}, {0, 0, 1},       {0, -3, 1},
        {3, 2, 8},       {4, -1, 1}, {-3, 2, 0.125L}, {1, 7.5L, 7.5L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(IntPower(c.n, c.x)), static_cast<double>(c.expected), 1e-15)
            << c.x << " ^ " << c.n;
}

// Only the bytes a to z change; bytes above 127 are left alone in both UTF-8 and Windows-1252.
TEST(Lib1, UpCaseStrTouchesOnlyAToZ) {
    EXPECT_EQ(UpCaseStr("abc-xyz \xc3\xa9"), "ABC-XYZ \xc3\xa9"); // UTF-8 é unchanged
    EXPECT_EQ(UpCaseStr("\xe9t\xe9"), "\xe9T\xe9");               // Windows-1252 é unchanged
    EXPECT_EQ(UpCaseStr("inf 1e5 {z}`"), "INF 1E5 {Z}`");
    EXPECT_EQ(UpCaseStr(""), "");
}

TEST(Lib1, IntToShortStr) {
    EXPECT_EQ(IntToShortStr(0), "0");
    EXPECT_EQ(IntToShortStr(42), "42");
    EXPECT_EQ(IntToShortStr(-7), "-7");
    // The most negative 32-bit integer is printed in full, without overflowing on negation.
    EXPECT_EQ(IntToShortStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// Only spaces are removed, and only at the ends; tabs and inner spaces stay.
TEST(Lib1, TrimBlanksRemovesOnlyBlanks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"  12.5  ", "12.5"}, {"    ", ""},      {"", ""},        {"a b", "a b"},
        {" a  b ", "a  b"},   {"\t12 ", "\t12"}, {" x\t", "x\t"}, {"12", "12"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        TrimBlanks(s);
        EXPECT_EQ(s, c.out) << '"' << c.in << '"';
    }
}

// An empty file counts as existing; a folder does not, and neither does a path that runs through a
// file.
TEST(Lib1, FileExistsIO) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("case.PVZ", "x");
    dir.write("empty", "");
    EXPECT_TRUE(FileExistsIO(dir.file("case.PVZ")));
    EXPECT_TRUE(FileExistsIO(dir.file("empty")));
    EXPECT_FALSE(FileExistsIO(""));
    EXPECT_FALSE(FileExistsIO(dir.file("missing.PVZ")));
    EXPECT_FALSE(FileExistsIO(dir.path()));             // a folder is no file
    EXPECT_FALSE(FileExistsIO(dir.file("case.PVZ/x"))); // a file is no folder
}

TEST(Lib1, FileExistsIOIsFalseForANameThatCannotBeOpened) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // A socket exists in the folder but cannot be opened, whoever asks.
    const std::string sock = dir.file("sock");
    // A bound Unix socket is a file system entry that cannot be opened like a file. The ASSERT_LT
    // makes sure the path and its terminating NUL fit in sun_path.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_FALSE(FileExistsIO(sock));
    ::close(fd);
    // A link to nothing.
    ASSERT_EQ(::symlink(dir.file("nowhere").c_str(), dir.file("link").c_str()), 0);
    EXPECT_FALSE(FileExistsIO(dir.file("link")));
}

TEST(Lib1, FileExistsIOIsFalseForAnUnreadableFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    dir.write("locked", "x");
    // With every permission bit cleared a normal user cannot read the file, but root still can, so
    // the test is skipped when the read succeeds.
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0), 0);
    if (!test::cannotRead(dir.file("locked"))) GTEST_SKIP() << "permission bits not enforced (root)";
    EXPECT_FALSE(FileExistsIO(dir.file("locked")));
}
