/*
 * Maps each message kind to its caption and buttons, and sends every box and beep through the
 * UiHooks that uiHooks() returns, so this code shows nothing itself.
 */
#include "model/messages.h"

#include "model/uihooks.h"

namespace pvz {

const char* messageCaption(int kind) {
    switch (kind) {
    case MsgError:
    case MsgErrorYesNo:
        return "Error";
    case MsgInformation:
        return "Information";
    case MsgWarning:
        return "Warning";
    case MsgParamError:
        return "Parameter Input Error";
    case MsgSaveYesNoCancel:
    case MsgSaveOkCancel:
        return "Save File Confirmation";
    case MsgImportYesNo:
        return "Import Data Confirmation";
    case MsgArchiveAnywayYesNo:
        return "Archive Location Anyway?";
    default:
        // An unknown kind gets an empty caption, just as messageButtons gives it no buttons.
        return "";
    }
}

// Kinds that share a caption can still differ in buttons: 5 and 6 both read Save File Confirmation
// but give Yes-No-Cancel and OK-Cancel.
std::vector<int> messageButtons(int kind) {
    switch (kind) {
    case MsgError:
    case MsgInformation:
    case MsgParamError:
        return {BtnOK};
    case MsgWarning:
    case MsgSaveOkCancel:
        return {BtnOK, BtnCancel};
    case MsgErrorYesNo:
    case MsgImportYesNo:
    case MsgArchiveAnywayYesNo:
        return {BtnYes, BtnNo};
    case MsgSaveYesNoCancel:
        return {BtnYes, BtnNo, BtnCancel};
    default:
        return {};
    }
}

int showMessage(const std::string& text, int kind, bool beep) {
    if (beep) soundBeep();
    return uiHooks().messageBox(text, kind);
}

void soundBeep() {
    uiHooks().beep();
}

std::string errorNumberText(int number) {
    return "Error #" + std::to_string(number);
}

} // namespace pvz
