#include "gui/childwindow.h"

#include "gui/pathfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMdiArea>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace pvz {

ChildWindow::ChildWindow(int tag, QWidget* parent) : QMdiSubWindow(parent), tag_(tag) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ChildWindow::showWindow() {
    if (isMinimized() || isMaximized())
        showNormal();
    else
        show();
    ShownByUser = true;
    raise();
    refreshFromState();
    if (widget()) widget()->update();
    update();
}

void ChildWindow::bringToFront() {
    showWindow();
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
}

void ChildWindow::hideWindow() {
    // A hidden child must not stay the active one (the Edit commands act on the active child):
    // the child activated before it takes over, or none.
    QMdiArea* area = mdiArea();
    const bool wasActive = area && area->activeSubWindow() == this;
    hide();
    ShownByUser = false;
    if (wasActive) {
        QMdiSubWindow* next = nullptr;
        const auto order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            if (*it != this && (*it)->isVisible()) {
                next = *it;
                break;
            }
        area->setActiveSubWindow(next);
    }
}

void ChildWindow::fitToFrame() {
    const QMdiArea* area = mdiArea();
    if (!area || isMaximized() || isMinimized()) return;
    const QSize room = area->viewport()->size();
    const QSize size = this->size().boundedTo(room);
    const int x = std::clamp(this->x(), 0, std::max(0, room.width() - size.width()));
    const int y = std::clamp(this->y(), 0, std::max(0, room.height() - size.height()));
    if (QRect(x, y, size.width(), size.height()) != geometry())
        setGeometry(x, y, size.width(), size.height());
}

namespace {

// How much a window at r would hide of the shown windows: the overlapped area, a results or
// plot window (tags 3 and up) counting far more than an input window, whose values the user
// knows.
long long coverCost(const QRect& r, const QList<QMdiSubWindow*>& others) {
    long long cost = 0;
    for (const QMdiSubWindow* o : others) {
        const QRect common = r.intersected(o->geometry());
        if (common.isEmpty()) continue;
        const auto* g = qobject_cast<const ChildWindow*>(o);
        const long long weight = g && g->tag() <= 2 ? 1 : 100;
        cost += weight * common.width() * common.height();
    }
    return cost;
}

} // namespace

void ChildWindow::placeOnce() {
    QMdiArea* area = mdiArea();
    if (placed_ || !area) return;
    placed_ = true;
    fitToFrame();
    const QSize room = area->viewport()->size();
    QList<QMdiSubWindow*> others;
    for (QMdiSubWindow* o : area->subWindowList())
        if (o != this && o->isVisible()) others << o;
    // Candidate places: the corners of the area and the places beside and below each window.
    QList<int> xs{0, room.width() - width()}, ys{0, room.height() - height()};
    for (const QMdiSubWindow* o : others) {
        const QRect g = o->geometry();
        xs << g.left() << g.right() + 1 << g.left() - width();
        ys << g.top() << g.bottom() + 1 << g.top() - height();
    }
    QPoint best = pos();
    long long bestCost = -1;
    for (int y : ys)
        for (int x : xs) {
            const QPoint p(std::clamp(x, 0, std::max(0, room.width() - width())),
                           std::clamp(y, 0, std::max(0, room.height() - height())));
            const long long cost = coverCost(QRect(p, size()), others);
            const bool better =
                bestCost < 0 || cost < bestCost ||
                (cost == bestCost && (p.y() < best.y() || (p.y() == best.y() && p.x() < best.x())));
            if (better) best = p, bestCost = cost;
        }
    move(best);
}

void ChildWindow::setTitle(const QString& title) {
    title_ = title;
    applyCaption();
}

void ChildWindow::setCaptionFile(const QString& fileName) {
    if (title_.isNull()) title_ = windowTitle();
    captionFile_ = fileName;
    applyCaption();
}

QString ChildWindow::fullCaption() const {
    if (captionFile_.isEmpty()) return title();
    return captionFile_ + QStringLiteral(" - ") + title_;
}

int ChildWindow::captionRoom() const {
    QStyleOptionTitleBar opt;
    opt.initFrom(this);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = windowFlags();
    opt.titleBarState = static_cast<int>(windowState());
    opt.text = windowTitle();
    const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, this);
    // the title bar lies inside the window's frame
    const int border = 4;
    opt.rect = QRect(border, border, std::max(0, width() - 2 * border), height);
    return style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, this).width();
}

void ChildWindow::applyCaption() {
    if (captionFile_.isEmpty()) {
        setWindowTitle(title_);
        return;
    }
    // Measured in the title bar's font made bold, as some styles draw the active window's.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    setWindowTitle(
        fitPath(captionFile_, captionRoom(), QFontMetrics(font), QString(), QStringLiteral(" - ") + title_));
}

void ChildWindow::resizeEvent(QResizeEvent* e) {
    QMdiSubWindow::resizeEvent(e);
    if (!captionFile_.isEmpty() && e->size().width() != e->oldSize().width()) applyCaption();
}

void ChildWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    hideWindow();
}

WindowTable& windowTable() {
    static WindowTable table;
    return table;
}

} // namespace pvz
