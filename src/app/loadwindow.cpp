/*
 * The hourly load dialog: a tab bar whose index 0 is "Chg. All" and whose index m is month m, and
 * 24 hour fields that show and edit the loads of the current tab (im) in the case through the
 * document. A field commits through commitField when the focus moves to another control of the
 * window, when the tab changes and on OK. A refused entry is selected, and its message is shown
 * through a queued call once the focus change is over. activate must run before the dialog is
 * shown (execModal does this), because Cancel restores the load and changed mark it records. The
 * menu commands below show the dialog and read or write load files.
 */
#include "app/loadwindow.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/help.h"
#include "app/mainwindow.h"
#include "gui/dialogs.h"
#include "model/calcmath.h"
#include "model/heldvalue.h"
#include "model/loadfile.h"
#include "model/messages.h"
#include "model/numfmt.h"
#include "model/filesafety/recovery.h"
#include "model/real48.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace pvz {

namespace {

// Whether text reads back as the value held.
bool readsBackAs(const std::string& text, double held) {
    // Both the parsed text and the held value must fit a Real48, and they match when they round to
    // the same Real48, so a text counts as the held load even where its digits differ past that
    // precision.
    Extended back = 0;
    if (!parseReal(text, back) || !fitsReal48(static_cast<double>(back)) || !fitsReal48(held)) return false;
    return roundToReal48(static_cast<double>(back)) == roundToReal48(held);
}

// An hour's load as held: in the automatic format (four significant digits) where that gives the
// value back, else with the digits the value has, so that no hour shows another load than the one
// calculated.
QString hourText(double watts) {
    // Four significant digits come first. The held-value format is the fallback, and where that
    // does not read back either, the automatic text is shown anyway.
    const std::string automatic = formatValue(watts, NumberFormat{Auto, 4});
    if (readsBackAs(automatic, watts)) return QString::fromStdString(automatic);
    const std::string held = formatReal(watts, heldValueFormat(watts, NumberFormat{FixedDecimal, 0}));
    return QString::fromStdString(readsBackAs(held, watts) ? held : automatic);
}

// Window geometry in pixels: the button panel takes the bottom 47 of the 392, and the hour rows
// start at 60, 23 apart.
constexpr int ClientWidth = 403;
constexpr int ClientHeight = 392;
constexpr int PanelHeight = 47;
constexpr int FirstRowTop = 60;
constexpr int RowStep = 23;

// The Paste item of a line edit's standard context menu.
QAction* pasteAction(const QMenu& menu) {
    // The Paste item is matched by its object name, by its translated caption, or by that caption
    // followed by a tab and a shortcut.
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text() == caption ||
            a->text().startsWith(caption + QLatin1Char('\t')))
            return a;
    return nullptr;
}

// Hour h is labelled by the hour it starts and the hour it ends, e.g. 1 gives "0 - 1" and 24 gives
// "23 - 24".
QString hourSpan(int h) {
    return QString("%1 - %2").arg(h - 1).arg(h);
}

} // namespace

LoadWindow::LoadWindow(CaseDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("LoadForm");
    setHelpContext(this, 501);
    setWindowTitle("Hourly Load");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* tabPage = new QWidget(this);
    tabPage->setObjectName("TabControl1Page");
    Tabs = new QTabBar(tabPage);
    Tabs->setObjectName("Tabs");
    Tabs->setFocusPolicy(Qt::TabFocus);
    Tabs->setUsesScrollButtons(false);
    Tabs->addTab("Chg. All");
    for (int m = 1; m <= 12; ++m) Tabs->addTab(MonthNames[static_cast<std::size_t>(m)]);
    // Wide enough for all thirteen tabs side by side.
    const int width = std::max(ClientWidth, Tabs->sizeHint().width() + 8);
    setFixedSize(width, ClientHeight);
    tabPage->setGeometry(0, 0, width, ClientHeight - PanelHeight);
    Tabs->setGeometry(4, 4, width - 8, Tabs->sizeHint().height());

    // Two columns of twelve hours, each headed "Time" and "Load [W]", in the middle of the window.
    constexpr int ColumnStep = 190, ColumnWidth = 66 + 96;
    // The two columns are centred, and the first starts at least 20 in: with width 403 this gives
    // (403 - 190 - 162) / 2 = 25.
    const int firstColumn = std::max(20, (width - ColumnStep - ColumnWidth) / 2);
    for (int col = 0; col < 2; ++col) {
        const int x = firstColumn + col * ColumnStep;
        auto* t = new QLabel("Time", tabPage);
        t->setGeometry(x, FirstRowTop - 22, 60, 18);
        auto* l = new QLabel("Load [W]", tabPage);
        l->setGeometry(x + 66, FirstRowTop - 22, 90, 18);
        for (int r = 0; r < 12; ++r) {
            const int h = col * 12 + r + 1;
            const int y = FirstRowTop + r * RowStep;
            auto* span = new QLabel(hourSpan(h), tabPage);
            span->setGeometry(x, y + 2, 60, 18);
            auto* e = new QLineEdit(tabPage);
            e->setObjectName(QString("Edit%1").arg(h));
            e->setGeometry(x + 66, y, 96, 21);
            e->installEventFilter(this);
            // edits_ is indexed by hour 1..24, and slot 0 stays unused so that fieldNo can answer
            // 0 for "no hour field".
            edits_[static_cast<std::size_t>(h)] = e;
        }
    }

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, ClientHeight - PanelHeight, width, PanelHeight);
    OkButton = new QPushButton("OK", panel);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(60, 10, 89, 27);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", panel);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(width - 60 - 89, 10, 89, 27);
    CancelButton->setAutoDefault(false);

    // Tab order follows the hours.
    for (int h = 1; h < 24; ++h) setTabOrder(hourField(h), hourField(h + 1));
    setTabOrder(hourField(24), OkButton);
    setTabOrder(OkButton, CancelButton);

    // This is set before currentChanged is connected, so no tabChanged runs for it.
    Tabs->setCurrentIndex(1); // "Jan" the first time
    connect(Tabs, &QTabBar::currentChanged, this, [this](int i) { tabChanged(i); });
    connect(OkButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

// Gives 0 for null or for any object that is not an hour field.
int LoadWindow::fieldNo(const QObject* o) const {
    for (int h = 1; h <= 24; ++h)
        if (edits_[static_cast<std::size_t>(h)] == o) return h;
    return 0;
}

// Records the load and the changed mark that reject restores, and clears the Chg. All flag and any
// standing refusal.
void LoadWindow::activate() {
    LoadAtOpening = doc_.state().cs.load;
    allTabEdited_ = false;
    fileChangedAtActivation_ = doc_.changed();
    refused_ = 0;
    fillHourFields();
}

// im follows the tab, so every later commit writes into this tab's row. Refilling drops a standing
// refusal, and the focused field's text becomes its TextAtFocus.
void LoadWindow::fillHourFields() {
    im = Tabs->currentIndex();
    for (int h = 1; h <= 24; ++h)
        hourField(h)->setText(
            hourText(doc_.state().cs.load[static_cast<std::size_t>(im)][static_cast<std::size_t>(h)]));
    refused_ = 0;
    if (const int h = fieldNo(focusWidget())) TextAtFocus = hourField(h)->text();
}

// A non-empty refusalMessage_ means a queued report is still waiting: the newer message replaces
// it and no second call is queued. The queued call does nothing if the refusal was cleared
// meanwhile or the dialog is no longer visible.
void LoadWindow::refuse(int h, const std::string& message) {
    refused_ = h;
    QLineEdit* e = hourField(h);
    e->selectAll();
    // The focus back and the reason shown once the focus change that led here is over; a
    // refusal found again before then (OK pressed over it) is reported once.
    const bool reportPending = !refusalMessage_.empty();
    refusalMessage_ = message;
    if (reportPending) return;
    QTimer::singleShot(0, this, [this] {
        const std::string message = std::exchange(refusalMessage_, std::string());
        if (!refused_ || !isVisible()) return;
        QLineEdit* e = hourField(refused_);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        showMessage(message, MsgError, true);
    });
}

bool LoadWindow::commitField(int h) {
    // An h outside 1..24 (fieldNo's 0) counts as stored, so callers can pass the focused widget's
    // number as it is.
    if (h < 1 || h > 24) return true;
    QLineEdit* e = hourField(h);
    const QString text = e->text();
    // Only the user's entry is stored: a field left as it was filled keeps the load it holds,
    // and a text typed counts even where it reads as the one shown.
    if (!e->isModified() && refused_ != h) return true;
    double watts = 0;
    std::string error;
    if (!readLoadEntry(text.toStdString(), im, h, watts, error)) {
        refuse(h, error);
        return false;
    }
    // An entry on the Chg. All tab marks the edit so that OK copies that tab into every month.
    if (im == 0) allTabEdited_ = true;
    TextAtFocus = text;
    e->setModified(false);
    if (refused_ == h) refused_ = 0;
    doc_.setLoadHour(im, h, watts);
    return true;
}

// Returns false where the field's own paste should run instead: an empty clipboard, or a single
// value that is the clipboard text exactly. It returns true where it handled the paste, even when
// it only showed an error.
bool LoadWindow::pasteIntoHours(int h) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty()) return false;
    const std::string utf8 = text.toStdString();
    // One value: the field's own paste, without the line end a copied cell brings along.
    if (const std::optional<std::string> one = onePastedValue(utf8)) {
        if (*one == utf8) return false;
        hourField(h)->insert(QString::fromStdString(*one));
        return true;
    }
    // Several values fill the hours from h on. setText leaves the filled fields unmodified, so
    // leaving them stores nothing more.
    const LoadPaste pasted = readLoadPaste(utf8, im, h);
    if (!pasted.error.empty()) {
        showMessage(pasted.error, MsgError, true);
        return true;
    }
    bool stored = false;
    for (std::size_t k = 0; k < pasted.values.size(); ++k) {
        if (!pasted.values[k]) continue; // an empty cell keeps its hour as it is
        const int hour = h + static_cast<int>(k);
        doc_.setLoadHour(im, hour, *pasted.values[k]);
        hourField(hour)->setText(hourText(*pasted.values[k]));
        if (refused_ == hour) refused_ = 0;
        stored = true;
    }
    if (im == 0 && stored) allTabEdited_ = true;
    if (fieldNo(focusWidget()) == h) TextAtFocus = hourField(h)->text();
    return true;
}

void LoadWindow::tabChanged(int index) {
    // The same index returns at once; this also covers the change back made under the signal
    // blocker below.
    if (index == im) return;
    const int h = fieldNo(focusWidget());
    // The focused field is committed, or else a standing refusal on another field. A refusal puts
    // the tab back without running this again.
    const int pending = h ? h : refused_;
    if (pending && !commitField(pending)) {
        // The refused entry stays on its tab.
        const QSignalBlocker block(Tabs);
        Tabs->setCurrentIndex(im);
        return;
    }
    fillHourFields();
    // The focus goes back to the same hour of the new tab, unselected, with its new text as
    // TextAtFocus.
    if (h) {
        hourField(h)->setFocus(Qt::OtherFocusReason);
        hourField(h)->deselect();
        TextAtFocus = hourField(h)->text();
    }
}

void LoadWindow::okClicked() {
    // The focused entry is checked first, then any standing refusal; either one refused keeps the
    // dialog open.
    const int h = fieldNo(focusWidget());
    if (h && !commitField(h)) return;
    if (refused_ && !commitField(refused_)) return;
    if (im == 0 && allTabEdited_) doc_.copyLoadToEveryMonth();
    // closing_ keeps the focus-out events caused by closing from committing anything.
    closing_ = true;
    accept();
    closing_ = false;
}

void LoadWindow::cancelClicked() {
    reject();
}

// QDialog calls reject for Escape as well as for Cancel, so each way out other than OK puts back
// the load and changed mark that activate recorded.
void LoadWindow::reject() {
    // The case is again what it was when the window opened.
    doc_.restoreLoad(LoadAtOpening, fileChangedAtActivation_);
    closing_ = true;
    QDialog::reject();
    closing_ = false;
}

int LoadWindow::execModal() {
    activate();
    // activate runs first so that the restore point is this opening's.
    return Dialogs::exec(*this);
}

bool LoadWindow::eventFilter(QObject* watched, QEvent* event) {
    if (const int h = fieldNo(watched)) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            // When pasteIntoHours declines, the key event goes on to the field, which pastes it
            // itself.
            if (pasteIntoHours(h)) return true;
        } else if (event->type() == QEvent::ContextMenu) {
            // The field's own menu, whose Paste spreads a column of values as the keys do.
            QLineEdit* e = hourField(h);
            const std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
            if (QAction* paste = pasteAction(*menu)) {
                // The menu's own link to the field is cut, so only the lambda pastes, falling back
                // to the field's paste for a plain single value.
                QObject::disconnect(paste, &QAction::triggered, e, nullptr);
                connect(paste, &QAction::triggered, e, [this, h, e] {
                    if (!pasteIntoHours(h)) e->paste();
                });
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        } else if (event->type() == QEvent::FocusIn) {
            // A field holding a refused entry keeps the TextAtFocus it had.
            if (refused_ != h) TextAtFocus = hourField(h)->text();
        } else if (event->type() == QEvent::FocusOut && !closing_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a move to another control of this window commits.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) commitField(h);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Load menu ----------------------------------------------------------------------------

void showLoadWindowCommand(LoadWindow& form) {
    form.execModal();
}

// The file is read into a copy of the case's load, so the case changes only when the
// interrupted-save check and the read both succeed. Otherwise the error is shown.
void openLoadFileCommand(QWidget* parent, CaseDocument& doc, const QString& folder) {
    const QString path = Dialogs::openFileName(parent, "Open Load File", LoadFileFilter, "ELD", folder);
    if (path.isEmpty()) return;
    std::string error;
    LoadTable load = doc.state().cs.load;
    const std::string file = QFile::encodeName(path).toStdString();
    if (!offerInterruptedSave(file, isWholeLoadFile, error) || !readLoadFile(load, file, error)) {
        showMessage(error, MsgError, true);
        return;
    }
    doc.setLoad(load);
}

void saveLoadFileCommand(QWidget* parent, const CaseDocument& doc, const QString& folder,
                         const QString& name) {
    // Only the case's load table is written, and a failure is reported in an error box.
    const QString path =
        Dialogs::saveFileName(parent, "Save Load Information", LoadFileFilter, "ELD", name, folder);
    if (path.isEmpty()) return;
    std::string error;
    if (!saveLoadFile(doc.state().cs.load, QFile::encodeName(path).toStdString(), error))
        showMessage(error, MsgError, true);
}

// Null when there is no main frame.
LoadWindow* theLoadWindow() {
    MainWindow* frame = mainFrame();
    return frame ? &keptDialog<LoadWindow>(*frame, frame->document()) : nullptr;
}

// Binds the three Load menu actions: the dialog, opening a load file into the case, and saving it
// under the case's ".ELD" name.
void installLoadCommands(MainWindow& app) {
    app.setCommand("actionChangeViewLoad", [] {
        if (LoadWindow* form = theLoadWindow()) showLoadWindowCommand(*form);
    });
    app.setCommand("actionOpenLoadFile",
                   [&app] { openLoadFileCommand(&app, app.document(), app.caseFolder()); });
    app.setCommand("actionSaveLoadFile", [&app] {
        saveLoadFileCommand(&app, app.document(), app.caseFolder(), app.caseSaveName(".ELD"));
    });
}

} // namespace pvz
