#pragma once
// What the model asks of the user interface: message boxes, the beep and the clipboard.
// The Qt application installs its own implementation; without one (tools, core tests) a
// headless implementation records the calls and answers with the box's first button.
#include <deque>
#include <string>
#include <vector>

namespace pvz {

class UiHooks {
public:
    virtual ~UiHooks() = default;
    // Shows a modal box of the given kind (0..8) and returns the button pressed:
    // 1 OK, 2 Cancel, 6 Yes, 7 No. Text is UTF-8.
    virtual int messageBox(const std::string& text, int kind) = 0;
    virtual void beep() = 0;
    // Puts Unicode text on the clipboard.
    virtual bool setClipboardText(const std::string& utf8) = 0;
};

// Records every call; answers come from a queue (setNextAnswer), else the default button.
class RecordingUiHooks : public UiHooks {
public:
    struct Box {
        std::string text;
        int kind;
    };
    int messageBox(const std::string& text, int kind) override;
    void beep() override { ++beeps; }
    bool setClipboardText(const std::string& utf8) override {
        clipboard = utf8;
        return true;
    }
    void setNextAnswer(int button) { answers.push_back(button); }

    std::vector<Box> boxes;
    std::deque<int> answers;
    int beeps = 0;
    std::string clipboard;
};

// The default (first) button of a box kind: 1 for OK-first kinds, 6 for Yes-first kinds.
int defaultButtonOfKind(int kind);

UiHooks& uiHooks();
// Installs hooks (not owned); nullptr restores the built-in recording hooks.
void setUiHooks(UiHooks* hooks);

} // namespace pvz
