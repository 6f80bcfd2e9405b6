#include "output/ownergrid.h"

#include "model/messages.h"
#include "model/numfmt.h"
#include "model/uihooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace pvz {

std::string gridClipboardText(const GridRect& r, int colCount, int rowCount, const CellTextFn& cell,
                              bool stripMarker) {
    const int left = std::max(r.left, 0);
    const int top = std::max(r.top, 0);
    const int right = std::min(r.right, colCount - 1);
    const int bottom = std::min(r.bottom, rowCount - 1);
    std::string out;
    for (int row = top; row <= bottom; ++row) {
        if (row > top) out += "\r\n";
        for (int col = left; col <= right; ++col) {
            if (col > left) out += '\t';
            std::string s = cell(row, col);
            if (stripMarker && !s.empty() && s.front() == '_') s.erase(0, 1);
            if (auto bar = s.find('|'); bar != std::string::npos) s[bar] = ' ';
            const auto end = s.find_last_not_of(' ');
            s.erase(end == std::string::npos ? 0 : end + 1);
            const auto start = s.find_first_not_of(' ');
            const bool indented = col == 0 && start != std::string::npos && start >= 2;
            if (!indented && start != std::string::npos) s.erase(0, start);
            out += s;
        }
    }
    return out;
}

bool putTextOnClipboard(const std::string& text) {
    if (uiHooks().setClipboardText(text)) return true;
    showMessage(errorNumberText(404), MsgInformation, true);
    return false;
}

QString fitNumberText(const QString& text, int width, const std::function<int(const QString&)>& measure) {
    if (measure(text) <= width) return text;
    Extended value = 0;
    if (!parseReal(text.trimmed().toStdString(), value)) return text;
    for (int digits = 6; digits >= 0; --digits) {
        const QString e =
            QString::fromStdString(formatReal(value, NumberFormat{FloatDecimal, std::int16_t(digits)}));
        if (measure(e) <= width) return e;
    }
    return QStringLiteral("###");
}

// ---- Model ---------------------------------------------------------------------------------

QVariant OwnerDrawnGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || !cell_) return {};
    return QString::fromStdString(cell_(index.row(), index.column()));
}

Qt::ItemFlags OwnerDrawnGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void OwnerDrawnGridModel::setRows(int n) {
    n = std::max(n, 0);
    if (n > rows_) {
        beginInsertRows({}, rows_, n - 1);
        rows_ = n;
        endInsertRows();
    } else if (n < rows_) {
        beginRemoveRows({}, n, rows_ - 1);
        rows_ = n;
        endRemoveRows();
    }
}

void OwnerDrawnGridModel::setCols(int n) {
    n = std::max(n, 0);
    if (n > cols_) {
        beginInsertColumns({}, cols_, n - 1);
        cols_ = n;
        endInsertColumns();
    } else if (n < cols_) {
        beginRemoveColumns({}, n, cols_ - 1);
        cols_ = n;
        endRemoveColumns();
    }
}

void OwnerDrawnGridModel::refreshAll() {
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

// ---- Delegate ------------------------------------------------------------------------------

void OwnerDrawnGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    if (!draw_) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    draw_(*painter, option.rect, index.column(), index.row(), option.state & QStyle::State_Selected);
    painter->restore();
}

// ---- View ----------------------------------------------------------------------------------

OwnerDrawnGrid::OwnerDrawnGrid(QWidget* parent)
    : QTableView(parent), model_(new OwnerDrawnGridModel(this)), delegate_(new OwnerDrawnGridDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setDragEnabled(false);
}

std::string OwnerDrawnGrid::cellText(int row, int col) const {
    const auto& fn = model_->cellSource();
    return fn ? fn(row, col) : std::string();
}

void OwnerDrawnGrid::setColCount(int n) {
    const GridRect before = Selection();
    model_->setCols(n);
    clampSelection(before);
}

void OwnerDrawnGrid::setRowCount(int n) {
    const GridRect before = Selection();
    model_->setRows(n);
    clampSelection(before);
}

void OwnerDrawnGrid::clampSelection(const GridRect& before) {
    const int cols = ColCount(), rows = RowCount();
    if (cols <= 0 || rows <= 0) return;
    GridRect r = before;
    r.left = std::clamp(r.left, 0, cols - 1);
    r.right = std::clamp(r.right, r.left, cols - 1);
    r.top = std::clamp(r.top, 0, rows - 1);
    r.bottom = std::clamp(r.bottom, r.top, rows - 1);
    setSelection(r);
}

int OwnerDrawnGrid::DefaultColWidth() const {
    return horizontalHeader()->defaultSectionSize();
}
int OwnerDrawnGrid::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void OwnerDrawnGrid::setDefaultColWidth(int w) {
    horizontalHeader()->setDefaultSectionSize(w);
    for (int c = 0; c < ColCount(); ++c) horizontalHeader()->resizeSection(c, w);
}

void OwnerDrawnGrid::setDefaultRowHeight(int h) {
    verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < RowCount(); ++r) verticalHeader()->resizeSection(r, h);
}

int OwnerDrawnGrid::ColWidth(int col) const {
    return horizontalHeader()->sectionSize(col);
}
int OwnerDrawnGrid::RowHeight(int row) const {
    return verticalHeader()->sectionSize(row);
}
void OwnerDrawnGrid::setColWidth(int col, int w) {
    horizontalHeader()->resizeSection(col, w);
}
void OwnerDrawnGrid::setRowHeight(int row, int h) {
    verticalHeader()->resizeSection(row, h);
}

void OwnerDrawnGrid::setGridLines(bool on) {
    setShowGrid(on);
    if (heading_) heading_->setShowGrid(on);
}

void OwnerDrawnGrid::fixHeadingRow() {
    if (heading_) return;
    // Rows pass under the heading pixel by pixel, so every row can be scrolled into view.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    heading_ = new QTableView(this);
    heading_->setObjectName("FixedHeadingRow");
    heading_->setModel(model_);
    heading_->setItemDelegate(delegate_);
    heading_->setSelectionModel(selectionModel()); // one selection for both
    heading_->horizontalHeader()->hide();
    heading_->verticalHeader()->hide();
    heading_->horizontalHeader()->setMinimumSectionSize(1);
    heading_->verticalHeader()->setMinimumSectionSize(1);
    heading_->setFrameShape(QFrame::NoFrame);
    heading_->setFocusPolicy(Qt::NoFocus);
    heading_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heading_->setHorizontalScrollMode(ScrollPerPixel);
    heading_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    heading_->setSelectionMode(selectionMode());
    heading_->setSelectionBehavior(selectionBehavior());
    heading_->setWordWrap(false);
    heading_->setShowGrid(showGrid());
    heading_->viewport()->installEventFilter(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, heading_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int w) { heading_->setColumnWidth(col, w); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int) {
        if (row == 0) layoutHeading();
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::columnsInserted})
        connect(model_, signal, this, [this] { layoutHeading(); });
    layoutHeading();
    heading_->show();
}

void OwnerDrawnGrid::layoutHeading() {
    if (!heading_) return;
    for (int r = 1; r < RowCount(); ++r) heading_->setRowHidden(r, true);
    for (int c = 0; c < ColCount(); ++c) heading_->setColumnWidth(c, ColWidth(c));
    if (RowCount() > 0) heading_->setRowHeight(0, RowHeight(0));
    const QRect v = viewport()->geometry();
    heading_->setGeometry(v.left(), v.top(), v.width(), RowCount() > 0 ? RowHeight(0) : 0);
    heading_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void OwnerDrawnGrid::updateGeometries() {
    QTableView::updateGeometries();
    layoutHeading();
}

void OwnerDrawnGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!heading_ || !index.isValid() || index.row() == 0) return;
    const int hidden = RowHeight(0) - visualRect(index).top();
    if (hidden > 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - hidden);
}

bool OwnerDrawnGrid::eventFilter(QObject* watched, QEvent* e) {
    // The wheel over the heading scrolls the rows.
    if (heading_ && watched == heading_->viewport() && e->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(viewport(), e);
        return true;
    }
    return QTableView::eventFilter(watched, e);
}

GridRect OwnerDrawnGrid::Selection() const {
    const QItemSelection sel = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (sel.isEmpty()) {
        const QModelIndex cur = currentIndex();
        const int row = cur.isValid() ? cur.row() : 0;
        const int col = cur.isValid() ? cur.column() : 0;
        return {col, row, col, row};
    }
    GridRect r{sel.front().left(), sel.front().top(), sel.front().right(), sel.front().bottom()};
    for (const QItemSelectionRange& range : sel) {
        r.left = std::min(r.left, range.left());
        r.top = std::min(r.top, range.top());
        r.right = std::max(r.right, range.right());
        r.bottom = std::max(r.bottom, range.bottom());
    }
    return r;
}

void OwnerDrawnGrid::setSelection(const GridRect& r) {
    if (ColCount() <= 0 || RowCount() <= 0) return;
    const QModelIndex tl =
        model_->index(std::clamp(r.top, 0, RowCount() - 1), std::clamp(r.left, 0, ColCount() - 1));
    const QModelIndex br =
        model_->index(std::clamp(r.bottom, 0, RowCount() - 1), std::clamp(r.right, 0, ColCount() - 1));
    selectionModel()->setCurrentIndex(tl, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
}

void OwnerDrawnGrid::selectAllCells() {
    setSelection({0, 0, ColCount() - 1, RowCount() - 1});
}

void OwnerDrawnGrid::refresh() {
    model_->refreshAll();
    viewport()->update();
}

// Keys the grid leaves to the frame: F2 (Calculate) and the copy, cut and paste keys, which the
// Edit menu handles. Qt's view would otherwise start an edit on F2 and copy one cell on Ctrl+C.
bool OwnerDrawnGrid::passesOn(const QKeyEvent* e) const {
    return e->key() == Qt::Key_F2 || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) ||
           e->matches(QKeySequence::Paste);
}

bool OwnerDrawnGrid::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && passesOn(static_cast<QKeyEvent*>(e))) {
        e->ignore(); // let the frame's shortcut have it
        return false;
    }
    return QTableView::event(e);
}

void OwnerDrawnGrid::keyPressEvent(QKeyEvent* e) {
    if (passesOn(e)) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

// ---- Painting helpers ----------------------------------------------------------------------

namespace griddraw {

int textWidth(const QPainter& p, const QString& s) {
    return p.fontMetrics().horizontalAdvance(s);
}

void textOut(QPainter& p, int x, int y, const QString& s) {
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}

void headingOut(QPainter& p, const QRect& rect, const QString& text) {
    auto centred = [&](const QString& s, int offset) {
        textOut(p, rect.left() + (rect.width() - textWidth(p, s)) / 2, rect.top() + offset, s);
    };
    const int bar = text.indexOf('|');
    if (bar < 0) {
        centred(text, 10);
    } else {
        centred(text.left(bar), 10);
        centred(text.mid(bar + 1), 25);
    }
}

QColor buttonFace(const QWidget* w) {
    return w->palette().color(QPalette::Button);
}
QColor windowColour(const QWidget* w) {
    return w->palette().color(QPalette::Base);
}
QColor highlight(const QWidget* w) {
    return w->palette().color(QPalette::Highlight);
}
QColor highlightText(const QWidget* w) {
    return w->palette().color(QPalette::HighlightedText);
}
QColor windowText(const QWidget* w) {
    return w->palette().color(QPalette::Text);
}

} // namespace griddraw

} // namespace pvz
