#include "app/plotcommands.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/editwindowcommands.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "gui/dialogs.h"
#include "model/casefile.h"
#include "model/messages.h"
#include "output/printdialog.h"
#include "plot/core/plotfile.h"
#include "plot/monthlyplotdialog.h"
#include "plot/parametricstudydialog.h"
#include "plot/plotwindow.h"

#include <QPointer>

#include <vector>

namespace pvz {

namespace {

QPointer<plot::PlotWindow>& windowSlot() {
    static QPointer<plot::PlotWindow> w;
    return w;
}

// The frame the plot window goes into, known once the plot commands are installed.
QPointer<MainWindow>& plotFrame() {
    static QPointer<MainWindow> f;
    return f;
}

// The plot window while it exists; asking whether there are plots does not make one.
plot::PlotWindow* existingPlotWindow() {
    return windowSlot().data();
}

void createPlotWindow(MainWindow& app) {
    auto* window = new plot::PlotWindow;
    windowSlot() = window;
    app.addChildWindow(window);
    window->hideWindow();
    // Every plot the user makes or edits is part of the case, to be saved with it.
    QObject::connect(window, &plot::PlotWindow::plotsEdited, &app.document(), &CaseDocument::plotsChanged);
    // The Edit menu, the Print dialog and the case writer follow the child activated last.
    QObject::connect(window, &QMdiSubWindow::windowStateChanged, window,
                     [window](Qt::WindowStates before, Qt::WindowStates now) {
                         if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                             appWindows().LastActiveWindow = window;
                     });
}

void showNewPlot(std::vector<plot::Curve> curves, plot::PlotOrigin origin) {
    plot::PlotWindow* w = thePlotWindow();
    if (w && w->makeNewPlot(std::move(curves), origin)) w->raiseAboveAll();
}

} // namespace

// The plot window is made when first needed, so the start-up does not wait for it.
plot::PlotWindow* thePlotWindow() {
    if (MainWindow* app = plotFrame(); !windowSlot() && app) createPlotWindow(*app);
    return windowSlot().data();
}

void monthlyPlotCommand(MainWindow& app) {
    if (!commitFocusedField()) return;
    if (!thePlotWindow()) return;
    auto& dialog = keptDialog<MonthlyPlotDialog>(app, state());
    dialog.activate();
    if (Dialogs::exec(dialog) == QDialog::Accepted) showNewPlot(dialog.takeCurves(), plot::MonthlyPlot);
}

void parametricPlotCommand(MainWindow& app) {
    if (!commitFocusedField()) return;
    auto* system = qobject_cast<InputWindow*>(windowTable()[1]);
    if (!system || !thePlotWindow()) return;
    // The runs fill the results tables: their windows stay hidden until the user asks for them.
    // Cancel runs nothing, and shows again those that were shown.
    if (app.createResultsWindows) app.createResultsWindows();
    std::vector<QPointer<ChildWindow>> shownBefore;
    for (int n : {3, 4})
        if (ChildWindow* results = windowTable()[static_cast<std::size_t>(n)]) {
            if (results->ShownByUser) shownBefore.emplace_back(results);
            results->hideWindow();
        }

    // The system window remembers each row's study bounds.
    auto rowOf = [system](int item) -> InputRow* {
        return item >= 1 && item <= system->rowCount() ? &system->Rows[static_cast<std::size_t>(item)]
                                                       : nullptr;
    };
    std::vector<plot::StudyRow> rows = plot::studyRows(app.document().state());
    for (plot::StudyRow& row : rows)
        if (const InputRow* r = rowOf(row.item)) row.low = r->Lo, row.high = r->Hi;

    auto& dialog = keptDialog<ParametricStudyDialog>(app, state());
    dialog.activate(std::move(rows));
    const int result = Dialogs::exec(dialog);
    for (const plot::StudyRow& row : dialog.rows())
        if (InputRow* r = rowOf(row.item)) r->Lo = row.low, r->Hi = row.high;
    // A study that could not recalculate the case leaves its results invalid: the windows follow.
    if (!app.document().resultsValid()) app.document().invalidateResults();
    if (result == QDialog::Accepted) {
        showNewPlot(dialog.takeCurves(), plot::ParametricStudy);
    } else if (app.document().resultsValid()) {
        for (const QPointer<ChildWindow>& results : shownBefore)
            if (results) results->showWindow();
    }
}

void installPlotWindow(MainWindow& app) {
    plotFrame() = &app;

    app.disposeAllPlots = [] {
        if (plot::PlotWindow* w = existingPlotWindow()) w->disposeAllPlots();
    };
    app.restorePlots = [](std::span<const std::uint8_t> section, const std::string& path) {
        // A file that ends with its special series holds no plots.
        std::vector<plot::Plot> plots;
        std::string fault, unlabelled;
        if (!section.empty()) fault = plot::readPlotsToShow(section, path, plots, &unlabelled);
        if (plot::PlotWindow* w = plots.empty() ? existingPlotWindow() : thePlotWindow())
            w->restorePlots(std::move(plots));
        // Axes drawn without their labels are said once, with the faults when there are any.
        if (!unlabelled.empty()) {
            if (fault.empty())
                showMessage(unlabelled, MsgInformation, false);
            else
                fault += "\n" + unlabelled;
        }
        return fault;
    };
    app.plotCount = [] {
        const plot::PlotWindow* w = existingPlotWindow();
        return w ? w->plotCount() : 0;
    };
    app.showPlotWindow = [] {
        if (plot::PlotWindow* w = existingPlotWindow()) w->bringToFront();
    };
    app.plotSection = [] {
        const plot::PlotWindow* w = existingPlotWindow();
        return w ? w->plotSection() : std::vector<std::uint8_t>(NoPlotsSection.begin(), NoPlotsSection.end());
    };
    editCommandHooks().copyPlotWindow = [](ChildWindow& child) {
        if (auto* w = qobject_cast<plot::PlotWindow*>(&child)) w->copyWindow();
    };
    printDialogHooks().plotCaptions = [] {
        const plot::PlotWindow* w = existingPlotWindow();
        return w ? w->plotTitles() : QStringList();
    };
    printDialogHooks().printPlot = [](PrintJob& job, int k) {
        if (plot::PlotWindow* w = existingPlotWindow()) w->printPlot(job, k - 1);
    };

    app.setCommand("actionMonthlyPlot", [&app] { monthlyPlotCommand(app); });
    app.setCommand("actionParametricPlot", [&app] { parametricPlotCommand(app); });
}

} // namespace pvz
