// The recent-file list: at most nine entries, newest first in the File menu, moved to the top
// when used again, missing files, and its file in the program folder or, when that cannot be
// written, in the user's configuration folder.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/pathbytes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::fileBytes;
using pvz::test::writeBytes;

namespace {

// The captions of the recent entries of the File menu, entry 1 first.
QStringList recentCaptions(MainWindow& f) {
    QStringList l;
    for (QAction* a : f.menu("menuFile")->actions())
        if (a->objectName().startsWith("RecentFile") && !a->isSeparator()) l << a->text();
    return l;
}

QString caseFile(AppSession& s, int i) {
    const QString p = s.path(QString("case%1.PVZ").arg(i));
    if (!QFile::exists(p)) test::writeCaseFile(p, testfix::frameCase(1 + i % 3, i % 2 == 0));
    return p;
}

void open(MainWindow& f, const QString& path) {
    Dialogs::setNextFileName(path);
    f.action("actionOpen")->trigger();
}

} // namespace

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void keepsNineNewestFirst();
    void reopeningMovesToTop();
    void entryOpensItsCase();
    void missingFileIsReportedAndRemoved();
    void listFileRoundTrip();
    void handEditedListFile();
    void unwritableProgramFolder();
    void namesKeepTheirBytes();
    void everyNameSurvivesTheListByteForByte();
};

void TestRecentFiles::keepsNineNewestFirst() {
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(recentCaptions(f).isEmpty());
    QCOMPARE(f.menu("menuFile")->actions().size(), 8); // no list file: no separator yet
    for (int i = 1; i <= 10; ++i) open(f, caseFile(s, i));
    QCOMPARE(f.recentFiles().size(), 9);
    QCOMPARE(f.recentFiles().first(), caseFile(s, 2)); // oldest kept
    const QStringList captions = recentCaptions(f);
    QCOMPARE(captions.size(), 9);
    for (int k = 1; k <= 9; ++k) QCOMPARE(captions[k - 1], QString("&%1. ").arg(k) + caseFile(s, 11 - k));
    // 8 fixed items, one separator, nine entries
    const QList<QAction*> items = f.menu("menuFile")->actions();
    QCOMPARE(items.size(), 18);
    QVERIFY(items[8]->isSeparator());
    QCOMPARE(items[7]->objectName(), QString("actionExit"));
}

void TestRecentFiles::reopeningMovesToTop() {
    AppSession s;
    MainWindow& f = s.start();
    for (int i = 1; i <= 4; ++i) open(f, caseFile(s, i));
    open(f, caseFile(s, 2));
    QCOMPARE(f.recentFiles(), QStringList({caseFile(s, 1), caseFile(s, 3), caseFile(s, 4), caseFile(s, 2)}));
    QCOMPARE(recentCaptions(f).first(), "&1. " + caseFile(s, 2));
    QCOMPARE(recentCaptions(f).size(), 4);
}

void TestRecentFiles::entryOpensItsCase() {
    AppSession s;
    MainWindow& f = s.start();
    for (int i = 1; i <= 3; ++i) open(f, caseFile(s, i)); // case1 kind 2, case3 kind 1
    AppSession::clearRequests();
    f.action("RecentFile3")->trigger(); // the oldest: case1
    QVERIFY(AppSession::requests().empty());
    QCOMPARE(f.fileName(), caseFile(s, 1));
    QCOMPARE(f.action("actionSave")->text(), "&Save " + caseFile(s, 1));
    QCOMPARE(state().cs.windowType[1], std::int16_t{2});
    // Opening from the list keeps the list's order.
    QCOMPARE(f.recentFiles(), QStringList({caseFile(s, 1), caseFile(s, 2), caseFile(s, 3)}));

    // A changed case is offered for saving first; Cancel opens nothing.
    state().run.fileChanged = true;
    Dialogs::setNextAnswer(QMessageBox::Cancel);
    f.action("RecentFile1")->trigger();
    QCOMPARE(AppSession::messages().at(0).text, QString("Do you wish to save your current parameter file?"));
    QCOMPARE(f.fileName(), caseFile(s, 1));
    QVERIFY(state().run.fileChanged);
}

void TestRecentFiles::missingFileIsReportedAndRemoved() {
    AppSession s;
    MainWindow& f = s.start();
    for (int i = 1; i <= 3; ++i) open(f, caseFile(s, i));
    open(f, caseFile(s, 1)); // current: case1, list case2, case3, case1
    state().run.fileChanged = true;
    state().run.resultsValid = true;
    const ParamBlock params = state().cs.params;
    const QString saveCaption = f.action("actionSave")->text();
    QVERIFY(QFile::remove(caseFile(s, 2)));
    const QString gone = s.path("case2.PVZ");
    AppSession::clearRequests();
    f.action("RecentFile3")->trigger();
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QCOMPARE(msgs[0].title, QString("Error"));
    QCOMPARE(msgs[0].text, gone + " no longer exists.");
    QCOMPARE(Dialogs::beeps(), 1);
    QCOMPARE(f.recentFiles(), QStringList({s.path("case3.PVZ"), s.path("case1.PVZ")}));
    QCOMPARE(recentCaptions(f).size(), 2);
    QVERIFY(!state().run.resultsValid);
    // The current case stays the current case, under its own name.
    QCOMPARE(f.fileName(), s.path("case1.PVZ"));
    QCOMPARE(f.action("actionSave")->text(), saveCaption);
    QVERIFY(state().run.fileChanged);
    QVERIFY(state().cs.params == params);
    f.action("actionSave")->trigger();
    QVERIFY(!QFile::exists(gone));
}

void TestRecentFiles::listFileRoundTrip() {
    AppSession s;
    // names with a line end, a carriage return and a backslash come back as they were
    const QStringList names = {caseFile(s, 1), s.path("two\nlines.PVZ"), s.path("back\\slash\r.PVZ")};
    for (const QString& name : names.mid(1)) test::writeCaseFile(name, testfix::frameCase(1, false));
    {
        MainWindow& f = s.start();
        for (const QString& name : names) open(f, name);
        QCOMPARE(f.recentFiles(), names);
        f.action("actionExit")->trigger();
    }
    // one line for each entry, after the list's first line
    const QByteArray bytes = fileBytes(s.path("PVZORVEN.FNL"));
    QCOMPARE(bytes.count('\n'), 4);
    QVERIFY(bytes.endsWith(("\r\n" + caseFile(s, 1) + "\r\n").toUtf8() + s.path("two\\nlines.PVZ").toUtf8() +
                           "\r\n" + s.path("back\\\\slash\\r.PVZ").toUtf8() + "\r\n"));
    // Started again from another current folder: the list still comes from the program folder.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    MainWindow& f = s.start();
    QDir::setCurrent(cwd);
    QCOMPARE(f.recentFiles(), names);
    QCOMPARE(recentCaptions(f).last(), "&3. " + caseFile(s, 1));
    QCOMPARE(recentCaptions(f)[1], "&2. " + s.path("two lines.PVZ")); // the caption keeps to one line
    f.action("RecentFile2")->trigger();
    QCOMPARE(f.fileName(), names[1]);
}

void TestRecentFiles::handEditedListFile() {
    AppSession s;
    // a list of one path per line as it stands, edited by hand
    QByteArray lines;
    for (int i = 1; i <= 11; ++i) lines += caseFile(s, i).toUtf8() + "\r\n";
    // neither an empty line nor a name relative to the current folder is an entry
    lines += "\r\ncase1.PVZ\r\n";
    writeBytes(s.path("PVZORVEN.FNL"), lines);
    MainWindow& f = s.start();
    QCOMPARE(recentCaptions(f).size(), 11); // all other lines are shown
    QCOMPARE(recentCaptions(f).first(), "&1. " + caseFile(s, 11));
    QCOMPARE(f.recentFiles().first(), caseFile(s, 1));
    open(f, caseFile(s, 5)); // the next Open trims the list to the nine newest
    QCOMPARE(f.recentFiles().size(), 9);
    QCOMPARE(f.recentFiles().last(), caseFile(s, 5));
    QVERIFY(!f.recentFiles().contains(caseFile(s, 1)));
}

void TestRecentFiles::unwritableProgramFolder() {
    AppSession s;
    // A folder in the list file's place: the file cannot be written there (whoever runs this).
    QVERIFY(QDir().mkpath(s.path("PVZORVEN.FNL")));
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/PVZORVEN.FNL";
    {
        MainWindow& f = s.start();
        open(f, caseFile(s, 1));
        f.action("actionExit")->trigger();
        QVERIFY(!f.isVisible()); // Exit goes through
    }
    QVERIFY(fileBytes(config).endsWith(("\n" + caseFile(s, 1) + "\r\n").toUtf8()));
    MainWindow& f = s.start();
    QCOMPARE(recentCaptions(f), QStringList({"&1. " + caseFile(s, 1)}));
    QFile::remove(config);
}

void TestRecentFiles::namesKeepTheirBytes() {
    const std::vector<std::string> names = {
        "/cases/plain.PVZ",
        "/cases/caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x9e.PVZ", // UTF-8 up to four bytes a character
        "/cases/caf\xe9.PVZ",                                   // Windows-1252
        "/cases/\xff\xfe.PVZ",                                  // no text at all
        "/cases/\xc0\xaf overlong, \xed\xa0\x80 surrogate, cut \xe2\x82",
        "/cases/\xed\xb3\xbf", // the UTF-8 form of a kept byte's own stand-in is no UTF-8 either
    };
    for (const std::string& name : names) QCOMPARE(pathBytes(pathFromBytes(name)), name);
    QCOMPARE(pathFromBytes(names[1]), QString::fromUtf8(names[1]));
    QCOMPARE(displayedPath(pathFromBytes(names[2])), QString("/cases/caf\uFFFD.PVZ"));
    QCOMPARE(displayedPath(pathFromBytes(names[1])), QString::fromUtf8(names[1]));
}

void TestRecentFiles::everyNameSurvivesTheListByteForByte() {
    AppSession s;
    const std::string dir = pathBytes(s.path(""));
    const std::vector<std::string> names = {dir + "caf\xc3\xa9.PVZ", dir + "caf\xe9.PVZ",
                                            dir + "bad\xff\xfe.PVZ"};
    // the session's folder goes with Qt's names for its files, which these names are not
    struct Removed {
        const std::vector<std::string>& names;
        ~Removed() {
            for (const std::string& name : names) std::remove(name.c_str());
        }
    } removed{names};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString plain = s.path(QString("plain%1.PVZ").arg(i));
        QVERIFY(test::writeCaseFile(plain, testfix::frameCase(static_cast<int>(i) + 1, false)));
        QCOMPARE(std::rename(pathBytes(plain).c_str(), names[i].c_str()), 0);
    }
    // a list edited by hand: one line in UTF-8, one in Windows-1252, one in neither
    QByteArray lines;
    for (const std::string& name : names) lines += QByteArray::fromStdString(name) + "\r\n";
    writeBytes(s.path("PVZORVEN.FNL"), lines);
    {
        MainWindow& f = s.start();
        QCOMPARE(f.recentFiles().size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pathBytes(f.recentFiles()[i]), names[static_cast<std::size_t>(i)]);
        // the UTF-8 name shows as it is; a byte that is no UTF-8 as a replacement character
        QCOMPARE(recentCaptions(f),
                 QStringList({"&1. " + s.path("bad\uFFFD\uFFFD.PVZ"), "&2. " + s.path("caf\uFFFD.PVZ"),
                              "&3. " + s.path("caf\u00e9.PVZ")}));
        // each opens its own case, the one whose name does not show included
        for (int k = 1; k <= 3; ++k) {
            AppSession::clearRequests();
            f.action(QString("RecentFile%1").arg(k))->trigger();
            QVERIFY(AppSession::messages().empty());
            QCOMPARE(pathBytes(f.fileName()), names[static_cast<std::size_t>(3 - k)]);
            QCOMPARE(state().cs.windowType[1], std::int16_t(4 - k));
        }
        QCOMPARE(f.recentFiles().size(), 3);
        f.action("actionExit")->trigger();
    }
    // written back as they were, each on its own line
    QVERIFY(fileBytes(s.path("PVZORVEN.FNL")).endsWith("\r\n" + lines));
    MainWindow& f = s.start();
    for (int i = 0; i < 3; ++i) QCOMPARE(pathBytes(f.recentFiles()[i]), names[static_cast<std::size_t>(i)]);
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
