/*
 * Helpers that let Qt tests drive the real frame: raw file reads and writes, case files written
 * with a window layout, lookup of input windows and their number fields through the shared window
 * table, and focus and typing into those fields. AppSession puts the dialog layer in test mode,
 * fills a temporary program folder, then creates and destroys the frame. Every start and stop
 * resets the shared state and the window table, so lookups never reach windows of an earlier
 * frame.
 */
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "gui/childwindow.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/rows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTest>

#include <fstream>

namespace pvz::test {

QString shippedProgramDir() {
#ifdef PVZ_PROGRAM_DIR
    // PVZ_PROGRAM_DIR comes from the build; without it callers get an empty string and AppSession
    // writes its own Defaults.PVZ.
    return QString::fromUtf8(PVZ_PROGRAM_DIR);
#else
    return QString();
#endif
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A failed open gives an empty array, which callers cannot tell from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // On failure QVERIFY records it and returns from this function, so nothing is written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

InputWindow& openInputWindow(std::unique_ptr<InputWindow>& slot, CaseDocument& doc, QMdiArea* area,
                             int window) {
    // The tests set their cases up directly; the slice is prepared as opening a case does.
    doc.prepareWindowSlice(window);
    slot = std::make_unique<InputWindow>(doc, window);
    area->addSubWindow(slot.get());
    // The table entry is what inputWindow and inputField read; slot keeps ownership of the window.
    windowTable()[static_cast<std::size_t>(window)] = slot.get();
    slot->showWindow();
    return *slot;
}

bool writeCaseFile(const QString& path, const CaseData& cs, const LocationData& loc) {
    WindowLayout layout;
    // Window 1 is always shown, window 2 only when the case gives it a type above zero.
    layout.shown[1] = true;
    layout.shown[2] = cs.windowType[2] > 0;
    layout.rect[1] = cs.windowPositions[1]; // the windows where the case keeps them
    layout.rect[2] = cs.windowPositions[2];
    const auto bytes = buildCaseFile(cs, loc, layout);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Success needs every byte written; a short write returns false.
    return f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

void resetSharedState() {
    state() = AppState{};
    appWindows() = AppWindows{};
    windowTable().fill(nullptr);
}

InputWindow* inputWindow(int window) {
    return qobject_cast<InputWindow*>(windowTable()[static_cast<std::size_t>(window)].data());
}

NumberField* inputField(int window, int i) {
    InputWindow* w = inputWindow(window);
    // Null when the table slot is empty or holds something other than an InputWindow; i is not
    // checked against the row count.
    return w ? w->Rows[static_cast<std::size_t>(i)].Field : nullptr;
}

void focusInputField(MainWindow& frame, int window, int i) {
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QVERIFY(inputWindow(window));
    frame.mdiArea()->setActiveSubWindow(inputWindow(window));
    inputField(window, i)->setFocus();
    // Focus arrives through the event loop, so QTRY_VERIFY polls instead of checking once.
    QTRY_VERIFY(inputField(window, i)->hasFocus());
}

void typeInto(QLineEdit* field, const QString& text) {
    field->selectAll();
    // Clearing with a key event rather than clear() keeps the whole edit as keystrokes, as a
    // user's typing would be.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void enterText(QLineEdit* field, const QString& text) {
    field->setText(text);
    // setText alone leaves the modified flag clear; setting it makes the field treat the text as
    // edited.
    field->setModified(true);
}

NumberField* typeIntoField(MainWindow& frame, int window, int i, const QString& text) {
    focusInputField(frame, window, i);
    typeInto(inputField(window, i), text);
    return inputField(window, i);
}

AppSession::AppSession(bool withDefaults) {
    // Test mode moves the standard locations into test folders, so the removal below and later
    // saves stay out of the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    Dialogs::setTestMode(true);
    Dialogs::reset();
    // A recent-file list left in the configuration folder by an earlier run must not leak in.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/PVZORVEN.FNL");
    if (!withDefaults) return;
    const QDir shipped(shippedProgramDir());
    bool haveDefaults = false;
    if (!shippedProgramDir().isEmpty() && shipped.exists()) {
        const QStringList files = shipped.entryList({"Defaults.PVZ", "*.WEA"}, QDir::Files);
        for (const QString& f : files) {
            QFile::copy(shipped.filePath(f), path(f));
            // Copies keep the shipped files' permissions; owner read and write lets tests rewrite
            // them.
            QFile::setPermissions(path(f), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (f == "Defaults.PVZ") haveDefaults = true;
        }
    }
    // Without shipped defaults, a test case written by the fixture serves as Defaults.PVZ.
    if (!haveDefaults) writeCaseFile(path("Defaults.PVZ"), testfix::frameCase(1, false));
}

AppSession::~AppSession() {
    stop();
}

QString AppSession::programDir() const {
    return QDir(dir_.path()).absolutePath() + '/';
}
QString AppSession::path(const QString& name) const {
    return programDir() + name;
}

MainWindow& AppSession::start(const QStringList& args) {
    stop();
    resetSharedState();
    // Only the record of earlier requests is dropped.
    Dialogs::takeRequests(); // answers queued by the test stay
    frame_ = std::make_unique<MainWindow>(programDir());
    if (!frame_->buildInputWindow) {
        frame_->buildInputWindow = [](int window) -> ChildWindow* {
            auto* w = new ChildWindow(window);
            w->setWidget(new QLabel("stand-in"));
            w->setWindowTitle(QString::fromStdString(
                inputWindowTitle(window, state().cs.windowType[static_cast<std::size_t>(window)])));
            w->resize(400, 200);
            return w;
        };
    }
    // A default QSize is invalid, so the frame keeps its own size until setFrameSize is called.
    if (frameSize_.isValid()) frame_->resize(frameSize_);
    MainWindow::StartOptions opt;
    opt.showAbout = false;
    opt.maximized = false;
    frame_->startUp(args, opt);
    return *frame_;
}

MainWindow& AppSession::startOnCase(const CaseData& cs, const LocationData& loc) {
    const QString file = path("case.PVZ");
    // qFatal aborts the whole test run rather than failing one test.
    if (!writeCaseFile(file, cs, loc)) qFatal("cannot write the test case");
    return start({file});
}

MainWindow& AppSession::frame() {
    // The first call starts the frame with no arguments.
    if (!frame_) start();
    return *frame_;
}

void AppSession::stop() {
    // The frame is destroyed before the reset, while the state its windows use is still there.
    frame_.reset();
    resetSharedState();
}

std::vector<Dialogs::Request> AppSession::requests() {
    return Dialogs::requests();
}

std::vector<Dialogs::Request> AppSession::messages() {
    std::vector<Dialogs::Request> r;
    for (const auto& q : Dialogs::requests())
        if (q.kind == Dialogs::RequestKind::Message) r.push_back(q);
    return r;
}

void AppSession::clearRequests() {
    Dialogs::reset();
}

} // namespace pvz::test
