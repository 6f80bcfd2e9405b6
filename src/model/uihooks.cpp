/*
 * Supplies the default button for each box kind, the recorder's answer logic, and a process-wide
 * switch between installed hooks and a function-local static recorder.
 */
#include "model/uihooks.h"

namespace pvz {

int defaultButtonOfKind(int kind) {
    switch (kind) {
    case 3:
    case 5:
    case 7:
    case 8:
        return 6;
    default:
        return 1;
    }
}

int RecordingUiHooks::messageBox(const std::string& text, int kind) {
    boxes.push_back({text, kind});
    // Queued answers are used first, in the order they were queued; when the queue is empty, the
    // kind's default button is returned.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return defaultButtonOfKind(kind);
}

namespace {
RecordingUiHooks& builtIn() {
    static RecordingUiHooks h;
    return h;
}
UiHooks* current = nullptr;
} // namespace

UiHooks& uiHooks() {
    return current ? *current : builtIn();
}
void setUiHooks(UiHooks* hooks) {
    current = hooks;
}

} // namespace pvz
