#include "gui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QScreen>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <utility>

namespace pvz {

namespace {

struct TestState {
    bool on = false;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> fileNames;
    std::deque<std::function<int(QDialog&)>> handlers;
    std::deque<bool> urlResults;
    std::vector<Dialogs::Request> requests;
    int beeps = 0;
};

TestState& ts() {
    static TestState s;
    return s;
}

// The default button of a box: the first of its buttons in the order the program's boxes
// list them (OK, Yes, No, Cancel).
QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons) {
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        if (buttons.testFlag(b)) return b;
    return QMessageBox::Ok;
}

QHash<QString, QString>& lastFolders() {
    static QHash<QString, QString> h;
    return h;
}

QString withSuffix(const QString& name, const QString& suffix) {
    if (name.isEmpty() || suffix.isEmpty()) return name;
    if (!QFileInfo(name).suffix().isEmpty()) return name;
    return name + '.' + suffix;
}

QWidget* ownerOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

QString fileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                   const QString& initialName, const QString& folder, bool save) {
    if (ts().on) {
        Dialogs::Request r;
        r.kind = save ? Dialogs::RequestKind::SaveFile : Dialogs::RequestKind::OpenFile;
        r.title = title;
        r.filter = filter;
        r.text = initialName;
        r.folder = folder;
        if (!ts().fileNames.empty()) {
            r.fileName = withSuffix(ts().fileNames.front(), suffix);
            ts().fileNames.pop_front();
        } else {
            r.answered = false;
        }
        r.answer = r.fileName.isEmpty() ? 0 : 1;
        ts().requests.push_back(r);
        return r.fileName;
    }
    FocusReturn focusReturn(parent);
    QFileDialog dlg(ownerOr(parent), title, folder.isEmpty() ? lastFolders().value(title) : folder, filter);
    useDialogFrame(dlg);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!suffix.isEmpty()) dlg.setDefaultSuffix(suffix);
    if (!initialName.isEmpty()) dlg.selectFile(initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    const QString name = withSuffix(dlg.selectedFiles().constFirst(), suffix);
    lastFolders().insert(title, QFileInfo(name).absolutePath());
    return name;
}

} // namespace

QMessageBox::StandardButton Dialogs::message(QWidget* parent, const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    if (buttons == QMessageBox::NoButton) buttons = QMessageBox::Ok;
    if (ts().on) {
        Request r;
        r.kind = RequestKind::Message;
        r.title = title;
        r.text = text;
        r.buttons = buttons;
        r.icon = icon;
        QMessageBox::StandardButton a = firstButton(buttons);
        if (!ts().answers.empty()) {
            a = ts().answers.front();
            ts().answers.pop_front();
        } else {
            r.answered = false;
        }
        r.answer = a;
        ts().requests.push_back(r);
        return a;
    }
    FocusReturn focusReturn(parent);
    QMessageBox box(icon, title, text, buttons, ownerOr(parent));
    useDialogFrame(box);
    box.setDefaultButton(firstButton(buttons));
    const int res = box.exec();
    return static_cast<QMessageBox::StandardButton>(res);
}

QString Dialogs::openFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& defaultSuffix, const QString& folder) {
    return fileDialog(parent, title, filter, defaultSuffix, QString(), folder, false);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& title, const QString& filter,
                              const QString& defaultSuffix, const QString& initialName,
                              const QString& folder) {
    return fileDialog(parent, title, filter, defaultSuffix, initialName, folder, true);
}

int Dialogs::exec(QDialog& dialog) {
    // A window without a frame (the About box) places itself.
    const bool framed = !dialog.windowFlags().testFlag(Qt::FramelessWindowHint);
    useDialogFrame(dialog);
    if (framed) keepOnScreen(dialog);
    if (ts().on) {
        if (framed) placeOnScreen(dialog); // as showing it would
        Request r;
        r.kind = RequestKind::Modal;
        r.title = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
        r.text = dialog.windowTitle();
        int res = QDialog::Accepted;
        if (!ts().handlers.empty()) {
            auto h = std::move(ts().handlers.front());
            ts().handlers.pop_front();
            res = h(dialog);
        } else {
            r.answered = false;
        }
        r.answer = res;
        ts().requests.push_back(r);
        if (framed) rememberPlace(dialog); // as hiding it would
        return res;
    }
    FocusReturn focusReturn(dialog.parentWidget());
    return dialog.exec();
}

bool Dialogs::openUrl(const QUrl& url) {
    if (ts().on) {
        Request r;
        r.kind = RequestKind::OpenUrl;
        r.text = url.toString();
        bool ok = true;
        if (!ts().urlResults.empty()) {
            ok = ts().urlResults.front();
            ts().urlResults.pop_front();
        } else {
            r.answered = false;
        }
        r.answer = ok ? 1 : 0;
        ts().requests.push_back(r);
        return ok;
    }
    return QDesktopServices::openUrl(url);
}

FocusReturn::FocusReturn(QWidget* owner) {
    // Right after another dialog has gone, the program may not yet have heard which window the
    // window manager activated: then the topmost modal dialog, else the owner, is the one.
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->isVisible()) active = QApplication::activeModalWidget();
    if (!active && owner) active = owner->window();
    window_ = active;
    widget_ = window_ ? window_->focusWidget() : nullptr;
}

FocusReturn::~FocusReturn() {
    giveBack();
}

void FocusReturn::giveBack() {
    if (std::exchange(done_, true)) return;
    QWidget* w = window_;
    if (!w || !w->isVisible()) return;
    // The window's own focus widget is where the focus goes when it is activated; one the
    // program chose meanwhile (a refused field, the child window a print returns to) stays.
    QWidget* focus = widget_;
    if (focus && !w->focusWidget() && focus->window() == w && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    // Asked for also when the program still takes the window for active: the window manager
    // may think otherwise.
    w->activateWindow();
}

void useDialogFrame(QWidget& dialog) {
    // A window without a frame (the About box) or with a frame of its own choosing keeps it.
    const Qt::WindowFlags flags = dialog.windowFlags();
    if (flags.testFlag(Qt::FramelessWindowHint) || flags.testFlag(Qt::CustomizeWindowHint)) return;
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

namespace {

constexpr const char* LastPlaceProperty = "pvzLastPlace";
constexpr const char* KeptOnScreenProperty = "pvzKeptOnScreen";

// What the window manager adds around a shown window's client area; none for a window never shown.
QMargins windowFrameMargins(const QWidget* w) {
    if (!w || !w->isVisible()) return {};
    const QRect f = w->frameGeometry(), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// Places its window as it is shown (its size is final then, and nothing is on screen yet) and
// remembers the place as it is hidden.
class PlaceKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !event->spontaneous()) {
            if (event->type() == QEvent::Show)
                placeOnScreen(*w);
            else if (event->type() == QEvent::Hide)
                rememberPlace(*w);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void placeOnScreen(QWidget& window) {
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow();
    if (owner == &window) owner = nullptr;
    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // A window not shown yet has no frame of its own: it gets one like its owner's.
    QMargins frame = windowFrameMargins(&window);
    if (frame.isNull()) frame = windowFrameMargins(owner);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize client = window.size().boundedTo(room.size() - frameSize);
    if (client != window.size()) window.resize(client);

    QRect outer(QPoint(0, 0), client + frameSize);
    const QVariant last = window.property(LastPlaceProperty);
    if (last.isValid())
        outer.moveTopLeft(last.toPoint());
    else
        outer.moveCenter(owner ? owner->frameGeometry().center() : room.center());
    const int x =
        std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    const int y =
        std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height()));
    window.move(x, y);
}

void rememberPlace(QWidget& window) {
    window.setProperty(LastPlaceProperty, window.pos());
}

void keepOnScreen(QWidget& window) {
    if (window.property(KeptOnScreenProperty).toBool()) return;
    window.setProperty(KeptOnScreenProperty, true);
    window.installEventFilter(new PlaceKeeper(&window));
}

void Dialogs::beep() {
    if (ts().on)
        ++ts().beeps;
    else
        QApplication::beep();
}
int Dialogs::beeps() {
    return ts().beeps;
}

void Dialogs::setTestMode(bool on) {
    ts().on = on;
}
bool Dialogs::testMode() {
    return ts().on;
}
void Dialogs::setNextAnswer(QMessageBox::StandardButton button) {
    ts().answers.push_back(button);
}
void Dialogs::setNextFileName(const QString& name) {
    ts().fileNames.push_back(name);
}
void Dialogs::setNextDialogHandler(std::function<int(QDialog&)> handler) {
    ts().handlers.push_back(std::move(handler));
}
void Dialogs::setNextOpenUrlResult(bool ok) {
    ts().urlResults.push_back(ok);
}
const std::vector<Dialogs::Request>& Dialogs::requests() {
    return ts().requests;
}
std::vector<Dialogs::Request> Dialogs::takeRequests() {
    std::vector<Request> r;
    r.swap(ts().requests);
    return r;
}
void Dialogs::reset() {
    const bool on = ts().on;
    ts() = TestState{};
    ts().on = on;
}

} // namespace pvz
