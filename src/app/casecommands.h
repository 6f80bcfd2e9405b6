#pragma once
// The commands that change the case model and run the calculation: the unit system and
// economics on or off (Preferences), the system kind and the array kind (System), and the
// Run/Plot drop-down with Calculate. Each command commits the focused parameter field first and
// does nothing more when that entry is refused; then it asks the case document for the change,
// and the windows follow the document.
#include "model/appstate.h"

namespace pvz {

class MainWindow;

// ---- Preferences --------------------------------------------------------------------------
// Switches the unit system (the document converts the location and the slices in use).
void switchUnitSystem(MainWindow& app, UnitSystemType to);
// Economics on (input window 2 appears and comes to the front) or off (it goes).
void switchEconomicsOn(MainWindow& app);
void switchEconomicsOff(MainWindow& app);

// ---- System -------------------------------------------------------------------------------
// A new system kind (1 utility interface, 2 battery storage, 3 stand-alone) or array kind
// (1 flat-plate, 2 CPC, 3 one-axis, 4 two-axis): window 1 follows the document and comes to the
// front.
void chooseSystemKind(MainWindow& app, int kind);
void chooseArrayKind(MainWindow& app, int kind);

// ---- Run ----------------------------------------------------------------------------------
// Calculate: commits the focused field (stops when it is refused) and calculates the case
// through the document; the results windows follow it. A calculation error is shown in the
// error box. Returns true when the calculation left valid results.
bool calculateCommand(MainWindow& app);

// ---- The menus ----------------------------------------------------------------------------
// Check marks of the Preferences and System drop-downs; the Run/Plot drop-down commits the
// focused field.
void preferencesMenuOpened(MainWindow& app);
void systemMenuOpened(MainWindow& app);
void runMenuOpened(MainWindow& app);

// Attaches the commands above to the frame's menu items and sets its input-window builder and
// its commit of the focused field.
void installCaseCommands(MainWindow& app);

} // namespace pvz
