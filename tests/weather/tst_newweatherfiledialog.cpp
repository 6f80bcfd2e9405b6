// "Create New Data File" on a fixture folder of two weather files: browsing, Add and Remove,
// the file written byte for byte in list order, and what leaving the dialog restores.
#include "app/casedocument.h"
#include "apptestsupport.h"

#include "gui/dialogs.h"
#include "model/calcmath.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "weather/core/weatherfile.h"
#include "weather/locationdialog.h"
#include "weather/newweatherfiledialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace pvz;

namespace {

WeatherRecord named(const std::string& name, int base) {
    WeatherRecord r;
    r.cityName.assignBytes(name);
    r.latitude = base;
    for (int m = 1; m <= 12; ++m) r.horizontalRadiation[m] = 100.0 * base + m;
    return r;
}

QStringList texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// A chosen entry: the location's name, then its file in a column of its own.
QString entry(const QString& file, const QString& name) {
    return name.leftJustified(32) + "  " + file;
}

// Selects the entries at the given rows (by clicks that toggle, as the user does).
void pick(QListWidget* list, std::initializer_list<int> rows) {
    for (int row : rows) list->item(row)->setSelected(!list->item(row)->isSelected());
}

// A.WEA with three locations and B.WEA with two; the current location is A.WEA's second.
struct Fixture {
    Fixture() {
        setUiHooks(&hooks);
        test::resetSharedState();
        dir = QDir(tmp.path()).absolutePath() + "/";
        std::string error;
        ok = writeWeatherFile((dir + "A.WEA").toStdString(),
                              {named(" Alpha AA", 1), named("Beta BB", 2), named("Gamma GG", 3)}, error) &&
             writeWeatherFile((dir + "B.WEA").toStdString(), {named("Delta DD", 4), named("Epsilon EE", 5)},
                              error);
        a = test::fileBytes(dir + "A.WEA");
        b = test::fileBytes(dir + "B.WEA");
        AppState& s = state();
        s.programDir = dir.toStdString();
        s.cs.windowType = {0, 1, 0};
        s.loc.weatherFileName.assignUtf8("A.WEA");
        s.loc.cityNumber = 2;
        s.run.fileChanged = false;
    }
    ~Fixture() {
        test::resetSharedState();
        setUiHooks(nullptr);
    }
    static QByteArray record(const QByteArray& file, int k) { return file.mid((k - 1) * 455, 455); }

    QTemporaryDir tmp;
    QString dir;
    RecordingUiHooks hooks;
    QByteArray a, b;
    bool ok = false;
};

} // namespace

class TstNewWeatherFileDialog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    void opensOnTheCurrentFile() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        QCOMPARE(d.windowTitle(), QString("Create New Data File"));
        QCOMPARE(d.chosenLabel->text(), QString("Cities in New Data File"));
        QCOMPARE(texts(d.fileList), QStringList({"A.WEA", "B.WEA"}));
        QCOMPARE(d.fileList->currentItem()->text(), QString("A.WEA"));
        // In file order, names as stored.
        QCOMPARE(texts(d.locationList), QStringList({" Alpha AA", "Beta BB", "Gamma GG"}));
        QCOMPARE(d.locationList->currentRow(), 1); // the current location, not selected
        QVERIFY(d.locationList->selectedItems().isEmpty());
        QVERIFY(!d.addButton->isEnabled());
        QVERIFY(!d.removeButton->isEnabled());
    }

    // Names of the full 32 characters, from a file of the longest name, show whole in both
    // lists, so names that differ only at their end are told apart. A list too narrow for a
    // name (an unexpected font) elides it in the middle and shows it whole as a tool tip; both
    // lists do the same.
    void bothListsShowWholeNames() {
        Fixture fx;
        QVERIFY(fx.ok);
        const QString file = "LONGESTNAM1.WEA";
        QCOMPARE(file.size(), 15);
        const std::string first = "Santa Rosa De Copan Honduras HN1";
        const std::string second = "Santa Rosa De Copan Honduras HN2";
        QCOMPARE(first.size(), std::size_t(32));
        std::string error;
        QVERIFY(writeWeatherFile((fx.dir + file).toStdString(), {named(first, 1), named(second, 2)}, error));
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.fileList->setCurrentRow(texts(d.fileList).indexOf(file));
        pick(d.locationList, {0, 1});
        d.addButton->click();
        QCOMPARE(texts(d.chosenList), QStringList({entry(file, QString::fromStdString(first)),
                                                   entry(file, QString::fromStdString(second))}));
        QVERIFY(d.width() <= 1280);

        auto toolTipAt = [](QListWidget* list, int row) {
            QToolTip::hideText();
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        for (QListWidget* list : {d.locationList, d.chosenList}) {
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            for (int row = 0; row < list->count(); ++row) {
                const QString name = list->item(row)->text();
                if (!name.contains("Honduras")) continue;
                QVERIFY2(QFontMetrics(list->font()).horizontalAdvance(name) < list->viewport()->width(),
                         qPrintable(name));
                QCOMPARE(toolTipAt(list, row), QString());
            }
        }
        for (QListWidget* list : {d.locationList, d.chosenList}) {
            list->setFixedWidth(120);
            QCoreApplication::processEvents();
            const int row = list == d.locationList ? texts(list).indexOf(QString::fromStdString(second)) : 1;
            QCOMPARE(toolTipAt(list, row), list->item(row)->text());
            QVERIFY(!list->horizontalScrollBar()->isVisible());
        }
        QToolTip::hideText();
    }

    // A#3, A#1 and B#2 added one by one give a file of three records in that order, byte for
    // byte; the current weather file and location are as before.
    void buildsTheFileInListOrder() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        Dialogs::setNextFileName(fx.dir + "NEW");
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& nd = dynamic_cast<NewWeatherFileDialog&>(dlg);
            pick(nd.locationList, {2});
            nd.addButton->click();
            pick(nd.locationList, {0});
            nd.addButton->click();
            nd.fileList->setCurrentRow(1);
            pick(nd.locationList, {1});
            if (!nd.addButton->isEnabled()) return -1;
            nd.addButton->click();
            nd.okButton->click();
            return nd.result();
        });
        QVERIFY(d.showModal());
        // The name first, then the file, each file in the same column.
        QCOMPARE(texts(d.chosenList), QStringList({entry("A.WEA", "Gamma GG"), entry("A.WEA", " Alpha AA"),
                                                   entry("B.WEA", "Epsilon EE")}));
        for (const QString& t : texts(d.chosenList)) QCOMPARE(t.indexOf(".WEA"), 35);
        QCOMPARE(d.chosen(), std::vector<ChosenLocation>({{"A.WEA", 3}, {"A.WEA", 1}, {"B.WEA", 2}}));
        const QByteArray made = test::fileBytes(fx.dir + "NEW.WEA");
        QCOMPARE(made.size(), 1365);
        QCOMPARE(made, Fixture::record(fx.a, 3) + Fixture::record(fx.a, 1) + Fixture::record(fx.b, 2));
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("A.WEA"));
        QCOMPARE(state().loc.cityNumber, std::int16_t(2));
        QVERIFY(!state().run.fileChanged);
        const auto& reqs = Dialogs::requests();
        QCOMPARE(reqs[0].title, QString("Save New Weather Data File"));
        QVERIFY(reqs[0].filter.contains("*.wea"));
        QVERIFY(fx.hooks.boxes.empty());

        // The chosen list stays for the next showing, whose file list is read anew.
        QFile::copy(fx.dir + "NEW.WEA", fx.dir + "C.WEA");
        d.activate();
        QCOMPARE(texts(d.fileList), QStringList({"A.WEA", "B.WEA", "C.WEA", "NEW.WEA"}));
        QCOMPARE(d.chosenList->count(), 3);
    }

    void oneAddTakesTheLocationsInListOrder() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        pick(d.locationList, {2, 0});
        d.addButton->click();
        QCOMPARE(d.chosen(), std::vector<ChosenLocation>({{"A.WEA", 1}, {"A.WEA", 3}}));
        QVERIFY(d.locationList->selectedItems().isEmpty());

        // A click into the chosen list: Remove instead of Add; and back.
        pick(d.chosenList, {1});
        QVERIFY(!d.addButton->isEnabled());
        QVERIFY(d.removeButton->isEnabled());
        pick(d.locationList, {1});
        QVERIFY(d.addButton->isEnabled());
        QVERIFY(!d.removeButton->isEnabled());
        QVERIFY(d.chosenList->selectedItems().isEmpty());
        d.addButton->click();
        pick(d.chosenList, {0, 2});
        d.removeButton->click();
        QCOMPARE(d.chosen(), std::vector<ChosenLocation>({{"A.WEA", 3}}));
        QVERIFY(!d.removeButton->isEnabled());
    }

    // Typing a name's first letters moves the one selection to the first match, quickly typed or
    // slowly; the entries passed on the way are not selected, and Add adds the one selected.
    void typingMovesTheOneSelection() {
        Fixture fx;
        QVERIFY(fx.ok);
        std::string error;
        QVERIFY(
            writeWeatherFile((fx.dir + "C.WEA").toStdString(),
                             {named("Pensacola FL", 1), named("Philadelphia PA", 2), named("Phoenix AZ", 3),
                              named("W. Chicago IL", 4), named("Wichita Falls TX", 5),
                              named("Wilkes-Barre PA", 6), named("Wilmington DE", 7)},
                             error));
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.fileList->setCurrentRow(2);
        QListWidget* list = d.locationList;
        auto selected = [list] {
            QStringList names;
            for (const QListWidgetItem* item : list->selectedItems()) names << item->text();
            return names;
        };
        const auto click = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
        };
        click(0);
        QCOMPARE(selected(), QStringList({"Pensacola FL"}));
        list->setFocus();
        QTest::keyClicks(list, "Wil");
        QCOMPARE(selected(), QStringList({"Wilkes-Barre PA"}));
        QCOMPARE(list->currentItem()->text(), QString("Wilkes-Barre PA"));
        d.addButton->click();
        QCOMPARE(texts(d.chosenList), QStringList({entry("C.WEA", "Wilkes-Barre PA")}));

        // Slowly: each key is a search of its own; the selection follows the focus.
        for (const char* key : {"P", "h", "P"}) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(list, key);
            QCOMPARE(selected().size(), 1);
            QCOMPARE(selected().front(), list->currentItem()->text());
        }
        // A click still adds an entry to the selection.
        click(6);
        QCOMPARE(selected().size(), 2);
        d.addButton->click();
        QCOMPARE(d.chosenList->count(), 3);

        // The chosen list takes typing the same way, by the location's name.
        d.chosenList->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(d.chosenList, "Wilm");
        QCOMPARE(d.chosenList->selectedItems().size(), 1);
        QCOMPARE(d.chosenList->selectedItems().front()->text(), entry("C.WEA", "Wilmington DE"));
    }

    // Cancel drops the chosen list; OK keeps it (buildsTheFileInListOrder).
    void cancelDropsTheChosenList() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& nd = dynamic_cast<NewWeatherFileDialog&>(dlg);
            pick(nd.locationList, {0, 2});
            nd.addButton->click();
            if (nd.chosenList->count() != 2) return -1;
            nd.cancelButton->click();
            return nd.result();
        });
        QVERIFY(!d.showModal());
        QCOMPARE(Dialogs::requests().back().answer, int(QDialog::Rejected));
        QCOMPARE(d.chosenList->count(), 0);
        QVERIFY(!d.removeButton->isEnabled());
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("A.WEA"));
    }

    // A target that is one of the sources is built from what the source held.
    void savingOverASource() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        d.fileList->setCurrentRow(1);
        pick(d.locationList, {1, 0});
        d.addButton->click();
        Dialogs::setNextFileName(fx.dir + "B.WEA");
        QVERIFY(d.okClick());
        QCOMPARE(test::fileBytes(fx.dir + "B.WEA"), Fixture::record(fx.b, 1) + Fixture::record(fx.b, 2));
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("A.WEA"));
    }

    void cancelledOrFailedSavesKeepTheDialogOpen() {
        Fixture fx;
        QVERIFY(fx.ok);
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        pick(d.locationList, {0});
        d.addButton->click();
        d.fileList->setCurrentRow(1);
        pick(d.locationList, {1});
        d.addButton->click();

        // The file dialog cancelled.
        d.setResult(0);
        QVERIFY(!d.okClick());
        QCOMPARE(d.result(), 0);

        // A source that lost the chosen location: the message, and no file.
        writeBytes(fx.dir + "B.WEA", Fixture::record(fx.b, 1));
        Dialogs::setNextFileName(fx.dir + "NEW.WEA");
        QVERIFY(!d.okClick());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QVERIFY(fx.hooks.boxes[0].text.find("location 2 is not in the file, which holds 1 location") !=
                std::string::npos);
        QVERIFY(!QFile::exists(fx.dir + "NEW.WEA"));

        // A name given ".WEA" that is another existing file: asked before it is replaced.
        writeBytes(fx.dir + "B.WEA", fx.b);
        writeBytes(fx.dir + "MINE.DAT.WEA", "keep");
        Dialogs::setNextFileName(fx.dir + "MINE.DAT");
        Dialogs::setNextAnswer(QMessageBox::No);
        QVERIFY(!d.okClick());
        QCOMPARE(test::fileBytes(fx.dir + "MINE.DAT.WEA"), QByteArray("keep"));
        QCOMPARE(Dialogs::requests().back().text,
                 fx.dir + "MINE.DAT.WEA already exists.\nDo you want to replace it?");
        Dialogs::setNextFileName(fx.dir + "MINE.DAT");
        Dialogs::setNextAnswer(QMessageBox::Yes);
        QVERIFY(d.okClick());
        QCOMPARE(test::fileBytes(fx.dir + "MINE.DAT.WEA"),
                 Fixture::record(fx.a, 1) + Fixture::record(fx.b, 2));
    }

    // A file the weather dialogs will not list is written, and the user is told why it is not
    // listed.
    void fileOutsideTheProgramFolder() {
        Fixture fx;
        QVERIFY(fx.ok);
        QTemporaryDir elsewhere;
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        d.activate();
        pick(d.locationList, {1});
        d.addButton->click();
        Dialogs::setNextFileName(elsewhere.filePath("OUT.WEA"));
        QVERIFY(d.okClick());
        QCOMPARE(test::fileBytes(elsewhere.filePath("OUT.WEA")), Fixture::record(fx.a, 2));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgInformation));
        QVERIFY(fx.hooks.boxes[0].text.find("list only the weather files of the program folder") !=
                std::string::npos);

        fx.hooks.boxes.clear();
        Dialogs::setNextFileName(fx.dir + "A_NAME_TOO_LONG.WEA");
        QVERIFY(d.okClick());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        fx.hooks.boxes.clear();
        Dialogs::setNextFileName(fx.dir + "SHORT.WEA");
        QVERIFY(d.okClick());
        QVERIFY(fx.hooks.boxes.empty());
    }

    // Browsing other files and leaving by OK or Cancel leaves the current file and location;
    // a current file missing from the folder comes back too.
    void leavingRestoresTheCurrentFile() {
        Fixture fx;
        QVERIFY(fx.ok);
        state().loc.weatherFileName.assignUtf8("GONE.WEA");
        CaseDocument doc{state()};
        NewWeatherFileDialog d(doc);
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& nd = dynamic_cast<NewWeatherFileDialog&>(dlg);
            nd.fileList->setCurrentRow(1);
            nd.cancelButton->click();
            return nd.result();
        });
        QVERIFY(!d.showModal());
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("GONE.WEA"));
        QCOMPARE(state().loc.cityNumber, std::int16_t(2));
        QCOMPARE(d.browsedFile(), std::string("B.WEA"));
    }

    void menuCommandOpensTheBuilder() {
        test::AppSession s;
        MainWindow& app = s.start();
        QAction* create = app.action("actionCreateWeatherFile");
        QVERIFY(create->isEnabled());
        Dialogs::takeRequests();
        create->trigger();
        const auto reqs = Dialogs::requests();
        QCOMPARE(reqs.size(), std::size_t(1));
        QCOMPARE(reqs[0].title, QString("CreateNewFile"));
    }

private:
    static void writeBytes(const QString& path, const QByteArray& bytes) { test::writeBytes(path, bytes); }
};

QTEST_MAIN(TstNewWeatherFileDialog)
#include "tst_newweatherfiledialog.moc"
