#pragma once
// The load window: the hourly electrical load (W) of the average day of each month, one tab per
// month and a "Chg. All" tab whose entries apply to every month; and the Load menu's commands
// (the window, and reading and writing load files).
#include "model/appstate.h"

#include <QDialog>
#include <QString>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;
class QTabBar;

namespace pvz {

class CaseDocument;
class MainWindow;

class LoadWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoadWindow(CaseDocument& doc, QWidget* parent = nullptr);

    // Each showing starts here: the backup for Cancel, the row of the selected tab, the fields.
    void activate();
    // Shows the load of the selected tab's row in the 24 fields.
    void fillHourFields();
    // Commits hour field h (1..24) as on leaving it, through the document. Returns false when
    // its text was refused: then the field keeps the focus with its text selected, a box says
    // why (with the beep), and the load is unchanged.
    bool commitField(int h);
    // Paste into hour field h: a clipboard holding several values (a column or a row of cells,
    // or numbers between blanks) gives them to hour h and the hours after it, all or (with a box
    // saying why) none; an empty cell between them keeps its hour as it is. One value is pasted
    // without the white space around it. Returns false when the field's own paste does the same.
    bool pasteIntoHours(int h);
    // The tab strip moved to tab `index` (0 "Chg. All", 1..12 the months).
    void tabChanged(int index);
    // OK: commits the focused field (staying open when it is refused); on the "Chg. All" tab,
    // when a field of that tab was changed during this showing, every month takes its row.
    void okClicked();
    // Cancel: the load as it was when the window was shown.
    void cancelClicked();

    // Activates the window and runs it modally (through the dialog layer).
    int execModal();

    QLineEdit* hourField(int h) const { return edits_[static_cast<std::size_t>(h)]; }
    QTabBar* Tabs = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    LoadTable LoadAtOpening{};
    int im = 1;          // row of Load shown: 0 "Chg. All", 1..12 the months
    QString TextAtFocus; // text of an hour field when it got the focus

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int fieldNo(const QObject* o) const;
    void refuse(int h, const std::string& message);

    CaseDocument& doc_;
    std::array<QLineEdit*, 25> edits_{}; // [1..24]
    bool allTabEdited_ = false;          // a "Chg. All" field was changed during this showing
    int refused_ = 0;                    // field whose last commit was refused, until it commits
    std::string refusalMessage_;         // the reason of a refusal not yet shown
    bool closing_ = false;               // focus moves while closing commit nothing
    bool fileChangedAtActivation_ = false;
};

// ---- Load menu ----------------------------------------------------------------------------
inline constexpr const char* LoadFileFilter =
    "PV Zorven Load Files (*.ELD *.eld);;Text Files (*.TXT *.txt);;All Files (*)";

// "Change/View Load": the load window, modally.
void showLoadWindowCommand(LoadWindow& form);
// "Open Load File": asks for a file (the dialog starts in folder) and reads it into the load; a
// faulty file is reported and changes nothing.
void openLoadFileCommand(QWidget* parent, CaseDocument& doc, const QString& folder);
// "Save Load File": asks for a file name (the dialog starts in folder, offering name) and writes
// the load; failures are reported.
void saveLoadFileCommand(QWidget* parent, const CaseDocument& doc, const QString& folder,
                         const QString& name);

// The load window of the running program, made on first use; null without a frame.
LoadWindow* theLoadWindow();
// Attaches the Load menu's commands to the frame.
void installLoadCommands(MainWindow& app);

} // namespace pvz
