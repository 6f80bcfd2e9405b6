#pragma once
// The two parameter input windows: window 1 (system: the rows of the system kind, then the rows
// of the array kind) and window 2 (economics). Each is built from the row tables and shows and
// edits the slice (window, windowType[window]) of the parameter block through the case document.
// A number field stores its value when it loses the focus, and when a command commits the focused
// field before it acts (commitFocusedField); a choice list stores its choice whenever it changes.
#include "app/casedocument.h"
#include "gui/childwindow.h"
#include "model/appstate.h"
#include "model/numfmt.h"
#include "model/rows.h"
#include "output/inputtable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pvz {

class InputWindow;

// ---- Row controls --------------------------------------------------------------------------

// A number field. Its parameter is item ItemNo of the slice (windowIndex, windowType[windowIndex])
// that its window was built for (Target): it commits into that row only, and nothing at all once
// its window is going or closed, or the case no longer lays the row out as it did (another case,
// kind or unit system).
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    NumberField(InputWindow* owner, QWidget* parent);

    int ItemNo = 0;
    int windowIndex = 0;
    FieldTarget Target;    // the row the field was made for
    int TestType = 0;      // range-check type: the magnitude of the row code
    int HelpContext = 0;   // help context: the row's help number + 1000
    double UnitOffset = 0; // SI value = UnitFactor x (English value - UnitOffset)
    double UnitFactor = 1;
    int Decimals = 0; // decimals shown
    NumberFormat form{FixedDecimal, 0};
    bool IsMonthly = false;    // the parameter is given as a series
    bool CanBeMonthly = false; // the row allows monthly values (row code >= 0)
    int SeriesNo = 0;          // series number (monthly slot, or 16..18 for a special series)
    bool HasError = false;     // the last commit was refused
    // The stored value is a series marker whose series is not there: the field shows
    // MissingSeriesText and is neither read nor calculated until a value is typed into it.
    bool MissingSeries = false;
    // The text the window last put into the field from the stored value; a field whose entry
    // was refused where it cannot take the focus back shows it again. Whether the field commits
    // is told by the edit's modified mark, which only the user's editing sets: a field left as
    // the window filled it stores nothing (its text may show the value rounded), and an entry
    // the user typed is stored even where it reads as the text shown before.
    QString ShownText;
    // A stored value as the field shows it: fixed notation with the row's decimals, or with the
    // value's own where it is a decimal of up to 11 digits with more (heldValueFormat), or exponent notation
    // with as many decimals as the field has room for when the fixed text is wider.
    QString valueText(double v) const;
    // Shows a text that stands for the stored value (no commit until the user changes it). The
    // location field shows a name from its first character, the whole name as its tool tip.
    void showText(const QString& t);
    // The field holds series exNo, shown by its word ("Monthly", "Ang Dep", "Schedule"); typing
    // is then refused until the series becomes a single value again (clearSeries).
    void showSeries(int exNo, const QString& word);
    void clearSeries();
    // The field no longer shows a missing series (the error colour and hint go).
    void clearMissingSeries();

    bool isLocationField() const { return windowIndex == 1 && ItemNo == 1; }
    // The field may still write into its row (see the class comment).
    bool mayCommit() const;
    InputWindow* inputWindow() const { return owner_; }
    // Called by the window as it is torn down: events that arrive later find no owner.
    void detachOwner() { owner_ = nullptr; }
    // The caption of the field's row label and the text of its unit label.
    QString rowCaption() const;
    QString rowUnits() const;

    // Commits the field: checks the text and stores it, or shows the error box and marks the
    // field in error. Returns false when the entry was refused. Does nothing (and returns the
    // last outcome) while another commit shows its error box; does nothing and refuses nothing
    // when the field may no longer commit (mayCommit).
    bool commit();
    // Commits as leaving the field does: a refused entry takes the focus back with its text
    // selected, or, where its window is hidden or going, the field shows its stored value again.
    void leave();

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // After a refused commit on leaving the field: the field takes the focus back with its text
    // selected; where it cannot (its window is hidden or going), it shows its stored value again.
    void reclaimFocus();
    // Selects the whole text with the caret at its start, so a long text shows its beginning.
    void selectFromStart();

    InputWindow* owner_;
};

// A choice list (choose only). Its parameter stores the chosen item's index + 1. Like a number
// field it commits only into the row it was made for (Target), and only while it may.
class ChoiceField : public QComboBox {
    Q_OBJECT
public:
    ChoiceField(InputWindow* owner, QWidget* parent);

    int ItemNo = 0;
    int windowIndex = 0;
    int TestType = 0; // the row's choice code, sign kept
    int HelpContext = 0;
    FieldTarget Target; // the row the list was made for

    InputWindow* inputWindow() const { return owner_; }
    // Called by the window as it is torn down: events that arrive later find no owner.
    void detachOwner() { owner_ = nullptr; }
    // The list may still write into its row (see NumberField::mayCommit).
    bool mayCommit() const;
    // Stores the choice (index + 1, 0 with none chosen); a different stored choice marks the case
    // changed and its results invalid, the same choice changes nothing.
    void commit();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The wheel changes the choice only while the list has the focus; otherwise it scrolls the
    // window.
    void wheelEvent(QWheelEvent* e) override;

private:
    InputWindow* owner_;
};

// The unit label of a row; shows the name of the current unit system.
class UnitLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    int UnitNo = 0;
    std::array<QString, 2> UnitText; // [SI], [Eng]
};

// The caption of a row. Tag: the row number, negative on a choice row.
class RowLabel : public QLabel {
    Q_OBJECT
public:
    RowLabel(InputWindow* owner, QWidget* parent);
    int Tag = 0;
    void detachOwner() { owner_ = nullptr; }
    void setHighlighted(bool on);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    InputWindow* owner_;
};

struct InputRow {
    RowLabel* Label = nullptr;
    NumberField* Field = nullptr;  // on every row; hidden on choice rows
    ChoiceField* Choice = nullptr; // choice rows only
    UnitLabel* Unit = nullptr;
    int Kind = 0;
    int Code = 0; // row code, sign kept
    int Help = 0;
    int ItemNo = 0;
    double Lo = 0, Hi = 0; // parametric range
};

// ---- The window ----------------------------------------------------------------------------
class InputWindow : public ChildWindow {
    Q_OBJECT
public:
    static constexpr int MaxRows = 40;
    // The text a field shows when the series its marker names is not there.
    static constexpr const char* MissingSeriesText = "Error";

    // Builds window 1 or 2 for the kind windowType[window] of the document's case, whose slice
    // the document has prepared (model/casesetup.h).
    InputWindow(CaseDocument& doc, int window, QWidget* parent = nullptr);
    ~InputWindow() override;

    CaseDocument& document() const { return doc_; }
    int windowIndex = 0;
    int MainRows = 0;
    int RowHeight = 25;
    std::array<InputRow, MaxRows + 1> Rows{}; // [1..rowCount()]
    QScrollArea* ScrollArea = nullptr;

    // Array rows appended to this window for the current array kind (window 1 only).
    int arrayRows() const;
    int rowCount() const { return MainRows + arrayRows(); }
    // The slice kind the window was built for (windowType[window] then); a new kind means a new
    // window.
    int sliceKind() const { return kind_; }
    // A field made for target may commit: the window is neither going nor closed, and the case
    // still lays the row out as it did when the field was made.
    bool takesCommitFor(const FieldTarget& target) const {
        return !BeingDestroyed && !isHidden() && doc_.isCurrent(target);
    }

    // The slice was converted into `to`: shows the stored values and the unit names of `to`.
    void showUnits(UnitSystemType to);

    // Window events.
    void activate();
    void deactivate();
    // A choice list's change: flags, the rows it shows or hides, and the commit of the choice.
    void choiceChanged(ChoiceField* t);
    // Shows or hides the rows below a choice row by its chosen item; changes nothing stored.
    void applyChoiceVisibility(ChoiceField* t);
    // Click on a row label: the row's field or list takes the focus.
    void labelClicked(RowLabel* label);
    // Colours every row label white, then the given row's yellow (0: none).
    void highlightRow(int item);

    // The shown rows as text (for Copy Window and printing).
    InputTable renderTable() const;
    // Copy Window: the window's table on the clipboard as text.
    void copyWindow();

    // The window's field that has the focus, if it is a number field.
    NumberField* focusedField() const;
    // The row a message is about: the row whose label (without trailing blanks) starts the
    // message, followed by ':' or a blank; the longest such label wins. 0 when none does.
    int rowNamedIn(const QString& message) const;
    // Brings the window to the front and puts the focus into the field or list of row `item`,
    // a field's text selected. False when the row is hidden or has neither.
    bool focusRow(int item);
    // Set before the window is hidden and destroyed by a rebuild: focus changes then commit
    // nothing.
    bool BeingDestroyed = false;

    void refreshFromState() override;

    // Sizes the window to its rows, up to the frame's height (whole rows then, the vertical
    // scroll bar beside the fields), and moves it in where it would reach past the frame. Runs
    // when the window joins the frame; the frame's commands run it again after a move.
    void fitToFrame() override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The close box: the focused entry is committed as the field is left, then the window hides.
    void closeEvent(QCloseEvent* e) override;

private:
    // The client width the rows need, with or without room for the vertical scroll bar.
    int clientWidth(bool withScrollBar) const;
    void setupRow(int i, const RowDef& def);
    void setupChoice(int i, int code);
    void showStoredValue(int i);
    void setRowShown(int item, bool shown);

    CaseDocument& doc_;
    const AppState& st_;
    int kind_ = 0;      // windowType[window] when built
    int arrayKind_ = 0; // the array kind of the array rows (window 1)
    QWidget* rowsWidget_ = nullptr;
    bool resizing_ = false;
};

// ---- Unit-level helpers --------------------------------------------------------------------

// Services of other windows that the fields call; unset ones do nothing.
struct InputWindowHooks {
    std::function<void(NumberField&)> showLocationDialog; // click on the location field
    std::function<void(NumberField&)> showMonthlyDialog;  // click on a series field
    std::function<void(int)> showHelpContext;             // F1 on a field: its help context
};
InputWindowHooks& inputWindowHooks();

// The focused number field as the menus see it (appWindows().CurrentField), or null.
NumberField* focusedNumberField();
// Commits the focused number field when there is one. Returns false when it was refused (its
// error has been shown); the field's window is then brought to the front.
bool commitFocusedField();
// True while a commit shows its error box.
bool commitInProgress();

} // namespace pvz
