#pragma once
// Starting the real frame inside a Qt test: a temporary program folder with copies of the
// shipped data files, the frame without the opening About box, and the dialog layer in test
// mode (boxes and file dialogs answered from queues, every request recorded).
//
//   pvz::test::AppSession s;                 // program folder ready, frame not yet started
//   s.start();                               // or s.start({"/path/case.PVZ"})
//   pvz::Dialogs::setNextAnswer(QMessageBox::No);
//   s.frame().action("actionExit")->trigger();
//   QCOMPARE(s.messages().at(0).text, QString("Do you wish to save your current parameter file?"));
#include "app/casedocument.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "casefixture.h"
#include "gui/dialogs.h"
#include "model/appstate.h"

#include <QByteArray>
#include <QLineEdit>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

class QMdiArea;

#include <memory>
#include <vector>

namespace pvz::test {

// The folder that the build fills with the shipped data files (Defaults.PVZ, *.WEA).
QString shippedProgramDir();

// Writes a case file for cs (no location) and returns true on success.
bool writeCaseFile(const QString& path, const CaseData& cs, const LocationData& loc = LocationData{});

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Writes bytes as the whole file (a failure fails the test).
void writeBytes(const QString& path, const QByteArray& bytes);

// Builds input window `window` of doc's case into slot (its slice prepared first, as opening a case
// does), adds it to area, enters it in the window table and shows it.
InputWindow& openInputWindow(std::unique_ptr<InputWindow>& slot, CaseDocument& doc, QMdiArea* area,
                             int window);

// Puts the shared state and the window table back to their start values.
void resetSharedState();

// Input window `window` of the running program, and the number field of its row i.
InputWindow* inputWindow(int window);
NumberField* inputField(int window, int i);
// Activates input window `window` of the shown frame and puts the focus into the field of row i.
void focusInputField(MainWindow& frame, int window, int i);
// Replaces a field's text the way typing over it does.
void typeInto(QLineEdit* field, const QString& text);
// Puts text into a field as the user's entry (the field counts it as edited), without key events.
void enterText(QLineEdit* field, const QString& text);
// Puts the focus into the field of row i of input window `window` and types text over it; returns the
// field.
NumberField* typeIntoField(MainWindow& frame, int window, int i, const QString& text);

class AppSession {
public:
    // A fresh program folder: the shipped Defaults.PVZ and weather files when the build made
    // them, else a test case as Defaults.PVZ (withDefaults false: an empty folder).
    explicit AppSession(bool withDefaults = true);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The program folder, with a trailing '/', and a path inside it.
    QString programDir() const;
    QString path(const QString& name) const;

    // Creates the frame on this folder and runs its start-up with the given arguments; the
    // dialog layer's record is cleared first (the start-up's own boxes are then in it).
    // When no window unit builds the input windows, stand-ins (plain child windows with the
    // table's caption) take their place, so the frame's window handling can be tested.
    MainWindow& start(const QStringList& args = {});
    // Writes cs (and loc) as "case.PVZ" in the program folder and starts the frame on it.
    MainWindow& startOnCase(const CaseData& cs, const LocationData& loc = LocationData{});
    MainWindow& frame();
    bool started() const { return frame_ != nullptr; }
    // The frame's size for the next start (default: the frame's own).
    void setFrameSize(QSize size) { frameSize_ = size; }
    // Destroys the frame (the program folder stays).
    void stop();

    // The recorded requests, and only the message boxes among them.
    static std::vector<Dialogs::Request> requests();
    static std::vector<Dialogs::Request> messages();
    static void clearRequests();

private:
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> frame_;
    QSize frameSize_;
};

// Points the user's cache folder, where saves written in place keep their backups, at a folder
// while it lives.
class CacheFolderSetting {
public:
    explicit CacheFolderSetting(const QString& path) : before_(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", path.toUtf8());
    }
    ~CacheFolderSetting() {
        if (before_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", before_);
    }
    CacheFolderSetting(const CacheFolderSetting&) = delete;
    CacheFolderSetting& operator=(const CacheFolderSetting&) = delete;

private:
    QByteArray before_;
};

} // namespace pvz::test
