// The location dialog "Select Weather Data", the file dialog "Select the Weather File" and the
// Weather menu's location commands, on a small fixture folder and on the shipped weather files.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/inputwindow.h"
#include "app/weathercommands.h"
#include "gui/childwindow.h"
#include "gui/dialogs.h"
#include "model/filesafety/faultpoint.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "model/weatherrecord.h"
#include "weather/core/weatherfile.h"
#include "weather/locationdialog.h"
#include "weather/newweatherfiledialog.h"
#include "weather/weatherfiledialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <unistd.h>

using namespace pvz;
using pvz::test::AppSession;

namespace {

// A location whose temperatures and radiation tell it apart: meanTemperature[m] = base + m,
// horizontalRadiation[m] = 100 x base + m.
WeatherRecord location(const std::string& name, int base) {
    // Names are stored exactly as given, blanks included. Values are not rounded to six bytes.
    // Base 30, for example, gives mean temperatures 31 to 42 and radiation 3001 to 3012.
    WeatherRecord r;
    r.cityName.assignBytes(name);
    r.latitude = 40;
    r.baseTemperature = 65;
    for (int m = 1; m <= 12; ++m) {
        r.horizontalRadiation[m] = 100.0 * base + m;
        r.meanTemperature[m] = base + m;
        r.secondTemperature[m] = base;
        r.humidityRatio[m] = 0.005;
        r.groundReflectance[m] = 0.2;
    }
    return r;
}

// Gives the list's item texts in their shown order.
QStringList texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// Gives the first selected item's text, or an empty string when nothing is selected.
QString selectedText(const QListWidget* list) {
    const auto sel = list->selectedItems();
    return sel.isEmpty() ? QString() : sel.front()->text();
}

// Gives -1 when no item has the text.
int rowOf(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// A program folder holding two weather files, one whose name does not fit the 15-character
// field, and a file that is not a weather file.
struct Fixture {
    // The hooks are installed before the shared state is reset, so anything the reset reports is
    // recorded. Because of &&, ok is true only if every file write succeeds, and the writes after
    // a failed one are skipped. LONGFILENAME1234.WEA has 20 characters, more than the 15-character
    // field holds. The current location, number 2, is the second record written ("  Boston MA "),
    // so records are numbered from 1 in the order written.
    Fixture() {
        setUiHooks(&hooks);
        test::resetSharedState();
        std::string error;
        const std::string dir = QDir(tmp.path()).absolutePath().toStdString() + "/";
        ok = writeWeatherFile(dir + "TEST.WEA",
                              {location("Zeta AK", 10), location("  Boston MA ", 20),
                               location("Albany NY", 30), location("albany GA", 40), location("Nome", 50)},
                              error) &&
             writeWeatherFile(dir + "OTHER.WEA", {location("Other One XX", 60), location("Another YY", 70)},
                              error) &&
             writeWeatherFile(dir + "LONGFILENAME1234.WEA", {location("Hidden ZZ", 80)}, error);
        QFile notes(QString::fromStdString(dir + "notes.txt"));
        ok = ok && notes.open(QIODevice::WriteOnly) && notes.write("x") == 1;
        st().programDir = dir;
        st().cs.unitSystem = SI;
        st().cs.windowType = {0, 1, 0};
        st().loc.weatherFileName.assignUtf8("TEST.WEA");
        st().loc.cityNumber = 2;
        st().loc.cityName.assignUtf8("Boston MA");
    }
    // Undoes the constructor in reverse order. The hooks are cleared here, before the hooks member
    // is destroyed.
    ~Fixture() {
        test::resetSharedState();
        setUiHooks(nullptr);
    }
    // Shorthand for the shared program state that the dialogs read and change.
    static AppState& st() { return state(); }
    std::string path(const std::string& name) const { return st().programDir + name; }

    // Declared first, so the folder exists before the constructor body writes to it and is removed
    // after everything else is destroyed.
    QTemporaryDir tmp;
    RecordingUiHooks hooks;
    CaseDocument doc{state()};
    bool ok = false;
};

} // namespace

class TestLocationDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so a dialog handler or request left by one test does not reach
    // the next.
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    // ---- The location dialog on the fixture folder ----------------------------------------

    void opensOnTheCurrentFileAndLocation() {
        // The location list is sorted without regard to case, so "albany GA" comes before "Albany
        // NY". Blanks around the stored names are dropped. The selection follows the current city
        // name.
        Fixture fx;
        QVERIFY(fx.ok);
        LocationDialog d(fx.doc);
        QCOMPARE(d.windowTitle(), QString("Select Weather Data"));
        d.activate();
        // Only files whose name fits the 15-character field; other files are not listed.
        QCOMPARE(texts(d.FileList), QStringList({"OTHER.WEA", "TEST.WEA"}));
        QCOMPARE(selectedText(d.FileList), QString("TEST.WEA"));
        QCOMPARE(texts(d.LocationList),
                 QStringList({"albany GA", "Albany NY", "Boston MA", "Nome", "Zeta AK"}));
        QCOMPARE(selectedText(d.LocationList), QString("Boston MA"));
        QVERIFY(d.OkButton->isEnabled());
        QCOMPARE(d.chosenLocation().cityNumber, std::int16_t(2));
        QCOMPARE(d.chosenLocation().weatherFileName.utf8(), std::string("TEST.WEA"));
        QCOMPARE(d.LocationList->font().family(), QString("Liberation Mono"));
        QCOMPARE(d.LocationList->font().pixelSize(), 13);
    }

    void sortsByStateAndBack() {
        Fixture fx;
        QVERIFY(fx.ok);
        LocationDialog d(fx.doc);
        d.activate();
        // In state order the last word comes first, followed by the rest and a blank, as in "AK
        // Zeta ". A name of one word, such as "Nome", stays as it is.
        d.ByStateButton->click();
        QCOMPARE(texts(d.LocationList),
                 QStringList({"AK Zeta ", "GA albany ", "MA Boston ", "Nome", "NY Albany "}));
        // A city-order name is not among the state-order texts: nothing is selected, OK is off.
        QVERIFY(d.LocationList->selectedItems().isEmpty());
        QVERIFY(!d.OkButton->isEnabled());
        // OK with nothing selected does nothing, and the current location number is unchanged.
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.st().loc.cityNumber, std::int16_t(2));
        d.ByCityButton->click();
        QCOMPARE(texts(d.LocationList),
                 QStringList({"albany GA", "Albany NY", "Boston MA", "Nome", "Zeta AK"}));
        QCOMPARE(selectedText(d.LocationList), QString("Boston MA"));
        QVERIFY(d.OkButton->isEnabled());
    }

    // entry is the text clicked in the list. shownName is the name the location takes, which in
    // state order is the state-order text itself.
    void okLoadsTheRecordInTheCurrentUnits_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("stateOrder");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("SI, by city") << int(SI) << false << "Albany NY"
                                     << "Albany NY";
        QTest::newRow("English, by city") << int(Eng) << false << "Albany NY"
                                          << "Albany NY";
        QTest::newRow("SI, by state") << int(SI) << true << "NY Albany "
                                      << "NY Albany ";
    }
    void okLoadsTheRecordInTheCurrentUnits() {
        QFETCH(int, units);
        QFETCH(bool, stateOrder);
        QFETCH(QString, entry);
        QFETCH(QString, shownName);
        Fixture fx;
        QVERIFY(fx.ok);
        // The results are marked valid so the check after OK can see them become out of date.
        fx.st().cs.unitSystem = static_cast<UnitSystemType>(units);
        fx.st().run.resultsValid = true;
        LocationDialog d(fx.doc);
        d.activate();
        if (stateOrder) d.ByStateButton->click();
        const int row = rowOf(d.LocationList, entry);
        QVERIFY(row >= 0);
        d.LocationList->setCurrentRow(row);
        QVERIFY(d.OkButton->isEnabled());
        d.OkButton->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));

        const LocationData& loc = fx.st().loc;
        // "Albany NY" is the third record written to TEST.WEA.
        QCOMPARE(loc.cityNumber, std::int16_t(3));
        QCOMPARE(QString::fromStdString(loc.cityName.utf8()), shownName);
        QCOMPARE(loc.weatherFileName.utf8(), std::string("TEST.WEA"));
        // The record keeps its name as stored; its values are in the current units.
        QCOMPARE(loc.weather.cityName.utf8(), std::string("Albany NY"));
        // Base 30 gives mean temperatures 31 to 42, whose average is (31 + 42) / 2 = 36.5.
        // December's radiation is 100 × 30 + 12 = 3012. In SI both are converted and rounded to
        // six bytes before they are compared.
        const double mean = 30 + 6.5; // meanTemperature = 31 .. 42 F
        if (units == SI) {
            QCOMPARE(loc.weather.meanTemperature[1], roundToReal48((31.0 - 32) / 1.8));
            QCOMPARE(loc.weather.horizontalRadiation[12], roundToReal48(3012.0 / 0.088));
            QVERIFY(std::fabs(loc.annualMeanTemperature - (mean - 32) / 1.8) < 1e-6);
        } else {
            QCOMPARE(loc.weather.meanTemperature[1], 31.0);
            QCOMPARE(loc.weather.horizontalRadiation[12], 3012.0);
            QVERIFY(std::fabs(loc.annualMeanTemperature - mean) < 1e-6);
        }
        // A new location changes the case and makes the results out of date.
        QVERIFY(fx.st().run.fileChanged);
        QVERIFY(!fx.st().run.resultsValid);
    }

    // Reading record 2 first makes the loaded record match the selection the dialog opens on, so
    // OK finds nothing new to load.
    void okOnTheCurrentLocationChangesNothing() {
        Fixture fx;
        QVERIFY(fx.ok);
        std::string error;
        QVERIFY2(readWeatherRecord(fx.st(), "TEST.WEA", 2, error), error.c_str());
        fx.st().run.resultsValid = true;
        LocationDialog d(fx.doc);
        d.activate();
        QCOMPARE(selectedText(d.LocationList), QString("Boston MA"));
        d.OkButton->click();
        QCOMPARE(fx.st().loc.cityNumber, std::int16_t(2));
        QVERIFY(!fx.st().run.fileChanged);
        QVERIFY(fx.st().run.resultsValid);
    }

    // Clicking a file changes only the dialog's chosen location, not the shared state, and leaves
    // the location list without a selection.
    void clickingAFileListsItAndCancelRestores() {
        Fixture fx;
        QVERIFY(fx.ok);
        const LocationData before = fx.st().loc;
        LocationDialog d(fx.doc);
        d.activate();
        d.FileList->setCurrentRow(rowOf(d.FileList, "OTHER.WEA"));
        QCOMPARE(d.chosenLocation().weatherFileName.utf8(), std::string("OTHER.WEA"));
        QCOMPARE(texts(d.LocationList), QStringList({"Another YY", "Other One XX"}));
        QVERIFY(d.LocationList->selectedItems().isEmpty());
        QVERIFY(!d.OkButton->isEnabled());
        d.CancelButton->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(sameLocation(fx.st().loc, before));
        QVERIFY(!fx.st().run.fileChanged);

        // Shown again, the file list starts on the current file, and a click on the file chosen
        // before lists that file again.
        d.activate();
        QCOMPARE(selectedText(d.FileList), QString("TEST.WEA"));
        d.FileList->setCurrentRow(rowOf(d.FileList, "OTHER.WEA"));
        QCOMPARE(texts(d.LocationList), QStringList({"Another YY", "Other One XX"}));
        QCOMPARE(d.chosenLocation().weatherFileName.utf8(), std::string("OTHER.WEA"));
    }

    // Three ways to close the dialog without a working OK: Escape, a handler that returns Accepted
    // without pressing OK, and a click on the disabled OK button.
    void anyCloseButOkRestores_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Escape") << 0;
        QTest::newRow("closed without a choice") << 1;
        QTest::newRow("OK with nothing selected") << 2;
    }
    void anyCloseButOkRestores() {
        QFETCH(int, how);
        Fixture fx;
        QVERIFY(fx.ok);
        const LocationData before = fx.st().loc;
        LocationDialog d(fx.doc);
        // Each way first switches to OTHER.WEA, so the test also shows that this unconfirmed
        // change is undone.
        Dialogs::setNextDialogHandler([how](QDialog& dlg) {
            auto& sd = dynamic_cast<LocationDialog&>(dlg);
            sd.FileList->setCurrentRow(rowOf(sd.FileList, "OTHER.WEA"));
            if (how == 0) {
                QTest::keyClick(&sd, Qt::Key_Escape);
                return sd.result();
            }
            if (how == 2) sd.OkButton->click(); // disabled: does nothing
            return int(QDialog::Accepted);
        });
        // A handler returning Accepted is not enough for showModal to report a choice.
        QVERIFY(!d.showModal());
        QVERIFY(sameLocation(fx.st().loc, before));
        QVERIFY(!fx.st().run.fileChanged);
    }

    // When the current file is not in the folder, the first listed file is chosen without a
    // message box. Cancel puts the missing name back.
    void missingCurrentFileTakesTheFirstAndCancelRestoresIt() {
        Fixture fx;
        QVERIFY(fx.ok);
        fx.st().loc.weatherFileName.assignUtf8("GONE.WEA");
        LocationDialog d(fx.doc);
        d.activate();
        QCOMPARE(selectedText(d.FileList), QString("OTHER.WEA"));
        QCOMPARE(d.chosenLocation().weatherFileName.utf8(), std::string("OTHER.WEA"));
        QCOMPARE(texts(d.LocationList), QStringList({"Another YY", "Other One XX"}));
        d.reject();
        QCOMPARE(fx.st().loc.weatherFileName.utf8(), std::string("GONE.WEA"));
        QVERIFY(fx.hooks.boxes.empty());
    }

    // With no weather file there is nothing to select, OK stays off and no message box appears.
    void emptyFolderListsNothing() {
        Fixture fx;
        QVERIFY(fx.ok);
        QTemporaryDir empty;
        fx.st().programDir = QDir(empty.path()).absolutePath().toStdString() + "/";
        LocationDialog d(fx.doc);
        d.activate();
        QCOMPARE(d.FileList->count(), 0);
        QCOMPARE(d.LocationList->count(), 0);
        QVERIFY(!d.OkButton->isEnabled());
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.st().loc.weatherFileName.utf8(), std::string("TEST.WEA"));
        QVERIFY(fx.hooks.boxes.empty());
    }

    // Every dialog with a file list says why it is empty, naming the folder; with weather files
    // the note is gone.
    void emptyFolderSaysSo() {
        // The three dialogs share WeatherChoiceDialog. The same dialog object is activated twice,
        // first on the empty folder and then on the fixture folder, to show that the note is
        // hidden again.
        Fixture fx;
        QVERIFY(fx.ok);
        const std::string folder = fx.st().programDir;
        QTemporaryDir empty;
        const std::string emptyFolder = QDir(empty.path()).absolutePath().toStdString() + "/";
        LocationDialog location(fx.doc);
        WeatherFileDialog file(fx.doc);
        NewWeatherFileDialog builder(fx.doc);
        const std::vector<std::pair<WeatherChoiceDialog*, QListWidget*>> dialogs{
            {&location, location.FileList}, {&file, file.FileList}, {&builder, builder.fileList}};
        for (const auto& [dialog, list] : dialogs) {
            fx.st().programDir = emptyFolder;
            dialog->activate();
            const QLabel* note = noWeatherFileNote(list);
            QVERIFY(note);
            QVERIFY(note->isVisibleTo(dialog));
            QString text = note->text();
            text.remove(QChar(0x200b)); // where the folder may break
            QCOMPARE(text, "The program folder holds no weather file (*.WEA):\n" +
                               QString::fromStdString(emptyFolder));
            // The note lies within the file list's area.
            QVERIFY(list->geometry().contains(note->geometry()));

            fx.st().programDir = folder;
            dialog->activate();
            QVERIFY(!note->isVisibleTo(dialog));
        }
        QVERIFY(fx.hooks.boxes.empty());
    }

    // Appending 100 zero bytes leaves a part-record at the end. The five whole records are still
    // listed, and one message box names the file.
    void damagedFileListsItsWholeRecordsAndReportsTheError() {
        Fixture fx;
        QVERIFY(fx.ok);
        QFile f(QString::fromStdString(fx.path("TEST.WEA")));
        QVERIFY(f.open(QIODevice::Append));
        f.write(QByteArray(100, '\0'));
        f.close();
        LocationDialog d(fx.doc);
        d.activate();
        QCOMPARE(d.LocationList->count(), 5);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QVERIFY(fx.hooks.boxes[0].text.find("TEST.WEA") != std::string::npos);
    }

    // A save of a weather file with a second hard link, written where it is, was stopped while
    // it wrote: listing the file (in the location dialog and in the builder of new files) first
    // offers its last whole version back; declined, it is offered again.
    void damagedWeatherFileIsOfferedItsLastWholeVersion() {
        // The hard link named "kept" gives the file a second link. The cache folder setting is set
        // for the interrupted save. The fault point makes the save throw SaveInterrupted partway
        // through, and the exception is caught here.
        Fixture fx;
        QVERIFY(fx.ok);
        const test::CacheFolderSetting cache(fx.tmp.path() + "/cache");
        const std::string file = fx.path("TEST.WEA");
        QVERIFY(::link(file.c_str(), fx.path("kept").c_str()) == 0);
        // the record of what is written and the backup come first (each written, then named);
        // the save of 2 locations stops a little way into the file
        setSaveFaultPoint(4 + 40);
        try {
            std::string error;
            writeWeatherFile(file, {location("Torn AA", 1), location("Torn BB", 2)}, error);
        } catch (const SaveInterrupted&) {
        }
        // Cleared so that the dialogs' own file handling is not interrupted.
        setSaveFaultPoint(std::nullopt);
        const QStringList whole = {"albany GA", "Albany NY", "Boston MA", "Nome", "Zeta AK"};

        // The builder's offer is declined. The location dialog then makes the same offer again
        // and, when it is accepted, lists the original five records. The linked name reads the
        // same bytes as the file afterwards.
        fx.hooks.setNextAnswer(BtnNo);
        NewWeatherFileDialog builder(fx.doc);
        builder.activate(); // which lists the current file
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QVERIFY2(fx.hooks.boxes[0].text.find("holds neither what that save was writing") != std::string::npos,
                 fx.hooks.boxes[0].text.c_str());

        fx.hooks.setNextAnswer(BtnYes);
        LocationDialog d(fx.doc);
        d.activate();
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        QCOMPARE(fx.hooks.boxes[1].text, fx.hooks.boxes[0].text);
        QCOMPARE(texts(d.LocationList), whole);
        QCOMPARE(test::fileBytes(QString::fromStdString(fx.path("kept"))),
                 test::fileBytes(QString::fromStdString(file)));
    }

    // The file is removed after the selection, so reading the record fails on OK. One message box
    // appears, the dialog is not accepted and the state is unchanged.
    void okWhenTheRecordCannotBeReadKeepsTheDialogOpen() {
        Fixture fx;
        QVERIFY(fx.ok);
        const LocationData before = fx.st().loc;
        LocationDialog d(fx.doc);
        d.activate();
        d.LocationList->setCurrentRow(rowOf(d.LocationList, "Zeta AK"));
        QVERIFY(QFile::remove(QString::fromStdString(fx.path("TEST.WEA"))));
        d.OkButton->click();
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QVERIFY(sameLocation(fx.st().loc, before));
        QVERIFY(!fx.st().run.fileChanged);
    }

    // ---- The file dialog ----------------------------------------------------------------

    void fileDialogChoosesAFileOnly() {
        // The dialog must be wide enough for its bold title plus 100 pixels, with the list to the
        // left of the buttons and the buttons inside the dialog.
        Fixture fx;
        QVERIFY(fx.ok);
        const LocationData before = fx.st().loc;
        WeatherFileDialog d(fx.doc);
        QCOMPARE(d.windowTitle(), QString("Select the Weather File"));
        // Wide enough for the caption beside a title bar's icon and buttons.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        QVERIFY(d.width() >= QFontMetrics(titleFont).horizontalAdvance(d.windowTitle()) + 100);
        QVERIFY(d.FileList->geometry().right() < d.OkButton->x());
        QVERIFY(d.OkButton->geometry().right() < d.width());
        // The handler returns Rejected if the list or its first selection is not as expected,
        // which makes the showModal check fail. Row 0 is OTHER.WEA.
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& fd = dynamic_cast<WeatherFileDialog&>(dlg);
            if (texts(fd.FileList) != QStringList({"OTHER.WEA", "TEST.WEA"})) return int(QDialog::Rejected);
            if (selectedText(fd.FileList) != "TEST.WEA") return int(QDialog::Rejected);
            fd.FileList->setCurrentRow(0);
            fd.OkButton->click();
            return fd.result();
        });
        QVERIFY(d.showModal());
        // Only the file name changes; the city number and name are kept.
        QCOMPARE(fx.st().loc.weatherFileName.utf8(), std::string("OTHER.WEA"));
        QCOMPARE(fx.st().loc.cityNumber, before.cityNumber);
        QVERIFY(fx.st().loc.cityName == before.cityName);

        // Cancel restores the file name, also when the current file was missing.
        fx.st().loc.weatherFileName.assignUtf8("GONE.WEA");
        // With GONE.WEA missing, the first file, OTHER.WEA, is preselected. Row 1 is chosen and
        // then cancelled.
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& fd = dynamic_cast<WeatherFileDialog&>(dlg);
            if (selectedText(fd.FileList) != "OTHER.WEA") return int(QDialog::Accepted);
            fd.FileList->setCurrentRow(1);
            fd.CancelButton->click();
            return fd.result();
        });
        QVERIFY(!d.showModal());
        QCOMPARE(fx.st().loc.weatherFileName.utf8(), std::string("GONE.WEA"));

        // No weather file: OK is disabled and nothing changes.
        QTemporaryDir empty;
        fx.st().programDir = QDir(empty.path()).absolutePath().toStdString() + "/";
        d.activate();
        QVERIFY(!d.OkButton->isEnabled());
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.st().loc.weatherFileName.utf8(), std::string("GONE.WEA"));
    }

    // ---- In the running program with the shipped files ----------------------------------

    void selectDataLocationShowsTheNameAndInvalidatesResults() {
        // Starts the program on the shipped weather files. Window 1 is the input window, and
        // window 3 is shown so the test can see it hidden once the results are out of date.
        AppSession s;
        MainWindow& app = s.start();
        auto* w1 = qobject_cast<InputWindow*>(windowTable()[1].data());
        QVERIFY(w1);
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("USA.WEA"));
        state().run.resultsValid = true;
        state().run.fileChanged = false;
        auto* results = windowTable()[3].data();
        QVERIFY(results);
        results->showWindow();

        QStringList listed;
        Dialogs::setNextDialogHandler([&listed](QDialog& dlg) {
            auto& sd = dynamic_cast<LocationDialog&>(dlg);
            listed = texts(sd.FileList);
            sd.LocationList->setCurrentRow(rowOf(sd.LocationList, "Phoenix Sky Harbor Intl AP AZ"));
            sd.OkButton->click();
            return sd.result();
        });
        app.action("actionSelectLocation")->trigger();
        QCOMPARE(listed, QStringList({"USA.WEA", "WORLD.WEA"}));
        // Row 1 of the input window shows the chosen location's name.
        QCOMPARE(w1->Rows[1].Field->text(), QString("Phoenix Sky Harbor Intl AP AZ"));
        QCOMPARE(state().loc.weather.cityName.utf8(), std::string("Phoenix Sky Harbor Intl AP AZ"));
        QVERIFY(!state().run.resultsValid);
        QVERIFY(state().run.fileChanged);
        QVERIFY(!results->isVisible());
    }

    void locationFieldClickOpensTheDialog() {
        AppSession s;
        s.start();
        auto* w1 = qobject_cast<InputWindow*>(windowTable()[1].data());
        QVERIFY(w1);
        // Clears earlier requests, so the count below holds only the dialog opened by the click.
        Dialogs::takeRequests();
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            auto& sd = dynamic_cast<LocationDialog&>(dlg);
            sd.ByStateButton->click();
            sd.LocationList->setCurrentRow(rowOf(sd.LocationList, "WA Seattle Seattle-Tacoma Intl A "));
            sd.OkButton->click();
            return sd.result();
        });
        QTest::mouseClick(w1->Rows[1].Field, Qt::LeftButton);
        const auto reqs = Dialogs::requests();
        QCOMPARE(reqs.size(), std::size_t(1));
        QCOMPARE(reqs[0].title, QString("LocationDialog"));
        // The state-order text has 33 characters; the name holds 32.
        QCOMPARE(w1->Rows[1].Field->text(), QString("WA Seattle Seattle-Tacoma Intl A"));
        // After the dialog closes, the field's text is selected.
        QVERIFY(w1->Rows[1].Field->hasSelectedText());
    }

    // The "add new" item is enabled only while the editor hook is set, and it is rechecked each
    // time the Weather menu is about to show.
    void weatherMenuCommitsTheFocusedFieldAndAddNewNeedsTheEditor() {
        AppSession s;
        MainWindow& app = s.start();
        QAction* addNew = app.action("actionAddNewWeather");
        QVERIFY(addNew->isEnabled()); // the weather data editor is there
        weatherMenuHooks().showWeatherEditor = nullptr;
        emit app.menu("menuWeather")->aboutToShow();
        QVERIFY(!addNew->isEnabled());

        bool opened = false;
        bool editorTakesIt = true;
        // opened records whether the editor was asked for add-new mode. editorTakesIt sets the
        // editor's answer.
        weatherMenuHooks().showWeatherEditor = [&](bool addNewMode) {
            opened = addNewMode;
            return editorTakesIt;
        };

        // The drop-down commits the focused field first; a refused entry leaves the items as
        // they were.
        auto* w1 = qobject_cast<InputWindow*>(windowTable()[1].data());
        QVERIFY(w1);
        NumberField* field = nullptr;
        // Finds the first visible number field after row 1.
        for (int i = 2; i <= w1->rowCount() && !field; ++i)
            if (w1->Rows[i].Kind == NumberRow && w1->Rows[i].Field->isVisible()) field = w1->Rows[i].Field;
        QVERIFY(field);
        appWindows().CurrentField = field;
        // "1,5" is refused, giving one message. The items stay as they were, so "add new" remains
        // disabled even though the editor hook is now set.
        test::enterText(field, "1,5");
        AppSession::clearRequests();
        emit app.menu("menuWeather")->aboutToShow();
        QCOMPARE(AppSession::messages().size(), std::size_t(1));
        QVERIFY(!addNew->isEnabled());
        // Reads the stored value, so entering the value plus 1 gives a change the test can see
        // stored.
        const double stored = state().cs.params.get(1, w1->sliceKind(), field->ItemNo);
        appWindows().CurrentField = field; // the window brought to the front forgot it
        test::enterText(field, QString::number(stored + 1));
        AppSession::clearRequests();
        emit app.menu("menuWeather")->aboutToShow();
        QVERIFY(AppSession::messages().empty());
        QCOMPARE(state().cs.params.get(1, w1->sliceKind(), field->ItemNo), stored + 1);
        QVERIFY(addNew->isEnabled());
        appWindows().CurrentField = nullptr;

        // The file dialog chooses a file and closes with OK or Cancel.
        auto chooseFile = [](const char* name, bool ok) {
            Dialogs::setNextDialogHandler([name, ok](QDialog& dlg) {
                auto& fd = dynamic_cast<WeatherFileDialog&>(dlg);
                fd.FileList->setCurrentRow(rowOf(fd.FileList, name));
                (ok ? fd.OkButton : fd.CancelButton)->click();
                return fd.result();
            });
        };
        // With OK on WORLD.WEA, the editor opens in add-new mode and the file choice stays.
        chooseFile("WORLD.WEA", true);
        addNew->trigger();
        QVERIFY(opened);
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("WORLD.WEA"));

        opened = false;
        // Cancel leaves the editor unopened and the file as it was.
        chooseFile("USA.WEA", false);
        addNew->trigger();
        QVERIFY(!opened);
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("WORLD.WEA"));

        // The editor cancelled: the weather file is the one before the file was chosen.
        editorTakesIt = false;
        chooseFile("USA.WEA", true);
        addNew->trigger();
        QVERIFY(opened);
        QCOMPARE(state().loc.weatherFileName.utf8(), std::string("WORLD.WEA"));
        // Cleared because the hook captures opened and editorTakesIt by reference, and they go out
        // of scope when this slot returns.
        weatherMenuHooks().showWeatherEditor = nullptr;
    }

    void phoenixGivesMoreSolarEnergyThanSeattle() {
        AppSession s;
        MainWindow& app = s.start();
        // Chooses the location, calculates, and gives the value the test reads from
        // state().perf.hourly. It gives -1 if any step fails, so the checks below fail and show
        // that value.
        auto annualSolar = [&app](const QString& entry) {
            Dialogs::setNextDialogHandler([entry](QDialog& dlg) {
                auto& sd = dynamic_cast<LocationDialog&>(dlg);
                sd.LocationList->setCurrentRow(rowOf(sd.LocationList, entry));
                sd.OkButton->click();
                return sd.result();
            });
            app.action("actionSelectLocation")->trigger();
            if (state().loc.weather.cityName.utf8() != entry.toStdString()) return -1.0;
            QAction* calc = app.action("actionCalculate");
            if (!calc || !calc->isEnabled()) return -1.0;
            calc->trigger();
            if (!state().run.resultsValid) return -1.0;
            return state().perf.hourly[13][0][1];
        };
        const double phoenix = annualSolar("Phoenix Sky Harbor Intl AP AZ");
        // Seattle is named by its city-order text.
        const double seattle = annualSolar("Seattle Seattle-Tacoma Intl A WA");
        QVERIFY2(seattle > 0, qPrintable(QString::number(seattle)));
        // Phoenix must exceed Seattle by more than a fifth.
        QVERIFY2(phoenix > 1.2 * seattle, qPrintable(QString("%1 vs %2").arg(phoenix).arg(seattle)));
    }
};

// Builds the application object and runs every private slot. The moc include that follows is
// needed because Q_OBJECT is declared in this file.
QTEST_MAIN(TestLocationDialog)
#include "tst_locationdialog.moc"
