#pragma once
// "Select Weather Data": the current location chosen from the weather files of the program
// folder, one location of the chosen file listed by city or by state (state code first).
//
// OK reads the chosen location's record, in the current units, and hands the location to the
// case, which marks itself changed and its results invalid when the location differs from the
// one before. Any other close leaves the case as it was.
#include "model/appstate.h"
#include "weather/core/locationlist.h"
#include "weather/weatherfiledialog.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pvz {

// Item data role holding a location entry's record number in a location list.
inline constexpr int LocationNumberRole = Qt::UserRole + 2;
// Item data role holding a location entry's text as Windows-1252 bytes (QByteArray).
inline constexpr int LocationBytesRole = Qt::UserRole + 3;

class LocationDialog : public WeatherChoiceDialog {
    Q_OBJECT
public:
    explicit LocationDialog(CaseEditor& editor, QWidget* parent = nullptr);

    QLabel* FileListCaption = nullptr;
    QListWidget* FileList = nullptr; // weather files
    QLabel* SortCaption = nullptr;
    QRadioButton* ByCityButton = nullptr;
    QRadioButton* ByStateButton = nullptr;
    QListWidget* LocationList = nullptr; // locations of the selected file
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int LastFileRow = -1; // file-list row shown last

    // Starts from the current location: lists the files, selects the current one and lists its
    // locations.
    void activate() override;
    // Rebuilds the location list from the chosen file in the chosen order and selects the entry
    // of the chosen location. A file that cannot be read is reported; the list then keeps the
    // locations read before the failure.
    void fillLocationList();
    // A file chosen in the file list: its locations are listed.
    void fileClicked(int row);
    // Takes the selected location into the case. False, with nothing changed, when no location
    // is selected or its record cannot be read (the error is shown); the dialog then stays open.
    bool okClicked();
    LocationOrder order() const;

private:
    void updateOk();
};

} // namespace pvz
