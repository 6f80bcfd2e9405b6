#pragma once
// The File menu's Print: the "Print" dialog offers the printable sections of the case,
// pre-selected from what is on screen, and on Print runs one print job (gui/printjob.h) in
// which the chosen sections follow one another in a fixed order (System Parameters, Economics
// Parameters, Monthly Performance, Economic Output, Weather Data, Hourly Performance, Cash Flow,
// then the chosen plots). While the job runs, "Printing in progress..." offers Abort; the run
// looks at it before each section, and an abort stops everything that would follow.
#include "gui/dialogs.h"
#include "gui/printjob.h"
#include "model/appstate.h"
#include "output/inputtable.h"

#include <QDateTime>
#include <QDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace pvz {

// Sections that other windows bring to the dialog. Unset entries leave their part of the
// dialog unavailable: without printWeatherData the "Weather Data" box is disabled; without
// plotCaptions the plot list stays hidden.
struct PrintDialogHooks {
    // Prints the current location's weather table on the job.
    std::function<void(PrintJob& job)> printWeatherData;
    // The captions of the plot window's tabs, in tab order.
    std::function<QStringList()> plotCaptions;
    // Prints plot k (1-based position in the list) on the job.
    std::function<void(PrintJob& job, int k)> printPlot;
};
PrintDialogHooks& printDialogHooks();

// Section tags of the dialog's check boxes.
enum PrintSectionTag : int {
    SystemParametersTag = 1,
    EconomicsParametersTag = 2,
    MonthlyPerformanceTag = 3,
    HourlyPerformanceTag = 4,
    EconomicOutputTag = 5,
    CashFlowTag = 6,
    WeatherDataTag = 7,
    // A printed plot is reported as PlotTagBase + its position in the list.
    PlotTagBase = 100,
};

class PrintProgressDialog : public QDialog {
    Q_OBJECT
public:
    // parent: the Print dialog; centreOn: the window it shows over (parent's when none).
    explicit PrintProgressDialog(QWidget* parent = nullptr, QWidget* centreOn = nullptr);
    ~PrintProgressDialog() override;

    QFrame* OuterFrame;
    QFrame* InnerFrame;
    QLabel* Label;
    QPushButton* OkButton; // "Abort"

    // Shows the dialog for a new run. Until endRun every key and click of the program comes to
    // the dialog, which takes none of them but a key (anywhere) and a click on Abort as a stop;
    // it never takes the keyboard focus from the window that has it.
    void startRun();
    // Hides it at the end of a run and gives the keyboard focus back to the window that had it.
    void endRun();
    // Lets the pending input through once. True when a key was pressed or the Abort button was
    // clicked (with a beep) since the run started.
    bool abortRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {} // Escape is a key like any other: it aborts, it does not close

private:
    QPointer<QWidget> centreOn_;
    bool aborted_ = false;
    bool running_ = false;
    std::unique_ptr<FocusReturn> focusReturn_;
};

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    // What the windows above the dialog tell it; unset entries count as absent windows.
    struct Sources {
        // The shown rows of input window `window` (1 system, 2 economics); nullopt without the window.
        std::function<std::optional<InputTable>(int window)> inputTable;
        // Whether input window `window` is on screen.
        std::function<bool(int window)> inputWindowShown;
        // The tab shown by the performance results window (3) or the economics results window (4).
        std::function<int(int windowNo)> resultsTab;
        // Gives the focus back to the child window that had it (after a run).
        std::function<void()> focusLastActiveWindow;
        // The case file's name for the page headers.
        std::function<QString()> caseFileName;
    };

    // st: the case whose results the run prints.
    explicit PrintDialog(const AppState& st, QWidget* parent = nullptr);

    Sources sources;
    // The printer chosen in the Printer Setup, which every print run uses.
    QPrinter& printer() { return printer_; }
    // The measuring font of the runs (face 0, size 0 unless set).
    PrintFont font;
    // The moment the page headers show; empty: the system clock.
    std::function<QDateTime()> clock;

    QPushButton* OkButton;     // "Print"
    QPushButton* CancelButton; // "Cancel"
    QCheckBox* SystemParametersBox;
    QCheckBox* EconomicsParametersBox;
    QCheckBox* MonthlyPerformanceBox;
    QCheckBox* EconomicOutputBox;
    QCheckBox* WeatherDataBox;
    QCheckBox* HourlyPerformanceBox;
    QCheckBox* CashFlowBox;
    QComboBox* MonthBox; // "All ", "Jan" .. "Dec"
    QListWidget* PlotList;
    PrintProgressDialog* ProgressDialog;

    // Prepares the sections each time before the dialog shows: those the user chose at the last
    // Print (whether that run printed or failed), and for a section not offered then, from what
    // is on screen. Sections that cannot print now are unchecked and disabled.
    void activate();
    // The print run. Closes the dialog when done; stays open when the user cancels the choice
    // of the output file.
    void okClicked();
    void cancelClicked();

    // Whether the last run was stopped (by Abort or a failure).
    bool runAborted() const { return runAborted_; }
    // Whether a print run is in progress.
    bool printing() const { return printing_; }

signals:
    // A section has been printed: its tag, or PlotTagBase + k for plot k.
    void sectionPrinted(int tag);

private:
    // What the user chose at the last Print: the sections and the month offered then, and the
    // plots by caption.
    struct Choice {
        std::map<int, bool> sections; // by section tag
        std::optional<int> month;     // index in MonthBox
        QStringList plots;
    };
    void rememberChoice();
    void applyChoice(const Choice& choice);

    void printSection(PrintJob& job, int tag);
    void stopRun(PrintJob* job);
    void focusActiveWindow();

    const AppState& st_;
    QPrinter printer_{QPrinter::HighResolution};
    bool printing_ = false;
    // The controls in the order the run visits them, with their section tags (0: none).
    std::vector<std::pair<QWidget*, int>> controls_;
    bool runAborted_ = false;
    std::optional<Choice> lastChoice_;
};

} // namespace pvz
