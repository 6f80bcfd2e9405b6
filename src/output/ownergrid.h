#pragma once
// The owner-drawn grid of the results windows: a table view without headers whose model asks the
// owner for the text of a cell each time it is needed (nothing is cached), and whose cells are
// painted by the owner's draw routine. The selection is always one rectangle of cells; the view
// neither edits nor copies on its own (copying is the owner's business, through the Edit menu),
// and keys it does not use (F2 for Calculate, the copy keys) travel on to the frame.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <string>

namespace pvz {

// A rectangle of cells, inclusive at both ends, as a grid selection is given.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GridRect&) const = default;
};

using CellTextFn = std::function<std::string(int row, int col)>;

// The clipboard text of the cells of r: TAB between cells, CR LF between rows, no line end after
// the last row. Right and Bottom are cut to the last column and row. In each cell text, a leading
// '_' is dropped when stripMarker is set, then the first '|' becomes a blank. The blanks that
// align a text on screen go: those at the end of every cell (a blank cell copies as empty), and
// those at its start, except the indentation (two blanks or more) of a sub-item's name in the
// first column.
std::string gridClipboardText(const GridRect& r, int colCount, int rowCount, const CellTextFn& cell,
                              bool stripMarker);

// Puts text on the clipboard; when it cannot, shows "Error #404" with a beep and returns false.
bool putTextOnClipboard(const std::string& text);

// A number cell's text as it fits in `width` (measured by `measure`): the text itself when it
// fits, else its value in exponent notation with as many digits as fit, else the overflow mark
// "###" - never a number cut short. Texts that are not numbers are left as they are.
QString fitNumberText(const QString& text, int width, const std::function<int(const QString&)>& measure);

class OwnerDrawnGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OwnerDrawnGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setCellSource(CellTextFn fn) { cell_ = std::move(fn); }
    const CellTextFn& cellSource() const { return cell_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRows(int n);
    void setCols(int n);
    // Every cell changed (the shared results were recalculated).
    void refreshAll();

private:
    CellTextFn cell_;
    int rows_ = 0, cols_ = 0;
};

// The owner's painting of one cell: the cell's rectangle in the view, its column and row, and
// whether it is selected. The painter's font is the grid's font; the owner draws everything,
// background included.
using DrawCellFn = std::function<void(QPainter& p, const QRect& rect, int col, int row, bool selected)>;

class OwnerDrawnGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OwnerDrawnGridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void setDrawCell(DrawCellFn fn) { draw_ = std::move(fn); }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    DrawCellFn draw_;
};

class OwnerDrawnGrid : public QTableView {
    Q_OBJECT
public:
    explicit OwnerDrawnGrid(QWidget* parent = nullptr);

    void setCellSource(CellTextFn fn) { model_->setCellSource(std::move(fn)); }
    void setDrawCell(DrawCellFn fn) { delegate_->setDrawCell(std::move(fn)); }
    std::string cellText(int row, int col) const;

    int ColCount() const { return model_->columnCount(); }
    int RowCount() const { return model_->rowCount(); }
    // Changing the shape keeps the sizes of the remaining rows and columns and moves the selection
    // inside the new bounds.
    void setColCount(int n);
    void setRowCount(int n);

    int DefaultColWidth() const;
    int DefaultRowHeight() const;
    void setDefaultColWidth(int w);
    void setDefaultRowHeight(int h);
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void setColWidth(int col, int w);
    void setRowHeight(int row, int h);
    bool GridLines() const { return showGrid(); }
    void setGridLines(bool on);

    // The heading row (row 0) stays in place at the top while the other rows scroll beneath
    // it; sideways it scrolls with them. There is no way back: the grid keeps its heading.
    void fixHeadingRow();

    // The selection rectangle (the current cell alone when nothing is selected).
    GridRect Selection() const;
    void setSelection(const GridRect& r);
    // Selects every cell.
    void selectAllCells();

    // Repaints every cell from the current shared state.
    void refresh();

    // Typing does not move the selection: the grid holds no text to search.
    void keyboardSearch(const QString&) override {}

    // A cell brought into view is not left under the fixed heading row.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void updateGeometries() override;

private:
    bool passesOn(const QKeyEvent* e) const;
    void clampSelection(const GridRect& before);
    // The fixed heading's rows (row 0 only), column widths and place over the viewport.
    void layoutHeading();

    OwnerDrawnGridModel* model_;
    OwnerDrawnGridDelegate* delegate_;
    QTableView* heading_ = nullptr; // the fixed heading row, over the top of the viewport
};

// Helpers for the owners' cell painting.
namespace griddraw {
// Text width as the grid measures it.
int textWidth(const QPainter& p, const QString& s);
// Draws s with its top-left corner at (x, y) (y is the top of the text, not its baseline).
void textOut(QPainter& p, int x, int y, const QString& s);
// Draws a column heading centred across rect: up to a '|' on a first line 10 pixels down, the
// rest on a second line 25 pixels down; a heading without '|' is one line.
void headingOut(QPainter& p, const QRect& rect, const QString& text);
// The colours the owners fill cells with.
QColor buttonFace(const QWidget* w);
QColor windowColour(const QWidget* w);
QColor highlight(const QWidget* w);
QColor highlightText(const QWidget* w);
QColor windowText(const QWidget* w);
} // namespace griddraw

} // namespace pvz
