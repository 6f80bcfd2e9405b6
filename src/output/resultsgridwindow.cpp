/*
 * Builds the shared frame of a results window, a tab bar over an owner-drawn grid, and routes
 * every cell the grid shows or copies through the subclass's cellText for the current tab. The
 * designed size is kept as either a client or an outer size. It is applied again when the window
 * is reparented before it is first shown, and it is given as the size hint. Resizes in the normal
 * state are clamped to limitSize.
 */
#include "output/resultsgridwindow.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace pvz {

ResultsGridWindow::ResultsGridWindow(int tag, QWidget* parent) : ChildWindow(tag, parent) {
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFont formFont = font();
    formFont.setBold(true);
    setFont(formFont);

    Tabs = new QTabBar(client);
    Tabs->setObjectName("Tabs");
    Tabs->setFocusPolicy(Qt::NoFocus); // no tab stop
    Tabs->setExpanding(false);
    Tabs->setDrawBase(true);
    Tabs->setAttribute(Qt::WA_Hover); // hot tracking

    Grid = new OwnerDrawnGrid(client);
    Grid->setObjectName("Grid");
    QFont gridFont = Grid->font();
    gridFont.setBold(false);
    gridFont.setPointSize(8);
    Grid->setFont(gridFont);
    // The tab is read at each call, so the grid always paints the table of the tab shown at that
    // moment.
    Grid->setCellSource([this](int row, int col) { return cellText(tabIndex(), row, col); });
    Grid->setDrawCell([this](QPainter& p, const QRect& r, int col, int row, bool selected) {
        drawCell(p, r, col, row, selected);
    });
    Grid->fixHeadingRow(); // the column headings stay while the rows scroll

    layout->addWidget(Tabs);
    layout->addWidget(Grid, 1);
    setWidget(client);
    setFocusProxy(Grid);

    connect(Tabs, &QTabBar::currentChanged, this, [this](int) { tabChanged(); });
}

int ResultsGridWindow::px(int n) const {
    // A DPI of 0 or less falls back to 96; at 144 DPI, px(80) = 80 x 144 / 96 = 120.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return n * dpi / 96;
}

QSize ResultsGridWindow::frameOverhead() const {
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

void ResultsGridWindow::setClientSize(QSize client) {
    designedClient_ = client;
    // Only one of the two designed sizes is valid at a time, so sizeHint and event use the one set
    // last.
    designedOuter_ = {};
    resize(client + frameOverhead());
}

void ResultsGridWindow::setOuterSize(QSize outer) {
    designedOuter_ = outer;
    designedClient_ = {};
    resize(outer);
}

QSize ResultsGridWindow::sizeHint() const {
    if (designedClient_.isValid()) return limitSize(designedClient_ + frameOverhead());
    if (designedOuter_.isValid()) return limitSize(designedOuter_);
    return ChildWindow::sizeHint();
}

void ResultsGridWindow::copySelection() {
    const int im = tabIndex();
    const GridRect sel = Grid->Selection();
    const std::string text = gridClipboardText(
        sel, Grid->ColCount(), Grid->RowCount(),
        [this, im](int row, int col) { return cellText(im, row, col); }, stripMarker_);
    // When the clipboard refuses the text, the selection stays as it was.
    if (!putTextOnClipboard(text)) return;
    Grid->setSelection({sel.left, sel.top, sel.left, sel.top});
    Grid->refresh();
}

void ResultsGridWindow::copyWindow() {
    Grid->selectAllCells();
    copySelection();
}

bool ResultsGridWindow::event(QEvent* e) {
    const bool handled = ChildWindow::event(e);
    // Joining the frame gives the window its title bar: keep the designed size until it is shown.
    if (e->type() == QEvent::ParentChange && !userSized_) {
        if (designedClient_.isValid())
            resize(designedClient_ + frameOverhead());
        else if (designedOuter_.isValid())
            resize(designedOuter_);
    }
    return handled;
}

void ResultsGridWindow::showEvent(QShowEvent* e) {
    // From the first show on, reparenting no longer restores the designed size.
    userSized_ = true;
    ChildWindow::showEvent(e);
    refreshFromState();
}

void ResultsGridWindow::resizeEvent(QResizeEvent* e) {
    ChildWindow::resizeEvent(e);
    applyLimits();
}

void ResultsGridWindow::applyLimits() {
    // clamping_ stops the resize below from clamping again in the resizeEvent that it causes.
    if (clamping_ || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) return;
    const QSize limited = limitSize(size());
    if (limited == size()) return;
    clamping_ = true;
    resize(limited);
    clamping_ = false;
}

} // namespace pvz
