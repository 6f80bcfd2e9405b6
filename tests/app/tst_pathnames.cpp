// Paths where the room is limited: the shortening itself, the caption of the system window and
// the File menu's Save item and recent entries, with a case saved 3,073 bytes deep and one under
// a path of 76 characters. The file's name, and what follows it, always shows.
#include "apptestsupport.h"

#include "gui/childwindow.h"
#include "gui/pathfit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;

namespace {

const QString Dots = QString::fromUtf8("\u2026");
const QString DeepName = QStringLiteral("Tiefe Datei.PVZ");

// Under base, nested folders of names no longer than 200 bytes (accents included) down to
// a file path of exactly `bytes` bytes ending in name; the folders are made.
QString deepPath(const QString& base, int bytes, const QString& name) {
    QString path = base;
    int n = 0;
    while (true) {
        const int left = bytes - int(path.toUtf8().size()) - 1 - int(name.toUtf8().size());
        if (left <= 0) break;
        QString folder = QString::fromUtf8("Ordner \u00e4\u00f6\u00fc %1 ").arg(++n);
        const int room = std::min(200, left - 1); // its '/' included
        while (int(folder.toUtf8().size()) < room) folder += QLatin1Char('x');
        while (int(folder.toUtf8().size()) > room) folder.chop(1);
        if (folder.isEmpty()) folder = QStringLiteral("x");
        path += QLatin1Char('/') + folder;
    }
    QDir().mkpath(path);
    return path + QLatin1Char('/') + name;
}

// A text's width when every character is one unit wide.
int oneEach(const QString& s) {
    return int(s.size());
}

// The title bar's font as the caption is fitted to it.
QFontMetrics captionMetrics() {
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    return QFontMetrics(f);
}

} // namespace

class TestPathNames : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString deep; // 3,073 bytes
    QString short76;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        deep = deepPath(QDir(dir.path()).absolutePath(), 3073, DeepName);
        QCOMPARE(deep.toUtf8().size(), 3073);
        QVERIFY(QFileInfo(deep).dir().exists());
        const QString base = QDir(dir.path()).absolutePath() + QStringLiteral("/Kurz/");
        short76 = base + QString(76 - int(base.size()) - 9, QLatin1Char('k')) + QStringLiteral("/Fall.PVZ");
        QCOMPARE(short76.size(), 76);
        QDir().mkpath(QFileInfo(short76).absolutePath());
    }

    // Folders go from the middle out, the root and the first folder kept while they fit, the
    // name and what follows it never; only a name too wide by itself loses its middle.
    void foldersLeaveFromTheMiddle() {
        struct Case {
            const char* what;
            QString path;
            int width;
            QString before, after, want;
        } cases[] = {
            {"fits", "/home/ann/Case.PVZ", 40, "File:", "", "File:/home/ann/Case.PVZ"},
            {"one folder out", "/home/ann/a/b/c/Case.PVZ", 22, "", "", "/home/" + Dots + "/a/b/c/Case.PVZ"},
            // without the first folder, three of the folders nearest the file fit instead of one
            {"the folders nearest the file stay", "/home/ann/aa/bb/cc/Case.PVZ", 20, "", "",
             "/" + Dots + "/aa/bb/cc/Case.PVZ"},
            {"with what follows", "/home/ann/aa/bb/cc/Case.PVZ", 33, "", " - Utility",
             "/home/" + Dots + "/bb/cc/Case.PVZ - Utility"},
            {"a long first folder goes too", "/" + QString(50, 'f') + "/g/h/Case.PVZ", 16, "", "",
             "/" + Dots + "/g/h/Case.PVZ"},
            {"root and name alone", "/a/b/" + QString(300, 'x') + "/Case.PVZ", 12, "", "",
             "/" + Dots + "/Case.PVZ"},
            {"room the long folders near the file leave goes to the first ones",
             "/tmp/pvz/Projekte/" + QString(200, 'x') + "/" + QString(200, 'y') + "/Case.PVZ", 30, "", "",
             "/tmp/pvz/Projekte/" + Dots + "/Case.PVZ"},
            {"a relative path", "aa/bb/cc/Case.PVZ", 15, "", "", "aa/" + Dots + "/Case.PVZ"},
            {"a name too wide by itself", "/a/b/Verylongname.PVZ", 15, "", "",
             "/" + Dots + "/Verylo" + Dots + "e.PVZ"},
            {"a bare name", "Verylongname.PVZ", 9, "", "", "Very" + Dots + ".PVZ"},
            {"no room at all", "/a/b/Case.PVZ", 2, "File:", " - X", "File:/" + Dots + "/" + Dots + " - X"},
        };
        for (const Case& c : cases) {
            const QString got = fitPath(c.path, c.width, oneEach, c.before, c.after);
            QVERIFY2(got == c.want, qPrintable(QString(c.what) + ": " + got));
            if (c.want.size() > c.width) continue; // nothing fits
            QVERIFY2(got.size() <= c.width, c.what);
        }
    }

    // A deep path in a caption keeps its name and the window's title in the title bar; the whole
    // path stays the caption's (for print and copy), and a wider window shows more folders.
    void captionKeepsNameAndTitle() {
        QMdiArea area;
        area.resize(1400, 800);
        auto* w = new ChildWindow(1);
        area.addSubWindow(w);
        w->resize(500, 300);
        area.show();
        w->show();
        w->setTitle("Utility Interface System");
        w->setCaptionFile(deep);
        const QString caption = w->windowTitle();
        QVERIFY2(caption.endsWith("/" + DeepName + " - Utility Interface System"), qPrintable(caption));
        QVERIFY(caption.contains(Dots));
        QVERIFY(captionMetrics().horizontalAdvance(caption) <= w->width());
        QCOMPARE(w->fullCaption(), deep + " - Utility Interface System");
        QCOMPARE(w->captionFile(), deep);

        w->resize(1300, 300);
        const QString wider = w->windowTitle();
        QVERIFY2(wider.endsWith("/" + DeepName + " - Utility Interface System"), qPrintable(wider));
        QVERIFY(wider.size() > caption.size());
        QVERIFY(captionMetrics().horizontalAdvance(wider) <= w->width());

        // a path of 76 characters fits a window of 1200 pixels whole
        w->resize(1200, 300);
        w->setCaptionFile(short76);
        QCOMPARE(w->windowTitle(), short76 + " - Utility Interface System");
    }

    // The File menu: "Save" and the recent entries keep the file's name and stay on the screen;
    // two cases in one deep folder are told apart.
    void fileMenuKeepsNamesOnTheScreen() {
        AppSession s;
        MainWindow& f = s.start();
        Dialogs::setNextFileName(deep);
        f.action("actionSaveAs")->trigger();
        QCOMPARE(f.fileName(), deep);
        const QString save = f.action("actionSave")->text();
        QVERIFY2(save.startsWith("&Save /") && save.endsWith("/" + DeepName), qPrintable(save));
        QVERIFY(save.contains(Dots));

        const QString other = QFileInfo(deep).absolutePath() + "/Andere Datei.PVZ";
        Dialogs::setNextFileName(other);
        f.action("actionSaveAs")->trigger();
        const QString first = f.action("RecentFile1")->text(), second = f.action("RecentFile2")->text();
        QVERIFY2(first.startsWith("&1. /") && first.endsWith("/Andere Datei.PVZ"), qPrintable(first));
        QVERIFY2(second.startsWith("&2. /") && second.endsWith("/" + DeepName), qPrintable(second));
        QVERIFY(first.contains(Dots));
        QCOMPARE(f.recentFiles().last(), other); // the list keeps the whole path
        const int screenWidth = f.screen()->availableGeometry().width();
        QVERIFY2(f.menu("menuFile")->sizeHint().width() <= screenWidth,
                 qPrintable(QString::number(f.menu("menuFile")->sizeHint().width())));

        // a path of 76 characters shows whole
        Dialogs::setNextFileName(short76);
        f.action("actionSaveAs")->trigger();
        QCOMPARE(f.action("actionSave")->text(), "&Save " + short76);
        QCOMPARE(f.action("RecentFile1")->text(), "&1. " + short76);
    }
};

QTEST_MAIN(TestPathNames)
#include "tst_pathnames.moc"
