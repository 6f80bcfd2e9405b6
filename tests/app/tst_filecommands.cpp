// Open, Save, Save as and Exit with every answer to their questions, and what a failed read or
// write leaves behind.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "gui/childwindow.h"
#include "model/casefile.h"
#include "model/filesafety/faultpoint.h"
#include "model/filesafety/keptcopies.h"
#include "model/filesafety/savefile.h"
#include "model/loadfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <unistd.h>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::fileBytes;
using pvz::test::writeBytes;

namespace {

// Everything a failed command must leave as it was.
struct Snapshot {
    // The whole parameter block, compared with == so that any one value changed by a failed
    // command shows.
    ParamBlock params;
    // Copied and compared as a whole array; entry 1 is what the tests read as the system window's
    // kind.
    std::array<std::int16_t, 3> windowType{};
    // The Save action's text carries the case's path once Open or Save as has named it ("&Save "
    // plus the path), so a command that renamed the case and then failed would show here.
    QString fileName, saveCaption;
    bool fileChanged = false;
    QStringList recent;
    // Kept as a plain address and compared with the table's current entry, never dereferenced, so
    // a replaced system window is seen without touching the old one.
    ChildWindow* window1 = nullptr;
    // Reads the global state() and the window at the moment of the call: take it after the setup
    // and before the command under test.
    static Snapshot of(MainWindow& f) {
        Snapshot s;
        s.params = state().cs.params;
        s.windowType = state().cs.windowType;
        s.fileName = f.fileName();
        s.saveCaption = f.action("actionSave")->text();
        s.fileChanged = state().run.fileChanged;
        s.recent = f.recentFiles();
        s.window1 = windowTable()[1];
        return s;
    }
    // A failing QVERIFY or QCOMPARE returns from this helper only; the test is still marked
    // failed, and the caller goes on to its next line.
    void verifySame(MainWindow& f) const {
        QVERIFY(state().cs.params == params);
        QVERIFY(state().cs.windowType == windowType);
        QCOMPARE(f.fileName(), fileName);
        QCOMPARE(f.action("actionSave")->text(), saveCaption);
        QCOMPARE(state().run.fileChanged, fileChanged);
        QCOMPARE(f.recentFiles(), recent);
        // windowTable() entries are compared through data(), so a window that was closed or
        // rebuilt no longer matches the recorded address.
        QCOMPARE(windowTable()[1].data(), window1);
    }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void openReadsCase();
    void openCancelledMovesCurrentFileToTop();
    void openOfUnreadableFileChangesNothing();
    void interruptedSaveIsOfferedBack_data();
    void interruptedSaveIsOfferedBack();
    void openAsksToSaveChangedCase_data();
    void openAsksToSaveChangedCase();
    void saveWritesCurrentFile();
    void saveOfDefaultCaseAsksFirst_data();
    void saveOfDefaultCaseAsksFirst();
    void saveAsRenamesCaseAndWindow();
    void captionNamesTheCaseFile();
    void saveAsToDefaultFileAsksFirst();
    void failedWriteChangesNothing();
    void savesWhatTheFocusedFieldHolds();
    void exit_data();
    void exit();
    void closeBoxRunsExit();
    void fileDialogsStartAtTheCase_data();
    void fileDialogsStartAtTheCase();
    void openOfAFileOfAnotherKind_data();
    void openOfAFileOfAnotherKind();
};

// Starts on b, which has economics off and so no window 2, then opens a, whose system kind is 2
// with economics on, as the checks below show.
void TestFileCommands::openReadsCase() {
    AppSession s;
    const QString a = s.path("a.PVZ"), b = s.path("b.PVZ");
    QVERIFY(test::writeCaseFile(a, testfix::frameCase(2, true)));
    QVERIFY(test::writeCaseFile(b, testfix::frameCase(1, false)));
    MainWindow& f = s.start({b});
    QCOMPARE(windowTable()[2].data(), nullptr);
    // The stub file dialog returns this name for its next request; when nothing is queued, it
    // returns an empty name, which the commands treat as a cancelled dialog.
    Dialogs::setNextFileName(a);
    f.action("actionOpen")->trigger();
    // Exactly one recorded request means Open asked no save question: the starting case was
    // unchanged.
    const auto reqs = AppSession::requests();
    QCOMPARE(reqs.size(), std::size_t{1});
    QCOMPARE(reqs[0].kind, Dialogs::RequestKind::OpenFile);
    QCOMPARE(reqs[0].title, QString("Open Zorven File"));
    QCOMPARE(reqs[0].filter, QString("PV Zorven Files (*.PVZ *.pvz);;All Files (*)"));
    QCOMPARE(f.fileName(), a);
    QCOMPARE(f.action("actionSave")->text(), "&Save " + a);
    QCOMPARE(state().cs.windowType[1], std::int16_t{2});
    QVERIFY(windowTable()[1]);
    QVERIFY(windowTable()[2]);
    QCOMPARE(windowTable()[2]->tag(), 2);
    // The opened file goes to the end of the recent list, and the menu numbers that list from its
    // end: the last file is entry 1. After b is opened below, the list ends a, b and entry 2 shows
    // a.
    QCOMPARE(f.recentFiles().last(), a);
    QCOMPARE(f.action("RecentFile1")->text(), "&1. " + a);
    QVERIFY(f.menu("menuLoad")->menuAction()->isEnabled()); // economics on
    // Opening a case drops any earlier results.
    QVERIFY(!state().run.resultsValid);
    QVERIFY(!appWindows().SettingUp);

    // A case with economics off: window 2 goes; the load, which every system kind uses, stays
    // available.
    Dialogs::setNextFileName(b);
    f.action("actionOpen")->trigger();
    QCOMPARE(windowTable()[2].data(), nullptr);
    QVERIFY(f.menu("menuLoad")->menuAction()->isEnabled());
    QVERIFY(f.action("actionChangeViewLoad")->isEnabled());
    // The load view action opens a dialog titled LoadForm, which the stub records as the newest
    // request.
    f.action("actionChangeViewLoad")->trigger();
    QCOMPARE(AppSession::requests().back().title, QString("LoadForm"));
    QCOMPARE(f.recentFiles().mid(f.recentFiles().size() - 2), QStringList({a, b}));
    QCOMPARE(f.action("RecentFile2")->text(), "&2. " + a);
}

// The recent list starts as Defaults, x, so entry 1 is x; a cancelled Open moves the current file,
// Defaults, to the end, and entry 1 becomes Defaults.
void TestFileCommands::openCancelledMovesCurrentFileToTop() {
    AppSession s;
    QFile list(s.path("PVZORVEN.FNL"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The list file keeps one path per line, each ending in CR LF.
    list.write((s.path("Defaults.PVZ") + "\r\n" + s.path("x.PVZ") + "\r\n").toUtf8());
    list.close();
    MainWindow& f = s.start();
    QCOMPARE(f.action("RecentFile1")->text(), "&1. " + s.path("x.PVZ"));
    f.action("actionOpen")->trigger(); // no file given: the dialog is cancelled
    QCOMPARE(f.recentFiles(), QStringList({s.path("x.PVZ"), s.path("Defaults.PVZ")}));
    QCOMPARE(f.action("RecentFile1")->text(), "&1. " + s.path("Defaults.PVZ"));
    QCOMPARE(f.fileName(), s.path("Defaults.PVZ"));
}

void TestFileCommands::openOfUnreadableFileChangesNothing() {
    AppSession s;
    const QString a = s.path("a.PVZ"), bad = s.path("bad.PVZ");
    QVERIFY(test::writeCaseFile(a, testfix::frameCase(2, true)));
    // Four bytes that cannot be read as the file's leading version number.
    writeBytes(bad, QByteArray("abcd", 4)); // not a version number
    MainWindow& f = s.start();
    Dialogs::setNextFileName(a);
    f.action("actionOpen")->trigger();
    // Marked as changed so that Open first asks the save question; the No queued next answers it.
    state().run.fileChanged = true;
    const Snapshot before = Snapshot::of(f);
    AppSession::clearRequests();
    Dialogs::setNextAnswer(QMessageBox::No); // do not save the changed case
    Dialogs::setNextFileName(bad);
    f.action("actionOpen")->trigger();
    const auto msgs = AppSession::messages();
    // Two messages: the save question, then the read error naming the file.
    QCOMPARE(msgs.size(), std::size_t{2});
    QCOMPARE(msgs[1].title, QString("Error"));
    QVERIFY2(msgs[1].text.contains("bad.PVZ"), qPrintable(msgs[1].text));
    // The bad file takes no part in any state: the case, its name, the Save caption and the recent
    // list stay those of a.
    before.verifySame(f);

    // A later Save writes the current case under its own name, never under the bad one.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    f.action("actionSave")->trigger();
    // The bad file still holds its four original bytes.
    QCOMPARE(fileBytes(bad), QByteArray("abcd", 4));
}

void TestFileCommands::interruptedSaveIsOfferedBack_data() {
    // Each row answers the put-back question: Yes in the first row, No in the second.
    QTest::addColumn<bool>("putBack");
    QTest::newRow("put back") << true;
    QTest::newRow("declined") << false;
}

// A save of a.PVZ in place (it has a second name) was interrupted: its backup holds the case from
// before (economics on); the file was then overwritten where it is by another program with a
// whole other case (economics off). Opening says so in words, and Yes keeps that case beside the
// file before putting the last version back.
void TestFileCommands::interruptedSaveIsOfferedBack() {
    QFETCH(bool, putBack);
    AppSession s;
    // Points the cache folder into this session's folder for the lifetime of this object.
    const test::CacheFolderSetting cache(s.path("cache"));
    const QString a = s.path("a.PVZ"), b = s.path("b.PVZ");
    QVERIFY(test::writeCaseFile(a, testfix::frameCase(2, true)));
    QVERIFY(test::writeCaseFile(b, testfix::frameCase(1, false)));
    // ::link returns 0 when the second name was made; with it, a.PVZ has two names, which makes
    // the save write in place.
    QCOMPARE(
        ::link(QFile::encodeName(a).constData(), QFile::encodeName(s.path("other name.PVZ")).constData()), 0);
    QVERIFY(test::writeCaseFile(s.path("c.PVZ"), testfix::frameCase(3, false)));
    // before is a's original case, theirs is the case the other program writes, next is what the
    // interrupted save was writing.
    const QByteArray before = fileBytes(a), theirs = fileBytes(b), next = fileBytes(s.path("c.PVZ"));
    const std::vector<std::uint8_t> saving(next.begin(), next.end());
    // The save throws SaveInterrupted once this point is reached, so the try block must end in the
    // catch.
    setSaveFaultPoint(4 + 60); // the record and the backup are written, then 60 bytes of the file
    std::string error;
    try {
        writeFileAtomically(a.toStdString(), saving, error);
        QFAIL("the save was not stopped");
    } catch (const SaveInterrupted&) {
    }
    // Cleared right away, so that the saves later in this test run unhindered.
    setSaveFaultPoint(std::nullopt);
    // An empty path would mean the interrupted save left no backup on record.
    const QString backup = QString::fromStdString(interruptedSaveBackup(a.toStdString()));
    QVERIFY(!backup.isEmpty());
    QFile file(a);
    // Truncating and rewriting a in place stands for the other program overwriting the file where
    // it is.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(theirs), theirs.size());
    file.close();

    // Formatted as the message shows it, from the backup's modification time, read before anything
    // else touches the backup.
    const QString saved = QFileInfo(backup).lastModified().toString("yyyy-MM-dd HH:mm");
    MainWindow& f = s.start();
    AppSession::clearRequests();
    Dialogs::setNextAnswer(putBack ? QMessageBox::Yes : QMessageBox::No);
    Dialogs::setNextFileName(a);
    f.action("actionOpen")->trigger();
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    const QString head =
        "A save of " + a +
        " was interrupted, and the file holds neither what that save was writing nor the version "
        "it kept, though it reads as a whole file: the save may have left it part new and part "
        "old, or another program may have written it since. The version kept, saved " +
        saved + ", is in " + backup +
        " until the file is saved again.\n\nPut it back? What the file holds now will be kept in " + a +
        ".replaced-";
    QVERIFY2(msgs[0].text.startsWith(head), qPrintable(msgs[0].text));
    // The head ends with a + ".replaced-", ten characters after the path, so mid() starts where
    // that path begins and returns the copy's path with its suffix; chopped(1) then removes the
    // sentence's last character.
    const QString copy = msgs[0].text.mid(head.size() - a.size() - 10).chopped(1);
    QCOMPARE(msgs[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(f.fileName(), a);
    // Yes brings back the backup's case (kind 2, economics on); No leaves the other program's case
    // (kind 1) open.
    QCOMPARE(state().cs.windowType[1], static_cast<std::int16_t>(putBack ? 2 : 1));
    // Putting back consumes the backup and leaves the copy; declining keeps the backup and makes
    // no copy.
    QCOMPARE(QFile::exists(backup), !putBack);
    QCOMPARE(QFile::exists(copy), putBack);
    if (putBack) {
        QCOMPARE(fileBytes(a), before);
        QCOMPARE(fileBytes(copy), theirs);
    }
    // asked once for each opening while the backup is there
    AppSession::clearRequests();
    Dialogs::setNextAnswer(QMessageBox::No);
    Dialogs::setNextFileName(a);
    f.action("actionOpen")->trigger();
    // Once the backup has been put back there is nothing to offer; while a declined backup
    // remains, each opening asks again.
    QCOMPARE(AppSession::messages().size(), static_cast<std::size_t>(putBack ? 0 : 1));
    // a declined copy goes with the next save of the file
    f.action("actionSave")->trigger();
    QVERIFY(!QFile::exists(backup));
}

// Four answers for each of the two ways to open: eight rows in all.
void TestFileCommands::openAsksToSaveChangedCase_data() {
    QTest::addColumn<bool>("fromRecentList"); // File > Open, or an entry of the recent list
    QTest::addColumn<int>("answer");          // to "Do you wish to save ..."
    QTest::addColumn<bool>("saveAsGiven");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("opened");
    for (const bool recent : {false, true}) {
        const char* via = recent ? "recent entry, " : "open, ";
        QTest::newRow(QByteArray(via) + "yes, saved")
            << recent << int(QMessageBox::Yes) << true << true << true;
        // Yes leads to the Save as dialog, since the current case is the default one; an empty
        // name cancels it, and then nothing is saved or opened.
        QTest::newRow(QByteArray(via) + "yes, save dialog cancelled")
            << recent << int(QMessageBox::Yes) << false << false << false;
        // No drops the changes and opens the other case without saving.
        QTest::newRow(QByteArray(via) + "no") << recent << int(QMessageBox::No) << false << false << true;
        QTest::newRow(QByteArray(via) + "cancel")
            << recent << int(QMessageBox::Cancel) << false << false << false;
    }
}

// A changed case asks to be saved before another replaces it; the case opened is unchanged,
// whatever the answer was, so that neither Exit nor the next Open asks about it.
void TestFileCommands::openAsksToSaveChangedCase() {
    QFETCH(bool, fromRecentList);
    QFETCH(int, answer);
    QFETCH(bool, saveAsGiven);
    QFETCH(bool, saved);
    QFETCH(bool, opened);
    AppSession s;
    const QString other = s.path("other.PVZ"), kept = s.path("kept.PVZ");
    QVERIFY(test::writeCaseFile(other, testfix::frameCase(2, false)));
    // The recent list holds only other.PVZ, so entry 1 opens it.
    QFile list(s.path("PVZORVEN.FNL"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write((other + "\r\n").toUtf8());
    list.close();
    MainWindow& f = s.start();
    QVERIFY(!state().run.fileChanged);
    // setParameter reports success, and it also sets the changed mark, which the next line checks.
    QVERIFY(f.document().setParameter(1, 3, 0.155));
    QVERIFY(state().run.fileChanged);
    Dialogs::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
    // Only a Yes reaches the Save as dialog; kept gives it a name, and an empty name cancels it.
    if (answer == QMessageBox::Yes) Dialogs::setNextFileName(saveAsGiven ? kept : QString());
    if (fromRecentList) {
        f.action("RecentFile1")->trigger();
    } else {
        Dialogs::setNextFileName(other);
        f.action("actionOpen")->trigger();
    }
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QCOMPARE(msgs[0].title, QString("Save File Confirmation"));
    QCOMPARE(msgs[0].text, QString("Do you wish to save your current parameter file?"));
    QCOMPARE(msgs[0].icon, QMessageBox::Question);
    QCOMPARE(msgs[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(QFile::exists(kept), saved);
    // Worked through the rows: opened gives other; Yes with the dialog cancelled and Cancel both
    // leave Defaults. No row saves without opening, so the kept branch of the inner choice is
    // never taken.
    QCOMPARE(f.fileName(), opened ? other : (saved ? kept : s.path("Defaults.PVZ")));
    QCOMPARE(state().cs.windowType[1], std::int16_t(opened ? 2 : 1));
    QCOMPARE(state().run.fileChanged, !opened); // kept only where nothing was opened
    if (!opened) return;

    // The opened case is unchanged: opening the next one asks nothing.
    AppSession::clearRequests();
    Dialogs::setNextFileName(s.path("Defaults.PVZ"));
    f.action("actionOpen")->trigger();
    QCOMPARE(AppSession::messages().size(), std::size_t{0});
    QCOMPARE(f.fileName(), s.path("Defaults.PVZ"));
    QVERIFY(!state().run.fileChanged);
}

// Save on a case that already has its own name writes straight to that file.
void TestFileCommands::saveWritesCurrentFile() {
    AppSession s;
    const QString a = s.path("a.PVZ");
    QVERIFY(test::writeCaseFile(a, testfix::frameCase(1, false)));
    MainWindow& f = s.start({a});
    // The parameter is set directly, outside the document, which does not set the changed mark, so
    // the mark is set by hand.
    state().cs.params.set(1, 1, 3, 0.155);
    state().run.fileChanged = true;
    f.action("actionSave")->trigger();
    QVERIFY(AppSession::requests().empty()); // no question for a named case
    QVERIFY(!state().run.fileChanged);
    // Read back into a fresh state, so that the comparison sees what the file holds, not what is
    // in memory.
    AppState back;
    std::string error;
    QVERIFY(readCaseFile(a.toStdString(), back, error));
    QCOMPARE(back.cs.params.get(1, 1, 3), state().cs.params.get(1, 1, 3));
    // Starting on a file from the command line leaves the bare caption; only Open and Save as add
    // the path.
    QCOMPARE(f.action("actionSave")->text(), QString("&Save")); // Save changes no caption
}

void TestFileCommands::saveOfDefaultCaseAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(QMessageBox::Ok);
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
}

// Save on the default case asks with Ok and Cancel before it overwrites Defaults.PVZ.
void TestFileCommands::saveOfDefaultCaseAsksFirst() {
    QFETCH(int, answer);
    AppSession s;
    MainWindow& f = s.start();
    const QByteArray before = fileBytes(s.path("Defaults.PVZ"));
    state().cs.params.set(1, 1, 3, 0.177);
    state().run.fileChanged = true;
    Dialogs::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
    f.action("actionSave")->trigger();
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QCOMPARE(msgs[0].title, QString("Save File Confirmation"));
    QCOMPARE(msgs[0].text, QString("Save the current parameters in the default file?"));
    QCOMPARE(msgs[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    const bool saved = answer == QMessageBox::Ok;
    // The file's bytes differ from before exactly when the answer was Ok.
    QCOMPARE(fileBytes(s.path("Defaults.PVZ")) != before, saved);
    QCOMPARE(state().run.fileChanged, !saved);
}

// Save as names the case and the system window after the new file.
void TestFileCommands::saveAsRenamesCaseAndWindow() {
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(windowTable()[1]);
    const QString title = windowTable()[1]->windowTitle();
    QCOMPARE(title, QString("Utility Interface System"));
    state().run.fileChanged = true;
    const QString a = s.path("a.PVZ"), b = s.path("b"); // b without extension gets .PVZ
    Dialogs::setNextFileName(a);
    f.action("actionSaveAs")->trigger();
    const auto reqs = AppSession::requests();
    QCOMPARE(reqs.size(), std::size_t{1});
    QCOMPARE(reqs[0].kind, Dialogs::RequestKind::SaveFile);
    QCOMPARE(reqs[0].title, QString("Save Zorven File"));
    QCOMPARE(reqs[0].filter, QString("PV Zorven Files (*.PVZ)"));
    QVERIFY(QFile::exists(a));
    QVERIFY(!state().run.fileChanged);
    QCOMPARE(f.fileName(), a);
    QCOMPARE(f.action("actionSave")->text(), "&Save " + a);
    // fullCaption is the path, " - " and the window's own title.
    QCOMPARE(windowTable()[1]->fullCaption(), a + " - " + title);
    Dialogs::setNextFileName(b);
    f.action("actionSaveAs")->trigger();
    // A name given without an extension gets .PVZ appended.
    QCOMPARE(f.fileName(), b + ".PVZ");
    QCOMPARE(windowTable()[1]->fullCaption(), b + ".PVZ - " + title);
    // Both names are appended to the recent list, in the order they were saved.
    QCOMPARE(f.recentFiles().mid(f.recentFiles().size() - 2), QStringList({a, b + ".PVZ"}));
}

// One rule for the system window's caption: the case's file, " - " and the window's title, after
// Save as (also into a folder whose path holds " - "), Open, a recent entry and a kind switch;
// the default case shows the title alone.
void TestFileCommands::captionNamesTheCaseFile() {
    AppSession s;
    MainWindow& f = s.start();
    auto caption = [] { return windowTable()[1]->fullCaption(); };
    const QString title = "Utility Interface System";
    QCOMPARE(caption(), title);
    QVERIFY(QDir().mkpath(s.path("x - y")));
    const QString a = s.path("x - y/a.PVZ"), b = s.path("x - y/b.PVZ");
    // Both files lie in a folder whose name holds " - ", so the caption must be built from the
    // whole path and not split on that separator.
    for (const QString& name : {a, b}) {
        Dialogs::setNextFileName(name);
        f.action("actionSaveAs")->trigger();
        QCOMPARE(caption(), name + " - " + title);
        // the title bar leaves folders out where the window is too narrow, never the name
        QVERIFY(windowTable()[1]->windowTitle().endsWith(QFileInfo(name).fileName() + " - " + title));
    }
    // Back to the default case: the caption is the title alone.
    Dialogs::setNextFileName(s.path("Defaults.PVZ"));
    f.action("actionOpen")->trigger();
    QCOMPARE(caption(), title);
    Dialogs::setNextFileName(a);
    f.action("actionOpen")->trigger();
    QCOMPARE(caption(), a + " - " + title);
    // A kind switch keeps the file's path and changes only the title after it.
    f.action("actionBatteryStorage")->trigger();
    QCOMPARE(caption(), a + " - Battery Storage System");
    f.action("actionStandAlone")->trigger();
    QCOMPARE(caption(), a + " - Stand-Alone System");
    // Cleared so that opening from the recent list asks no save question.
    state().run.fileChanged = false;
    f.action("RecentFile3")->trigger(); // b, after a and the default case
    QCOMPARE(f.fileName(), b);
    QCOMPARE(caption(), b + " - " + title);
}

// Save as onto the default file asks the same question as Save of the default case.
void TestFileCommands::saveAsToDefaultFileAsksFirst() {
    AppSession s;
    const QString a = s.path("a.PVZ");
    QVERIFY(test::writeCaseFile(a, testfix::frameCase(1, false)));
    MainWindow& f = s.start({a});
    const QByteArray before = fileBytes(s.path("Defaults.PVZ"));
    Dialogs::setNextFileName(s.path("Defaults.PVZ"));
    Dialogs::setNextAnswer(QMessageBox::Cancel);
    f.action("actionSaveAs")->trigger();
    QCOMPARE(AppSession::messages().at(0).text, QString("Save the current parameters in the default file?"));
    QCOMPARE(fileBytes(s.path("Defaults.PVZ")), before);
    // After Cancel, neither the default file nor the case's name changes.
    QCOMPARE(f.fileName(), a); // the name stays that of the case
    Dialogs::setNextFileName(s.path("Defaults.PVZ"));
    Dialogs::setNextAnswer(QMessageBox::Ok);
    f.action("actionSaveAs")->trigger();
    QCOMPARE(f.fileName(), s.path("Defaults.PVZ"));
}

void TestFileCommands::failedWriteChangesNothing() {
    AppSession s;
    MainWindow& f = s.start();
    state().run.fileChanged = true;
    const Snapshot before = Snapshot::of(f);
    const QString title = windowTable()[1]->windowTitle();
    // The folder does not exist, so the write fails.
    const QString nowhere = s.path("no such folder/a.PVZ");
    Dialogs::setNextFileName(nowhere);
    f.action("actionSaveAs")->trigger();
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QCOMPARE(msgs[0].title, QString("Error"));
    QVERIFY2(msgs[0].text.contains("a.PVZ"), qPrintable(msgs[0].text));
    before.verifySame(f);
    // The default case shows the title alone, and the failed write adds no path to it.
    QCOMPARE(windowTable()[1]->fullCaption(), title);
    QVERIFY(!QFile::exists(nowhere));
}

void TestFileCommands::savesWhatTheFocusedFieldHolds() {
    AppSession s;
    MainWindow& f = s.start();
    const QString a = s.path("a.PVZ");
    bool accept = false;
    int commits = 0;
    f.commitFocusedEntry = [&] {
        ++commits;
        if (accept) state().cs.params.set(1, 1, 3, 0.2);
        return accept;
    };
    // A refused entry stops Save as before its dialog.
    Dialogs::setNextFileName(a);
    f.action("actionSaveAs")->trigger();
    // One call and no dialog: the queued name is still unused, so the next Save as takes it
    // without queuing it again.
    QCOMPARE(commits, 1);
    QVERIFY(!QFile::exists(a));
    accept = true;
    f.action("actionSaveAs")->trigger();
    AppState back;
    std::string error;
    QVERIFY(readCaseFile(a.toStdString(), back, error));
    // Compared within 1e-9, because the value goes through the file and back before it is
    // compared.
    QVERIFY(qAbs(back.cs.params.get(1, 1, 3) - 0.2) < 1e-9);

    // Exit stores the typed value first, so its change is offered for saving; a refused value
    // keeps the program running.
    state().run.fileChanged = false;
    // A refused entry stops Exit, and the main window stays visible.
    accept = false;
    f.action("actionExit")->trigger();
    QVERIFY(f.isVisible());
    accept = true;
    // This hook sets the changed mark, as storing a value that differs from the stored one would.
    f.commitFocusedEntry = [&] {
        state().run.fileChanged = true; // the typed value differed from the stored one
        return true;
    };
    AppSession::clearRequests();
    Dialogs::setNextAnswer(QMessageBox::Cancel);
    f.action("actionExit")->trigger();
    // The save question appears only because the commit set the changed mark; Cancel keeps the
    // program running.
    QCOMPARE(AppSession::messages().at(0).text, QString("Do you wish to save your current parameter file?"));
    QVERIFY(f.isVisible());
}

void TestFileCommands::exit_data() {
    QTest::addColumn<bool>("changed");
    // The answer column matters only in the changed rows.
    QTest::addColumn<int>("answer");     // to the save question (when changed)
    QTest::addColumn<QString>("saveAs"); // "" cancel, "ok", "fail"
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // An unchanged case closes without a question.
    QTest::newRow("unchanged") << false << 0 << "" << true << false;
    QTest::newRow("changed, no") << true << int(QMessageBox::No) << "" << true << false;
    QTest::newRow("changed, cancel") << true << int(QMessageBox::Cancel) << "" << false << false;
    QTest::newRow("changed, yes, saved") << true << int(QMessageBox::Yes) << "ok" << true << true;
    QTest::newRow("changed, yes, dialog cancelled") << true << int(QMessageBox::Yes) << "" << false << false;
    QTest::newRow("changed, yes, write failed") << true << int(QMessageBox::Yes) << "fail" << false << false;
}

void TestFileCommands::exit() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    AppSession s;
    MainWindow& f = s.start();
    state().run.fileChanged = changed;
    // The fail target lies in a folder that does not exist, so that Save as write fails.
    const QString target = saveAs == "fail" ? s.path("missing/x.PVZ") : s.path("x.PVZ");
    if (changed) {
        Dialogs::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
        // Yes on the default case opens the Save as dialog: the target saves, an empty name
        // cancels.
        if (answer == QMessageBox::Yes) Dialogs::setNextFileName(saveAs.isEmpty() ? QString() : target);
    }
    f.action("actionExit")->trigger();
    const auto msgs = AppSession::messages();
    if (changed) {
        QVERIFY(!msgs.empty());
        QCOMPARE(msgs[0].text, QString("Do you wish to save your current parameter file?"));
        QCOMPARE(msgs[0].title, QString("Save File Confirmation"));
    } else {
        QVERIFY(msgs.empty());
    }
    QCOMPARE(f.isVisible(), !closes);
    // The target exists only in the one row that saved.
    QCOMPARE(QFile::exists(target), saved);
    // The recent-file list is written by an exit that goes through.
    QCOMPARE(QFile::exists(s.path("PVZORVEN.FNL")), closes);
    // After a save, the target is the list's last line, ending in CR LF.
    if (saved) QVERIFY(fileBytes(s.path("PVZORVEN.FNL")).endsWith(("\n" + target + "\r\n").toUtf8()));
}

// QWidget::close() returns false when the close is refused, so the close box runs the same
// questions as Exit.
void TestFileCommands::closeBoxRunsExit() {
    AppSession s;
    MainWindow& f = s.start();
    state().run.fileChanged = true;
    Dialogs::setNextAnswer(QMessageBox::Cancel);
    // Cancel refuses the close: one question, and the window stays.
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    QCOMPARE(AppSession::messages().size(), std::size_t{1});
    Dialogs::setNextAnswer(QMessageBox::No);
    // No closes the window and writes the recent list.
    QVERIFY(f.close());
    QVERIFY(!f.isVisible());
    QVERIFY(QFile::exists(s.path("PVZORVEN.FNL")));
}

void TestFileCommands::fileDialogsStartAtTheCase_data() {
    QTest::addColumn<QString>("caseFile"); // relative to the program folder; empty: the default case
    QTest::addColumn<QString>("folder");   // where the dialogs start, relative to the program folder
    QTest::addColumn<QString>("caseName"); // what Save as offers
    QTest::addColumn<QString>("loadName"); // what Save Load File offers
    // Default case: every dialog starts in the program folder, and no name is offered.
    QTest::newRow("default case") << ""
                                  << ""
                                  << ""
                                  << "";
    // A case in a subfolder: the dialogs start there, Save as offers house.PVZ and Save Load File
    // offers house.ELD.
    QTest::newRow("case elsewhere") << "cases/house.PVZ"
                                    << "cases/"
                                    << "house.PVZ"
                                    << "house.ELD";
}

// Open, Save as (also on Exit) and the load file dialogs start in the case's folder, the program
// folder for the default case; the Save dialogs offer the case's name.
void TestFileCommands::fileDialogsStartAtTheCase() {
    QFETCH(QString, caseFile);
    QFETCH(QString, folder);
    QFETCH(QString, caseName);
    QFETCH(QString, loadName);
    AppSession s;
    // The folder is made in both rows, so the two rows differ only in the case they start on.
    QVERIFY(QDir().mkpath(s.path("cases")));
    QStringList args;
    if (!caseFile.isEmpty()) {
        QVERIFY(test::writeCaseFile(s.path(caseFile), testfix::frameCase(1, false)));
        args << s.path(caseFile);
    }
    MainWindow& f = s.start(args);
    AppSession::clearRequests();
    // No names are queued, so each dialog is cancelled; each is only recorded.
    f.action("actionOpen")->trigger();
    f.action("actionSaveAs")->trigger();
    // Changed plus Yes makes Exit run Save as; that dialog is cancelled too, so the program keeps
    // running for the two load commands.
    state().run.fileChanged = true;
    Dialogs::setNextAnswer(QMessageBox::Yes); // save the changed case: Save as
    f.action("actionExit")->trigger();
    f.action("actionOpenLoadFile")->trigger();
    f.action("actionSaveLoadFile")->trigger();
    const auto reqs = AppSession::requests();
    QStringList titles, folders, names;
    for (const auto& r : reqs)
        if (r.kind != Dialogs::RequestKind::Message) titles << r.title, folders << r.folder, names << r.text;
    QCOMPARE(titles, QStringList({"Open Zorven File", "Save Zorven File", "Save Zorven File",
                                  "Open Load File", "Save Load Information"}));
    for (const QString& d : folders) QCOMPARE(d, s.path(folder));
    // The open dialogs offer no name; both Save dialogs offer the case's name.
    QCOMPARE(names, QStringList({"", caseName, caseName, "", loadName}));
}

void TestFileCommands::openOfAFileOfAnotherKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loadFile");
    // The load part of a case, written as a load file.
    QTest::newRow("load file") << QByteArray::fromStdString(loadFileText(testfix::frameCase(1, false).load))
                               << true;
    // Text that is neither a case file nor a load file.
    QTest::newRow("text") << QByteArray("All? 4.000000000 and more text\r\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Says what the file is not (and where a load file is read) instead of an I/O error number.
void TestFileCommands::openOfAFileOfAnotherKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loadFile);
    AppSession s;
    const QString other = s.path("other.ELD");
    // The same .ELD name in every row, so only the bytes decide which message appears.
    writeBytes(other, bytes);
    MainWindow& f = s.start();
    const Snapshot before = Snapshot::of(f);
    AppSession::clearRequests();
    Dialogs::setNextFileName(other);
    f.action("actionOpen")->trigger();
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QString expected = "\"" + other + "\" is not a PV Zorven case file.";
    // Only a load file adds the sentence saying where it is read.
    if (loadFile) expected += QString::fromUtf8(" It is a load file: Load \u203a Open Load File reads it.");
    QCOMPARE(msgs[0].text, expected);
    // The refused file changes no part of the state.
    before.verifySame(f);
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
