#include "app/casecommands.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/help.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "model/messages.h"

#include <QAction>
#include <QMenu>

namespace pvz {

namespace {

const char* const SystemItems[] = {"actionUtilityInterface", "actionBatteryStorage", "actionStandAlone"};
const char* const ArrayItems[] = {"actionFlatPlateArray", "actionCPCArray", "actionOneAxisArray",
                                  "actionTwoAxisArray"};

ChildWindow* window(int n) {
    return windowTable()[static_cast<std::size_t>(n)];
}

void bringToFront(ChildWindow* w) {
    if (w) w->bringToFront();
}

void setChecked(MainWindow& app, const char* name, bool on) {
    if (QAction* a = app.action(name)) a->setChecked(on);
}

// A refused calculation names the row it refused first: the focus goes there, as after a
// refused entry.
void focusRowNamedIn(const QString& message) {
    for (int n : {1, 2})
        if (auto* w = qobject_cast<InputWindow*>(window(n)))
            if (const int row = w->rowNamedIn(message)) {
                w->focusRow(row);
                return;
            }
}

} // namespace

// ---- Preferences --------------------------------------------------------------------------

void switchUnitSystem(MainWindow& app, UnitSystemType to) {
    if (!commitFocusedField()) return;
    app.document().setUnitSystem(to);
}

void switchEconomicsOn(MainWindow& app) {
    if (!commitFocusedField()) return;
    app.document().setEconomics(true);
    bringToFront(window(2));
}

void switchEconomicsOff(MainWindow& app) {
    if (!commitFocusedField()) return;
    app.document().setEconomics(false);
}

// ---- System -------------------------------------------------------------------------------

void chooseSystemKind(MainWindow& app, int kind) {
    if (kind < 1 || kind > 3) return;
    if (!commitFocusedField()) return;
    app.document().setSystemKind(kind);
    bringToFront(window(1));
}

void chooseArrayKind(MainWindow& app, int kind) {
    if (kind < 1 || kind > 4) return;
    if (!commitFocusedField()) return;
    app.document().setArrayKind(kind);
    bringToFront(window(1));
}

// ---- Run ----------------------------------------------------------------------------------

bool calculateCommand(MainWindow& app) {
    // The results must come from the values on screen: the focused entry is committed first.
    if (!commitFocusedField()) return false;
    appWindows().CurrentField = nullptr;
    if (!window(1)) return false;
    std::string error;
    if (app.document().calculate(error)) return true;
    showMessage(error.empty() ? std::string("The calculation failed.") : error, MsgError, true);
    focusRowNamedIn(QString::fromStdString(error));
    return false;
}

// ---- The menus ----------------------------------------------------------------------------

void preferencesMenuOpened(MainWindow& app) {
    const CaseDocument& doc = app.document();
    setChecked(app, "actionSIUnits", doc.state().cs.unitSystem == SI);
    setChecked(app, "actionEnglishUnits", doc.state().cs.unitSystem == Eng);
    setChecked(app, "actionEconomicsOn", doc.economicsOn());
    setChecked(app, "actionEconomicsOff", !doc.economicsOn());
}

void systemMenuOpened(MainWindow& app) {
    const CaseData& cs = app.document().state().cs;
    for (int k = 1; k <= 3; ++k) setChecked(app, SystemItems[k - 1], cs.windowType[1] == k);
    for (int k = 1; k <= 4; ++k) setChecked(app, ArrayItems[k - 1], cs.arrayKind == k);
}

void runMenuOpened(MainWindow&) {
    commitFocusedField();
}

void installCaseCommands(MainWindow& app) {
    app.buildInputWindow = [&app](int window) -> ChildWindow* {
        return new InputWindow(app.document(), window);
    };
    app.commitFocusedEntry = [] { return commitFocusedField(); };
    inputWindowHooks().showHelpContext = [](int context) { showHelpContext(context); };

    app.setCommand("actionSIUnits", [&app] { switchUnitSystem(app, SI); });
    app.setCommand("actionEnglishUnits", [&app] { switchUnitSystem(app, Eng); });
    app.setCommand("actionEconomicsOn", [&app] { switchEconomicsOn(app); });
    app.setCommand("actionEconomicsOff", [&app] { switchEconomicsOff(app); });
    app.setMenuOpenHandler("menuPreferences", [&app] { preferencesMenuOpened(app); });

    for (int k = 1; k <= 3; ++k) app.setCommand(SystemItems[k - 1], [&app, k] { chooseSystemKind(app, k); });
    for (int k = 1; k <= 4; ++k) app.setCommand(ArrayItems[k - 1], [&app, k] { chooseArrayKind(app, k); });
    app.setMenuOpenHandler("menuSystem", [&app] { systemMenuOpened(app); });

    app.setCommand("actionCalculate", [&app] { calculateCommand(app); });
    app.setMenuOpenHandler("menuRun", [&app] { runMenuOpened(app); });
}

} // namespace pvz
