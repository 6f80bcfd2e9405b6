#pragma once
// Choosing a weather file: the file list shared by the weather dialogs, and the dialog
// "Select the Weather File" that chooses a file alone (before a new location is added to it).
#include "model/caseeditor.h"
#include "model/appstate.h"

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace pvz {

// Item data role holding an entry's file name (UTF-8) in a file list.
inline constexpr int WeatherFileNameRole = Qt::UserRole + 1;

// Fills a dialog's file list with the weather files of the program folder (only names that fit
// the 15-character file-name field) and selects the current one, fileName; when fileName is not
// there the first file becomes current. With no file the list stays empty, a note over it says
// that the program folder (named) holds no weather file, and fileName keeps its value. Returns
// the selected row, -1 when the list is empty. Emits no selection signals.
int fillWeatherFileList(const std::string& programDir, String15& fileName, QListWidget* list);

// Monospace font of the weather dialogs' lists, 13 pixels high.
QFont weatherListFont();

// The common frame of a weather dialog: name, caption, modal, fixed client size, and the bold
// 8-point sans-serif font its controls take.
void setUpWeatherDialog(QDialog* dialog, const char* objectName, const char* caption, int width, int height);

// Builds a weather dialog's file list at the left: the caption "Filename" (FileListCaption) over a
// single-selection list (FileList) in the lists' font, with its hidden note for an empty folder
// (NoWeatherFileNote).
void addWeatherFileList(QWidget* dialog, QLabel*& label, QListWidget*& list);
// The note of a file list that fillWeatherFileList shows when the folder holds no weather file.
QLabel* noWeatherFileNote(const QListWidget* list);

// Base of the weather dialogs that choose a file (and a location). A dialog works on its own copy
// of the current location, taken when it is activated; only a taken OK hands the choice to the
// case (through the CaseEditor), so any other close leaves the case as it was.
class WeatherChoiceDialog : public QDialog {
    Q_OBJECT
public:
    WeatherChoiceDialog(CaseEditor& editor, QWidget* parent, Qt::WindowFlags flags);

    // Takes the current location as the dialog's starting choice and lists the files.
    virtual void activate() = 0;
    // Activates the dialog and runs it modally. Returns true when OK took a choice.
    bool showModal();
    // The location as chosen so far (the file and the location number while browsing).
    const LocationData& chosenLocation() const { return chosen_; }

protected:
    const AppState& st() const { return editor_.state(); }

    CaseEditor& editor_;
    LocationData chosen_;
    bool taken_ = false;
};

class WeatherFileDialog : public WeatherChoiceDialog {
    Q_OBJECT
public:
    explicit WeatherFileDialog(CaseEditor& editor, QWidget* parent = nullptr);

    QLabel* FileListCaption = nullptr;
    QListWidget* FileList = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void activate() override;
    // The selected file becomes the case's weather file. False (nothing changed) when no file is
    // selected.
    bool okClicked();

private:
    void updateOk();
};

} // namespace pvz
