#pragma once
// "Plot Window": the one child window that holds every plot of the program run, one plot per
// tab. A plot set-up hands over the curves it built (makeNewPlot) and then shows the window;
// the window draws the plot of the selected tab in a scrolling view, copies it to the
// clipboard as an image, prints any of its plots on the open print job, and removes plots one
// by one (the tab's information dialog, opened by a right click on the tab) or all at once (when
// another case is opened). Closing the window only hides it; removing the last plot hides it
// too.
//
// The view's mouse events go to a mouse editor: dragging the frame and the text items, and the
// text dialog or the Modify Plot dialog on a double click or a right click.
//
// Invariant: tab i shows plot i; the selected tab is the shown plot (currentIndex), and the view
// draws it. Plots stay at their address while they exist.
#include "gui/childwindow.h"
#include "plot/core/plotmodel.h"

#include <QImage>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QScrollArea;
class QTabBar;

namespace pvz {
class PrintJob;
}

namespace pvz::plot {

class PlotMouseEditor;
class PlotView;

class PlotWindow : public ChildWindow {
    Q_OBJECT
public:
    static constexpr int WindowNo = 6;

    explicit PlotWindow(QWidget* parent = nullptr);
    ~PlotWindow() override;

    // ---- Making and removing plots ------------------------------------------------------------
    // A new plot of the curves a plot set-up built: captioned "Plot " and the number of plots + 1,
    // with the default frame, axis titles and (for more than one curve) a legend; it becomes the
    // shown plot and the window takes its outer size of 700 x 500 pixels, or what it needs to
    // show the plot without scroll bars where the frame has room (unless it is maximized or
    // minimized). The caller shows the window and brings it to the front. An empty list is
    // refused: false, and nothing changes.
    bool makeNewPlot(std::vector<Curve> curves, PlotOrigin origin);
    // A finished plot (curves, frame and texts as given), captioned and shown as above. A plot
    // without curves is refused.
    bool addPlot(Plot plot);
    // Removes a plot (0-based tab position). The first remaining plot is shown; when none
    // remains the window hides.
    void disposePlot(int index);
    // Removes every plot and hides the window (when it had plots).
    void disposeAllPlots();
    // The plots of an opened case replace every plot, titles and layout as they were saved; the
    // first is shown and the window stays hidden until it is asked for. Plots without curves
    // are left out. Not an edit: plotsEdited does not follow. When it is shown, the window has the
    // size a new plot gives it.
    void restorePlots(std::vector<Plot> plots);

    int plotCount() const { return static_cast<int>(plots_.size()); }
    // The shown plot's tab position; -1 when there is no plot.
    int currentIndex() const;
    Plot* currentPlot();
    Plot& plot(int index) { return *plots_.at(static_cast<std::size_t>(index)); }
    const Plot& plot(int index) const { return *plots_.at(static_cast<std::size_t>(index)); }
    // The plots' titles (their tab captions), in tab order.
    QStringList plotTitles() const;
    // Selects the tab and shows its plot.
    void showPlot(int index);
    // A new title for a plot, also its tab caption (at most MaxPlotTitleLength characters,
    // Windows-1252).
    void setPlotTitle(int index, const QString& title);
    // Draws the shown plot again after its records were changed by an edit (plotsEdited follows).
    void plotChanged();
    // The text dialog for a text item of the shown plot; the Modify Plot dialog for the shown
    // plot (which removes the plot when its only curve was deleted).
    void editTextItem(int textIndex);
    void modifyPlot();
    PlotMouseEditor* mouseEditor() const { return editor_; }

    // ---- Output -------------------------------------------------------------------------------
    // Copy Window: the shown plot, whole, as an image on the clipboard (nothing without a plot).
    void copyWindow();
    // The image Copy Window puts on the clipboard: the plot drawn as on the screen (lines clipped
    // to the frame) with every tick label, from the origin to 50 pixels past everything drawn,
    // white outside the frame.
    QImage clipboardImage();
    // Prints a plot (0-based tab position) on the open print job, scaled from this window's client
    // area; the shown plot stays as it is.
    void printPlot(PrintJob& job, int index);
    // The plot section of a case file for every plot, in tab order.
    std::vector<std::uint8_t> plotSection() const;

    PlotView* view() const { return view_; }
    QTabBar* tabBar() const { return tabs_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // Shows the window above every other child and gives it the keyboard focus, so that the
    // frame's return from a modal dialog does not bring the child that had the focus back on top.
    // A window too small for the shown plot grows to show it whole, as far as the frame allows.
    void raiseAboveAll();

    // The outer size of a window showing a new plot, and the size Cascade gives the window:
    // DefaultSize, or what the shown plot needs to show without scroll bars when that is more;
    // no larger than the frame's area.
    static constexpr QSize DefaultSize{700, 500};
    QSize sizeHint() const override;

    // The widest tab caption in pixels; a longer title is shortened on its tab, which then shows
    // the whole title as its tool tip.
    static constexpr int MaxTabCaptionWidth = 200;

signals:
    // The user made, changed, renamed or removed a plot: the case holding the plots changed.
    void plotsEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tabRightClicked(QPoint at);
    void tabChanged(int index);
    void tabsChanged();
    void appendTab(); // for the last plot, selected
    // A shown, normal window grows to show the plot without scroll bars, inside the frame.
    void growToShowPlot();
    void setTabCaption(int index);
    QSize clientSize() const;

    std::vector<std::unique_ptr<Plot>> plots_;
    QTabBar* tabs_;
    QScrollArea* scroll_;
    PlotView* view_;
    PlotMouseEditor* editor_;
    bool sizeForRestoredPlots_ = false; // restored plots wait for the window's next showing
};

} // namespace pvz::plot
