// The frame: start-up with and without a case, the fallbacks for unreadable cases, what the
// menus promise (one key per command, a help topic per item, every item runs or is disabled for
// a reason), and the error wrapper around commands.
#include "apptestsupport.h"

#include "app/application.h"
#include "app/appwindows.h"
#include "app/help.h"
#include "gui/childwindow.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;

namespace {

// The items of the menus of the menu bar, separators left out, in menu order.
QList<QAction*> menuItems(MainWindow& f) {
    QList<QAction*> out;
    for (QAction* title : f.menuBar()->actions())
        if (QMenu* menu = title->menu())
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) out << a;
    return out;
}

// Items that the program keeps disabled, with a command attached, while the user first sees
// them: the reason for each. (An item without a command belongs to a feature that is not
// installed; it is disabled for that reason.)
const std::map<QString, QString>& disabledForAReason() {
    static const std::map<QString, QString> reasons = {
        {"actionCut", "no field with a selection has the focus"},
        {"actionCopy", "no field with a selection, no results window"},
        {"actionPaste", "no field has the focus"},
        {"actionMonthly", "no field that may hold monthly values has the focus"},
        {"actionShowPerformanceResults", "no valid results before a calculation"},
        {"actionShowEconomicsResults", "no valid results before a calculation"},
        {"actionShowPlots", "no plot"},
        {"actionMonthlyPlot", "no valid results before a calculation"},
        {"actionAddNewWeather", "no weather data editor to add the location with"},
    };
    return reasons;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menusAndTitle();
    void noTwoItemsShareAShortcut();
    void everyItemHasItsOwnAccessKey_data();
    void everyItemHasItsOwnAccessKey();
    void everyHelpTopicResolves();
    void everyItemRunsOrIsDisabledWithAReason();
    void commandsOfMissingFeaturesAreDisabled();
    void startWithoutArgument();
    void startWithGivenFileSplitAtBlanks();
    void startFallbacks_data();
    void startFallbacks();
    void commandErrorBecomesErrorBox();
    void setCommandReplacesAndEnables();
    void exceptionAtTheEventLoopIsReported();
};

// Items and menus are found by their object names; separators have none.
void TestMainWindow::menusAndTitle() {
    AppSession s;
    MainWindow& f = s.start();
    QCOMPARE(f.windowTitle(), QString("PV Zorven"));
    QCOMPARE(f.menuBar()->actions().size(), 9);
    for (QAction* title : f.menuBar()->actions()) {
        QMenu* menu = title->menu();
        QVERIFY(menu);
        QCOMPARE(f.menu(menu->objectName()), menu);
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) {
                QVERIFY2(a->objectName().isEmpty(), qPrintable(a->objectName()));
                continue;
            }
            QVERIFY2(a->objectName().startsWith("action") || a->objectName().startsWith("RecentFile"),
                     qPrintable(a->objectName()));
            QCOMPARE(f.action(a->objectName()), a);
        }
    }
    QCOMPARE(f.menu("menuLoad")->title(), QString("&Load"));
    QCOMPARE(f.menu("menuWeather")->title(), QString("&Weather"));
    QVERIFY(!f.action("NoSuchItem"));
    QVERIFY(!f.menu("NoSuchMenu"));
}

// A key reaches one command only.
void TestMainWindow::noTwoItemsShareAShortcut() {
    AppSession s;
    MainWindow& f = s.start();
    QList<QAction*> all = menuItems(f);
    all << f.findChild<QAction*>("ContextHelp");
    std::map<QString, QString> owner;
    int withKey = 0;
    for (QAction* a : all) {
        QVERIFY(a);
        for (const QKeySequence& key : a->shortcuts()) {
            const QString text = key.toString();
            const auto [it, fresh] = owner.emplace(text, a->objectName());
            QVERIFY2(fresh, qPrintable(text + " on " + it->second + " and " + a->objectName()));
            ++withKey;
        }
    }
    QVERIFY(withKey >= 7); // Save, Print, Exit, Copy, Paste, Monthly, Calculate, F1
}

void TestMainWindow::everyItemHasItsOwnAccessKey_data() {
    QTest::addColumn<QString>("menu"); // empty: the menu bar itself
    QTest::newRow("menu bar") << QString();
    for (const char* menu : {"menuFile", "menuEdit", "menuPreferences", "menuSystem", "menuLoad",
                             "menuWeather", "menuRun", "menuWindows", "menuHelp"})
        QTest::newRow(menu) << QString(menu);
}

// Every item of a menu, and every menu of the menu bar, has an access key that no other item of
// its menu has; the File menu also with its Save naming a case file (one with '&' in its name)
// and nine recent entries.
void TestMainWindow::everyItemHasItsOwnAccessKey() {
    QFETCH(QString, menu);
    AppSession s;
    QStringList recent;
    for (int k = 1; k <= 9; ++k) recent << s.path(QString("case %1.PVZ").arg(k));
    const QString opened = s.path("R&D case.PVZ");
    QFile list(s.path("PVZORVEN.FNL"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write((recent.join("\r\n") + "\r\n").toUtf8());
    list.close();
    QVERIFY(QFile::copy(s.path("Defaults.PVZ"), opened));
    MainWindow& f = s.start();
    Dialogs::setNextFileName(opened);
    f.action("actionOpen")->trigger();
    QCOMPARE(f.action("actionSave")->text(), QString("&Save " + QString(opened).replace("&", "&&")));

    QList<QAction*> items;
    if (menu.isEmpty()) {
        items = f.menuBar()->actions();
    } else {
        QVERIFY(f.menu(menu));
        for (QAction* a : f.menu(menu)->actions())
            if (!a->isSeparator()) items << a;
    }
    QVERIFY(!items.isEmpty());
    std::map<QKeySequence, QString> owner;
    for (const QAction* a : items) {
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        QVERIFY2(!key.isEmpty(), qPrintable(a->text() + " has no access key"));
        const auto [it, fresh] = owner.emplace(key, a->text());
        QVERIFY2(fresh, qPrintable(key.toString() + " on " + it->second + " and " + a->text()));
    }
    if (menu == "menuFile") QCOMPARE(int(items.size()), 6 + 9);
}

// Every item that carries a help topic finds its page (F1 on it opens the topic).
void TestMainWindow::everyHelpTopicResolves() {
    AppSession s;
    MainWindow& f = s.start();
    int topics = 0;
    for (QAction* a : menuItems(f)) {
        const int context = a->property("helpContext").toInt();
        if (context <= 0) continue;
        ++topics;
        QVERIFY2(!helpUrlForContext(context).isEmpty(),
                 qPrintable(a->objectName() + " " + QString::number(context)));
    }
    QVERIFY(topics >= 30);
}

// Opened as the user opens them, the menus show every item either enabled, and then it runs
// (nothing it does may throw), or disabled for a reason: its feature is not installed, or the
// case or the screen does not allow it yet.
void TestMainWindow::everyItemRunsOrIsDisabledWithAReason() {
    AppSession s;
    MainWindow& f = s.start();
    QList<QAction*> enabled;
    for (QAction* title : f.menuBar()->actions()) {
        QMenu* menu = title->menu();
        emit menu->aboutToShow();
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->objectName().startsWith("RecentFile")) continue;
            if (a->isEnabled()) {
                enabled << a;
                continue;
            }
            const QString name = a->objectName();
            QVERIFY2(!f.hasCommand(name) || disabledForAReason().count(name),
                     qPrintable(name + " is disabled"));
        }
        emit menu->aboutToHide();
        QCoreApplication::processEvents();
    }
    // Every dialog is answered: boxes with their first button, file dialogs cancelled, modal
    // dialogs closed at once. Exit comes last (the case has changed by then: it asks, and the
    // cancelled Save as keeps the program running).
    QAction* exit = f.action("actionExit");
    enabled.removeAll(exit);
    enabled << exit;
    for (QAction* a : enabled) {
        a->trigger();
        QCoreApplication::processEvents();
        QVERIFY2(f.failedCommands() == 0, qPrintable(a->objectName() + " threw"));
    }
    QVERIFY(f.isVisible());
}

void TestMainWindow::commandsOfMissingFeaturesAreDisabled() {
    AppSession s;
    MainWindow& f = s.start();
    for (const char* name :
         {"actionOpen", "actionSave", "actionSaveAs", "actionExit", "actionHelpIndex", "actionUsingHelp",
          "actionManual", "actionAbout", "actionWebSite", "actionShowSystemParameters",
          "actionShowEconomicsParameters", "actionTile", "actionCascade"})
        QVERIFY2(f.action(name)->isEnabled(), name);
    // Items whose command no unit has attached stay disabled.
    for (QAction* a : menuItems(f)) {
        if (f.hasCommand(a->objectName())) continue;
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        a->trigger(); // nothing happens, nothing is reported
    }
    QVERIFY(AppSession::messages().empty());
}

void TestMainWindow::startWithoutArgument() {
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(f.fileName(), s.path("Defaults.PVZ"));
    QCOMPARE(f.defaultFileName(), s.path("Defaults.PVZ"));
    QCOMPARE(f.action("actionSave")->text(), QString("&Save"));
    QCOMPARE(QString::fromStdString(state().programDir), s.programDir());
    QVERIFY(state().cs.windowType[1] >= 1);
    QVERIFY(!state().run.resultsValid);
    QVERIFY(!appWindows().SettingUp);
    QVERIFY(f.isVisible());
    // The start-up builds no window the user has not asked for: dialogs and the plot window are
    // made on first use (the About box is shown at start, so it is there).
    QStringList made;
    for (const QDialog* d : f.findChildren<QDialog*>())
        if (d->windowTitle() != QLatin1String("About PV Zorven")) made << d->metaObject()->className();
    for (const QMdiSubWindow* w : f.mdiArea()->subWindowList()) {
        const auto* child = qobject_cast<const ChildWindow*>(w);
        if (!child || child->tag() < 1 || child->tag() > 4) made << w->metaObject()->className();
    }
    QVERIFY2(made.isEmpty(), qPrintable(made.join(", ")));
}

void TestMainWindow::startWithGivenFileSplitAtBlanks() {
    AppSession s;
    QVERIFY(QDir().mkpath(s.path("My Cases")));
    const QString file = s.path("My Cases/a b.PVZ");
    QVERIFY(test::writeCaseFile(file, testfix::frameCase(2, true)));
    // The shell split the path at its blanks; the frame puts it back together.
    const QStringList parts = file.split(' ');
    QCOMPARE(parts.size(), 3);
    MainWindow& f = s.start(parts);
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(f.fileName(), file);
    QCOMPARE(state().cs.windowType[1], std::int16_t{2});
    QCOMPARE(state().cs.windowType[2], std::int16_t{1});
    QCOMPARE(f.action("actionSave")->text(), QString("&Save"));
}

void TestMainWindow::startFallbacks_data() {
    QTest::addColumn<QString>("given");        // file named on the command line ("" none)
    QTest::addColumn<QString>("givenContent"); // "missing", "damaged", "good"
    QTest::addColumn<QString>("defaults");     // Defaults.PVZ: "missing", "damaged", "good"
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("systemKind"); // of the case the program starts with
    QTest::newRow("no argument, no default case") << ""
                                                  << ""
                                                  << "missing" << 1 << 1;
    QTest::newRow("no argument, damaged default case") << ""
                                                       << ""
                                                       << "damaged" << 1 << 1;
    QTest::newRow("missing file, good default case") << "x.PVZ"
                                                     << "missing"
                                                     << "good" << 1 << 3;
    QTest::newRow("damaged file, good default case") << "x.PVZ"
                                                     << "damaged"
                                                     << "good" << 1 << 3;
    QTest::newRow("missing file, missing default case") << "x.PVZ"
                                                        << "missing"
                                                        << "missing" << 2 << 1;
}

void TestMainWindow::startFallbacks() {
    QFETCH(QString, given);
    QFETCH(QString, givenContent);
    QFETCH(QString, defaults);
    QFETCH(int, boxes);
    QFETCH(int, systemKind);
    AppSession s(false);
    auto make = [&](const QString& path, const QString& how) {
        if (how == "good") QVERIFY(test::writeCaseFile(path, testfix::frameCase(3, false)));
        if (how == "damaged") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("5.80", 4) + QByteArray(12, '\0') + QByteArray("too short"));
        }
    };
    make(s.path("Defaults.PVZ"), defaults);
    QStringList args;
    if (!given.isEmpty()) {
        make(s.path(given), givenContent);
        args << s.path(given);
    }
    MainWindow& f = s.start(args);
    const auto msgs = AppSession::messages();
    QCOMPARE(static_cast<int>(msgs.size()), boxes);
    for (const auto& m : msgs) {
        QCOMPARE(m.title, QString("Error"));
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    if (!given.isEmpty()) QVERIFY2(msgs[0].text.contains(given), qPrintable(msgs[0].text));
    QVERIFY(msgs.back().text.contains(defaults == "good" ? "Defaults.PVZ" : "built-in"));
    // The program runs on normally with the default case's name.
    QCOMPARE(f.fileName(), s.path("Defaults.PVZ"));
    QCOMPARE(static_cast<int>(state().cs.windowType[1]), systemKind);
    QVERIFY(!appWindows().SettingUp);
    QVERIFY(f.isVisible());
    QCOMPARE(f.action("actionSave")->text(), QString("&Save"));
}

void TestMainWindow::commandErrorBecomesErrorBox() {
    AppSession s;
    MainWindow& f = s.start();
    AppSession::clearRequests();
    QVERIFY(!f.runCommand([] { throw std::runtime_error("Something broke."); }));
    QVERIFY(!f.runCommand([] { throw 42; }));
    QVERIFY(f.runCommand([] {}));
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{2});
    QCOMPARE(msgs[0].title, QString("Error"));
    QCOMPARE(msgs[0].text, QString("Something broke."));
    QCOMPARE(msgs[1].text, QString("An unexpected error occurred."));
    QCOMPARE(Dialogs::beeps(), 2);
}

void TestMainWindow::setCommandReplacesAndEnables() {
    AppSession s;
    MainWindow& f = s.start();
    QAction* calc = f.action("actionCalculate");
    calc->setEnabled(false); // the item may carry the program's own command already
    int first = 0, second = 0;
    f.setCommand("actionCalculate", [&] { ++first; });
    QVERIFY(calc->isEnabled());
    f.setCommand("actionCalculate", [&] {
        ++second;
        throw std::runtime_error("Calculation failed.");
    });
    AppSession::clearRequests();
    calc->trigger(); // runs only the last command; its error is reported, not thrown
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    QCOMPARE(AppSession::messages().at(0).text, QString("Calculation failed."));
    int opened = 0;
    f.setMenuOpenHandler("menuRun", [&] { ++opened; });
    emit f.menu("menuRun")->aboutToShow();
    QCOMPARE(opened, 1);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, f.setCommand("NoSuchItem", [] {}));
}

void TestMainWindow::exceptionAtTheEventLoopIsReported() {
    AppSession s;
    s.start();
    AppSession::clearRequests();
    try {
        throw std::out_of_range("Index out of range.");
    } catch (...) {
        reportUnhandledException();
    }
    const auto msgs = AppSession::messages();
    QCOMPARE(msgs.size(), std::size_t{1});
    QCOMPARE(msgs[0].title, QString("Error"));
    QCOMPARE(msgs[0].text, QString("Index out of range."));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
