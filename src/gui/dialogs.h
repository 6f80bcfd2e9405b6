#pragma once
// Every message box, file dialog, modal dialog and desktop hand-over of the program goes
// through this layer. In test mode nothing is shown: each request is recorded (title, text,
// buttons, filter) and answered from queues that the test fills beforehand, so tests check what
// the program asked and never block on a modal loop.
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace pvz {

class Dialogs {
public:
    enum class RequestKind { Message, OpenFile, SaveFile, Modal, OpenUrl };

    struct Request {
        RequestKind kind = RequestKind::Message;
        QString title;  // box caption, dialog title, or the dialog's object name for Modal
        QString text;   // box text; the URL for OpenUrl
        QString filter; // file dialogs
        QString folder; // file dialogs: the folder it starts in (empty: where it was left last)
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon; // boxes
        int answer = 0;                               // button pressed, dialog result, or 1/0 for OpenUrl
        QString fileName;                             // file dialogs: the name returned (empty = cancelled)
        bool answered = true;                         // false when no queued answer was there (default used)
    };

    // ---- What the program calls ------------------------------------------------------------
    // A modal box; the first of the buttons is the default. Returns the button.
    static QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::Icon icon = QMessageBox::NoIcon);
    // Returns the chosen path or an empty text when cancelled. A name without extension gets
    // defaultSuffix. The dialog starts in folder; without one, where the dialog of this title was
    // left last. A Save dialog offers initialName.
    static QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& defaultSuffix = QString(), const QString& folder = QString());
    static QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                                const QString& defaultSuffix = QString(),
                                const QString& initialName = QString(), const QString& folder = QString());
    // Runs a dialog modally and returns its result code. The dialog gets a dialog's frame
    // (useDialogFrame) and is kept on screen (keepOnScreen); one without a frame places itself.
    static int exec(QDialog& dialog);
    // Hands a URL (web address or local file) to the desktop; true when it was accepted.
    static bool openUrl(const QUrl& url);
    // The system's default beep (counted, not sounded, in test mode).
    static void beep();

    // ---- Test control ----------------------------------------------------------------------
    static void setTestMode(bool on);
    static bool testMode();
    // Answers for the next boxes, in order. Without one a box answers with its first button.
    static void setNextAnswer(QMessageBox::StandardButton button);
    // Names for the next file dialogs, in order; an empty name cancels. Without one: cancel.
    static void setNextFileName(const QString& name);
    // Handlers for the next modal dialogs, in order: each gets the dialog (already set up, not
    // shown) and returns its result. Without one a dialog returns QDialog::Accepted at once.
    static void setNextDialogHandler(std::function<int(QDialog&)> handler);
    // Result of the next desktop hand-overs (default true).
    static void setNextOpenUrlResult(bool ok);

    static int beeps();
    static const std::vector<Request>& requests();
    static std::vector<Request> takeRequests();
    // Forgets the record and every queued answer.
    static void reset();
};

// Gives the keyboard focus back, when a dialog or another passing window of the program goes
// away, to the window that had it when the passing window came (else to the passing window's
// owner). Window managers do not always do it themselves: one that activated a window which was
// hidden again at once can keep that hidden window as its active one, and the keys then go
// nowhere until the user clicks. Every dialog of this layer returns the focus this way.
class FocusReturn {
public:
    // Remembers the active window and its focus widget; owner: the window that opens the
    // passing one, used when no window of the program is active.
    explicit FocusReturn(QWidget* owner = nullptr);
    // Gives the focus back, unless giveBack() has done it.
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // Gives the focus back now (once): the remembered window is activated, and its remembered
    // focus widget takes the focus when the program has given the window no other one meanwhile.
    // A window hidden meanwhile gets nothing.
    void giveBack();
    QWidget* window() const { return window_; }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> widget_;
    bool done_ = false;
};

// Gives a top-level window that is not shown a dialog's frame: a title bar and a close button, no
// minimise or maximise button (window managers otherwise add them to some dialogs and message
// boxes), unless it chose its frame itself (a custom frame, or none).
void useDialogFrame(QWidget& dialog);

// Places a top-level window: where it was when it was last hidden, else centred on its owner's
// window (the active window when it has no owner), and always wholly inside the available area
// of that screen, shrunk to it when larger.
void placeOnScreen(QWidget& window);
// Remembers where a window is, for its next placeOnScreen.
void rememberPlace(QWidget& window);
// From now on the window is placed by placeOnScreen each time it is shown (once its size is
// known), and remembers its place each time it is hidden.
void keepOnScreen(QWidget& window);

} // namespace pvz
