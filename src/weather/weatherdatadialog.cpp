/*
 * Runs the weather data dialog. A table model reads the cells of an edited copy of the location,
 * and a table view and cell delegate route Copy, Paste and Enter to the dialog. The dialog checks
 * every typed or pasted cell and the latitude before storing them. activate copies the current
 * location into edited_ and resets the grid, so it must run before each showing; showModal does
 * both. A refused cell text waits in refused_ until it is reported, either on the next event-loop
 * turn or by the button that took the focus, and then its cell reopens on that text.
 */
#include "weather/weatherdatadialog.h"

#include "engine/locationcheck.h"
#include "gui/dialogs.h"
#include "gui/helpcontext.h"
#include "model/cp1252.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "model/unitswitch.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"
#include "weather/core/weatherfilewriter.h"
#include "weather/core/weathertable.h"
#include "weather/weatherfiledialog.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace pvz {

// The grid's cells, read from the edited location each time they are shown: months down,
// the four quantities across, headed by their names and units.
class WeatherTableModel : public QAbstractTableModel {
public:
    using CellEdit = std::function<bool(int month, int column, const QString& text)>;

    // rec_ and units_ are references, not copies, so they must outlive the model. Cells read
    // through them show later changes once dataChanged is emitted.
    WeatherTableModel(const WeatherRecord& rec, const UnitSystemType& units, CellEdit edit, QObject* parent)
        : QAbstractTableModel(parent), rec_(rec), units_(units), edit_(std::move(edit)) {}

    // Twelve month rows and WeatherColumnCount columns, at the top level only. A valid parent has
    // no children, as a flat table model requires.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 12; }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : WeatherColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Model rows and columns count from zero, but the weather helpers take month 1..12 and
        // column 1..WeatherColumnCount, hence the +1: row 0, column 2 asks for January's third
        // quantity.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(weatherCellText(rec_, index.row() + 1, index.column() + 1));
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Only EditRole writes, and the dialog's callback decides. On refusal it stores nothing and
    // returns false, so the view keeps the old value. dataChanged is emitted for this one cell
    // only after a value is stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        if (!edit_(index.row() + 1, index.column() + 1, value.toString())) return false;
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                               : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
        // MonthNames is indexed with section + 1, so heading row 0 reads entry 1.
        if (orientation == Qt::Vertical)
            return QString::fromLatin1(MonthNames[static_cast<std::size_t>(section + 1)]);
        const int column = section + 1;
        // The screen raises the exponent that the printout writes with a caret.
        QString unit = QString::fromStdString(weatherUnitText(column, units_));
        unit.replace(QStringLiteral("^2"), QStringLiteral("²"));
        return QString::fromLatin1(weatherColumn(column).heading) + QLatin1Char('\n') + unit;
    }
    // Marks all 12 × WeatherColumnCount cells and every column heading changed. A paste or a
    // handed-over edit can touch many cells, and the units in the headings may differ between
    // showings.
    void refresh() {
        emit dataChanged(index(0, 0), index(11, WeatherColumnCount - 1));
        emit headerDataChanged(Qt::Horizontal, 0, WeatherColumnCount - 1);
    }

private:
    // Bound to the dialog's edited_.weather, so when activate assigns edited_ the grid sees the
    // new copy without a new model.
    const WeatherRecord& rec_;
    const UnitSystemType& units_;
    CellEdit edit_;
};

namespace {

// Grid geometry in pixels. The constructor sizes the view from these so that every month and
// column fits without scroll bars.
constexpr int RowHeight = 20;
constexpr int ColumnWidth = 90;
constexpr int HeadingHeight = 38;
constexpr int MonthColumnWidth = 50;

// Return or keypad Enter, but not with Ctrl, which is left to the dialog's OK shortcut.
bool isEnterKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & Qt::ControlModifier);
}

} // namespace

// A view has an editor only in EditingState. The editor is found as the current cell's index
// widget and cast, so an editor that is not a QLineEdit also gives nullptr.
QLineEdit* WeatherGrid::openEditor() const {
    return state() == EditingState ? qobject_cast<QLineEdit*>(indexWidget(currentIndex())) : nullptr;
}

void WeatherGrid::dropEditor() {
    // NoHint closes the editor without committing: setModelData is not called and the typed text
    // is discarded.
    if (QWidget* editor = openEditor()) closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Row 11, December, has no row below, so the current cell stays where it is.
void WeatherGrid::moveDown() {
    const QModelIndex at = currentIndex();
    if (at.isValid() && at.row() + 1 < model()->rowCount())
        setCurrentIndex(at.sibling(at.row() + 1, at.column()));
}

// Copy and Paste are raised as signals rather than handled here, so the dialog can first hand over
// an open editor and honour its buttons' enabled state. Enter moves down instead of starting an
// edit.
void WeatherGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return;
    }
    if (isEnterKey(event)) {
        moveDown();
        return;
    }
    QTableView::keyPressEvent(event);
}

// An editor the user did not type into hands nothing over, so a cell whose text shows a rounded
// value keeps its full stored value. Other editor types go through as usual.
void WeatherCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    if (line && !line->isModified()) return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Enter is swallowed here, before the base filter would commit and close the editor, so the dialog
// can hand the text over and check it itself. Ctrl+Enter passes on toward the OK shortcut.
bool WeatherCellDelegate::eventFilter(QObject* editor, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
        emit enterPressed();
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the close, minimize and
// maximize buttons.
WeatherDataDialog::WeatherDataDialog(CaseEditor& editor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), editor_(editor),
      st_(editor.state()) {
    setUpWeatherDialog(this, "ChgViewDlg", "Change or View Weather Data", 432, 382);

    auto* cityLabel = new QLabel("City:", this);
    cityLabel->setGeometry(8, 12, 32, 17);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName("CityName");
    nameEdit->setGeometry(42, 10, 200, 21);
    nameEdit->setMaxLength(32);
    cityLabel->setBuddy(nameEdit);
    auto* latitudeLabel = new QLabel("Latitude:", this);
    latitudeLabel->setGeometry(262, 12, 60, 17);
    latitudeEdit = new QLineEdit(this);
    latitudeEdit->setObjectName("Latitude");
    latitudeEdit->setGeometry(324, 10, 52, 21);
    latitudeEdit->setAlignment(Qt::AlignRight);
    latitudeLabel->setBuddy(latitudeEdit);
    auto* degreeLabel = new QLabel("°", this);
    degreeLabel->setGeometry(379, 10, 10, 17);

    // The model reads edited_.weather and sends each typed cell through typeCell, so the grid
    // always shows the copy under edit, never the current location.
    model_ = new WeatherTableModel(
        edited_.weather, st_.cs.unitSystem,
        [this](int month, int column, const QString& text) { return typeCell(month, column, text); }, this);
    grid = new WeatherGrid(this);
    grid->setObjectName("Grid");
    grid->setModel(model_);
    auto* cellDelegate = new WeatherCellDelegate(grid);
    grid->setItemDelegate(cellDelegate);
    QFont gridFont = font();
    gridFont.setBold(false);
    grid->setFont(gridFont);
    QFont headingFont = font();
    grid->horizontalHeader()->setFont(headingFont);
    grid->verticalHeader()->setFont(headingFont);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->horizontalHeader()->setFixedHeight(HeadingHeight);
    grid->verticalHeader()->setFixedWidth(MonthColumnWidth);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setHighlightSections(false);
    grid->setCornerButtonEnabled(false);
    // ContiguousSelection keeps the selection one rectangle, so the bounding box that
    // copySelection copies is exactly the selected cells.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized to its content plus the frame on both sides. With four columns this is 50 + 4 × 90 =
    // 410 pixels wide and 38 + 12 × 20 = 278 pixels high, before the frame.
    const int frame = 2 * grid->frameWidth();
    grid->setGeometry(6, 40, MonthColumnWidth + WeatherColumnCount * ColumnWidth + frame,
                      HeadingHeight + 12 * RowHeight + frame);

    // setAutoDefault(false) keeps a focused button from taking Enter away from the grid.
    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(x, 345, 75, 27);
        b->setAutoDefault(false);
        return b;
    };
    // No default button: Enter belongs to the grid. OK is Alt+O or Ctrl+Enter.
    okButton = button("OkButton", "&OK", 6);
    copyButton = button("CopyBtn", "Copy", 93);
    pasteButton = button("PasteBtn", "Paste", 180);
    archiveButton = button("Archive", "Archive", 267);
    cancelButton = button("CancelButton", "Cancel", 351);
    setTabOrder(nameEdit, latitudeEdit);
    setTabOrder(latitudeEdit, grid);

    connect(okButton, &QPushButton::clicked, this, [this] { okClick(); });
    connect(copyButton, &QPushButton::clicked, this, [this] { copySelection(); });
    connect(pasteButton, &QPushButton::clicked, this, [this] { paste(); });
    connect(archiveButton, &QPushButton::clicked, this, [this] { archiveClick(); });
    connect(cancelButton, &QPushButton::clicked, this, &WeatherDataDialog::reject);
    // Both Ctrl+Return and Ctrl+Enter click OK, so the shortcut takes the same path as a mouse
    // click, including the check of the edited cell.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, okButton, &QPushButton::click);
    // A button pressed while a cell was being edited reports a refusal of that cell when it is
    // clicked; released without a click, the refusal is reported then.
    for (QPushButton* b : {okButton, copyButton, pasteButton, archiveButton, cancelButton})
        connect(b, &QPushButton::released, this, [this] {
            // The zero-delay timer runs after any click has been handled. A click that already
            // reported the refusal cleared refused_, so each refusal is shown once; isVisible
            // skips it once the dialog has closed.
            QTimer::singleShot(0, this, [this] {
                if (refused_ && isVisible()) reportRefusal();
            });
        });
    connect(cellDelegate, &WeatherCellDelegate::enterPressed, this, [this] { enterInCell(); });
    connect(grid, &WeatherGrid::copyRequested, this, [this] {
        // The keys do only what the buttons would: Ctrl+C with nothing selected, or Ctrl+V with
        // empty clipboard text, does nothing.
        if (copyButton->isEnabled()) copySelection();
    });
    connect(grid, &WeatherGrid::pasteRequested, this, [this] {
        if (pasteButton->isEnabled()) paste();
    });
    // Copy and Paste are re-enabled on each selection or clipboard change, so they are enabled
    // exactly when they have something to act on.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateButtons(); });
    if (QClipboard* cb = QGuiApplication::clipboard())
        connect(cb, &QClipboard::dataChanged, this, [this] { updateButtons(); });
}

// Each showing starts again from the current location, so the edits of an earlier showing are
// gone. The refusal and any editor left open are cleared before anything else.
bool WeatherDataDialog::activate(bool addNew) {
    addNew_ = addNew;
    edited_ = st_.loc;
    refused_.reset();
    grid->dropEditor();
    if (addNew) {
        std::string error;
        // In add-new mode the copy takes the file's next location number. A negative result means
        // it has none to give, and the dialog is not shown.
        const int next = nextWeatherLocationNumber(st_.programDir, st_.loc.weatherFileName.utf8(), error);
        if (next < 0) {
            showMessage(error, MsgError, true);
            return false;
        }
        edited_.cityNumber = static_cast<std::int16_t>(next);
    }
    // F1: the topic of the command that opened the dialog.
    setHelpContext(this, addNew ? 603 : 602);
    setWindowTitle(addNew ? "Add a New Location to Weather File " +
                                QString::fromStdString(edited_.weatherFileName.utf8())
                          : QStringLiteral("Change or View Weather Data"));
    refreshEdits();
    model_->refresh();
    // With no cell current, a Paste right after opening starts at January, column 1.
    grid->clearSelection();
    grid->setCurrentIndex(QModelIndex());
    updateButtons();
    if (addNew) {
        // The new location needs a name of its own: typing replaces the current one's.
        nameEdit->setFocus();
        nameEdit->selectAll();
    } else {
        grid->setFocus();
    }
    return true;
}

bool WeatherDataDialog::showModal(bool addNew) {
    if (!activate(addNew)) return false;
    return Dialogs::exec(*this) == QDialog::Accepted;
}

void WeatherDataDialog::refreshEdits() {
    nameEdit->setText(QString::fromStdString(edited_.weather.cityName.utf8()));
    latitudeEdit->setText(QString::fromStdString(latitudeText(edited_.weather.latitude)));
}

// Paste is enabled only when the clipboard has non-empty text; a missing clipboard counts as
// empty.
void WeatherDataDialog::updateButtons() {
    copyButton->setEnabled(grid->selectionModel()->hasSelection());
    const QClipboard* cb = QGuiApplication::clipboard();
    pasteButton->setEnabled(cb && !cb->text().isEmpty());
}

// The text is read in the units shown, so the same text stores different values under SI and
// English. A refused text leaves edited_ unchanged and is kept, with its month, column and reason,
// for the report.
bool WeatherDataDialog::storeCellText(int month, int column, const QString& text) {
    const std::string typed = text.toStdString();
    double value = 0;
    std::string error;
    if (!readWeatherCell(typed, month, column, unitsShown(), value, error)) {
        refused_ = RefusedCell{month, column, text, error};
        return false;
    }
    setWeatherCell(edited_.weather, month, column, value);
    return true;
}

// The path of the model's setData: the value is stored, or its report is deferred until the editor
// has closed.
bool WeatherDataDialog::typeCell(int month, int column, const QString& text) {
    if (storeCellText(month, column, text)) return true;
    reportRefusalLater();
    return false;
}

void WeatherDataDialog::reportRefusalLater() {
    // The editor hands its text over as it closes; a box shown then would take the focus from
    // it midway. A button of this dialog that took the focus reports the refusal as it acts.
    const auto* pressed = qobject_cast<const QPushButton*>(QApplication::focusWidget());
    // Returning leaves refused_ set; the button's released handler or its own checkEditedCell
    // reports it.
    if (pressed && pressed->window() == this) return;
    // Deferred to the next event-loop turn so the editor can finish closing. The check of refused_
    // skips the report when a button has already made it.
    QTimer::singleShot(0, this, [this] {
        if (refused_) reportRefusal();
    });
}

void WeatherDataDialog::reportRefusal() {
    // refused_ is copied and cleared before the message, so a pending timer that fires while the
    // message is up finds nothing left to report.
    const RefusedCell refused = *refused_;
    refused_.reset();
    grid->dropEditor();
    const QModelIndex cell = model_->index(refused.month - 1, refused.column - 1);
    grid->setCurrentIndex(cell);
    showMessage(refused.error, MsgError, true);
    grid->setFocus();
    // A fresh editor opens on the refused cell and is then filled with the refused text in place
    // of the stored value.
    grid->edit(cell);
    if (QLineEdit* editor = grid->openEditor()) {
        editor->setText(refused.text);
        // The refused text is the user's entry still: handed over again as it stands.
        editor->setModified(true);
        editor->selectAll();
        editor->setFocus();
    }
}

// The text is read and the editor dropped before storing, bypassing setData and typeCell's
// deferred report, so the caller chooses how to report. No editor, or an editor left unmodified,
// counts as accepted.
bool WeatherDataDialog::handOverEditedCell() {
    QLineEdit* editor = grid->openEditor();
    if (!editor) return true;
    const QModelIndex at = grid->currentIndex();
    const QString text = editor->text();
    const bool edited = editor->isModified();
    grid->dropEditor();
    // A cell left without editing keeps the value it holds.
    if (!edited) return true;
    if (!storeCellText(at.row() + 1, at.column() + 1, text)) return false;
    // The value went into edited_ directly rather than through setData, so the view has to be
    // told.
    model_->refresh();
    return true;
}

// On refusal, storeCellText has already filled refused_; the report waits until this key event is
// over.
void WeatherDataDialog::enterInCell() {
    if (handOverEditedCell())
        grid->moveDown();
    else
        reportRefusalLater();
}

// Covers two routes to a refusal: the open editor's text is refused here, or the view already
// handed text over as the button took the focus, and typeCell left it unreported in refused_. Both
// end up in refused_, so the return value is not needed.
bool WeatherDataDialog::checkEditedCell() {
    handOverEditedCell();
    if (!refused_) return true;
    reportRefusal();
    return false;
}

// refused_ is cleared so no pending timer reports a refusal after Cancel. The editor is dropped
// without handing its text over.
void WeatherDataDialog::reject() {
    refused_.reset();
    grid->dropEditor();
    QDialog::reject();
}

void WeatherDataDialog::copySelection() {
    if (!checkEditedCell()) return;
    const QModelIndexList cells = grid->selectionModel()->selectedIndexes();
    if (cells.isEmpty()) return;
    // The bounds start at their opposite extremes, so the first cell sets them all. Selecting
    // March to May in columns 2 and 3 gives top 3, bottom 5, left 2, right 3.
    int top = 12, bottom = 1, left = WeatherColumnCount, right = 1;
    for (const QModelIndex& i : cells) {
        top = std::min(top, i.row() + 1);
        bottom = std::max(bottom, i.row() + 1);
        left = std::min(left, i.column() + 1);
        right = std::max(right, i.column() + 1);
    }
    if (!uiHooks().setClipboardText(weatherClipText(edited_.weather, top, bottom, left, right)))
        showMessage(errorNumberText(404), MsgInformation, true);
    grid->selectionModel()->setCurrentIndex(model_->index(top - 1, left - 1),
                                            QItemSelectionModel::ClearAndSelect);
}

// Pasting starts at the current cell, or at January, column 1, when none is current. Every value
// the parse returns is stored even when it also returns an error, and the error is shown after the
// grid is refreshed.
void WeatherDataDialog::paste() {
    if (!checkEditedCell()) return;
    grid->setFocus();
    const QClipboard* cb = QGuiApplication::clipboard();
    const QString text = cb ? cb->text() : QString();
    if (!text.isEmpty()) {
        const QModelIndex at = grid->currentIndex();
        const int month = at.isValid() ? at.row() + 1 : 1;
        const int column = at.isValid() ? at.column() + 1 : 1;
        const WeatherPaste p = parseWeatherPaste(text.toStdString(), month, column, unitsShown());
        for (const PastedWeatherValue& v : p.values)
            setWeatherCell(edited_.weather, v.month, v.column, v.value);
        model_->refresh();
        if (!p.error.empty()) showMessage(p.error, MsgError, true);
    }
}

// added is heldNow - heldBefore. With 10 before and 11 now the text says a location was added;
// with 10 and 12 it names the count; an equal or lower count uses the "changed" form. The retry
// number is heldNow + 1.
std::string locationsChangedText(const std::string& path, int heldBefore, int heldNow) {
    const int added = heldNow - heldBefore;
    std::string what;
    if (added > 0)
        what = "Another program has added " +
               (added == 1 ? std::string("a location") : locationCountText(added)) + " to weather file " +
               path + " since this dialog opened: it now holds " + locationCountText(heldNow) + ".";
    else
        what = "Another program has changed weather file " + path +
               " since this dialog opened: it now holds " + locationCountText(heldNow) + ", where it held " +
               locationCountText(heldBefore) + ".";
    return what + " Nothing was written.\n\nClick Archive again to add this location as number " +
           std::to_string(heldNow + 1) + ", or Cancel to leave the file as it is.";
}

// archivePath is used only to say which file was left unwritten. OK passes an empty path, and its
// message has no such sentence.
bool WeatherDataDialog::nameFitsFiles(const std::string& archivePath) {
    const QString name = nameEdit->text();
    const std::vector<std::string> outside = charactersOutsideCp1252(name.toStdString());
    if (outside.empty()) return true;
    std::string list;
    for (std::size_t i = 0; i < outside.size(); ++i) list += (i ? ", \"" : "\"") + outside[i] + "\"";
    // The name stays as typed, its first such character selected for the change.
    nameEdit->setFocus();
    const QString first = QString::fromStdString(outside.front());
    // The selection starts at the first occurrence of the character and spans its length in UTF-16
    // units, so a character outside the basic plane selects both halves of its pair.
    nameEdit->setSelection(static_cast<int>(name.indexOf(first)), static_cast<int>(first.size()));
    showMessage("The city name \"" + name.toStdString() + "\" holds " +
                    (outside.size() == 1 ? "a character" : "characters") +
                    " that weather files and case files cannot hold: " + list +
                    ". They hold the letters of Western European languages (Windows-1252); please change "
                    "the name." +
                    (archivePath.empty() ? std::string()
                                         : "\n\nNothing was written into weather file " + archivePath + "."),
                MsgError, true);
    return false;
}

bool WeatherDataDialog::takeNameAndLatitude() {
    const std::string name = nameEdit->text().toStdString();
    // The stored name is reassigned only when its text differs, and it is taken before the
    // latitude is checked.
    if (name != edited_.weather.cityName.utf8()) edited_.weather.cityName.assignUtf8(name);
    // A latitude left without editing keeps the value it holds.
    if (!latitudeEdit->isModified()) return true;
    const std::string latitude = latitudeEdit->text().toStdString();
    double value = 0;
    std::string error;
    if (!readLatitude(latitude, value, error)) {
        latitudeEdit->setFocus();
        // all selected, the caret at the start: a long entry shows its beginning, not its end
        const int n = static_cast<int>(latitudeEdit->text().size());
        latitudeEdit->setSelection(n, -n);
        showMessage(error, MsgError, true);
        return false;
    }
    // Rounded to what a six-byte real holds, so the copy matches what a weather file would keep.
    edited_.weather.latitude = roundToReal48(value);
    return true;
}

void WeatherDataDialog::keepEdits() {
    LocationData next = edited_;
    // A location renamed here is shown, and kept, under its new name.
    const bool renamed = !(next.weather.cityName == st_.loc.weather.cityName);
    if (renamed) next.cityName = next.weather.cityName;
    // The case changes (and its results are dropped) only when the location differs.
    editor_.setLocation(next);
}

bool WeatherDataDialog::okClick() {
    // The open cell is checked first, so a refusal reopens it. Next, the name's characters are
    // checked before takeNameAndLatitude copies the name into edited_, and the latitude is taken
    // last. Each failure keeps the dialog open.
    if (!checkEditedCell() || !nameFitsFiles({}) || !takeNameAndLatitude()) return false;
    keepEdits();
    QDialog::accept();
    return true;
}

UnitSystemType WeatherDataDialog::unitsShown() const {
    // Case units only when locationInCaseUnits says the case has them; otherwise English, the
    // units weather files hold.
    return locationInCaseUnits(st_.cs) ? st_.cs.unitSystem : Eng;
}

bool WeatherDataDialog::locationCalculableFromFile(std::string& error, LocationFault& fault) const {
    // Simulates the round trip: from the units shown to English, encoded into the file's bytes and
    // decoded, back to the units shown, then to SI for the check. The checked values can therefore
    // differ slightly from those typed.
    const UnitSystemType held = unitsShown();
    // The record as the file will hold it ...
    LocationData readBack = edited_;
    convertLocationUnits(readBack, held, Eng);
    std::uint8_t bytes[WeatherRecordSize];
    // A record that encoding refuses with range_error counts as calculable, so the refusal comes
    // from the write step.
    try {
        encodeWeatherRecord(readBack.weather, bytes);
    } catch (const std::range_error&) {
        fault = LocationFault::None; // the writer says why it cannot be written
        return true;
    }
    decodeWeatherRecord(bytes, readBack.weather);
    // ... as reading it gives it back to a case, and as the calculation takes it, in SI units.
    convertLocationUnits(readBack, Eng, held);
    convertLocationUnits(readBack, held, SI);
    if (checkLocationWeather(readBack.weather, held, error, nullptr, &fault)) return true;
    // The message names the values of the file. Where they read otherwise than those typed (the
    // file keeps English units in six bytes), it says so: "24745.1 kJ/m^2" is then no typing error.
    LocationData typed = edited_;
    convertLocationUnits(typed, held, SI);
    std::string typedError;
    // If the typed values fail with the same message, the file's rounding changes nothing and the
    // message stays as it is. Otherwise the fault comes from the file's values and the message
    // gets a lead-in.
    if (!checkLocationWeather(typed.weather, held, typedError) && typedError == error) return false;
    // The first letter is lowered so the message reads on after the lead-in: an error starting
    // "Value" becomes "As the weather file would hold it, value".
    if (!error.empty() && error[0] >= 'A' && error[0] <= 'Z')
        error[0] = static_cast<char>(error[0] - 'A' + 'a');
    error = (held == Eng ? "As the weather file would hold it, "
                         : "As the weather file would hold it (in English units, read back in SI units), ") +
            error;
    return false;
}

bool WeatherDataDialog::archiveClick() {
    // Steps run from silent checks to questions: the open cell, the file name, the name and
    // latitude, the round-trip check, a confirmation, and only then the write.
    if (!checkEditedCell()) return false;
    const std::string fileName = edited_.weatherFileName.utf8();
    const std::string path = weatherFilePath(st_.programDir, fileName);
    // Nothing is asked that cannot be done.
    std::string error;
    if (!checkWeatherFileName(fileName, path, "opening", error)) {
        showMessage(error, MsgError, true);
        return false;
    }
    if (!nameFitsFiles(path) || !takeNameAndLatitude()) return false;
    // A location no place can have is not written; one with a month left without a value only
    // when the user, told why, says so.
    LocationFault fault = LocationFault::None;
    if (!locationCalculableFromFile(error, fault)) {
        // Only a month left without a value may still be written, on the user's Yes; any other
        // fault stops here.
        if (fault != LocationFault::Missing) {
            showMessage(error + "\n\nNothing was written into weather file " + path + ".", MsgError, true);
            return false;
        }
        if (showMessage(error + "\n\nCalculate will refuse this location. Write it into weather file " +
                            path + " all the same?",
                        MsgArchiveAnywayYesNo, true) != BtnYes)
            return false;
    } else if (showMessage("You are about to permanently modify weather file " + path + ".  Continue?",
                           MsgWarning, false) != BtnOK) {
        return false;
    }
    // Weather files hold English units; the location on screen stays in the units shown.
    LocationData english = edited_;
    // Converts from case units only when the table shows them; otherwise the values are already in
    // English units.
    if (locationInCaseUnits(st_.cs)) convertLocationUnits(english, st_.cs.unitSystem, Eng);
    // Stays -1 unless the writer reports the file's current count, which tells a file changed by
    // another program apart from other failures.
    int locationsNow = -1;
    if (!archiveWeatherLocation(st_.programDir, fileName, english.weather, edited_.cityNumber, addNew_, error,
                                &locationsNow)) {
        if (locationsNow >= 0) {
            // Another program (another instance of this one) changed the file meanwhile: an
            // expected turn of events, and the next Archive adds the location after its new last.
            showMessage(locationsChangedText(path, edited_.cityNumber - 1, locationsNow), MsgInformation,
                        true);
            // The next Archive writes the location as number heldNow + 1, say 13 when the file now
            // holds 12, as the message promises.
            edited_.cityNumber = static_cast<std::int16_t>(locationsNow + 1);
            return false;
        }
        showMessage(error, MsgError, true);
        return false;
    }
    // The location is kept only after a successful write, so a failed archive leaves the case
    // unchanged.
    keepEdits();
    QDialog::accept();
    return true;
}

} // namespace pvz
