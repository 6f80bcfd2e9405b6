// "Change or View Weather Data" on a small fixture folder: what it shows, typed and pasted
// cells with their checks, Enter in the grid, a refused cell met by each button, copy, OK,
// Cancel and Archive (in place, as a new location, refused, with empty months); and, in the
// running program, the Weather menu's Change/View Data and Add New Data.
#include "app/casedocument.h"
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "app/qtuihooks.h"
#include "engine/calculation.h"
#include "engine/locationcheck.h"
#include "gui/dialogs.h"
#include "model/calcmath.h"
#include "model/messages.h"
#include "model/real48.h"
#include "model/uihooks.h"
#include "model/unitswitch.h"
#include "model/weatherrecord.h"
#include "weather/core/locationlist.h"
#include "weather/core/weatherfile.h"
#include "weather/core/weathertable.h"
#include "weather/weatherdatadialog.h"
#include "weather/weatherfiledialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

using namespace pvz;
using pvz::test::AppSession;

namespace {

// A location in English units whose values tell its months apart.
WeatherRecord location(const std::string& name, double latitude, int base) {
    WeatherRecord r;
    r.cityName.assignBytes(name);
    r.latitude = roundToReal48(latitude);
    r.designH = {0x85, 1, 2, 3, 4, 5};
    r.baseTemperature = 65;
    for (int m = 0; m <= 12; ++m) {
        // below what reaches the top of the atmosphere at the fixture's latitudes in every month
        r.horizontalRadiation[m] = roundToReal48(300.0 + 100 * base + 7.3 * m);
        r.meanTemperature[m] = roundToReal48(20 + 4.7 * m);
        r.humidityRatio[m] = roundToReal48(0.00123 * m + 0.00001);
        r.secondTemperature[m] = roundToReal48(21 + m);
        r.groundReflectance[m] = roundToReal48(0.2 + 0.011 * m);
    }
    return r;
}

QString cell(const WeatherDataDialog& d, int month, int column) {
    return d.grid->model()->index(month - 1, column - 1).data().toString();
}

// The grid's open cell editor, if any (closed ones are hidden until they are deleted).
QLineEdit* openEditor(const WeatherDataDialog& d) {
    for (QLineEdit* e : d.grid->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

// Opens the grid's editor on a cell and types text into it, without leaving the cell.
QLineEdit* startTyping(WeatherDataDialog& d, int month, int column, const QString& text) {
    const QModelIndex at = d.grid->model()->index(month - 1, column - 1);
    d.grid->setCurrentIndex(at);
    d.grid->edit(at);
    QLineEdit* editor = openEditor(d);
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

// Lets the deferred work of the grid and the dialog (hand-overs, reports) run.
void settle() {
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

QStringList allCells(const WeatherDataDialog& d) {
    QStringList t;
    for (int m = 1; m <= 12; ++m)
        for (int c = 1; c <= 4; ++c) t << cell(d, m, c);
    return t;
}

// A program folder with one weather file of three locations; the current location is the
// second, read in SI units; doc is the case on it.
struct Fixture {
    Fixture() {
        setUiHooks(&hooks);
        test::resetSharedState();
        dir = QDir(tmp.path()).absolutePath().toStdString() + "/";
        std::string error;
        ok = writeWeatherFile(
            dir + "TEST.WEA",
            {location("Alpha AA", 10.25, 1), location("Boston MA", 42.36, 2), location("Casper WY", 42.9, 3)},
            error);
        AppState& s = st();
        s.programDir = dir;
        s.cs.unitSystem = SI;
        s.cs.windowType = {0, 1, 0};
        s.loc.weatherFileName.assignUtf8("TEST.WEA");
        s.loc.cityNumber = 2;
        s.loc.cityName.assignUtf8("Boston MA");
        ok = ok && readWeatherRecord(s, "TEST.WEA", 2, error);
        s.run.fileChanged = false;
        s.run.resultsValid = true;
        before = s.loc;
        fileBefore = test::fileBytes(path());
    }
    ~Fixture() {
        test::resetSharedState();
        setUiHooks(nullptr);
    }
    static AppState& st() { return state(); }
    QString path() const { return QString::fromStdString(dir + "TEST.WEA"); }
    WeatherRecord fileRecord(int k) const {
        const QByteArray b = test::fileBytes(path());
        WeatherRecord r;
        if (b.size() >= k * int(WeatherRecordSize))
            decodeWeatherRecord(
                reinterpret_cast<const std::uint8_t*>(b.constData()) + (k - 1) * WeatherRecordSize, r);
        return r;
    }

    QTemporaryDir tmp;
    std::string dir;
    RecordingUiHooks hooks;
    CaseDocument doc{state()};
    LocationData before;
    QByteArray fileBefore;
    bool ok = false;
};

} // namespace

class TstWeatherDataDialog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    void showsTheLocationInTheCurrentUnits() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QCOMPARE(d.windowTitle(), QString("Change or View Weather Data"));
        QCOMPARE(d.nameEdit->text(), QString("Boston MA"));
        QCOMPARE(d.latitudeEdit->text(), QString("42.36"));
        const WeatherRecord& si = fx.st().loc.weather;
        QCOMPARE(cell(d, 1, 1), QString::fromStdString(weatherCellText(si, 1, 1)));
        QCOMPARE(cell(d, 12, 2), QString("24.7")); // (20 + 4.7 x 12 - 32) / 1.8
        QCOMPARE(cell(d, 3, 3), QString("0.0037"));
        QCOMPARE(cell(d, 1, 4), QString("0.211")); // 0.2 + 0.011: as held
        const QAbstractItemModel* m = d.grid->model();
        QCOMPARE(m->rowCount(), 12);
        QCOMPARE(m->columnCount(), 4);
        QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QString("Jan"));
        QCOMPARE(m->headerData(11, Qt::Vertical).toString(), QString("Dec"));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Solar Rad.\n[kJ/m²]"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Temp.\n[°C]"));
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("Reflect.\n"));
        QCOMPARE(d.grid->horizontalHeader()->height(), 38);
        QCOMPARE(d.grid->verticalHeader()->width(), 50);

        fx.st().cs.unitSystem = Eng;
        convertLocationUnits(fx.st().loc, SI, Eng);
        QVERIFY(d.activate(false));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Solar Rad.\n[Btu/ft²]"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("Humidity\n[lb/lb]"));
        QCOMPARE(cell(d, 12, 2), QString("76.4"));
    }

    // Typing into a cell through the grid's own editor: a refused text is reported once, after
    // the editor has closed, naming the month and the column; nothing is stored.
    void typedCellsAreChecked() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto type = [&](int month, int column, const QString& text) {
            QLineEdit* editor = startTyping(d, month, column, "");
            if (!editor) return false;
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            // The editor hands its text over on the next pass of the event loop; a refusal is
            // reported on the pass after.
            settle();
            return true;
        };
        const QString marchRadiation = cell(d, 3, 1);
        QVERIFY(type(3, 1, "-5"));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Row 3 (Mar), column 1 (Solar Rad.): the value must not be negative."));
        QCOMPARE(fx.hooks.beeps, 1);
        QCOMPARE(cell(d, 3, 1), marchRadiation);
        // The cell is open again for a correction.
        QCOMPARE(d.grid->currentIndex(), d.grid->model()->index(2, 0));
        QVERIFY(openEditor(d));
        QTest::keyClick(openEditor(d), Qt::Key_Escape);

        QVERIFY(type(7, 2, "abc"));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        QCOMPARE(fx.hooks.boxes[1].text,
                 std::string("Row 7 (Jul), column 2 (Temp.): \"abc\" is not a number."));
        QVERIFY(openEditor(d));
        QTest::keyClick(openEditor(d), Qt::Key_Escape);

        QVERIFY(type(7, 2, " 12.5 "));
        QCOMPARE(cell(d, 7, 2), QString("12.5"));
        QCOMPARE(d.editedLocation().weather.meanTemperature[7], 12.5);
        QVERIFY(type(8, 3, ""));
        QCOMPARE(cell(d, 8, 3), QString("-999.0000"));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        // Nothing reaches the case before OK.
        QVERIFY(sameLocation(fx.st().loc, fx.before));
    }

    // Enter stores the cell and moves to the one below, as in a spreadsheet; it never presses
    // OK, which takes Ctrl+Enter (or Alt+O, or the mouse).
    void enterMovesDownAndNeverPressesOk() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QAbstractItemModel* m = d.grid->model();
        QVERIFY(!d.okButton->isDefault());
        QCOMPARE(d.okButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));

        QLineEdit* editor = startTyping(d, 3, 2, "17.5");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QCOMPARE(d.editedLocation().weather.meanTemperature[3], 17.5);
        QCOMPARE(d.grid->currentIndex(), m->index(3, 1));
        QVERIFY(!openEditor(d));
        // A second Enter, with no cell open, moves on again.
        QTest::keyClick(d.grid, Qt::Key_Enter, Qt::KeypadModifier);
        settle();
        QCOMPARE(d.grid->currentIndex(), m->index(4, 1));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        // The last month stays.
        editor = startTyping(d, 12, 4, "0.3");
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QTest::keyClick(d.grid, Qt::Key_Return);
        QCOMPARE(d.grid->currentIndex(), m->index(11, 3));
        QCOMPARE(d.editedLocation().weather.groundReflectance[12], roundToReal48(0.3));
        QVERIFY(fx.hooks.boxes.empty());
        QVERIFY(d.isVisible());
        QVERIFY(sameLocation(fx.st().loc, fx.before));

        // Enter on a refused text: reported once, the cell stays open on what was typed.
        editor = startTyping(d, 6, 1, "12x");
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Row 6 (Jun), column 1 (Solar Rad.): \"12x\" is not a number."));
        QCOMPARE(d.grid->currentIndex(), m->index(5, 0));
        QVERIFY(openEditor(d));
        QCOMPARE(openEditor(d)->selectedText(), QString("12x"));

        // Ctrl+Enter while a cell is being edited: the cell is stored and the dialog closes with OK.
        QTest::keyClicks(openEditor(d), "1200");
        QTest::keyClick(openEditor(d), Qt::Key_Return, Qt::ControlModifier);
        settle();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fx.st().loc.weather.horizontalRadiation[6], 1200.0);
        QCOMPARE(fx.st().loc.weather.meanTemperature[3], 17.5);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
    }

    // A button pressed while a cell holds a refused text: the refusal comes first, once, with
    // the dialog open on that cell and the typed text selected; nothing is asked, written or
    // kept. Corrected, the same button acts with the corrected value. Cancel says nothing.
    void refusedCellIsCheckedBeforeAButtonActs_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Ctrl+Enter") << "Ctrl+Enter";
        QTest::newRow("Archive") << "Archive";
        QTest::newRow("Cancel") << "Cancel";
    }
    void refusedCellIsCheckedBeforeAButtonActs() {
        QFETCH(QString, button);
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setResult(0);
        fx.hooks.setNextAnswer(BtnOK);
        auto press = [&] {
            if (button == "Ctrl+Enter") {
                if (QLineEdit* editor = openEditor(d))
                    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
                else
                    QTest::keyClick(d.grid, Qt::Key_Return, Qt::ControlModifier);
            } else {
                QPushButton* b = d.cancelButton;
                if (button == "OK") b = d.okButton;
                if (button == "Archive") b = d.archiveButton;
                QTest::mouseClick(b, Qt::LeftButton);
            }
            settle();
        };
        QVERIFY(startTyping(d, 7, 2, "abc"));
        press();

        if (button == "Cancel") {
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(fx.hooks.boxes.empty());
            QCOMPARE(fx.hooks.beeps, 0);
            QVERIFY(sameLocation(fx.st().loc, fx.before));
            return;
        }
        QCOMPARE(d.result(), 0);
        QVERIFY(d.isVisible());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1)); // no Archive question before it
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Row 7 (Jul), column 2 (Temp.): \"abc\" is not a number."));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        QCOMPARE(d.grid->currentIndex(), d.grid->model()->index(6, 1));
        QLineEdit* editor = openEditor(d);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("abc"));
        QCOMPARE(editor->selectedText(), QString("abc"));
        QVERIFY(sameLocation(fx.st().loc, fx.before));
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);

        // Corrected: the button acts with the value typed.
        QTest::keyClicks(editor, "12.5");
        fx.hooks.setNextAnswer(BtnOK);
        press();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fx.st().loc.weather.meanTemperature[7], 12.5);
        if (button == "Archive") {
            QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
            QVERIFY(std::fabs(fx.fileRecord(2).meanTemperature[7] - (12.5 * 1.8 + 32)) < 1e-9);
        } else {
            QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
            QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        }
    }

    // A weather file name that is not a plain name of the program folder is refused before
    // anything is asked.
    void archiveChecksTheFileNameBeforeAsking_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folders") << "../../etc/passw";
        QTest::newRow("sub-folder") << "sub/TEST.WEA";
        QTest::newRow("empty") << "";
    }
    void archiveChecksTheFileNameBeforeAsking() {
        QFETCH(QString, name);
        Fixture fx;
        QVERIFY(fx.ok);
        fx.st().loc.weatherFileName.assignUtf8(name.toStdString());
        const LocationData before = fx.st().loc;
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(1, 1, "5"));
        d.setResult(0);
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(!d.archiveClick());
        QCOMPARE(d.result(), 0);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        QVERIFY(fx.hooks.boxes[0].text.find(
                    "a weather file must be a plain file name in the program folder") != std::string::npos);
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        QVERIFY(sameLocation(fx.st().loc, before));
    }

    // Emptied months keep their mark: shown and archived in SI, written into the file, and
    // through a switch of the units to English and back.
    void emptyMonthsKeepTheirMark() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        for (int c = 1; c <= 4; ++c) QVERIFY(d.typeCell(5, c, ""));
        QVERIFY(d.typeCell(9, 2, " "));
        const QStringList emptied{"-999", "-999.0", "-999.0000", "-999.00"};
        // Calculate refuses a month without a radiation: written when the user agrees
        fx.hooks.setNextAnswer(BtnYes);
        QVERIFY(d.archiveClick());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        // A question, titled by what it asks, with the warning icon.
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgArchiveAnywayYesNo));
        QCOMPARE(std::string(messageCaption(fx.hooks.boxes[0].kind)),
                 std::string("Archive Location Anyway?"));
        QCOMPARE(QtUiHooks::iconOfKind(fx.hooks.boxes[0].kind), QMessageBox::Warning);
        QVERIFY2(fx.hooks.boxes[0].text.rfind(
                     "The solar radiation of the location \"Boston MA\" in May is missing (-999).\n\n", 0) ==
                     0,
                 fx.hooks.boxes[0].text.c_str());
        const WeatherRecord written = fx.fileRecord(2);
        QCOMPARE(written.horizontalRadiation[5], NoWeatherValue);
        QCOMPARE(written.meanTemperature[5], NoWeatherValue);
        QCOMPARE(written.humidityRatio[5], NoWeatherValue);
        QCOMPARE(written.groundReflectance[5], NoWeatherValue);
        QCOMPARE(written.meanTemperature[9], NoWeatherValue);
        QVERIFY(std::fabs(written.meanTemperature[6] - (20 + 4.7 * 6)) < 1e-6); // converted as before

        for (UnitSystemType units : {Eng, SI, Eng}) {
            QVERIFY(fx.doc.setUnitSystem(units));
            QVERIFY(d.activate(false));
            QCOMPARE(allCells(d).mid(16, 4), emptied);
            QCOMPARE(cell(d, 9, 2), QString("-999.0"));
        }
        // Archived in English units, the file holds the same marks.
        fx.hooks.setNextAnswer(BtnYes);
        QVERIFY(d.archiveClick());
        QCOMPARE(fx.fileRecord(2).horizontalRadiation[5], NoWeatherValue);
        QCOMPARE(fx.fileRecord(2).meanTemperature[9], NoWeatherValue);
    }

    // Add New Data names what it does and where, and has the name ready to be typed over.
    void addNewNamesTheFileAndSelectsTheName() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(true));
        QCOMPARE(d.windowTitle(), QString("Add a New Location to Weather File TEST.WEA"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(QApplication::focusWidget(), d.nameEdit);
        QCOMPARE(d.nameEdit->selectedText(), QString("Boston MA"));
        QTest::keyClicks(d.nameEdit, "Dover DE");
        QCOMPARE(d.nameEdit->text(), QString("Dover DE"));
        d.hide();

        QVERIFY(d.activate(false));
        QCOMPARE(d.windowTitle(), QString("Change or View Weather Data"));
        QCOMPARE(d.nameEdit->text(), QString("Boston MA"));
    }

    // A cell shows its value as held: a value converted from the file's units with the column's
    // decimals, a typed one with its own (the mean temperature of April). A cell or latitude left without
    // editing keeps the value it had, to the last digit, and marks nothing changed; a text the user types is
    // stored even where it reads as the text the cell showed.
    void cellsKeepWhatTheUserLeaves_data() {
        QTest::addColumn<double>("held");   // the value the cell holds (0: as read, converted)
        QTest::addColumn<QString>("shown"); // its text ("": the converted value's, rounded)
        QTest::addColumn<QString>("typed"); // "": the editor left without editing
        QTest::addColumn<bool>("changes");
        QTest::newRow("converted, left") << 0.0 << ""
                                         << "" << false;
        QTest::newRow("converted, shown text retyped") << 0.0 << ""
                                                       << "=" << true;
        QTest::newRow("held, left") << 12.25 << "12.25"
                                    << "" << false;
        QTest::newRow("held, retyped") << 12.25 << "12.25"
                                       << "12.25" << false;
        QTest::newRow("7 digits, left") << 12.34567 << "12.34567"
                                        << "" << false;
        QTest::newRow("7 digits, rounded text typed") << 12.34567 << "12.34567"
                                                      << "12.3" << true;
    }
    void cellsKeepWhatTheUserLeaves() {
        QFETCH(double, held);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(bool, changes);
        Fixture fx;
        QVERIFY(fx.ok);
        if (held != 0) {
            fx.st().loc.weather.meanTemperature[4] = roundToReal48(held);
            fx.before = fx.st().loc;
        }
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const double temperature = d.editedLocation().weather.meanTemperature[4];
        const QString text = cell(d, 4, 2);
        if (shown.isEmpty())
            QCOMPARE(text, QString("3.8")); // 38.8 °F in the file, shown rounded
        else
            QCOMPARE(text, shown);
        // Through the grid's own editor: opened on the cell, then Enter.
        const QModelIndex at = d.grid->model()->index(3, 1);
        d.grid->setCurrentIndex(at);
        d.grid->edit(at);
        QLineEdit* editor = openEditor(d);
        QVERIFY(editor);
        QCOMPARE(editor->text(), text);
        if (!typed.isEmpty()) {
            editor->selectAll();
            QTest::keyClicks(editor, typed == "=" ? text : typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        const double expected =
            changes ? roundToReal48((typed == "=" ? text : typed).toDouble()) : temperature;
        QCOMPARE(d.editedLocation().weather.meanTemperature[4], expected);
        QVERIFY(d.okClick());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(sameLocation(fx.st().loc, fx.before), !changes);
        QCOMPARE(fx.st().loc.weather.latitude, roundToReal48(42.36));
        QCOMPARE(fx.st().run.fileChanged, changes);
        QCOMPARE(fx.st().run.resultsValid, !changes);
    }

    // The latitude shows as held; left as it is it keeps its value, retyped it is stored.
    void latitudeKeepsWhatTheUserLeaves() {
        for (const bool retype : {false, true}) {
            Fixture fx;
            QVERIFY(fx.ok);
            fx.st().loc.weather.latitude = roundToReal48(42.3612345);
            fx.before = fx.st().loc;
            WeatherDataDialog d(fx.doc);
            QVERIFY(d.activate(false));
            QCOMPARE(d.latitudeEdit->text(), QString("42.3612345"));
            if (retype) {
                d.latitudeEdit->selectAll();
                QTest::keyClicks(d.latitudeEdit, "42.4");
            }
            QVERIFY(d.okClick());
            QCOMPARE(fx.st().loc.weather.latitude, roundToReal48(retype ? 42.4 : 42.3612345));
            QCOMPARE(fx.st().run.fileChanged, retype);
        }
    }

    void okKeepsTheEditsForTheCase() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(1, 4, "0.5"));
        d.nameEdit->setText("Boston Logan MA");
        test::enterText(d.latitudeEdit, " 42.37");
        d.okButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const LocationData& loc = fx.st().loc;
        QCOMPARE(loc.weather.groundReflectance[1], 0.5);
        QCOMPARE(loc.weather.latitude, roundToReal48(42.37));
        QCOMPARE(loc.weather.cityName.utf8(), std::string("Boston Logan MA"));
        QCOMPARE(loc.cityName.utf8(), std::string("Boston Logan MA"));
        QCOMPARE(loc.cityNumber, std::int16_t(2));
        QVERIFY(fx.st().run.fileChanged);
        QVERIFY(!fx.st().run.resultsValid);
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
    }

    void refusedLatitudeKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString rule = "The latitude must be a number greater than -90° and less than 90°";
        QTest::newRow("90") << "90" << rule + " (it is 90°).";
        QTest::newRow("-90.5") << "-90.5" << rule + " (it is -90.5°).";
        QTest::newRow("trailing blank") << "42 " << rule + ": \"42 \" is not a number.";
        QTest::newRow("not a number") << "N42" << rule + ": \"N42\" is not a number.";
        QTest::newRow("a zero-width space") << "4\u200B2" << rule + ": \"4<U+200B>2\" is not a number.";
        QTest::newRow("too close to 0")
            << "1e-5000"
            << "The latitude \"1e-5000\" is too close to 0 to be stored: it would be kept as 0.";
        QTest::newRow("a long entry") << "90.000000000000000000000000000000000000000000001"
                                      << rule + " (it is 90.0000000000000000000000000000000000000...°).";
    }
    void refusedLatitudeKeepsTheDialogOpen() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(2, 2, "3"));
        test::enterText(d.latitudeEdit, text);
        d.setResult(0);
        d.okButton->click();
        QCOMPARE(d.result(), 0);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(fx.hooks.boxes[0].text), message);
        QCOMPARE(d.latitudeEdit->selectedText(), text);
        QCOMPARE(d.latitudeEdit->cursorPosition(), 0); // a long entry shows its beginning
        QVERIFY(sameLocation(fx.st().loc, fx.before));
        QVERIFY(!fx.st().run.fileChanged);

        // Archive stops there too: nothing is written.
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(!d.archiveClick());
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        QVERIFY(sameLocation(fx.st().loc, fx.before));
    }

    void cancelDropsEveryChange() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        const QStringList shownAtStart = allCells(d);
        QVERIFY(d.typeCell(5, 1, "1"));
        QGuiApplication::clipboard()->setText("7\t8");
        d.paste();
        d.nameEdit->setText("Other");
        d.cancelButton->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(sameLocation(fx.st().loc, fx.before));
        QVERIFY(!fx.st().run.fileChanged);
        QVERIFY(fx.st().run.resultsValid);
        // Shown again, it starts from the current location.
        QVERIFY(d.activate(false));
        QCOMPARE(d.nameEdit->text(), QString("Boston MA"));
        QCOMPARE(allCells(d), shownAtStart);
    }

    // Paste from the current cell: the fifth values of the Part's two TAB rows are dropped; a
    // token that is not a number is reported by row and column, the values before it stay.
    void pasteFromTheCurrentCell() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QGuiApplication::clipboard()->setText("100\t20\t0.01\t0.2\t5\r\n200\t21\t0.02\t0.3\t10\r\n");
        QVERIFY(d.pasteButton->isEnabled());
        d.grid->setCurrentIndex(d.grid->model()->index(0, 0));
        QTest::keyClick(d.grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(allCells(d).mid(0, 8),
                 QStringList({"100", "20.0", "0.0100", "0.20", "200", "21.0", "0.0200", "0.30"}));
        QVERIFY(fx.hooks.boxes.empty());

        const QString marchTemp = cell(d, 3, 2);
        QGuiApplication::clipboard()->setText("1\tx");
        d.grid->setCurrentIndex(d.grid->model()->index(2, 0));
        d.pasteButton->click();
        QCOMPARE(cell(d, 3, 1), QString("1"));
        QCOMPARE(cell(d, 3, 2), marchTemp);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text, std::string("Unexpected character in row 3 column 2"));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));

        // Without text on the clipboard there is nothing to paste.
        QGuiApplication::clipboard()->clear();
        QVERIFY(!d.pasteButton->isEnabled());
    }

    void selectAllAndCopyGiveTheWholeTable() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(!d.copyButton->isEnabled());
        QTest::keyClick(d.grid, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(d.copyButton->isEnabled());
        QTest::keyClick(d.grid, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QString::fromStdString(fx.hooks.clipboard).split("\r\n");
        QCOMPARE(lines.size(), 12);
        for (int m = 1; m <= 12; ++m) QCOMPARE(lines[m - 1].split('\t'), allCells(d).mid((m - 1) * 4, 4));
        QVERIFY(!fx.hooks.clipboard.empty() && fx.hooks.clipboard.back() != '\n');
        // The selection shrinks to its first cell.
        QCOMPARE(d.grid->selectionModel()->selectedIndexes().size(), 1);
        QCOMPARE(d.grid->currentIndex(), d.grid->model()->index(0, 0));

        // A block: its rows and columns only.
        d.grid->selectionModel()->select(
            QItemSelection(d.grid->model()->index(1, 1), d.grid->model()->index(2, 2)),
            QItemSelectionModel::ClearAndSelect);
        d.copyButton->click();
        QCOMPARE(QString::fromStdString(fx.hooks.clipboard),
                 cell(d, 2, 2) + "\t" + cell(d, 2, 3) + "\r\n" + cell(d, 3, 2) + "\t" + cell(d, 3, 3));
    }

    // Archive in SI: the file gets English values, the table keeps showing SI, the length stays.
    void archiveInPlaceWritesEnglishUnits() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(6, 1, "20000"));
        QVERIFY(d.typeCell(6, 2, "25"));
        const QStringList shown = allCells(d);
        fx.hooks.setNextAnswer(BtnOK);
        d.archiveButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 "You are about to permanently modify weather file " + fx.dir + "TEST.WEA.  Continue?");
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgWarning));

        QCOMPARE(test::fileBytes(fx.path()).size(), fx.fileBefore.size());
        const WeatherRecord written = fx.fileRecord(2);
        QVERIFY(std::fabs(written.horizontalRadiation[6] - 20000 * 0.088) < 1e-6);
        QVERIFY(std::fabs(written.meanTemperature[6] - 77) < 1e-9);
        QCOMPARE(written.humidityRatio, location("Boston MA", 42.36, 2).humidityRatio);
        QCOMPARE(written.designH, location("Boston MA", 42.36, 2).designH);
        QCOMPARE(fx.fileRecord(1).cityName.utf8(), std::string("Alpha AA"));
        QCOMPARE(fx.fileRecord(3).cityName.utf8(), std::string("Casper WY"));
        QCOMPARE(allCells(d), shown);
        QCOMPARE(fx.st().loc.weather.meanTemperature[6], 25.0);
        QVERIFY(fx.st().run.fileChanged);

        // Declined: nothing is written and the dialog stays.
        const QByteArray now = test::fileBytes(fx.path());
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(1, 1, "1"));
        d.setResult(0);
        fx.hooks.setNextAnswer(BtnCancel);
        d.archiveButton->click();
        QCOMPARE(d.result(), 0);
        QCOMPARE(test::fileBytes(fx.path()), now);
    }

    // A location that Calculate refuses is named with Calculate's own words before the file is
    // touched. One with a value no place has is refused: the file stays byte for byte and the
    // dialog open. One with a month without a value is asked about: No leaves the file and the
    // dialog, Yes writes it. The check is the calculation's: Calculate then refuses the location
    // with the very same words.
    void archiveOfALocationCalculateRefuses_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("typed"); // typed into the cell, or held by the location as it came
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("column"); // 0: the latitude
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asked");     // written when the user says Yes; else refused
        QTest::addColumn<QString>("reason"); // the start of it
        const QString june = "The solar radiation of the location \"Boston MA\" in Jun ";
        QTest::newRow("above the top of the atmosphere")
            << false << true << 6 << 1 << "60000" << false << june + "is 60000 kJ/m^2: it must be below ";
        QTest::newRow("above the top of the atmosphere, English units")
            << true << true << 6 << 1 << "5280" << false << june + "is 5280 Btu/ft^2: it must be below ";
        QTest::newRow("a month without a temperature")
            << false << true << 4 << 2 << "" << true
            << "The temperature of the location \"Boston MA\" in Apr is missing (-999).";
        QTest::newRow("a month without a temperature, English units")
            << true << true << 4 << 2 << "" << true
            << "The temperature of the location \"Boston MA\" in Apr is missing (-999).";
        // values the cells refuse, in a location read from a case file
        QTest::newRow("negative radiation") << false << false << 6 << 1 << "-5000" << false
                                            << june + "must not be negative (it is -5000 kJ/m^2).";
        QTest::newRow("negative reflectance") << false << false << 8 << 4 << "-0.2" << false
                                              << "The ground reflectance of the location \"Boston MA\" in "
                                                 "Aug must lie between 0 and 1 (it is -0.2).";
        QTest::newRow("reflectance above 1") << false << false << 8 << 4 << "1.0001" << false
                                             << "The ground reflectance of the location \"Boston MA\" in "
                                                "Aug must lie between 0 and 1 (it is 1.0001).";
        QTest::newRow("a temperature no place has")
            << false << false << 7 << 2 << "1000" << false
            << "The mean temperature of the location \"Boston MA\" in Jul must lie between -90 °C and 60 °C, "
               "the monthly means a place on Earth can have (it is 1000 °C).";
        QTest::newRow("a temperature no place has, English units")
            << true << false << 7 << 2 << "1e30" << false
            << "The mean temperature of the location \"Boston MA\" in Jul must lie between -130 °F and 140 "
               "°F, "
               "the monthly means a place on Earth can have (it is 1.8e+30 °F).";
        QTest::newRow("at the pole")
            << false << false << 0 << 0 << "90" << false
            << "The latitude of the location \"Boston MA\" must be greater than -90° and less than 90° "
               "(it is 90°).";
    }
    void archiveOfALocationCalculateRefuses() {
        QFETCH(bool, english);
        QFETCH(bool, typed);
        QFETCH(int, month);
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(bool, asked);
        QFETCH(QString, reason);
        Fixture fx;
        QVERIFY(fx.ok);
        if (!typed) {
            WeatherRecord& w = fx.st().loc.weather;
            const double v = value.toDouble();
            const auto m = static_cast<std::size_t>(month);
            if (column == 0)
                w.latitude = v;
            else if (column == 1)
                w.horizontalRadiation[m] = v;
            else if (column == 2)
                w.meanTemperature[m] = v;
            else
                w.groundReflectance[m] = v;
        }
        if (english) QVERIFY(fx.doc.setUnitSystem(Eng));
        const LocationData current = fx.st().loc;
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        if (typed) QVERIFY(d.typeCell(month, column, value));
        const QString file = QString::fromStdString(fx.dir) + "TEST.WEA";
        const QString ending = asked
                                   ? "\n\nCalculate will refuse this location. Write it into weather file " +
                                         file + " all the same?"
                                   : "\n\nNothing was written into weather file " + file + ".";

        fx.hooks.setNextAnswer(BtnNo);
        d.setResult(0);
        d.archiveButton->click();
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        const QString box = QString::fromStdString(fx.hooks.boxes[0].text);
        QVERIFY2(box.startsWith(reason) && box.endsWith(ending), qPrintable(box));
        QCOMPARE(fx.hooks.boxes[0].kind, int(asked ? MsgArchiveAnywayYesNo : MsgError));
        QCOMPARE(fx.hooks.beeps, 1);
        QCOMPARE(d.result(), 0); // the dialog stays, for a correction
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        QVERIFY(sameLocation(fx.st().loc, current));
        const QString words = box.left(box.size() - ending.size());

        if (asked) {
            fx.hooks.setNextAnswer(BtnYes);
            QVERIFY(d.archiveClick());
            QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
            QCOMPARE(fx.hooks.boxes[1].text, fx.hooks.boxes[0].text);
            QCOMPARE(test::fileBytes(fx.path()).size(), fx.fileBefore.size());
            QVERIFY(test::fileBytes(fx.path()) != fx.fileBefore);
            QCOMPARE(fx.fileRecord(1).cityName.utf8(), std::string("Alpha AA"));
            QVERIFY(sameLocation(fx.st().loc, d.editedLocation()));
        } else {
            // OK keeps the location for the case, as a value typed into the system window is kept
            QVERIFY(d.okClick());
            QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        }

        // Calculate refuses the location, now the case's, in the same words.
        auto copy = std::make_unique<AppState>(fx.st());
        std::string error;
        QVERIFY(!calculateCase(*copy, error));
        QCOMPARE(QString::fromStdString(error), words);
    }

    // Archive checks the location as Calculate will read it back from the file, in English units
    // at six-byte precision: a radiation that passes as held, but not as read back, is refused.
    void archiveChecksTheValuesAsReadBack() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherRecord& w = fx.st().loc.weather;
        w.latitude = roundToReal48(35.05);
        w.horizontalRadiation[10] = roundToReal48(24745.086529314518);
        std::string error;
        QVERIFY2(checkLocationWeather(w, SI, error), error.c_str()); // calculated as held
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        d.setResult(0);
        d.archiveButton->click();
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        const QString box = QString::fromStdString(fx.hooks.boxes[0].text);
        // The message says that 24745.1 is the value as the file would hold it, not one typed.
        QVERIFY2(
            box.startsWith("As the weather file would hold it (in English units, read back in SI units), "
                           "the solar radiation of the location \"Boston MA\" in Oct is 24745.1 kJ/m^2: it "
                           "must be below 24745 kJ/m^2"),
            qPrintable(box));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        QCOMPARE(d.result(), 0);
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
    }

    void archiveOfANewLocationAppendsIt() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(true));
        QVERIFY(d.addNew());
        QCOMPARE(d.editedLocation().cityNumber, std::int16_t(4));
        // The table starts from the current location's values.
        QCOMPARE(cell(d, 1, 1), QString::fromStdString(weatherCellText(fx.st().loc.weather, 1, 1)));
        d.nameEdit->setText("Dover DE");
        QVERIFY(d.typeCell(1, 3, "0.004"));
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(d.archiveClick());
        QCOMPARE(test::fileBytes(fx.path()).size(), fx.fileBefore.size() + 455);
        QCOMPARE(test::fileBytes(fx.path()).left(fx.fileBefore.size()), fx.fileBefore);
        const WeatherRecord added = fx.fileRecord(4);
        QCOMPARE(added.cityName.utf8(), std::string("Dover DE"));
        QCOMPARE(added.humidityRatio[1], roundToReal48(0.004));
        // The new location is the current one.
        QCOMPARE(fx.st().loc.cityNumber, std::int16_t(4));
        QCOMPARE(fx.st().loc.cityName.utf8(), std::string("Dover DE"));
        QVERIFY(fx.st().run.fileChanged);
        QVERIFY(!fx.st().run.resultsValid);

        // Another program (another instance) added a location behind an open add-new: nothing
        // is written, the user is told so and what to do, and the dialog stays open.
        QVERIFY(d.activate(true));
        QCOMPARE(d.editedLocation().cityNumber, std::int16_t(5));
        const QByteArray other = test::fileBytes(fx.path()).mid(0, 455);
        QFile f(fx.path());
        QVERIFY(f.open(QIODevice::Append));
        f.write(other);
        f.close();
        const QByteArray grown = test::fileBytes(fx.path());
        d.nameEdit->setText("Ort B");
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(!d.archiveClick());
        QCOMPARE(fx.hooks.boxes.back().kind, int(MsgInformation));
        QCOMPARE(fx.hooks.boxes.back().text,
                 "Another program has added a location to weather file " + fx.dir +
                     "TEST.WEA since this dialog opened: it now holds 5 locations. Nothing was written.\n\n"
                     "Click Archive again to add this location as number 6, or Cancel to leave the file as "
                     "it is.");
        QCOMPARE(test::fileBytes(fx.path()), grown);
        // Archived again, it follows the other program's location.
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(d.archiveClick());
        QCOMPARE(test::fileBytes(fx.path()).left(grown.size()), grown);
        QCOMPARE(fx.fileRecord(6).cityName.utf8(), std::string("Ort B"));
        QCOMPARE(fx.st().loc.cityNumber, std::int16_t(6));
    }

    void aLocationsChangedTextSaysWhatHappened() {
        struct Case {
            int before, now;
            std::string text;
        } cases[] = {
            {3, 5,
             "Another program has added 2 locations to weather file /p/A.WEA since this dialog opened: it "
             "now holds 5 locations. Nothing was written.\n\nClick Archive again to add this location as "
             "number 6, or Cancel to leave the file as it is."},
            {3, 1,
             "Another program has changed weather file /p/A.WEA since this dialog opened: it now holds 1 "
             "location, where it held 3 locations. Nothing was written.\n\nClick Archive again to add this "
             "location as number 2, or Cancel to leave the file as it is."},
        };
        for (const Case& c : cases) QCOMPARE(locationsChangedText("/p/A.WEA", c.before, c.now), c.text);
    }

    // A name the files cannot hold is refused at OK and at Archive, before anything is written,
    // naming the characters; the name stays as typed for a change.
    void aNameTheFilesCannotHoldIsRefused() {
        Fixture fx;
        QVERIFY(fx.ok);
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(true));
        const QString name = QString::fromUtf8("Z\u00fcrich-H\u00f6ngg S\u00fcd \u6771");
        d.nameEdit->setText(name);
        QVERIFY(!d.archiveClick());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1)); // not even the question to go on
        QCOMPARE(fx.hooks.boxes.back().kind, int(MsgError));
        QCOMPARE(QString::fromStdString(fx.hooks.boxes.back().text),
                 "The city name \"" + name +
                     "\" holds a character that weather files and case files cannot hold: \"\u6771\". They "
                     "hold the letters of Western European languages (Windows-1252); please change the "
                     "name.\n\nNothing was written into weather file " +
                     fx.path() + ".");
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        QCOMPARE(d.nameEdit->text(), name);
        QCOMPARE(d.nameEdit->selectedText(), QString::fromUtf8("\u6771"));
        QVERIFY(!d.okClick());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        QVERIFY(fx.hooks.boxes.back().text.find("Nothing was written") == std::string::npos);
        QCOMPARE(fx.st().loc.weather.cityName.utf8(), fx.before.weather.cityName.utf8());

        // changed, it is written as typed
        d.nameEdit->setText(QString::fromUtf8("Z\u00fcrich-H\u00f6ngg S\u00fcd"));
        fx.hooks.setNextAnswer(BtnOK);
        QVERIFY(d.archiveClick());
        QCOMPARE(fx.fileRecord(4).cityName.utf8(), std::string("Z\u00fcrich-H\u00f6ngg S\u00fcd"));
    }

    void archiveToAFileThatCannotBeWrittenChangesNothing() {
        Fixture fx;
        QVERIFY(fx.ok);
        QVERIFY(::chmod(fx.path().toLocal8Bit().constData(), 0444) == 0);
        fx.st().run.fileChanged = false;
        WeatherDataDialog d(fx.doc);
        QVERIFY(d.activate(false));
        QVERIFY(d.typeCell(2, 2, "-3"));
        const QStringList shown = allCells(d);
        fx.hooks.setNextAnswer(BtnOK);
        d.setResult(0);
        d.archiveButton->click();
        QCOMPARE(d.result(), 0);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        QCOMPARE(fx.hooks.boxes[1].text, "Unexpected file I/O error #13 while attempting to open file \"" +
                                             fx.dir + "TEST.WEA\": the file is write-protected.");
        QCOMPARE(fx.hooks.beeps, 1);
        QCOMPARE(test::fileBytes(fx.path()), fx.fileBefore);
        QCOMPARE(allCells(d), shown); // still SI, still edited
        QVERIFY(sameLocation(fx.st().loc, fx.before));
        QVERIFY(!fx.st().run.fileChanged);

        // A missing file: add-new does not open.
        QVERIFY(QFile::remove(fx.path()));
        QVERIFY(!d.activate(true));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(3));
        QVERIFY(fx.hooks.boxes[2].text.rfind("Unexpected file I/O error #2 ", 0) == 0);
    }

    // ---- In the running program ---------------------------------------------------------

    void changeViewDataFromTheMenu() {
        AppSession s;
        MainWindow& app = s.start();
        state().run.resultsValid = true;
        state().run.fileChanged = false;
        auto* w1 = qobject_cast<InputWindow*>(windowTable()[1].data());
        QVERIFY(w1);
        const std::string file = state().loc.weatherFileName.utf8();
        const QByteArray fileBefore = test::fileBytes(s.path(QString::fromStdString(file)));
        QAction* item = app.action("actionChangeViewWeather");
        QVERIFY(item->isEnabled());
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& d = dynamic_cast<WeatherDataDialog&>(dlg);
            if (d.addNew()) return int(QDialog::Rejected);
            d.typeCell(1, 1, "12345");
            d.nameEdit->setText("My Roof CO");
            d.okButton->click();
            return d.result();
        });
        item->trigger();
        QCOMPARE(state().loc.weather.horizontalRadiation[1], 12345.0);
        QCOMPARE(w1->Rows[1].Field->text(), QString("My Roof CO"));
        QVERIFY(state().run.fileChanged);
        QVERIFY(!state().run.resultsValid);
        QCOMPARE(test::fileBytes(s.path(QString::fromStdString(file))), fileBefore);
    }

    void addNewDataCancelledKeepsTheWeatherFile() {
        AppSession s;
        MainWindow& app = s.start();
        const LocationData before = state().loc;
        QCOMPARE(before.weatherFileName.utf8(), std::string("USA.WEA"));
        const QByteArray world = test::fileBytes(s.path("WORLD.WEA"));
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& fd = dynamic_cast<WeatherFileDialog&>(dlg);
            fd.FileList->setCurrentRow(fd.FileList->count() - 1); // WORLD.WEA
            fd.OkButton->click();
            return fd.result();
        });
        int number = 0;
        Dialogs::setNextDialogHandler([&number](QDialog& dlg) {
            auto& d = dynamic_cast<WeatherDataDialog&>(dlg);
            number = d.addNew() ? d.editedLocation().cityNumber : -1;
            d.typeCell(1, 1, "1");
            d.cancelButton->click();
            return d.result();
        });
        app.action("actionAddNewWeather")->trigger();
        QCOMPARE(number, world.size() / 455 + 1);
        QVERIFY(sameLocation(state().loc, before));
        QCOMPARE(test::fileBytes(s.path("WORLD.WEA")), world);
    }
};

QTEST_MAIN(TstWeatherDataDialog)
#include "tst_weatherdatadialog.moc"
