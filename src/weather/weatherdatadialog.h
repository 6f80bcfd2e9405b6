#pragma once
// "Change or View Weather Data": the current location's monthly radiation, temperature,
// humidity ratio and reflectance in a grid (months down, quantities across, in the current
// units), with its name and latitude, all editable.
//
// The dialog works on a copy of the location. Cells are typed into in place, or pasted from
// TAB-separated clipboard text (Paste, or Ctrl+V in the grid); Copy (or Ctrl+C) puts the
// selected cells on the clipboard, Ctrl+A selects them all. Every typed or pasted value is
// checked; a refused one is named by month and column and nothing after it is stored. As in a
// spreadsheet, Enter stores the cell and moves to the one below. An emptied cell marks its month
// as having no value (NoWeatherValue), in any units and in the file.
//
// Each button first checks the cell being edited: a refused text keeps the dialog open on that
// cell, with the typed text selected for a correction (Cancel drops it without a word).
// OK and Archive refuse a name with characters that weather and case files cannot hold (outside
// Windows-1252), naming them, rather than store it changed.
//   OK       (Alt+O, Ctrl+Enter) the edited location becomes the current one, for this case only.
//   Archive  writes it into the current weather file, in place of the current location or, in
//            add-new mode, as the file's new last location (which then becomes current); the
//            file is written in English units whatever the units shown. The location is
//            checked as Calculate will read it back from the file: one with a value no place has
//            is refused with the reason; one with a month left without a value is named with the
//            reason and written only if the user agrees. When another program has added (or
//            removed) locations since the dialog opened, nothing is written: the user is told so,
//            and archiving again adds the location after the file's new last one.
//   Cancel   drops every change.
// A change of the location marks the case changed and its results invalid.
#include "engine/locationcheck.h"
#include "model/appstate.h"
#include "model/caseeditor.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pvz {

class WeatherTableModel;

// The grid: Ctrl+C and Ctrl+V are the dialog's Copy and Paste while it has the focus; Enter
// moves to the cell below.
class WeatherGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // The in-place editor of the current cell, or nullptr when none is open.
    QLineEdit* openEditor() const;
    // Closes the open editor without handing its text over.
    void dropEditor();
    // The cell below the current one becomes current (the last month stays).
    void moveDown();

signals:
    void copyRequested();
    void pasteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The grid cells' editor: Enter (without Ctrl) is reported instead of committing the text, so
// the dialog checks the text and moves on itself. An editor closed without the user's editing
// hands nothing over: the cell keeps the value it holds, which its text may show rounded.
class WeatherCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
};

// What Archive says when, in add-new mode, the weather file at path held heldBefore locations
// as the dialog opened and another program has since changed that to heldNow: nothing was
// written, and archiving again adds the location as number heldNow + 1.
std::string locationsChangedText(const std::string& path, int heldBefore, int heldNow);

class WeatherDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit WeatherDataDialog(CaseEditor& editor, QWidget* parent = nullptr);

    QLineEdit* nameEdit = nullptr;
    QLineEdit* latitudeEdit = nullptr;
    WeatherGrid* grid = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* pasteButton = nullptr;
    QPushButton* archiveButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // Prepares a showing on the current location. In add-new mode the location is to become
    // the new last location of the current weather file: the caption names the file and the
    // name is selected for the new location's name. False, with the reason shown, when that
    // file cannot be read or holds no room for another location.
    bool activate(bool addNew);
    // activate, then runs the dialog modally. True when it closed with OK or after Archive.
    bool showModal(bool addNew);

    bool addNew() const { return addNew_; }
    // The location as edited so far, in the current units.
    const LocationData& editedLocation() const { return edited_; }

    // A cell's text typed in (month 1..12, column 1..4), stored even where it reads as the text
    // the cell showed; a refused one stores nothing and is reported once the editor has closed
    // (or by the button pressed meanwhile). True when accepted. A cell left without editing
    // never comes here.
    bool typeCell(int month, int column, const QString& text);
    // Enter in the cell being edited: stores its text and moves to the cell below; a refused
    // text is reported with the cell open on it.
    void enterInCell();
    // Before a button acts: hands over the text of the cell being edited. False, with the
    // refusal reported and the cell open on the typed text, when that text (or one handed over
    // just before, as the button took the focus) is refused.
    bool checkEditedCell();
    // Copy: the selected cells onto the clipboard; the selection shrinks to its first cell.
    void copySelection();
    // Paste: clipboard text into the grid from the current cell on.
    void paste();
    // OK: takes the name and the latitude and keeps the edited location. Stays open (false)
    // when the latitude is refused.
    bool okClick();
    // Archive: checks the edited cell, the weather file's name and the latitude, asks to go on,
    // writes the location into the weather file and closes with OK. The location is checked as
    // it will be read back from the file (engine/locationcheck.h): one with a value no place has
    // is refused; one with a month left without a value is written only when the user, told
    // why, answers Yes. Stays open (false) when a check fails, the user declines or the file
    // cannot be written; the message then says why and nothing has changed.
    bool archiveClick();
    // Cancel (and Esc): drops every change, and the text of a cell being edited, silently.
    void reject() override;

private:
    // A typed text the grid refused, kept until it is reported.
    struct RefusedCell {
        int month = 0;
        int column = 0;
        QString text;
        std::string error;
    };

    // Checks a typed text and stores it; a refused one is kept in refused_.
    bool storeCellText(int month, int column, const QString& text);
    // Hands the text of the open cell editor over and closes it. False when it is refused.
    bool handOverEditedCell();
    // Reports the refused text after the current event, unless a button reports it first.
    void reportRefusalLater();
    // Shows the refusal and opens its cell again with the typed text selected.
    void reportRefusal();
    // Whether the name edit holds only characters that the weather and case files can hold;
    // otherwise false, with those characters named (and, for an archive into archivePath, that
    // nothing was written) and the first of them selected for a change.
    bool nameFitsFiles(const std::string& archivePath);
    // Takes the name and latitude edits into the edited location. False (with the latitude
    // text selected and the reason shown) when the latitude is refused.
    bool takeNameAndLatitude();
    // Whether Calculate takes the edited location as it will be read back from the weather file
    // (in English units, at six-byte precision, then in the units shown); otherwise false with
    // its reason, in the units shown, and what kind of fault it is.
    bool locationCalculableFromFile(std::string& error, LocationFault& fault) const;
    // The units the table shows: the case's once the system window has its kind, else English.
    UnitSystemType unitsShown() const;
    // The edited location becomes the current one.
    void keepEdits();
    void refreshEdits();
    void updateButtons();

    CaseEditor& editor_;
    const AppState& st_;
    LocationData edited_;
    bool addNew_ = false;
    WeatherTableModel* model_ = nullptr;
    std::optional<RefusedCell> refused_;
};

} // namespace pvz
