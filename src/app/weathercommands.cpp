#include "app/weathercommands.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "model/appstate.h"
#include "weather/locationdialog.h"
#include "weather/newweatherfiledialog.h"
#include "weather/weatherdatadialog.h"
#include "weather/weatherfiledialog.h"

#include <QAction>
#include <QPointer>

namespace pvz {
namespace {

// The frame that owns the dialogs, known once the menu is installed.
QPointer<MainWindow>& ownerFrame() {
    static QPointer<MainWindow> f;
    return f;
}

// The frame's weather dialog of the given kind, made when first asked for (appwindows.h).
template <class Dialog> Dialog* weatherDialog() {
    MainWindow* app = ownerFrame();
    return app ? &keptDialog<Dialog>(*app, app->document()) : nullptr;
}

void enableAddNew(MainWindow& app) {
    if (QAction* a = app.action("actionAddNewWeather"))
        a->setEnabled(static_cast<bool>(weatherMenuHooks().showWeatherEditor));
}

// A menu command: the focused field is committed first; a refused entry stops the command.
void addCommand(MainWindow& app, const char* name, void (*command)()) {
    app.setCommand(name, [command] {
        if (!commitFocusedField()) return;
        command();
    });
}

} // namespace

WeatherMenuHooks& weatherMenuHooks() {
    static WeatherMenuHooks h;
    return h;
}

LocationDialog* theLocationDialog() {
    return weatherDialog<LocationDialog>();
}
WeatherFileDialog* theWeatherFileDialog() {
    return weatherDialog<WeatherFileDialog>();
}
WeatherDataDialog* weatherDataDialog() {
    return weatherDialog<WeatherDataDialog>();
}
NewWeatherFileDialog* newWeatherFileDialog() {
    return weatherDialog<NewWeatherFileDialog>();
}

void weatherMenuOpened(MainWindow& app) {
    if (!commitFocusedField()) return;
    enableAddNew(app);
}

void selectLocationCommand() {
    if (auto* d = theLocationDialog()) d->showModal();
}

void changeViewWeatherCommand() {
    auto& open = weatherMenuHooks().showWeatherEditor;
    if (open) open(false);
}

void addNewWeatherCommand(CaseDocument& document) {
    auto& open = weatherMenuHooks().showWeatherEditor;
    if (!open) return;
    auto* d = theWeatherFileDialog();
    if (!d) return;
    const String15 before = document.state().loc.weatherFileName;
    if (!d->showModal()) return;
    if (!open(true)) document.setWeatherFileName(before);
}

void createWeatherFileCommand() {
    if (auto* d = newWeatherFileDialog()) d->showModal();
}

void installWeatherMenu(MainWindow& app) {
    ownerFrame() = &app;
    weatherMenuHooks().showWeatherEditor = [](bool addNew) {
        WeatherDataDialog* d = weatherDataDialog();
        return d && d->showModal(addNew);
    };
    app.setMenuOpenHandler("menuWeather", [&app] { weatherMenuOpened(app); });
    addCommand(app, "actionSelectLocation", &selectLocationCommand);
    addCommand(app, "actionChangeViewWeather", &changeViewWeatherCommand);
    app.setCommand("actionAddNewWeather", [&app] {
        if (commitFocusedField()) addNewWeatherCommand(app.document());
    });
    addCommand(app, "actionCreateWeatherFile", &createWeatherFileCommand);
    enableAddNew(app);
    inputWindowHooks().showLocationDialog = [](NumberField&) { selectLocationCommand(); };
}

} // namespace pvz
