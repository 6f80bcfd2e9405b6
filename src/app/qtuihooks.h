#pragma once
// The model's message boxes, beep and clipboard, shown with Qt through the dialog layer.
#include "model/uihooks.h"

#include <QMessageBox>

namespace pvz {

class QtUiHooks : public UiHooks {
public:
    // Kind 0..8 of the model's boxes: caption from messageCaption, buttons from the kind table.
    int messageBox(const std::string& text, int kind) override;
    void beep() override;
    bool setClipboardText(const std::string& utf8) override;

    static QMessageBox::StandardButtons buttonsOfKind(int kind);
    // The icon of a box kind: errors the error icon, warnings theirs, questions the question mark.
    static QMessageBox::Icon iconOfKind(int kind);
    // A Qt button as the model's answer (1 OK, 2 Cancel, 6 Yes, 7 No).
    static int modelButton(QMessageBox::StandardButton b);
};

} // namespace pvz
