#pragma once
// What the two results windows share: a tab strip over an owner-drawn grid, the copy of the
// grid's selection to the clipboard, and the size limits applied while the window is in its
// normal state. Each window supplies its cell texts (cellText), its painting and its layouts.
#include "gui/childwindow.h"
#include "output/ownergrid.h"

#include <QRect>
#include <QTabBar>
#include <string>

namespace pvz {

class ResultsGridWindow : public ChildWindow {
    Q_OBJECT
public:
    ResultsGridWindow(int tag, QWidget* parent);

    // The one source of cell text for painting, copying and printing: tab im, row, column. A
    // printout draws its lines from it, tab by tab, whatever the grid shows at the time.
    virtual std::string cellText(int im, int Row, int Col) const = 0;
    // Size limits of the window's outer size in its normal state.
    virtual QSize limitSize(QSize proposed) const = 0;
    // The size that shows the window's table: its designed size, within its limits. Cascade
    // gives it to the window.
    QSize sizeHint() const override;

    // The grid's selection as text on the clipboard (TAB between cells, CR LF between rows, no
    // line end after the last); then the selection shrinks to its top-left cell.
    void copySelection();
    // Selects every cell of the current layout and copies it.
    void copyWindow();

    // Repaints every cell from the shared state (the layout follows it where it depends on it).
    void refreshFromState() override { Grid->refresh(); }

    int tabIndex() const { return Tabs->currentIndex(); }
    void setTabIndex(int index) { Tabs->setCurrentIndex(index); }

    QTabBar* Tabs;
    OwnerDrawnGrid* Grid;

protected:
    virtual void tabChanged() = 0;
    virtual void drawCell(QPainter& p, const QRect& rect, int col, int row, bool selected) = 0;

    // n design pixels at the screen's pixels per inch (n x S div 96).
    int px(int n) const;
    // The window's frame around its client area (title bar and borders).
    QSize frameOverhead() const;
    void setClientSize(QSize client);
    void setOuterSize(QSize outer);

    // Whether copied cells lose a leading '_' (the economics sub-headings).
    bool stripMarker_ = false;

    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void applyLimits();

    // The designed size, applied again when the window joins the frame (its frame changes then).
    QSize designedClient_, designedOuter_;
    bool userSized_ = false;
    bool clamping_ = false;
};

} // namespace pvz
