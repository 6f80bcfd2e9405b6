#pragma once
// The plot window in the frame: made (hidden) with the frame, shown by the Windows menu's Plots
// while it holds a plot, copied by Edit > Copy Window when it is the active child, listed and
// printed by the Print dialog, saved with the case, and emptied when another case is opened.
// The Run/Plot menu's Parametric Plot and Monthly Plot make its plots.
namespace pvz {

namespace plot {
class PlotWindow;
}

class MainWindow;

// The program's plot window, made on first use; null while no frame has installed the plot
// commands.
plot::PlotWindow* thePlotWindow();

// Run/Plot > Monthly Plot: the monthly plot set-up (the weather data only until the results are
// valid), then its curves as a new plot in the plot window, brought to the front.
void monthlyPlotCommand(MainWindow& app);
// Run/Plot > Parametric Plot: commits the focused field (a refused value stops here), hides the
// results windows (made first where missing), runs the parametric study dialog with the bounds
// the system window remembers for its rows, keeps the bounds the dialog ends with, and shows the
// study's curve as a new plot.
void parametricPlotCommand(MainWindow& app);

// Makes the plot window and attaches it to the frame, the Edit commands and the Print dialog.
void installPlotWindow(MainWindow& app);

} // namespace pvz
