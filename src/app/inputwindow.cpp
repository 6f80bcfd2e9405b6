#include "app/inputwindow.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/help.h"
#include "gui/fieldtext.h"
#include "model/casesetup.h"
#include "model/convertedvalues.h"
#include "model/messages.h"
#include "model/rows.h"
#include "model/series.h"
#include "model/uihooks.h"
#include "model/units.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace pvz {

namespace {

// Set while a commit shows its error box: the box takes the focus, and nothing may commit
// again until it is closed.
bool g_committing = false;

struct CommitGuard {
    CommitGuard() { g_committing = true; }
    ~CommitGuard() { g_committing = false; }
    CommitGuard(const CommitGuard&) = delete;
    CommitGuard& operator=(const CommitGuard&) = delete;
};

constexpr int NumberFieldTag = 91;
constexpr int LabelLeft = 10;
constexpr int LabelWidth = 300;
constexpr int EditLeft = LabelLeft + LabelWidth + 5; // 315
constexpr int EditWidth = 100;
constexpr int LocationLeft = 255;
constexpr int LocationWidth = 160;
constexpr int UnitWidth = 100;

QFont rowFont() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    f.setPixelSize(13);
    return f;
}

QFont unitFont() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    f.setPointSize(10);
    return f;
}

void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// A value of a series as the copy and the printout write it: as the monthly values dialog shows
// it.
QString seriesText(double v, NumberFormat form, bool converted) {
    return q(formatSeriesValue(v, form.Digits, converted));
}

// Parametric range of a number row by its test type.
void defaultRange(int testType, bool tookUpSeries, double& lo, double& hi) {
    switch (testType) {
    case 0:
        lo = 0.1, hi = 0.5;
        return;
    case 2:
        lo = 1, hi = 35;
        return;
    case 3:
        lo = 4, hi = 25;
        return;
    case 8:
    case 20:
        lo = 10, hi = 90;
        return;
    case 9:
        lo = 1, hi = 12;
        return;
    case 13:
    case HalfAngleTestType:
        lo = 10, hi = 80;
        return;
    case 15:
        lo = 5, hi = 10;
        return;
    case 19:
        lo = 1, hi = 24;
        return;
    case 4:
    case 5:
    case 10:
    case 11:
    case 12:
    case 14:
    case 21:
        if (tookUpSeries)
            lo = 0.1, hi = 0.9;
        else
            lo = 0, hi = 0;
        return;
    default: // 1, 6, 7, 16, 17, 18 and every other type above 21
        lo = 0.1, hi = 0.9;
        return;
    }
}

// The number fields and choice lists of a window in row order: the stops of the Up and Down
// keys.
std::vector<QWidget*> fieldStops(const InputWindow& f) {
    std::vector<QWidget*> out;
    for (int i = 1; i <= f.rowCount(); ++i) {
        const InputRow& it = f.Rows[static_cast<std::size_t>(i)];
        QWidget* w = it.Kind == ChoiceRow ? static_cast<QWidget*>(it.Choice) : it.Field;
        if (w && !w->isHidden() && w->isEnabled()) out.push_back(w);
    }
    return out;
}

void moveFocus(const InputWindow* f, QWidget* from, bool next) {
    if (!f) return;
    const auto stops = fieldStops(*f);
    if (stops.empty()) return;
    std::size_t at = 0;
    bool found = false;
    for (std::size_t k = 0; k < stops.size(); ++k)
        if (stops[k] == from) at = k, found = true;
    std::size_t to = 0;
    if (!found)
        to = next ? 0 : stops.size() - 1;
    else if (next)
        to = (at + 1) % stops.size();
    else
        to = (at + stops.size() - 1) % stops.size();
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool isProgramCopyKey(const QKeyEvent* k) {
    return k->key() == Qt::Key_X && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// A key that types a character (not a command key such as Ctrl+C, Tab or Backspace).
bool isTypedCharacter(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.front().isPrint();
}

} // namespace

// ---- Unit-level helpers --------------------------------------------------------------------

InputWindowHooks& inputWindowHooks() {
    static InputWindowHooks h;
    return h;
}

NumberField* focusedNumberField() {
    return qobject_cast<NumberField*>(appWindows().CurrentField.data());
}

bool commitInProgress() {
    return g_committing;
}

bool commitFocusedField() {
    if (g_committing) return false;
    NumberField* e = focusedNumberField();
    if (!e) return true;
    if (e->commit()) return true;
    if (InputWindow* f = e->inputWindow()) f->bringToFront();
    return false;
}

// ---- NumberField -------------------------------------------------------------------------------

NumberField::NumberField(InputWindow* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
    setFrame(false);
    setProperty("fieldTag", NumberFieldTag);
}

QString NumberField::rowCaption() const {
    if (!owner_ || ItemNo < 1 || ItemNo > owner_->rowCount()) return {};
    return owner_->Rows[static_cast<std::size_t>(ItemNo)].Label->text();
}

QString NumberField::rowUnits() const {
    if (!owner_ || ItemNo < 1 || ItemNo > owner_->rowCount()) return {};
    return owner_->Rows[static_cast<std::size_t>(ItemNo)].Unit->text();
}

bool NumberField::mayCommit() const {
    return owner_ && owner_->takesCommitFor(Target);
}

bool NumberField::commit() {
    if (g_committing || !owner_) return !HasError;
    // A field of a window that is going or closed, or made for a row the case no longer lays out
    // so, writes nothing and refuses nothing.
    if (!mayCommit()) return true;
    HasError = false;
    // Series fields change only through the monthly values dialog; the location only through
    // the location dialog. A field whose series is missing keeps its marker until a value is
    // typed into it.
    if (SeriesNo > 0 || IsMonthly || isLocationField()) return true;
    // Only an entry of the user's is stored: a field left as the window filled it keeps the value
    // it holds, which its text may show rounded (a value converted into other units). What the
    // user typed counts even where it reads as the text shown before.
    if (!isModified()) return true;

    double v = 0;
    const std::string refused = checkSeriesEntry(text().toStdString(), TestType, form, true, v);
    if (!refused.empty()) {
        HasError = true;
        selectAll();
        CommitGuard guard;
        showMessage(refused, MsgError, true);
        return false;
    }
    if (appWindows().SettingUp) return true;
    owner_->document().setParameter(Target, v);
    clearMissingSeries();
    // The stored value in the row's format, as the window shows it when it is built again.
    const double stored = owner_->document().state().cs.params.get(Target.window, Target.kind, Target.item);
    const QString shown = valueText(stored);
    if (shown != text()) {
        const bool selected = hasSelectedText();
        setText(shown);
        if (selected) selectAll();
    }
    setModified(false);
    ShownText = shown;
    return true;
}

QString NumberField::valueText(double v) const {
    // A value as a conversion into other units left it keeps the row's decimals.
    const bool converted =
        owner_ && v == owner_->document().state().cs.params.get(Target.window, Target.kind, Target.item) &&
        owner_->document().convertedValues().isParameter(owner_->document().state().cs, Target.window,
                                                         Target.kind, Target.item);
    return fittingNumberText(*this, v, shownValueFormat(v, form, converted));
}

void NumberField::showText(const QString& t) {
    ShownText = t;
    setText(t);
    if (isLocationField()) {
        setCursorPosition(0);
        setToolTip(t);
    }
}

void NumberField::showSeries(int exNo, const QString& word) {
    IsMonthly = true;
    SeriesNo = exNo;
    setReadOnly(true);
    showText(word);
}

void NumberField::clearSeries() {
    IsMonthly = false;
    SeriesNo = 0;
    setReadOnly(isLocationField());
}

void NumberField::selectFromStart() {
    const int n = static_cast<int>(text().size());
    setSelection(n, -n);
}

void NumberField::reclaimFocus() {
    // Once the focus change that led here is over.
    QTimer::singleShot(0, this, [this] {
        if (!HasError) return;
        InputWindow* f = owner_;
        if (!f || f->BeingDestroyed || isHidden() || !f->isVisible()) {
            HasError = false;
            setText(ShownText);
            return;
        }
        if (QMdiArea* area = f->mdiArea()) area->setActiveSubWindow(f);
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void NumberField::clearMissingSeries() {
    if (!MissingSeries) return;
    MissingSeries = false;
    setStyleSheet(QString());
    setToolTip(QString());
}

bool NumberField::event(QEvent* e) {
    // Ctrl+X is the menu's Copy: the field leaves it to the menu instead of cutting.
    if (e->type() == QEvent::ShortcutOverride && isProgramCopyKey(static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

void NumberField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (isLocationField() && hasSelectedText()) selectFromStart();
    appWindows().CurrentField = this;
    if (owner_) owner_->highlightRow(ItemNo);
}

void NumberField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A menu or the field's own context menu opening is not leaving the field.
    if (e->reason() == Qt::PopupFocusReason) return;
    if (!owner_ || owner_->BeingDestroyed || appWindows().SettingUp || g_committing) return;
    leave();
}

void NumberField::leave() {
    if (!commit()) reclaimFocus();
}

void NumberField::keyPressEvent(QKeyEvent* e) {
    if (isProgramCopyKey(e)) {
        e->ignore();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F1:
        if (auto& h = inputWindowHooks().showHelpContext) h(HelpContext);
        return;
    case Qt::Key_Down:
        moveFocus(owner_, this, true);
        return;
    case Qt::Key_Up:
        moveFocus(owner_, this, false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter commits as leaving the field would, and the focus stays.
        commit();
        return;
    default:
        // A series field takes its values in the monthly values dialog: typing opens it, and the
        // key itself goes nowhere.
        if (IsMonthly && isTypedCharacter(e)) {
            if (auto& h = inputWindowHooks().showMonthlyDialog) h(*this);
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
}

void NumberField::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (isLocationField()) {
        if (auto& h = inputWindowHooks().showLocationDialog) h(*this);
        selectFromStart();
    } else if (IsMonthly) {
        if (auto& h = inputWindowHooks().showMonthlyDialog) h(*this);
    }
}

// ---- ChoiceField -------------------------------------------------------------------------------

ChoiceField::ChoiceField(InputWindow* owner, QWidget* parent) : QComboBox(parent), owner_(owner) {
    setEditable(false);
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus); // the wheel does not take the focus
}

bool ChoiceField::mayCommit() const {
    return owner_ && owner_->takesCommitFor(Target);
}

void ChoiceField::commit() {
    if (appWindows().SettingUp || !mayCommit()) return;
    owner_->document().setChoice(Target, currentIndex() + 1);
}

void ChoiceField::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    appWindows().CurrentField = nullptr;
    if (owner_) owner_->highlightRow(ItemNo);
}

void ChoiceField::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;
    if (!owner_ || owner_->BeingDestroyed || g_committing) return;
    commit();
}

void ChoiceField::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        if (auto& h = inputWindowHooks().showHelpContext) h(HelpContext);
        return;
    case Qt::Key_Down:
        if (e->modifiers() & Qt::AltModifier) break; // Alt+Down opens the list
        moveFocus(owner_, this, true);
        return;
    case Qt::Key_Up:
        if (e->modifiers() & Qt::AltModifier) break;
        moveFocus(owner_, this, false);
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(e);
}

void ChoiceField::wheelEvent(QWheelEvent* e) {
    if (!hasFocus()) {
        if (owner_ && owner_->ScrollArea)
            QCoreApplication::sendEvent(owner_->ScrollArea->viewport(), e);
        else
            e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

// ---- RowLabel -----------------------------------------------------------------------------

RowLabel::RowLabel(InputWindow* owner, QWidget* parent) : QLabel(parent), owner_(owner) {}

void RowLabel::setHighlighted(bool on) {
    setBackground(this, on ? QColor(Qt::yellow) : QColor(Qt::white));
}

void RowLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    if (owner_ && e->button() == Qt::LeftButton) owner_->labelClicked(this);
}

// ---- InputWindow ----------------------------------------------------------------------------

namespace {
// The scroll box reports the client size the window was given at creation.
class RowScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize clientSize;
    QSize sizeHint() const override { return clientSize.isValid() ? clientSize : QScrollArea::sizeHint(); }
};
} // namespace

InputWindow::InputWindow(CaseDocument& doc, int window, QWidget* parent)
    : ChildWindow(window, parent), doc_(doc), st_(doc.state()) {
    windowIndex = window;
    setAttribute(Qt::WA_DeleteOnClose, false);
    kind_ = st_.cs.windowType[static_cast<std::size_t>(window)];
    arrayKind_ = window == 1 ? st_.cs.arrayKind : 0;
    const int kind = kind_;

    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    RowHeight = dpi * 25 / 96;
    setTitle(q(inputWindowTitle(window, kind)));
    MainRows = mainRowCount(window, kind);
    if (rowCount() > MaxRows) MainRows = MaxRows - arrayRows();

    auto* box = new RowScrollArea;
    ScrollArea = box;
    ScrollArea->setFrameShape(QFrame::NoFrame);
    setBackground(ScrollArea, Qt::white);
    ScrollArea->setFont(rowFont());
    ScrollArea->verticalScrollBar()->setSingleStep(25);
    rowsWidget_ = new QWidget;
    setBackground(rowsWidget_, Qt::white);
    rowsWidget_->setFont(rowFont());

    const int n = rowCount();
    for (int i = 1; i <= n; ++i) {
        RowDef def;
        windowRow(window, kind, arrayKind_, i, def);
        InputRow& it = Rows[static_cast<std::size_t>(i)];
        const int top = (i - 1) * RowHeight;

        const bool location = (window == 1 && i == 1);
        it.Label = new RowLabel(this, rowsWidget_);
        // The location's caption ends where its wider field begins, so its highlight does too.
        it.Label->setGeometry(LabelLeft, top + 3, location ? LocationLeft - 5 - LabelLeft : LabelWidth,
                              RowHeight - 4);
        it.Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        it.Label->setHighlighted(false);
        it.Label->Tag = i;

        it.Field = new NumberField(this, rowsWidget_);
        it.Field->setGeometry(location ? LocationLeft : EditLeft, top, location ? LocationWidth : EditWidth,
                              RowHeight - 4);
        it.Field->ItemNo = i;
        it.Field->windowIndex = window;
        it.Field->Target = doc_.fieldTarget(window, i);
        it.Field->setFont(rowFont());

        it.Unit = new UnitLabel(rowsWidget_);
        it.Unit->setGeometry(EditLeft + EditWidth + 5, top + 3, UnitWidth, RowHeight - 4);
        it.Unit->setFont(unitFont());
        QPalette up = it.Unit->palette();
        up.setColor(QPalette::WindowText, Qt::blue);
        it.Unit->setPalette(up);

        setupRow(i, def);
    }
    // Which rows the choices show is there from the start, so a window copied or printed before
    // its first activation leaves out the same rows as the screen.
    for (int i = 1; i <= n; ++i)
        if (ChoiceField* t = Rows[static_cast<std::size_t>(i)].Choice) applyChoiceVisibility(t);
    rowsWidget_->resize(EditLeft + EditWidth + 5 + UnitWidth, n * RowHeight + 2);
    ScrollArea->setWidget(rowsWidget_);
    setWidget(ScrollArea);

    // The size of all rows, at the stored place; fitToFrame fits both into the frame once the
    // window is in it.
    box->clientSize = QSize(clientWidth(false), rowsWidget_->height());
    resize(sizeHint());
    const WindowRect& pos = st_.cs.windowPositions[static_cast<std::size_t>(window)];
    move(pos.left, pos.top);

    // The window follows its document: converted units and a new location show at once.
    connect(&doc_, &CaseDocument::unitsChanged, this,
            [this](UnitSystemType, UnitSystemType to) { showUnits(to); });
    connect(&doc_, &CaseDocument::locationChanged, this, [this] { refreshFromState(); });
    // The economics rows shown depend on the system kind as well as on the choices.
    connect(&doc_, &CaseDocument::inputWindowChanged, this, [this](int changed) {
        if (changed != 1 || windowIndex != 2) return;
        for (int i = 1; i <= rowCount(); ++i)
            if (ChoiceField* t = Rows[static_cast<std::size_t>(i)].Choice) applyChoiceVisibility(t);
    });

    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates oldS, Qt::WindowStates newS) {
                const bool was = oldS.testFlag(Qt::WindowActive), is = newS.testFlag(Qt::WindowActive);
                if (is && !was)
                    activate();
                else if (was && !is)
                    deactivate();
            });
}

InputWindow::~InputWindow() {
    BeingDestroyed = true;
    // The sub-window base still changes its state while it is torn down: no handler may run then.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    for (auto* e : findChildren<NumberField*>()) e->detachOwner();
    for (auto* t : findChildren<ChoiceField*>()) t->detachOwner();
    for (auto* l : findChildren<RowLabel*>()) l->detachOwner();
    auto& wt = windowTable();
    if (windowIndex >= 1 && windowIndex <= 2 && wt[static_cast<std::size_t>(windowIndex)] == this)
        wt[static_cast<std::size_t>(windowIndex)] = nullptr;
}

int InputWindow::arrayRows() const {
    return windowIndex == 1 ? arrayRowCount(arrayKind_) : 0;
}

void InputWindow::setupRow(int i, const RowDef& def) {
    InputRow& it = Rows[static_cast<std::size_t>(i)];
    it.ItemNo = i;
    it.Label->setText(q(def.label));
    it.Unit->UnitNo = def.unit;
    if (def.unit >= 1 && def.unit <= NumUnits) {
        const UnitInfo& u = unitInfo(def.unit);
        it.Unit->UnitText = {q(u.si), q(u.eng)};
        it.Field->UnitFactor = u.factor;
        it.Field->UnitOffset = u.offset;
    }
    it.Unit->setText(it.Unit->UnitText[st_.cs.unitSystem == Eng ? 1 : 0]);
    it.Code = def.code;
    it.Field->Decimals = def.digits;
    it.Help = def.help;

    if (windowIndex == 1 && i == 1) {
        it.Kind = LocationRow;
        it.Field->setReadOnly(true);
        it.Field->showText(q(st_.loc.cityName.utf8()));
        return;
    }
    if (isChoiceCode(def.code)) {
        setupChoice(i, def.code);
        return;
    }
    it.Kind = NumberRow;
    NumberField* e = it.Field;
    e->HelpContext = def.help + 1000;
    setHelpContext(e, e->HelpContext);
    e->TestType = testTypeOf(def.code);
    e->CanBeMonthly = canBeMonthly(def.code);
    e->form = NumberFormat{FixedDecimal, static_cast<std::int16_t>(def.digits)};
    showStoredValue(i);
    defaultRange(e->TestType, e->IsMonthly && !e->MissingSeries, it.Lo, it.Hi);
}

void InputWindow::showStoredValue(int i) {
    InputRow& it = Rows[static_cast<std::size_t>(i)];
    if (it.Kind != NumberRow) return;
    NumberField* e = it.Field;
    const double v = st_.cs.params.get(windowIndex, sliceKind(), i);
    e->clearSeries();
    e->HasError = false;
    e->clearMissingSeries();
    if (!isSeriesMarker(v)) {
        e->showText(e->valueText(v));
        return;
    }
    if (e->TestType >= 16 && e->TestType <= 18) {
        // The angle-dependent rows and the depreciation schedule use their special series.
        e->showSeries(e->TestType,
                      e->TestType == 18 ? QStringLiteral("Schedule") : QStringLiteral("Ang Dep"));
        return;
    }
    const int s = markerSeriesNo(v);
    if (s > 0 && e->CanBeMonthly && st_.cs.monthlySeries[static_cast<std::size_t>(s)]) {
        e->showSeries(s, QStringLiteral("Monthly"));
        return;
    }
    // The marker names no series this row can have: shown as an error, never read.
    e->MissingSeries = true;
    e->showText(QString::fromLatin1(MissingSeriesText));
    e->setStyleSheet(QStringLiteral("color: red;"));
    e->setToolTip(
        QStringLiteral("The monthly values of this parameter are missing; type a value to replace them."));
}

void InputWindow::setupChoice(int i, int code) {
    InputRow& it = Rows[static_cast<std::size_t>(i)];
    it.Kind = ChoiceRow;
    it.Code = code;
    it.ItemNo = i;
    it.Field->hide();
    it.Label->Tag = -i;

    auto* t = new ChoiceField(this, it.Field->parentWidget());
    it.Choice = t;
    t->setGeometry(it.Field->x(), it.Field->y(), it.Field->width() + 2, it.Field->height());
    t->setFont(rowFont());
    t->TestType = code;
    t->ItemNo = i;
    t->windowIndex = windowIndex;
    t->Target = it.Field->Target;
    t->HelpContext = it.Help + 1000;
    setHelpContext(t, t->HelpContext);
    for (const std::string& s : choiceList(code)) t->addItem(q(s));

    const double stored = std::nearbyint(st_.cs.params.get(windowIndex, sliceKind(), i));
    int idx = -1;
    if (std::isfinite(stored) && stored >= 1 && stored <= t->count()) idx = static_cast<int>(stored) - 1;
    t->setCurrentIndex(idx);
    connect(t, &QComboBox::currentIndexChanged, this, [this, t](int) { choiceChanged(t); });
}

void InputWindow::setRowShown(int item, bool shown) {
    if (item < 1 || item > rowCount()) return;
    // A row the calculation reads stays shown: no hidden input may change a result.
    if (rowShownWhateverChoice(windowIndex, item, st_.cs.windowType[1])) shown = true;
    // Nor does a row show that the calculation of the system kind never reads.
    if (rowHiddenWhateverChoice(windowIndex, item, st_.cs.windowType[1])) shown = false;
    InputRow& it = Rows[static_cast<std::size_t>(item)];
    if (it.Kind == ChoiceRow) {
        if (it.Choice) it.Choice->setHidden(!shown);
    } else if (it.Field) {
        it.Field->setHidden(!shown);
    }
}

void InputWindow::applyChoiceVisibility(ChoiceField* t) {
    const int n = t->ItemNo;
    const bool first = t->currentIndex() == 0;
    auto range = [&](int from, int to, bool shown) {
        for (int j = from; j <= to; ++j) setRowShown(j, shown);
    };
    switch (std::abs(t->TestType)) {
    case 102:
        range(n + 1, n + 4, first);
        break;
    case 107:
        range(n + 1, n + 2, first);
        break;
    case 108:
        range(n + 1, n + 3, false);
        if (first)
            setRowShown(n + 1, true);
        else if (t->currentIndex() >= 1)
            setRowShown(n + 1 + t->currentIndex(), true);
        break;
    case 110:
    case 114:
        range(n + 1, n + 6, first);
        break;
    case 111:
        range(n + 1, n + 1, first);
        break;
    case 113:
        range(n + 1, n + 1, !first);
        break;
    case 115:
        range(n + 1, n + 2, !first);
        range(n + 3, n + 4, first);
        break;
    default:
        break;
    }
}

void InputWindow::choiceChanged(ChoiceField* t) {
    applyChoiceVisibility(t);
    // A different choice stored changes the case and its results; the same one changes nothing.
    t->commit();
}

void InputWindow::showUnits(UnitSystemType to) {
    // The stored values were converted, never the texts: an entry that was not committed is
    // not stored by a unit switch. From now on the fields show, and commit, values in `to`.
    for (int i = 1; i <= rowCount(); ++i) {
        InputRow& it = Rows[static_cast<std::size_t>(i)];
        it.Field->Target.units = to;
        if (it.Choice) it.Choice->Target.units = to;
        if (it.Kind == LocationRow || it.Unit->UnitNo <= 0) continue;
        it.Unit->setText(it.Unit->UnitText[to == Eng ? 1 : 0]);
        if (it.Kind == NumberRow) showStoredValue(i);
    }
    update();
}

void InputWindow::activate() {
    setCursor(Qt::ArrowCursor);
    AppWindows& aw = appWindows();
    aw.LastInputWindow = this;
    aw.LastActiveWindow = this;
    QWidget* active = focusWidget();
    int activeRow = 0;
    for (int i = 1; i <= rowCount(); ++i) {
        InputRow& it = Rows[static_cast<std::size_t>(i)];
        if (it.Kind == ChoiceRow && it.Choice) choiceChanged(it.Choice);
        if (active && (active == it.Field || active == it.Choice)) activeRow = i;
    }
    highlightRow(activeRow);
    ShownByUser = true;
    aw.CurrentField = focusedField();
}

void InputWindow::deactivate() {
    highlightRow(0);
}

void InputWindow::highlightRow(int item) {
    for (int i = 1; i <= rowCount(); ++i) {
        RowLabel* l = Rows[static_cast<std::size_t>(i)].Label;
        if (l) l->setHighlighted(i == item);
    }
}

void InputWindow::labelClicked(RowLabel* label) {
    const int tag = label->Tag;
    if (tag > 0 && tag <= rowCount()) {
        NumberField* e = Rows[static_cast<std::size_t>(tag)].Field;
        if (e && !e->isHidden()) {
            e->setFocus(Qt::MouseFocusReason);
            e->deselect();
            e->setCursorPosition(static_cast<int>(e->text().size()));
        }
    } else if (tag < 0 && -tag <= rowCount()) {
        ChoiceField* t = Rows[static_cast<std::size_t>(-tag)].Choice;
        if (t && !t->isHidden()) t->setFocus(Qt::MouseFocusReason);
    }
}

NumberField* InputWindow::focusedField() const {
    QWidget* f = focusWidget();
    auto* e = qobject_cast<NumberField*>(f);
    return (e && e->inputWindow() == this) ? e : nullptr;
}

int InputWindow::rowNamedIn(const QString& message) const {
    int row = 0;
    qsizetype longest = 0;
    for (int i = 1; i <= rowCount(); ++i) {
        const RowLabel* l = Rows[static_cast<std::size_t>(i)].Label;
        const QString label = l ? l->text().trimmed() : QString();
        if (label.size() <= longest || !message.startsWith(label)) continue;
        const QChar next = message.size() > label.size() ? message[label.size()] : QChar();
        if (next == QLatin1Char(':') || next == QLatin1Char(' ')) row = i, longest = label.size();
    }
    return row;
}

bool InputWindow::focusRow(int item) {
    if (item < 1 || item > rowCount()) return false;
    const InputRow& it = Rows[static_cast<std::size_t>(item)];
    QWidget* w = it.Kind == ChoiceRow ? static_cast<QWidget*>(it.Choice) : it.Field;
    if (!w || w->isHidden()) return false;
    bringToFront();
    w->setFocus(Qt::OtherFocusReason);
    if (it.Kind != ChoiceRow) it.Field->selectAll();
    return true;
}

InputTable InputWindow::renderTable() const {
    InputTable t;
    t.title = fullCaption();
    t.captionFile = captionFile();
    for (int i = 1; i <= rowCount(); ++i) {
        const InputRow& it = Rows[static_cast<std::size_t>(i)];
        InputTableRow r;
        r.item = i;
        r.kind = it.Kind;
        r.label = it.Label->text();
        r.unit = it.Unit->text();
        r.valueWidth = it.Field->width();
        if (it.Kind == ChoiceRow) {
            if (!it.Choice || it.Choice->isHidden()) continue;
            r.value = it.Choice->currentIndex() >= 0 ? it.Choice->currentText() : QString();
        } else {
            if (it.Field->isHidden()) continue;
            const NumberField* e = it.Field;
            r.value = e->text();
            if (e->IsMonthly) {
                if (e->TestType >= 16 && e->TestType <= 18) {
                    const int s = e->TestType - 15;
                    const MonthArray& a = st_.cs.specialSeries[static_cast<std::size_t>(s)];
                    for (int k = 1; k <= 10; ++k)
                        r.series.push_back(seriesText(a[static_cast<std::size_t>(k)], e->form,
                                                      doc_.convertedValues().isSpecialValue(st_.cs, s, k)));
                } else if (e->SeriesNo >= 1 && e->SeriesNo <= NumMonthlySlots) {
                    const auto& slot = st_.cs.monthlySeries[static_cast<std::size_t>(e->SeriesNo)];
                    if (slot)
                        for (int k = 1; k <= 12; ++k)
                            r.series.push_back(
                                seriesText((*slot)[static_cast<std::size_t>(k)], e->form,
                                           doc_.convertedValues().isMonthlyValue(st_.cs, e->SeriesNo, k)));
                }
            }
        }
        t.rows.push_back(std::move(r));
    }
    return t;
}

void InputWindow::copyWindow() {
    const QString text = inputTableText(renderTable());
    if (text.isEmpty() || !uiHooks().setClipboardText(text.toStdString())) soundBeep();
}

void InputWindow::refreshFromState() {
    if (windowIndex == 1 && rowCount() >= 1 && Rows[1].Kind == LocationRow)
        Rows[1].Field->showText(q(st_.loc.cityName.utf8()));
}

int InputWindow::clientWidth(bool withScrollBar) const {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int width = std::max(dpi * 525 / 96, rowsWidget_ ? rowsWidget_->width() : 0);
    return withScrollBar ? width + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollArea)
                         : width;
}

void InputWindow::fitToFrame() {
    const QMdiArea* area = mdiArea();
    if (!area || isMaximized() || isMinimized()) return;
    const QMargins m = contentsMargins();
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    const QSize room = area->viewport()->size();
    // All rows when the frame has room for them, else as many whole rows as fit, with the
    // vertical scroll bar beside the fields rather than over them.
    const int allRows = rowsWidget_->height();
    int clientH = allRows;
    bool scrolls = false;
    if (clientH + frame.height() > room.height()) {
        clientH = std::max(RowHeight, (room.height() - frame.height() - 2) / RowHeight * RowHeight) + 2;
        scrolls = true;
    }
    const QSize outer = QSize(clientWidth(scrolls), clientH) + frame;
    // The place it has, moved in where the window would reach past the frame.
    const int x = std::clamp(this->x(), 0, std::max(0, room.width() - outer.width()));
    const int y = std::clamp(this->y(), 0, std::max(0, room.height() - outer.height()));
    resizing_ = true;
    setGeometry(x, y, outer.width(), outer.height());
    resizing_ = false;
}

bool InputWindow::event(QEvent* e) {
    const bool handled = ChildWindow::event(e);
    // Joining the shown frame gives the window its title bar and the frame's size to fit into
    // (a frame not shown yet fits its windows as it is shown).
    if (e->type() == QEvent::ParentChange && mdiArea() && mdiArea()->window()->isVisible()) fitToFrame();
    return handled;
}

void InputWindow::closeEvent(QCloseEvent* e) {
    // A closed window's fields commit nothing: the focused one commits as it is left, before the
    // window hides.
    if (NumberField* entry = focusedField(); entry && !commitInProgress()) entry->leave();
    ChildWindow::closeEvent(e);
}

void InputWindow::resizeEvent(QResizeEvent* e) {
    ChildWindow::resizeEvent(e);
    if (resizing_ || !ScrollArea || RowHeight <= 0 || isMinimized() || isMaximized() || !mdiArea()) return;
    // Whole rows only: the client height is trimmed to a multiple of the row height (plus the
    // horizontal scroll bar when the window is too narrow for the rows). Worked out from the new
    // size itself: the scroll box follows it only later.
    const QMargins m = contentsMargins();
    const QSize client = e->size() - QSize(m.left() + m.right(), m.top() + m.bottom());
    const int allRows = rowsWidget_->height();
    const bool vertical = client.height() < allRows;
    const int s = client.width() < clientWidth(vertical)
                      ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollArea)
                      : 0;
    const int h = client.height() - s;
    if (h <= RowHeight) return;
    const int wanted = std::min(allRows, (h - 2) / RowHeight * RowHeight + 2) + s;
    if (wanted != client.height()) {
        resizing_ = true;
        resize(e->size().width(), e->size().height() - (client.height() - wanted));
        resizing_ = false;
    }
}

} // namespace pvz
