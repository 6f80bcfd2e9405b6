#include "plot/plotwindow.h"

#include "gui/dialogs.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotstyle.h"
#include "plot/core/textsettings.h"
#include "plot/drawcontext.h"
#include "plot/modifyplotdialog.h"
#include "plot/plotmouseeditor.h"
#include "plot/plotprint.h"
#include "plot/plotrender.h"
#include "plot/plotview.h"
#include "plot/tabinfodialog.h"
#include "plot/textitemdialog.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace pvz::plot {

namespace {

QString titleOf(const Plot& p) {
    return QString::fromStdString(p.title.utf8());
}

// The width of a legend text as the screen drawing measures it.
int legendTextWidth(std::string_view text) {
    const FontLook look = plotFont(LegendFont, LegendSize, 0, 0, TextOrientation::Horizontal, 1, false);
    return QFontMetrics(qtFont(look))
        .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace

PlotWindow::PlotWindow(QWidget* parent) : ChildWindow(WindowNo, parent) {
    setObjectName("PlotWindow");
    setWindowTitle("Plot Window");
    setProperty("helpContext", 2301);

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tabs_ = new QTabBar(client);
    tabs_->setObjectName("PlotTabs");
    QFont tabFont = tabs_->font();
    tabFont.setBold(true);
    tabFont.setPointSize(8);
    tabs_->setFont(tabFont);
    tabs_->setFocusPolicy(Qt::NoFocus); // no tab stop
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    tabs_->setAttribute(Qt::WA_Hover); // hot tracking
    tabs_->installEventFilter(this);

    scroll_ = new QScrollArea(client);
    scroll_->setObjectName("PlotScrollArea");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Window);
    view_ = new PlotView;
    scroll_->setWidget(view_);

    layout->addWidget(tabs_);
    layout->addWidget(scroll_, 1);
    setWidget(client);
    resize(427, 273);

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { tabChanged(index); });

    editor_ = new PlotMouseEditor(
        view_, [this] { return currentPlot(); }, this);
    editor_->attach();
    connect(editor_, &PlotMouseEditor::plotChanged, this, &PlotWindow::plotChanged);
    connect(editor_, &PlotMouseEditor::textDialogRequested, this, &PlotWindow::editTextItem);
    connect(editor_, &PlotMouseEditor::modifyPlotRequested, this, &PlotWindow::modifyPlot);
}

PlotWindow::~PlotWindow() {
    view_->setPlot(nullptr);            // before the plots go
    view_->setMouseController(nullptr); // before the editor it forwards to
}

// ---- Making and removing plots ------------------------------------------------------------

bool PlotWindow::makeNewPlot(std::vector<Curve> curves, PlotOrigin origin) {
    auto made = makePlot(std::move(curves), origin, "", legendTextWidth);
    return made && addPlot(std::move(*made));
}

bool PlotWindow::addPlot(Plot plot) {
    if (plot.curves.empty()) return false;
    plot.title.assignUtf8("Plot " + std::to_string(plotCount() + 1));
    plots_.push_back(std::make_unique<Plot>(std::move(plot)));
    appendTab();
    tabsChanged();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) resize(DefaultSize);
    view_->setPlot(plots_.back().get());
    growToShowPlot();
    emit plotsEdited();
    return true;
}

void PlotWindow::growToShowPlot() {
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
    widget()->layout()->activate();
    resize(size().expandedTo(sizeHint()));
    fitToFrame();
}

void PlotWindow::restorePlots(std::vector<Plot> plots) {
    disposeAllPlots();
    for (Plot& p : plots)
        if (!p.curves.empty()) {
            plots_.push_back(std::make_unique<Plot>(std::move(p)));
            appendTab();
        }
    if (plots_.empty()) return;
    {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(0);
    }
    tabsChanged();
    view_->setPlot(plots_.front().get());
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) resize(DefaultSize);
    sizeForRestoredPlots_ = true;
}

void PlotWindow::showEvent(QShowEvent* event) {
    ChildWindow::showEvent(event);
    if (std::exchange(sizeForRestoredPlots_, false)) growToShowPlot();
}

void PlotWindow::appendTab() {
    const QSignalBlocker block(tabs_);
    const int index = tabs_->addTab(QString());
    setTabCaption(index);
    tabs_->setCurrentIndex(index);
}

// The title on its tab: shortened to MaxTabCaptionWidth with the whole title as the tool tip,
// and '&' doubled (it would mark an access key).
void PlotWindow::setTabCaption(int index) {
    const QString title = titleOf(plot(index));
    const QString shown = QFontMetrics(tabs_->font()).elidedText(title, Qt::ElideRight, MaxTabCaptionWidth);
    tabs_->setTabText(index, QString(shown).replace('&', "&&"));
    tabs_->setTabToolTip(index, shown == title ? QString() : title);
}

void PlotWindow::disposePlot(int index) {
    if (index < 0 || index >= plotCount()) return;
    const auto at = plots_.begin() + index;
    const std::unique_ptr<Plot> removed = std::move(*at);
    plots_.erase(at);
    {
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(index);
        if (!plots_.empty()) tabs_->setCurrentIndex(0);
    }
    tabsChanged();
    view_->setPlot(plots_.empty() ? nullptr : plots_.front().get());
    if (plots_.empty()) hideWindow();
    emit plotsEdited();
}

void PlotWindow::disposeAllPlots() {
    if (plots_.empty()) return;
    view_->setPlot(nullptr);
    {
        const QSignalBlocker block(tabs_);
        while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    }
    tabsChanged();
    plots_.clear();
    hideWindow();
}

int PlotWindow::currentIndex() const {
    return plots_.empty() ? -1 : tabs_->currentIndex();
}

Plot* PlotWindow::currentPlot() {
    const int i = currentIndex();
    return i < 0 ? nullptr : plots_[static_cast<std::size_t>(i)].get();
}

QStringList PlotWindow::plotTitles() const {
    QStringList titles;
    for (const auto& p : plots_) titles << titleOf(*p);
    return titles;
}

void PlotWindow::showPlot(int index) {
    if (index < 0 || index >= plotCount()) return;
    if (tabs_->currentIndex() != index)
        tabs_->setCurrentIndex(index); // tabChanged shows it
    else
        view_->setPlot(plots_[static_cast<std::size_t>(index)].get());
}

void PlotWindow::tabChanged(int index) {
    if (index >= 0 && index < plotCount()) view_->setPlot(plots_[static_cast<std::size_t>(index)].get());
}

void PlotWindow::setPlotTitle(int index, const QString& title) {
    if (index < 0 || index >= plotCount()) return;
    Plot& p = plot(index);
    const auto before = p.title;
    renamePlot(p, title.toStdString());
    setTabCaption(index);
    tabsChanged();
    if (p.title != before) emit plotsEdited();
}

void PlotWindow::plotChanged() {
    view_->plotChanged();
    emit plotsEdited();
}

// ---- Editing --------------------------------------------------------------------------------

void PlotWindow::editTextItem(int textIndex) {
    Plot* p = currentPlot();
    if (!p) return;
    const TextItemDialog::Outcome outcome = runTextItemDialog(this, *p, textIndex);
    const bool edited =
        outcome == TextItemDialog::Outcome::Changed || outcome == TextItemDialog::Outcome::Deleted;
    view_->plotChanged();
    if (edited) emit plotsEdited();
}

void PlotWindow::modifyPlot() {
    Plot* p = currentPlot();
    if (!p) return;
    switch (runModifyPlotDialog(this, *p)) {
    case ModifyPlotDialog::Outcome::RemovePlot:
        disposePlot(currentIndex());
        break;
    case ModifyPlotDialog::Outcome::Changed:
        plotChanged();
        break;
    case ModifyPlotDialog::Outcome::Cancelled:
    case ModifyPlotDialog::Outcome::Unchanged:
        view_->plotChanged();
        break;
    }
}

void PlotWindow::raiseAboveAll() {
    bringToFront();
    raise();
    growToShowPlot();
    scroll_->setFocus(Qt::OtherFocusReason);
}

QSize PlotWindow::sizeHint() const {
    QSize wanted = DefaultSize;
    // The window around the scroll area's viewport as it would be without scroll bars, and the
    // shown plot in it.
    if (view_->plot() && isVisible())
        wanted = wanted.expandedTo(size() - scroll_->maximumViewportSize() + view_->size());
    if (const QMdiArea* area = mdiArea()) wanted = wanted.boundedTo(area->viewport()->size());
    return wanted;
}

// ---- The tab strip --------------------------------------------------------------------------

void PlotWindow::tabsChanged() {
    // A tab strip changed while the window was hidden keeps the height it had without tabs in the
    // layout's memory; the layout asks again.
    tabs_->updateGeometry();
    if (QLayout* layout = widget()->layout()) layout->invalidate();
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabs_ && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            tabRightClicked(press->position().toPoint());
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void PlotWindow::tabRightClicked(QPoint at) {
    const int index = tabs_->tabAt(at);
    if (index < 0) return; // beside the tabs: there is no plot to ask about
    showPlot(index);
    TabInfoDialog dialog(index + 1, QString::fromStdString(plot(index).title.utf8()), this);
    const int result = Dialogs::exec(dialog);
    if (result == QDialog::Accepted)
        setPlotTitle(index, dialog.title());
    else if (result == TabInfoDialog::DeleteResult)
        disposePlot(index);
}

// ---- Output ---------------------------------------------------------------------------------

QImage PlotWindow::clipboardImage() {
    Plot* p = currentPlot();
    if (!p) return {};
    RenderOptions options;
    options.output = PlotOutput::Clipboard;
    // The image's size comes from a first drawing on the clipboard, the picture from the second.
    measurePlot(*p, options);
    const QSize largest(PlotView::MaxPictureSide, PlotView::MaxPictureSide);
    QImage image(plotAreaSize(*p).boundedTo(largest).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderPlot(*p, painter, options);
    }
    view_->plotChanged(); // the screen's bounding box again
    return image;
}

void PlotWindow::copyWindow() {
    const QImage image = clipboardImage();
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

QSize PlotWindow::clientSize() const {
    const QMargins m = contentsMargins();
    return size().shrunkBy(m);
}

void PlotWindow::printPlot(PrintJob& job, int index) {
    if (index < 0 || index >= plotCount()) return;
    printPlotOnJob(job, plot(index), clientSize());
    // The paper drawing left page coordinates in the plot's drawing record; the shown plot is
    // drawn again so that the screen's are there for the mouse.
    if (index == currentIndex()) view_->plotChanged();
}

std::vector<std::uint8_t> PlotWindow::plotSection() const {
    std::vector<Plot> copies;
    copies.reserve(plots_.size());
    for (const auto& p : plots_) copies.push_back(*p);
    return serializePlotSection(copies);
}

} // namespace pvz::plot
