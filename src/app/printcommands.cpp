#include "app/printcommands.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "gui/dialogs.h"
#include "gui/helpcontext.h"
#include "output/economicsresults.h"
#include "output/performanceresults.h"
#include "output/printdialog.h"
#include "output/printweather.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QMdiArea>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace pvz {

namespace {

InputWindow* inputWindow(int window) {
    if (window < 1 || window > 2) return nullptr;
    return qobject_cast<InputWindow*>(windowTable()[static_cast<std::size_t>(window)].data());
}

PrintDialog::Sources printSources() {
    PrintDialog::Sources s;
    s.inputTable = [](int window) -> std::optional<InputTable> {
        if (const InputWindow* w = inputWindow(window)) return w->renderTable();
        return std::nullopt;
    };
    s.inputWindowShown = [](int window) {
        const InputWindow* w = inputWindow(window);
        return w && !w->isHidden();
    };
    s.resultsTab = [](int windowNo) {
        if (windowNo == PerformanceResultsWindow::WindowNo)
            if (const auto* r = thePerformanceResultsWindow()) return r->tabIndex();
        if (windowNo == EconomicsResultsWindow::WindowNo)
            if (const auto* e = theEconomicsResultsWindow()) return e->tabIndex();
        return 0;
    };
    s.focusLastActiveWindow = [] {
        ChildWindow* g = appWindows().LastActiveWindow;
        if (!g) return;
        g->raise();
        if (QMdiArea* area = g->mdiArea()) area->setActiveSubWindow(g);
        g->setFocus();
    };
    return s;
}

// The platform's print dialog shows its group of page ranges ("Pages from") whatever its options
// say, each time it is shown; a range chosen there would not be printed, so the group goes.
class HidePrintRange : public QObject {
public:
    explicit HidePrintRange(QPrintDialog& dialog) : dialog_(dialog) { dialog_.installEventFilter(this); }
    ~HidePrintRange() override { dialog_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show)
            if (auto* range = dialog_.findChild<QGroupBox*>("gbPrintRange")) range->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QPrintDialog& dialog_;
};

} // namespace

PrintDialog& printDialog(MainWindow& app) {
    static QPointer<PrintDialog> dlg;
    if (!dlg) {
        dlg = new PrintDialog(app.document().state(), &app);
        dlg->sources = printSources();
        dlg->sources.caseFileName = [&app] { return app.fileName(); };
    }
    return *dlg;
}

void printCommand(MainWindow& app) {
    PrintDialog& dlg = printDialog(app);
    dlg.activate();
    Dialogs::exec(dlg);
}

void printerSetupCommand(MainWindow& app) {
    QPrintDialog dlg(&printDialog(app).printer(), &app);
    dlg.setObjectName("PrinterSetupDialog1");
    dlg.setWindowTitle("Printer Setup");
    setHelpContext(&dlg, 105); // F1 in the dialog
    // It sets the printer up and prints nothing: no page range, and its button says so.
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    HidePrintRange hideRange(dlg);
    printDialog(app).printer().setPrintRange(QPrinter::AllPages);
    for (auto* box : dlg.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
    Dialogs::exec(dlg);
}

void installPrintCommands(MainWindow& app) {
    printDialogHooks().printWeatherData = [](PrintJob& job) { printWeatherData(job, state()); };
    app.setCommand("actionPrint", [&app] { printCommand(app); });
    app.setCommand("actionPrinterSetup", [&app] { printerSetupCommand(app); });
}

} // namespace pvz
