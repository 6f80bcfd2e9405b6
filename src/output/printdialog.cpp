/*
 * Runs printing from the Print dialog and shows its progress box. PrintDialog keeps its buttons
 * and section check boxes in controls_ in the order a run visits them; activate resets and enables
 * each box from the current state and then reapplies the last remembered choice, and okClicked
 * remembers the choice, asks for a destination, then prints each checked section and checked plot
 * through one PrintJob, polling the progress box between steps. While a run is on,
 * PrintProgressDialog filters the whole application's input so that only a key press or a left
 * click on Abort gets through, as the aborted_ flag that abortRequested returns. Window callbacks
 * come from sources and from the shared printDialogHooks, each tested before it is called.
 */
#include "output/printdialog.h"

#include "gui/helpcontext.h"
#include "gui/printjob.h"
#include "model/messages.h"
#include "output/printsections.h"
#include "output/printweather.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pvz {

namespace {

QFont boldFont(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

} // namespace

PrintDialogHooks& printDialogHooks() {
    // One instance, made on first use; hooks set on it reach every Print dialog.
    static PrintDialogHooks h;
    return h;
}

// ---- PrintProgressDialog ---------------------------------------------------------------------

PrintProgressDialog::PrintProgressDialog(QWidget* parent, QWidget* centreOn)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      centreOn_(centreOn ? centreOn : parent) {
    setObjectName("ProgressDialog");
    setWindowTitle("Printing in progress...");
    setFont(boldFont(this));
    // It never takes the keyboard focus: the window that has it keeps it through the run and
    // after it, whatever the window manager does with a window shown for a moment.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* outer = new QVBoxLayout(this);
    // No margins, so the boxed frame fills the frameless window.
    outer->setContentsMargins(0, 0, 0, 0);
    OuterFrame = new QFrame(this);
    OuterFrame->setFrameShape(QFrame::Box);
    outer->addWidget(OuterFrame);

    auto* inner = new QVBoxLayout(OuterFrame);
    inner->setContentsMargins(12, 12, 12, 12);
    InnerFrame = new QFrame(OuterFrame);
    InnerFrame->setFrameShape(QFrame::Panel);
    InnerFrame->setFrameShadow(QFrame::Sunken);
    auto* p2 = new QVBoxLayout(InnerFrame);
    Label = new QLabel("Printing in progress...", InnerFrame);
    Label->setAlignment(Qt::AlignCenter);
    p2->addWidget(Label);
    inner->addWidget(InnerFrame);

    // Abort never takes the focus or acts as default, so Enter cannot press it; a click on it is
    // seen by the event filter, not by clicked.
    OkButton = new QPushButton("Abort", OuterFrame);
    OkButton->setObjectName("OkButton");
    OkButton->setAutoDefault(false);
    OkButton->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OkButton);
    row->addStretch();
    inner->addLayout(row);

    resize(260, 110);
}

PrintProgressDialog::~PrintProgressDialog() {
    // A box destroyed in mid-run takes its filter off the application, which would otherwise keep
    // calling into a deleted object.
    if (running_) qApp->removeEventFilter(this);
}

void PrintProgressDialog::startRun() {
    aborted_ = false;
    // The running_ flag keeps a second startRun from installing the filter twice.
    if (!running_) qApp->installEventFilter(this);
    running_ = true;
    focusReturn_ = std::make_unique<FocusReturn>(centreOn_);
    if (centreOn_) {
        // Centred on the top-level window of centreOn_, which falls back to the parent.
        const QPoint c = centreOn_->window()->geometry().center();
        move(c - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void PrintProgressDialog::endRun() {
    // Calling it with no run on removes nothing.
    if (running_) qApp->removeEventFilter(this);
    running_ = false;
    hide();
    focusReturn_.reset();
}

// The filter sees input only as events are processed, so a run must call this between steps;
// without the calls a key or a click on Abort would wait until the run ended.
bool PrintProgressDialog::abortRequested() {
    // The run's filter holds off all other input; a key or a click on Abort is noted.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return aborted_;
}

bool PrintProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application while a run is on: every key and click of the program's
    // widgets comes here first (the windows behind the Print dialog are held off by it); a box
    // shown over the run takes its own.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Objects that are not widgets pass unfiltered.
    if (!widget) return QDialog::eventFilter(watched, event);
    // A modal window other than this box and the Print dialog, such as a message box, gets its own
    // input.
    if (const QWidget* modal = QApplication::activeModalWidget();
        modal && modal != this && modal != parentWidget() && widget->window() == modal)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        aborted_ = true; // any key, wherever the keyboard focus is
        return true;
    case QEvent::ShortcutOverride:
        // Accepted and swallowed, so no menu shortcut fires; the key then arrives as a KeyPress
        // and aborts.
        event->accept();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only a click on Abort stops the run.
        if (watched == OkButton && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The beep sounds only on the first click.
            if (!aborted_) soundBeep();
            aborted_ = true;
        }
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    // Painting and all other events pass.
    default:
        return QDialog::eventFilter(watched, event);
    }
}

// ---- PrintDialog -----------------------------------------------------------------------------

PrintDialog::PrintDialog(const AppState& st, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), st_(st) {
    setObjectName("PrintDlg");
    setWindowTitle("Print");
    setHelpContext(this, 104); // the Print command's topic, which describes this dialog
    setFont(boldFont(this));

    // Created in the order the run visits them.
    OkButton = new QPushButton("Print", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    auto box = [this](const char* name, const char* caption, int tag) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(name);
        controls_.emplace_back(b, tag);
        return b;
    };
    controls_.emplace_back(OkButton, 0);
    controls_.emplace_back(CancelButton, 0);
    SystemParametersBox = box("SystemParametersBox", "System Parameters", SystemParametersTag);
    EconomicsParametersBox = box("EconomicsParametersBox", "Economics Parameters", EconomicsParametersTag);
    MonthlyPerformanceBox = box("MonthlyPerformanceBox", "Monthly Performance", MonthlyPerformanceTag);
    EconomicOutputBox = box("EconomicOutputBox", "Economic Output", EconomicOutputTag);
    WeatherDataBox = box("WeatherDataBox", "Weather Data", WeatherDataTag);
    HourlyPerformanceBox = box("HourlyPerformanceBox", "Hourly  Performance", HourlyPerformanceTag);
    CashFlowBox = box("CashFlowBox", "Cash Flow", CashFlowTag);
    MonthBox = new QComboBox(this);
    MonthBox->setObjectName("MonthBox");
    // Index 0 stands for every month; 1..12 are the month numbers printPerformanceTable takes.
    MonthBox->addItem("All ");
    for (int m = 1; m <= 12; ++m)
        MonthBox->addItem(QString::fromLatin1(MonthNames[static_cast<std::size_t>(m)]));
    controls_.emplace_back(MonthBox, 0);
    PlotList = new QListWidget(this);
    PlotList->setObjectName("PlotList");
    controls_.emplace_back(PlotList, 0);

    auto* grid = new QGridLayout;
    grid->addWidget(SystemParametersBox, 0, 0);
    grid->addWidget(EconomicsParametersBox, 1, 0);
    grid->addWidget(MonthlyPerformanceBox, 2, 0);
    grid->addWidget(EconomicOutputBox, 3, 0);
    grid->addWidget(WeatherDataBox, 4, 0);
    grid->addWidget(HourlyPerformanceBox, 0, 1);
    grid->addWidget(MonthBox, 1, 1);
    grid->addWidget(CashFlowBox, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(PlotList);
    layout->addLayout(buttons);

    // The progress belongs to this dialog, so that the dialog's modality does not hold off its
    // Abort, and shows over the main window.
    ProgressDialog = new PrintProgressDialog(this, parent);

    connect(OkButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

void PrintDialog::activate() {
    // Every section box is unchecked first, so only the state below and the remembered choice
    // check any.
    MonthBox->setCurrentIndex(0);
    for (const auto& [w, tag] : controls_)
        if (tag > 0) static_cast<QCheckBox*>(w)->setChecked(false);

    // A missing callback counts as a window not shown, or as tab 0.
    auto shown = [this](int window) { return sources.inputWindowShown && sources.inputWindowShown(window); };
    auto tabOf = [this](int windowNo) { return sources.resultsTab ? sources.resultsTab(windowNo) : 0; };
    SystemParametersBox->setEnabled(true);
    SystemParametersBox->setChecked(shown(1));
    EconomicsParametersBox->setEnabled(economicsOn(st_.cs));
    EconomicsParametersBox->setChecked(shown(2));

    const bool valid = st_.run.resultsValid;
    for (QWidget* w : {static_cast<QWidget*>(MonthBox), static_cast<QWidget*>(MonthlyPerformanceBox),
                       static_cast<QWidget*>(HourlyPerformanceBox)})
        w->setEnabled(valid);
    // The results window 3 on its Summary tab suggests the monthly table, on a month tab the
    // hourly one.
    if (valid) {
        (tabOf(3) == 0 ? MonthlyPerformanceBox : HourlyPerformanceBox)->setChecked(true);
    }
    // The economics only while they are on and belong to the results.
    const bool economics = economicsResultsValid(st_);
    EconomicOutputBox->setEnabled(economics);
    CashFlowBox->setEnabled(economics);
    // Likewise window 4: tab 0 suggests the economic output, any other the cash flow.
    if (economics) {
        (tabOf(4) == 0 ? EconomicOutputBox : CashFlowBox)->setChecked(true);
    }

    // The list is rebuilt from the captions at each activation and hidden when there are none.
    PlotList->clear();
    PlotList->setEnabled(false);
    const QStringList plots =
        printDialogHooks().plotCaptions ? printDialogHooks().plotCaptions() : QStringList();
    for (const QString& caption : plots) {
        auto* item = new QListWidgetItem(caption, PlotList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    PlotList->setEnabled(!plots.isEmpty());
    PlotList->setVisible(!plots.isEmpty());

    // Weather data prints only where the weather window brings its printout.
    WeatherDataBox->setEnabled(static_cast<bool>(printDialogHooks().printWeatherData));
    // Last, so a remembered choice overrides the defaults above, though only on enabled controls.
    if (lastChoice_) applyChoice(*lastChoice_);
    adjustSize();
    OkButton->setFocus();
}

void PrintDialog::rememberChoice() {
    Choice c;
    // Only enabled boxes are recorded, and the month only while its box is enabled; plots are kept
    // by caption.
    for (const auto& [w, tag] : controls_)
        if (tag > 0 && w->isEnabled()) c.sections[tag] = static_cast<const QCheckBox*>(w)->isChecked();
    if (MonthBox->isEnabled()) c.month = MonthBox->currentIndex();
    for (int k = 0; k < PlotList->count(); ++k)
        if (PlotList->item(k)->checkState() == Qt::Checked) c.plots << PlotList->item(k)->text();
    // A section not offered at this Print keeps the choice made when it last was.
    if (lastChoice_) {
        // emplace never overwrites, so the values just read win and only sections absent now keep
        // their older value. Example: Economics was checked, is disabled now, and comes back
        // checked when it is offered again.
        for (const auto& [tag, checked] : lastChoice_->sections) c.sections.emplace(tag, checked);
        if (!c.month) c.month = lastChoice_->month;
    }
    lastChoice_ = std::move(c);
}

void PrintDialog::applyChoice(const Choice& choice) {
    // Disabled boxes keep their reset state; applyChoice only checks plots, since the list starts
    // unchecked.
    for (const auto& [w, tag] : controls_) {
        if (tag <= 0 || !w->isEnabled()) continue;
        if (const auto it = choice.sections.find(tag); it != choice.sections.end())
            static_cast<QCheckBox*>(w)->setChecked(it->second);
    }
    if (MonthBox->isEnabled() && choice.month) MonthBox->setCurrentIndex(*choice.month);
    for (int k = 0; k < PlotList->count(); ++k)
        if (choice.plots.contains(PlotList->item(k)->text())) PlotList->item(k)->setCheckState(Qt::Checked);
}

void PrintDialog::cancelClicked() {
    reject();
}

void PrintDialog::printSection(PrintJob& job, int tag) {
    switch (tag) {
    case SystemParametersTag:
    case EconomicsParametersTag:
        if (const auto table = sources.inputTable ? sources.inputTable(tag) : std::nullopt) {
            printInputTable(job, *table);
            job.blankLineAfterSection();
        }
        break;
    case MonthlyPerformanceTag:
        printPerformanceTable(job, st_, 0);
        break;
    case HourlyPerformanceTag: {
        const int chosen = MonthBox->currentIndex();
        // Index 0 prints months 1..12 in turn.
        if (chosen <= 0) {
            for (int m = 1; m <= 12; ++m) printPerformanceTable(job, st_, m);
        } else {
            printPerformanceTable(job, st_, chosen);
        }
        break;
    }
    case EconomicOutputTag:
        printEconomicsTable(job, st_.econ, 0);
        break;
    case CashFlowTag:
        printEconomicsTable(job, st_.econ, 1);
        break;
    case WeatherDataTag:
        if (printDialogHooks().printWeatherData) {
            printDialogHooks().printWeatherData(job);
            job.blankLineAfterSection();
        }
        break;
    default:
        // An unknown tag signals nothing; every known tag signals, even an input section that
        // printed no table.
        return;
    }
    emit sectionPrinted(tag);
}

void PrintDialog::focusActiveWindow() {
    if (sources.focusLastActiveWindow) sources.focusLastActiveWindow();
}

void PrintDialog::stopRun(PrintJob* job) {
    // The job, when there is one, is abandoned before the progress box goes.
    if (job) job->abandon();
    printing_ = false;
    runAborted_ = true;
    ProgressDialog->endRun();
    focusActiveWindow();
}

void PrintDialog::okClicked() {
    // A second Print while a run is on is ignored.
    if (printing_) return;
    // Remembered before the destination is asked, so declining the destination still keeps the
    // choice and leaves the dialog open.
    rememberChoice();
    const QString caseFileName = sources.caseFileName ? sources.caseFileName() : QString();
    if (!choosePrintDestination(printer_, this, caseFileName)) return;

    runAborted_ = false;
    ProgressDialog->startRun();
    printing_ = true;
    std::unique_ptr<PrintJob> job;
    try {
        // The job may throw: a runtime_error's own text is shown, any other exception the generic
        // printer text, and the dialog closes either way.
        job = std::make_unique<PrintJob>(printer_, PageHeader{caseFileName, clock}, font);
    } catch (const std::runtime_error& x) { // the page too small, or a file that cannot be written
        stopRun(nullptr);
        showMessage(x.what(), 0, true);
        accept();
        return;
    } catch (...) {
        stopRun(nullptr);
        showMessage(PrinterExceptionText, 0, true);
        accept();
        return;
    }

    std::string failure;
    try {
        for (const auto& [w, tag] : controls_) {
            // Polled before every control, tag 0 ones included, so an abort is seen within one
            // section.
            if (ProgressDialog->abortRequested()) {
                runAborted_ = true;
                break;
            }
            if (tag > 0 && static_cast<const QCheckBox*>(w)->isChecked()) printSection(*job, tag);
        }
        // The chosen plots, unless the run was stopped.
        if (!runAborted_ && printDialogHooks().printPlot) {
            // Plots are numbered from 1, and each signals PlotTagBase + k.
            for (int k = 1; k <= PlotList->count(); ++k) {
                if (PlotList->item(k - 1)->checkState() != Qt::Checked) continue;
                if (ProgressDialog->abortRequested()) {
                    runAborted_ = true;
                    break;
                }
                printDialogHooks().printPlot(*job, k);
                emit sectionPrinted(PlotTagBase + k);
            }
        }
        // An aborted run still finishes the job with the sections already printed.
        job->finish();
    } catch (const std::exception& x) {
        failure = x.what();
    } catch (...) {
        failure = PrinterExceptionText;
    }
    if (!failure.empty()) {
        // The run is over before the box shows: nothing of it stays on screen behind the box.
        stopRun(job.get());
        showMessage(failure, 0, true);
        accept();
        return;
    }

    // The normal end: the progress box goes and the focus returns before the dialog closes.
    printing_ = false;
    ProgressDialog->endRun();
    focusActiveWindow();
    accept();
}

} // namespace pvz
