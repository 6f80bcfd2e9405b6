#pragma once
// "Create New Data File": a new weather file built from locations of the weather files of the
// program folder. The user browses the files, adds locations of each to the list of chosen
// locations (which keeps the order in which they were added, and keeps its entries after OK for
// the next showing; Cancel drops them), and saves: the new file holds the chosen locations'
// records, copied byte for byte in list order. Building a file does not change the current
// location.
#include "weather/core/weatherfilewriter.h"
#include "weather/weatherfiledialog.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace pvz {

class NewWeatherFileDialog : public WeatherChoiceDialog {
    Q_OBJECT
public:
    explicit NewWeatherFileDialog(CaseEditor& editor, QWidget* parent = nullptr);

    QLabel* filesLabel = nullptr;
    QListWidget* fileList = nullptr; // the weather files
    QLabel* locationsLabel = nullptr;
    QListWidget* locationList = nullptr; // the locations of the browsed file, in file order
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QLabel* chosenLabel = nullptr;
    QListWidget* chosenList = nullptr; // location name, then its file; each with its file and number
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Lists the files anew, the current one first browsed, and records what leaving restores.
    void activate() override;
    // Lists the locations of the file in the file list's row (browsing it).
    void browseFile(int row);
    // Add: the selected locations, in list order, at the end of the chosen list.
    void addSelected();
    // Remove: the selected entries of the chosen list.
    void removeSelected();
    // OK: asks for the new file's name and writes it. Stays open (false) when the user cancels
    // or the file cannot be built (the message says why; nothing is written).
    bool okClick();
    // Cancel (also Escape and the close button): the chosen list is emptied.
    void reject() override;

    // The chosen locations in list order.
    std::vector<ChosenLocation> chosen() const;
    // The file whose locations are listed.
    const std::string& browsedFile() const { return browsedFile_; }

private:
    void updateButtons();

    std::string browsedFile_;
};

} // namespace pvz
