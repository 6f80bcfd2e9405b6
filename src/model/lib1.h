#pragma once
// General helpers: message boxes, the beep, maths with the program's own literal constants,
// and small string utilities.
#include "model/globals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pvz {

// ---- Messages ------------------------------------------------------------------------------
// Kinds: 0 Error/OK, 1 Information/OK, 2 Warning/OK-Cancel, 3 Error/Yes-No,
// 4 Parameter Input Error/OK, 5 Save File Confirmation/Yes-No-Cancel,
// 6 Save File Confirmation/OK-Cancel, 7 Import Data Confirmation/Yes-No.
enum MsgKind : int {
    MsgError = 0,
    MsgInformation = 1,
    MsgWarning = 2,
    MsgErrorYesNo = 3,
    MsgParamError = 4,
    MsgSaveYesNoCancel = 5,
    MsgSaveOkCancel = 6,
    MsgImportYesNo = 7,
};
enum MsgButton : int { BtnOK = 1, BtnCancel = 2, BtnYes = 6, BtnNo = 7 };

// Caption of a box kind ("Error", "Information", ...).
const char* msgBoxCaption(int kind);
// Buttons of a box kind, the default (first) one first; empty for an unknown kind.
std::vector<int> msgBoxButtons(int kind);
// Shows a modal box through the installed UiHooks; beeps first when asked. Returns the button.
int ShowMsgBox(const std::string& text, int kind, bool beep);
void Beep();
// "Error #" followed by the number: the program holds no other message texts by number.
std::string GetErrorString(int number);

// ---- Maths (extended precision) -------------------------------------------------------------
// exp(e ln b) for b > 0; 0 for b <= 0, whatever the exponent.
Extended Power(Extended base, Extended exponent);
// ln x / 2.3025851 (the program's 8-digit divisor). x must be positive.
Extended Log10(Extended x);
// 1.5708 - arctan(x / sqrt(1 - x^2)), x clipped to +-0.9999999999999 first.
double ArcCos(double x);
// x^n by repeated multiplication (n > 0) or division (n < 0); 1 for n = 0.
Extended IntPower(std::int32_t n, Extended x);

// ---- Strings -------------------------------------------------------------------------------
// a..z to A..Z; every other character, accented letters included, unchanged.
std::string UpCaseStr(const std::string& s);
std::string IntToShortStr(std::int32_t n);
// Removes leading, then trailing blanks (code 32 only) in place.
void TrimBlanks(std::string& s);

// ---- Files ---------------------------------------------------------------------------------
// True when the name is not empty, names no folder and the file opens for reading.
bool FileExistsIO(const std::string& name);

} // namespace pvz
