// The window units of the program plug into the frame here: each adds one call that sets its
// builders, menu commands and drop-down handlers (see mainwindow.h). Called once at the end of
// the frame's constructor.
#include "app/casecommands.h"
#include "app/editwindowcommands.h"
#include "app/loadwindow.h"
#include "app/mainwindow.h"
#include "app/monthlydialog.h"
#include "app/plotcommands.h"
#include "app/printcommands.h"
#include "app/weathercommands.h"

namespace pvz {

void installAppExtensions(MainWindow& app) {
    installCaseCommands(app);
    installLoadCommands(app);
    installMonthlyCommand(app);
    installEditWindowCommands(app);
    installWeatherMenu(app);
    installPrintCommands(app);
    installPlotWindow(app);
}

} // namespace pvz
