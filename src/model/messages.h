#pragma once
// Message boxes and the beep: the eight kinds of box the program shows, each with its caption
// and buttons, shown through the installed UiHooks.
#include <string>
#include <vector>

namespace pvz {

// Kinds: 0 Error/OK, 1 Information/OK, 2 Warning/OK-Cancel, 3 Error/Yes-No,
// 4 Parameter Input Error/OK, 5 Save File Confirmation/Yes-No-Cancel,
// 6 Save File Confirmation/OK-Cancel, 7 Import Data Confirmation/Yes-No,
// 8 Archive Location Anyway?/Yes-No (a warning: write a location Calculate refuses).
enum MsgKind : int {
    MsgError = 0,
    MsgInformation = 1,
    MsgWarning = 2,
    MsgErrorYesNo = 3,
    MsgParamError = 4,
    MsgSaveYesNoCancel = 5,
    MsgSaveOkCancel = 6,
    MsgImportYesNo = 7,
    MsgArchiveAnywayYesNo = 8,
};
enum MsgButton : int { BtnOK = 1, BtnCancel = 2, BtnYes = 6, BtnNo = 7 };

// Caption of a box kind ("Error", "Information", ...).
const char* messageCaption(int kind);
// Buttons of a box kind, the default (first) one first; empty for an unknown kind.
std::vector<int> messageButtons(int kind);
// Shows a modal box through the installed UiHooks; beeps first when asked. Returns the button.
int showMessage(const std::string& text, int kind, bool beep);
void soundBeep();
// "Error #" followed by the number: the program holds no other message texts by number.
std::string errorNumberText(int number);

} // namespace pvz
