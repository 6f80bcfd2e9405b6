#pragma once
// The Weather menu: its drop-down (commit of the focused field), "&Select Data Location",
// "&Change/View Data", "&Add New Data", "Create New Data File", and the location field of the
// system window, which opens the location dialog when clicked. The dialogs are owned by the
// frame and made on first use.
#include <functional>

namespace pvz {

class CaseDocument;

class MainWindow;
class LocationDialog;
class WeatherFileDialog;
class WeatherDataDialog;
class NewWeatherFileDialog;

struct WeatherMenuHooks {
    // Opens the weather data editor; addNew: on a new location of the current file. Returns
    // whether it closed with OK. While it is unset, "&Add New Data" stays disabled.
    std::function<bool(bool addNew)> showWeatherEditor;
};
WeatherMenuHooks& weatherMenuHooks();

// The dialogs, made on first use (null without a frame).
LocationDialog* theLocationDialog();
WeatherFileDialog* theWeatherFileDialog();
WeatherDataDialog* weatherDataDialog();
NewWeatherFileDialog* newWeatherFileDialog();

// Attaches the menu's commands and drop-down handler to the frame, and
// the location dialog to the location field of the system window.
void installWeatherMenu(MainWindow& app);

// The drop-down: commits the focused field; when that is refused the menu's items stay as they
// were, otherwise "&Add New Data" (when the editor is there) and "Create New Data File" are
// enabled.
void weatherMenuOpened(MainWindow& app);
// Shows the location dialog.
void selectLocationCommand();
// Shows the weather data editor on the current location.
void changeViewWeatherCommand();
// Shows the file dialog; when a file is chosen, the editor opens on a new location of it. When
// the editor is cancelled the weather file is the one it was before.
void addNewWeatherCommand(CaseDocument& document);
// Shows the builder of new weather files.
void createWeatherFileCommand();

} // namespace pvz
