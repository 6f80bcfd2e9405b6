/*
 * Tests the message boxes. Each box kind has a caption, a button list and a default answer, and
 * showMessage routes boxes and beeps through the UI hooks set with setUiHooks. OrderedHooks
 * extends the recording hooks so that beeps and boxes land in one log in call order. The
 * MsgBoxTest fixture installs these hooks before each test and removes them afterwards, so no
 * later test shows boxes through a destroyed object.
 */
#include "model/messages.h"
#include "model/uihooks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pvz;

namespace {

// Records beeps and boxes in one log so the order shows.
class OrderedHooks : public RecordingUiHooks {
public:
    // The entry is logged before delegating, so the log order matches the call order even if the
    // base class does more.
    int messageBox(const std::string& text, int kind) override {
        log.push_back("box");
        return RecordingUiHooks::messageBox(text, kind);
    }
    void beep() override {
        log.push_back("beep");
        RecordingUiHooks::beep();
    }
    std::vector<std::string> log;
};

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override { setUiHooks(&hooks); }
    // Clearing the hooks in TearDown keeps the global setting from pointing at this fixture's
    // member after the test ends.
    void TearDown() override { setUiHooks(nullptr); }
    OrderedHooks hooks;
};

} // namespace

// Covers kinds 0 to 8. Called with false as the third argument, showMessage does not beep, so
// beeps stays 0 after all the kinds.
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
        {8, "Archive Location Anyway?", {BtnYes, BtnNo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(messageCaption(c.kind), c.caption);
        EXPECT_EQ(messageButtons(c.kind), c.buttons);
        // The hooks answer an unattended box with its default button, the first one.
        EXPECT_EQ(defaultButtonOfKind(c.kind), c.buttons.front());
        // The box list is cleared first, so a size of one refers to this call alone.
        hooks.boxes.clear();
        EXPECT_EQ(showMessage("text", c.kind, false), c.buttons.front());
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
        // Scripts the answer the recorded box returns. With true as the third argument,
        // showMessage beeps before the box and returns the scripted button.
        hooks.setNextAnswer(answer);
        EXPECT_EQ(showMessage(text, MsgSaveYesNoCancel, true), answer);
        EXPECT_EQ(hooks.log, (std::vector<std::string>{"beep", "box"}));
        EXPECT_EQ(hooks.boxes.back().text, text);
        // MsgSaveYesNoCancel must be kind 5, the Yes/No/Cancel save confirmation.
        EXPECT_EQ(hooks.boxes.back().kind, 5);
    }
    EXPECT_EQ(hooks.beeps, 3);
}

TEST_F(MsgBoxTest, BeepAloneShowsNoBox) {
    soundBeep();
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(Messages, UnknownBoxKindHasNoCaptionOrButtons) {
    // Kinds on either side of 0 to 8 give an empty caption and an empty button list.
    for (int kind : {-1, 9, 100}) {
        EXPECT_STREQ(messageCaption(kind), "") << kind;
        EXPECT_TRUE(messageButtons(kind).empty()) << kind;
    }
}

TEST(Messages, ErrorStringIsTheNumber) {
    EXPECT_EQ(errorNumberText(404), "Error #404");
    EXPECT_EQ(errorNumberText(-3), "Error #-3");
}
