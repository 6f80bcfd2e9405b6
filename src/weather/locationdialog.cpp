/*
 * A dialog for picking a location from a weather file of the program folder and handing it to the
 * case. activate copies the current location into chosen_, fills the file list with the current
 * file selected, and lists that file's locations. Choosing a file or a sort order rebuilds the
 * location list from chosen_.weatherFileName. OK reads the selected record into a copy and only on
 * success updates chosen_, passes it to the editor, sets taken_ and accepts.
 */
#include "weather/locationdialog.h"

#include "gui/dialogs.h"
#include "gui/helpcontext.h"
#include "model/messages.h"
#include "model/filesafety/recovery.h"
#include "weather/core/weatherfile.h"
#include "weather/weatherfiledialog.h"

#include <QByteArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace pvz {

LocationDialog::LocationDialog(CaseEditor& editor, QWidget* parent)
    : WeatherChoiceDialog(editor, parent,
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
    setUpWeatherDialog(this, "LocationDialog", "Select Weather Data", 466, 241);
    setHelpContext(this, 601); // F1 in the dialog

    addWeatherFileList(this, FileListCaption, FileList);

    LocationList = new QListWidget(this);
    LocationList->setObjectName("LocationList");
    LocationList->setGeometry(150, 24, 291, 165);
    LocationList->setFont(weatherListFont());
    LocationList->setSelectionMode(QAbstractItemView::SingleSelection);
    LocationList->setUniformItemSizes(true);

    SortCaption = new QLabel("Sort by: ", this);
    SortCaption->setObjectName("SortCaption");
    SortCaption->setGeometry(8, 205, 56, 20);
    ByCityButton = new QRadioButton("City", this);
    ByCityButton->setObjectName("ByCityButton");
    ByCityButton->setGeometry(64, 203, 60, 24);
    ByCityButton->setChecked(true);
    ByStateButton = new QRadioButton("State", this);
    ByStateButton->setObjectName("ByStateButton");
    ByStateButton->setGeometry(124, 203, 64, 24);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(272, 201, 80, 27);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(361, 201, 80, 27);

    // A row of -1 (no current file) is ignored.
    connect(FileList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) fileClicked(row);
    });
    // Toggling fires on both buttons, once off and once on, so reacting only to "on" rebuilds the
    // list once per switch.
    for (QRadioButton* sortButton : {ByCityButton, ByStateButton})
        connect(sortButton, &QRadioButton::toggled, this, [this](bool on) {
            if (on) fillLocationList();
        });
    connect(LocationList, &QListWidget::itemSelectionChanged, this, [this] { updateOk(); });
    // A double click runs the same path as OK, with the same checks and the same dialog close.
    connect(LocationList, &QListWidget::itemDoubleClicked, OkButton, &QPushButton::click);
    // taken_ is set and the dialog closed only when okClicked succeeded; otherwise the dialog
    // stays open.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (!okClicked()) return;
        taken_ = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &LocationDialog::reject);
    updateOk();
}

LocationOrder LocationDialog::order() const {
    return ByStateButton->isChecked() ? LocationOrder::State : LocationOrder::City;
}

void LocationDialog::updateOk() {
    OkButton->setEnabled(!LocationList->selectedItems().isEmpty());
}

void LocationDialog::activate() {
    // The dialog works on this copy, so the case stays unchanged until OK.
    chosen_ = st().loc;
    // The row shown is the current file's, so a click on any other file lists that file.
    LastFileRow = fillWeatherFileList(st().programDir, chosen_.weatherFileName, FileList);
    // Lists locations only if the file list's current row holds chosen_.weatherFileName.
    fillLocationList();
    LocationList->setFocus();
}

void LocationDialog::fillLocationList() {
    // Signals are blocked while the list is rebuilt, so updateOk is called explicitly afterwards.
    const QSignalBlocker block(LocationList);
    LocationList->clear();
    // Only a file of the list is read: with no weather file in the folder there is nothing to list.
    const QListWidgetItem* file = FileList->currentItem();
    const std::string name = chosen_.weatherFileName.utf8();
    if (!file || file->data(WeatherFileNameRole).toString().toStdString() != name) {
        updateOk();
        return;
    }
    std::vector<std::string> names;
    std::string error;
    const std::string path = weatherFilePath(st().programDir, name);
    // The && skips reading names when offerInterruptedSave fails; after a failed read, names keeps
    // what was read before the failure and is still listed.
    const bool ok =
        offerInterruptedSave(path, isWholeWeatherFile, error) && readLocationNames(path, names, error);
    const std::vector<LocationEntry> list = buildLocationList(names, order());
    for (const LocationEntry& e : list) {
        // The text shown is converted from Windows-1252, while the raw bytes are stored so that OK
        // can keep the name exactly as the file has it.
        auto* item = new QListWidgetItem(QString::fromStdString(cp1252ToUtf8(e.text)), LocationList);
        item->setData(LocationNumberRole, e.number);
        item->setData(LocationBytesRole, QByteArray::fromStdString(e.text));
    }
    // Returns -1 when the chosen location is not in this file; the list then shows its top with
    // nothing selected.
    const int sel = findLocationEntry(list, chosen_.cityName, chosen_.cityNumber);
    if (sel >= 0) {
        LocationList->setCurrentRow(sel);
        LocationList->scrollToItem(LocationList->item(sel), QAbstractItemView::PositionAtCenter);
    } else {
        LocationList->scrollToTop();
    }
    updateOk();
    // The error is shown after the list is filled, so any partial list stays visible behind it.
    if (!ok) showMessage(error, MsgError, true);
}

// Reloads only for a row different from the one shown, and always records the row as shown.
void LocationDialog::fileClicked(int row) {
    if (row != LastFileRow) {
        const QListWidgetItem* item = FileList->item(row);
        if (item) {
            chosen_.weatherFileName.assignUtf8(item->data(WeatherFileNameRole).toString().toStdString());
            fillLocationList();
        }
    }
    LastFileRow = row;
}

bool LocationDialog::okClicked() {
    const QList<QListWidgetItem*> sel = LocationList->selectedItems();
    if (sel.isEmpty()) return false;
    const QListWidgetItem* item = sel.front();
    // Works on a copy, so a failed read leaves chosen_ and the case untouched.
    LocationData loc = chosen_;
    loc.cityNumber = static_cast<std::int16_t>(item->data(LocationNumberRole).toInt());
    loc.cityName.assignBytes(item->data(LocationBytesRole).toByteArray().toStdString());
    std::string error;
    if (!readWeatherRecordInto(st(), loc.weatherFileName.utf8(), loc.cityNumber, loc, error)) {
        showMessage(error, MsgError, true);
        return false;
    }
    chosen_ = loc;
    editor_.setLocation(chosen_);
    return true;
}

} // namespace pvz
