// The Case and Run menus in the running frame: the flags and results windows after each
// command, the system and array kinds, economics on and off, the unit switch there and back,
// and Calculate (its commit of the focused field, its errors, and its numbers against the
// command-line calculator).
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/casecommands.h"
#include "app/inputwindow.h"
#include "engine/calcreport.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "model/casesetup.h"
#include "model/real48.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace pvz;
using pvz::test::AppSession;

namespace {

struct FakeResults : ChildWindow {
    using ChildWindow::ChildWindow;
};

// The results windows, where the program has not made them itself.
void ensureResultsWindows(MainWindow& f) {
    for (int n : {3, 4}) {
        auto& slot = windowTable()[static_cast<std::size_t>(n)];
        if (slot) continue;
        auto* w = new FakeResults(n);
        f.addChildWindow(w);
        w->hideWindow();
        slot = w;
    }
}

using pvz::test::inputWindow;
using pvz::test::typeInto;
NumberField* field(int window, int i) {
    return pvz::test::inputField(window, i);
}
bool resultsShown(int n) {
    ChildWindow* w = windowTable()[static_cast<std::size_t>(n)];
    return w && w->ShownByUser;
}
void run(MainWindow& f, const char* item) {
    f.action(item)->trigger();
}

// Starts the frame on a case file written from cs.
MainWindow& startWith(AppSession& s, const CaseData& cs) {
    const QString path = s.path("case.PVZ");
    if (!pvz::test::writeCaseFile(path, cs)) qFatal("cannot write the test case");
    MainWindow& f = s.start({path});
    ensureResultsWindows(f);
    return f;
}

// Every number of a report (the text after each TAB).
std::vector<double> reportNumbers(const std::string& report) {
    std::vector<double> out;
    for (const QString& line : QString::fromStdString(report).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split('\t');
        for (qsizetype k = 1; k < cells.size(); ++k) {
            bool ok = false;
            const double v = cells[k].toDouble(&ok);
            if (ok) out.push_back(v);
        }
    }
    return out;
}

QStringList fieldTexts(int window) {
    QStringList r;
    InputWindow* f = inputWindow(window);
    for (int i = 1; i <= f->rowCount(); ++i) {
        const InputRow& it = f->Rows[static_cast<std::size_t>(i)];
        r << (it.Kind == ChoiceRow ? it.Choice->currentText() : it.Field->text()) + " " + it.Unit->text();
    }
    return r;
}

} // namespace

class TestCaseCommands : public QObject {
    Q_OBJECT
private slots:
    void flagsAfterEachCommand_data();
    void flagsAfterEachCommand();
    void editedFieldInvalidatesResults();
    void systemKindShowsItsOwnSlice();
    void arrayKindKeepsSharedItems();
    void economicsOffAndOn();
    void unitSwitchThereAndBack();
    void unitSwitchCommitsFirst();
    void unitSwitchAllOrNothing();
    void calculateCommitsFocusedField();
    void calculateReportsMissingSeries();
    void calculateRefusesAnImpossibleConcentrator();
    void runMenuCommits();
    void checkMarks();
    void captionNamesSystemKind_data();
    void captionNamesSystemKind();
    void calculateMatchesCommandLine();
};

// Starting from fresh results of the default-like case (utility interface, flat-plate, SI,
// economics on), one command, then the flags and the results windows.
void TestCaseCommands::flagsAfterEachCommand_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fileChanged");
    QTest::addColumn<bool>("resultsValid");
    QTest::addColumn<bool>("shown");
    QTest::newRow("SI units again") << "actionSIUnits" << false << true << true;
    QTest::newRow("English units") << "actionEnglishUnits" << true << false << false;
    QTest::newRow("economics on again") << "actionEconomicsOn" << false << true << true;
    QTest::newRow("economics off") << "actionEconomicsOff" << true << true << true;
    QTest::newRow("same system kind") << "actionUtilityInterface" << false << true << true;
    QTest::newRow("battery storage") << "actionBatteryStorage" << true << false << false;
    QTest::newRow("stand-alone") << "actionStandAlone" << true << false << false;
    QTest::newRow("same array kind") << "actionFlatPlateArray" << false << true << true;
    QTest::newRow("CPC array") << "actionCPCArray" << true << false << false;
    QTest::newRow("two-axis array") << "actionTwoAxisArray" << true << false << false;
    QTest::newRow("calculate again") << "actionCalculate" << false << true << true;
}

void TestCaseCommands::flagsAfterEachCommand() {
    QFETCH(QString, item);
    QFETCH(bool, fileChanged);
    QFETCH(bool, resultsValid);
    QFETCH(bool, shown);
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, true));
    run(f, "actionCalculate");
    QVERIFY(AppSession::messages().empty());
    QVERIFY(state().run.resultsValid);
    QVERIFY(!state().run.fileChanged);
    QVERIFY(resultsShown(3) && resultsShown(4));

    f.action(item)->trigger();
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(state().run.fileChanged, fileChanged);
    QCOMPARE(state().run.resultsValid, resultsValid);
    QCOMPARE(resultsShown(3), shown);
    // Economics off: the economics results go with the economics, the performance stays.
    QCOMPARE(resultsShown(4), shown && item != "actionEconomicsOff");
    QVERIFY(inputWindow(1));
}

void TestCaseCommands::editedFieldInvalidatesResults() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, false));
    run(f, "actionCalculate");
    QVERIFY(state().run.resultsValid);
    QVERIFY(!resultsShown(4)); // economics off: its window stays hidden
    test::enterText(field(1, 2), "47");
    QVERIFY(commitFocusedField() && field(1, 2)->commit());
    QVERIFY(state().run.fileChanged);
    QVERIFY(!state().run.resultsValid);
    QVERIFY(!resultsShown(3));
}

// Each system kind has its own slice: switching shows the values last stored for that kind.
void TestCaseCommands::systemKindShowsItsOwnSlice() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, false));
    QCOMPARE(inputWindow(1)->rowCount(), 8 + 3);
    test::enterText(field(1, 2), "41");
    QVERIFY(field(1, 2)->commit());

    run(f, "actionBatteryStorage");
    QCOMPARE(inputWindow(1)->title(), QString("Battery Storage System"));
    QCOMPARE(inputWindow(1)->rowCount(), 10 + 3);
    QCOMPARE(field(1, 2)->text(), QString("45.0"));
    QCOMPARE(field(1, 9)->text(), QString("100.0"));
    QCOMPARE(state().cs.windowType[1], std::int16_t(2));
    QCOMPARE(appWindows().LastInputWindow.data(), static_cast<ChildWindow*>(inputWindow(1)));

    run(f, "actionUtilityInterface");
    QCOMPARE(field(1, 2)->text(), QString("41.0"));
    QCOMPARE(inputWindow(1)->title(), QString("Utility Interface System"));

    run(f, "actionStandAlone");
    QCOMPARE(inputWindow(1)->title(), QString("Stand-Alone System"));
    QCOMPARE(state().cs.windowType[1], std::int16_t(3));
    // Calculate uses the kind of window 1.
    run(f, "actionCalculate");
    QCOMPARE(state().calc.systemType, std::int16_t(3));
    QVERIFY(state().run.resultsValid);
}

// The array rows of every kind share the items after the system rows; a row shows the value of
// the row of the same label just shown, else what it had, else its kind's own value.
void TestCaseCommands::arrayKindKeepsSharedItems() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, true));
    run(f, "actionCPCArray");
    QCOMPARE(state().cs.arrayKind, std::int16_t(2));
    QCOMPARE(inputWindow(1)->rowCount(), 8 + 6);
    QCOMPARE(inputWindow(1)->Rows[12].Kind, int(ChoiceRow));
    QCOMPARE(field(1, 9)->text(), QString("20.00")); // the area, as for the flat-plate array
    QVERIFY(inputWindow(2));                         // the economics window keeps working
    run(f, "actionOneAxisArray");
    QCOMPARE(inputWindow(1)->rowCount(), 8 + 4);
    QCOMPARE(inputWindow(1)->Rows[12].Kind, int(NumberRow));
    // Rows of another label start from the kind's own values: the CPC's axis orientation (EW)
    // does not become the one-axis concentration ratio, nor its slope the axis slope.
    QCOMPARE(field(1, 9)->text(), QString("20.00"));
    QCOMPARE(field(1, 10)->text(), QString("40"));
    QCOMPARE(field(1, 12)->text(), QString("1"));
    test::enterText(field(1, 12), "3");
    QVERIFY(field(1, 12)->commit());
    // The two-axis "Concentration Ratio" is the one-axis row of that label, one place up.
    run(f, "actionTwoAxisArray");
    QCOMPARE(field(1, 10)->text(), QString("3"));
    // The CPC comes back with what it had: EW, not the concentration of 3 held in its place.
    run(f, "actionCPCArray");
    QCOMPARE(inputWindow(1)->Rows[12].Choice->currentIndex(), 0);
    QCOMPARE(field(1, 13)->text(), QString("2"));
}

void TestCaseCommands::economicsOffAndOn() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, true));
    test::enterText(field(2, 1), "650");
    QVERIFY(field(2, 1)->commit());
    run(f, "actionEconomicsOff");
    QVERIFY(!inputWindow(2));
    QCOMPARE(state().cs.windowType[2], std::int16_t(0));
    run(f, "actionCalculate");
    QVERIFY(state().run.resultsValid);
    QVERIFY(resultsShown(3));
    QVERIFY(!resultsShown(4));
    state().run.fileChanged = false;
    run(f, "actionEconomicsOn");
    QVERIFY(inputWindow(2));
    QCOMPARE(field(2, 1)->text(), QString("650"));
    QCOMPARE(state().cs.windowType[2], std::int16_t(1));
    QVERIFY(state().run.fileChanged);
    QCOMPARE(f.mdiArea()->activeSubWindow(), static_cast<QMdiSubWindow*>(inputWindow(2)));
}

// SI -> English -> SI: every field shows what it showed, the stored values come back to
// six-figure accuracy and the calculation gives the same numbers.
void TestCaseCommands::unitSwitchThereAndBack() {
    AppSession s;
    CaseData cs = pvz::testfix::frameCase(1, true);
    // A temperature given per month travels with its row.
    MonthArray a{};
    a[0] = ownerKey(1, 1, 4);
    for (int m = 1; m <= 12; ++m) a[static_cast<std::size_t>(m)] = 20 + m;
    cs.monthlySeries[2] = a;
    cs.params.set(1, 1, 4, -992);
    MainWindow& f = startWith(s, cs);
    run(f, "actionCalculate");
    QVERIFY(AppSession::messages().empty());
    const std::string before = formatCalcReport(state(), true);
    const QStringList texts1 = fieldTexts(1), texts2 = fieldTexts(2);
    const CaseData stored = state().cs;
    const double lat = state().loc.weather.latitude;
    state().cs.specialSeries[3][4] = 7.5;

    run(f, "actionEnglishUnits");
    // The load (W) and the special series are not converted.
    QVERIFY(state().cs.load == stored.load);
    QCOMPARE(state().cs.specialSeries[3][4], 7.5);
    QCOMPARE(state().cs.unitSystem, Eng);
    QCOMPARE(field(1, 2)->text(), QString("113.0"));  // 45 C
    QCOMPARE(field(1, 9)->text(), QString("215.29")); // 20 m^2
    QCOMPARE(field(2, 1)->text(), QString("46"));     // 500 $/m^2
    QCOMPARE(field(1, 4)->text(), QString("Monthly"));
    QVERIFY(std::fabs((*state().cs.monthlySeries[2])[1] - (21 / 0.555556 + 32)) < 1e-6);
    run(f, "actionCalculate");
    QVERIFY(AppSession::messages().empty());

    run(f, "actionSIUnits");
    QCOMPARE(fieldTexts(1), texts1);
    QCOMPARE(fieldTexts(2), texts2);
    for (int window = 1; window <= 2; ++window)
        for (int i = 0; i <= 30; ++i) {
            const double x = stored.params.get(window, 1, i), y = state().cs.params.get(window, 1, i);
            QVERIFY2(std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)),
                     qPrintable(QString("%1 %2").arg(window).arg(i)));
        }
    for (int m = 1; m <= 12; ++m)
        QVERIFY(std::fabs((*state().cs.monthlySeries[2])[static_cast<std::size_t>(m)] - (20 + m)) < 1e-4);
    QCOMPARE(state().loc.weather.latitude, lat);
    run(f, "actionCalculate");
    const auto x = reportNumbers(before), y = reportNumbers(formatCalcReport(state(), true));
    QCOMPARE(x.size(), y.size());
    for (std::size_t k = 0; k < x.size(); ++k)
        QVERIFY2(std::fabs(x[k] - y[k]) <= 1e-5 * std::max(1.0, std::fabs(x[k])),
                 qPrintable(QString::number(k)));
}

// The switch stores only committed values: the focused entry is committed first, and a refused
// one stops the switch.
void TestCaseCommands::unitSwitchCommitsFirst() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, false));
    pvz::test::focusInputField(f, 1, 2);
    typeInto(field(1, 2), "x");
    run(f, "actionEnglishUnits");
    QCOMPARE(state().cs.unitSystem, SI);
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("Illegal characters have been entered."));
    typeInto(field(1, 2), "50");
    run(f, "actionEnglishUnits");
    QCOMPARE(state().cs.unitSystem, Eng);
    QCOMPARE(field(1, 2)->text(), QString("122.0"));
}

// A value that would not fit the stored format after conversion stops the whole switch.
void TestCaseCommands::unitSwitchAllOrNothing() {
    AppSession s;
    CaseData cs = pvz::testfix::frameCase(1, true);
    cs.params.set(1, 1, 9, 1.6e37); // m^2: the value in ft^2 is beyond the format
    MainWindow& f = startWith(s, cs);
    const CaseData before = state().cs;
    run(f, "actionEnglishUnits");
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QVERIFY2(AppSession::messages()[0].text.contains("Array area"),
             qPrintable(AppSession::messages()[0].text));
    QCOMPARE(state().cs.unitSystem, SI);
    QVERIFY(state().cs.params == before.params);
    QVERIFY(!state().run.fileChanged);
    QCOMPARE(field(1, 2)->text(), QString("45.0"));
    QCOMPARE(inputWindow(1)->Rows[2].Unit->text(), QString("°C"));
}

void TestCaseCommands::calculateCommitsFocusedField() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, true));
    run(f, "actionCalculate");
    QVERIFY(state().run.resultsValid);
    AppSession::clearRequests();

    pvz::test::focusInputField(f, 1, 3);
    typeInto(field(1, 3), "5");
    QTest::keyClick(field(1, 3), Qt::Key_F2);
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("This parameter must be > 0 and <= 1"));
    QCOMPARE(AppSession::messages()[0].title, QString("Error"));
    QCOMPARE(state().cs.params.get(1, 1, 3), roundToReal48(0.12));
    QVERIFY(state().run.resultsValid); // the old results stay, since nothing was stored
    AppSession::clearRequests();

    typeInto(field(1, 3), "0.2");
    QTest::keyClick(field(1, 3), Qt::Key_F2);
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(state().cs.params.get(1, 1, 3), roundToReal48(0.2));
    QVERIFY(state().run.resultsValid);
    QVERIFY(resultsShown(3) && resultsShown(4));
    // The results are those of the value on screen.
    AppState ref;
    ref.cs = state().cs;
    ref.loc = state().loc;
    prepareCaseForCalculation(ref);
    std::string err;
    QVERIFY(runPerformanceCalculation(ref, err) && runEconomicsCalculation(ref, err));
    QCOMPARE(formatCalcReport(state(), true), formatCalcReport(ref, true));
}

void TestCaseCommands::calculateReportsMissingSeries() {
    AppSession s;
    CaseData cs = pvz::testfix::frameCase(1, false);
    cs.params.set(1, 1, 8, -997); // names slot 7, which holds no series
    MainWindow& f = startWith(s, cs);
    QCOMPARE(field(1, 8)->text(), QString(InputWindow::MissingSeriesText));
    QVERIFY(field(1, 8)->MissingSeries);
    inputWindow(1)->copyWindow();
    run(f, "actionCalculate");
    const auto boxes = AppSession::messages();
    QCOMPARE(boxes.size(), std::size_t(1));
    QVERIFY2(boxes[0].text.contains("% standard deviation of load"), qPrintable(boxes[0].text));
    QVERIFY(!state().run.resultsValid);
    QVERIFY(!resultsShown(3) && !resultsShown(4));
    QCOMPARE(state().cs.params.get(1, 1, 8), -997.0);
}

// A CPC concentrating more than 1/sin of its acceptance half-angle is refused at Calculate with
// the calculation's words, and the ratio's field gets the focus; at the limit (2 at 30°, where a
// CPC starts) and just inside it the case is calculated. A ratio of 0 is refused by the field.
void TestCaseCommands::calculateRefusesAnImpossibleConcentrator() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, false));
    run(f, "actionCPCArray");
    constexpr int Ratio = 13, HalfAngle = 14;
    QCOMPARE(inputWindow(1)->Rows[Ratio].Label->text(), QString("Concentration ratio"));
    QCOMPARE(state().cs.params.get(1, 1, Ratio), 2.0);
    QCOMPARE(state().cs.params.get(1, 1, HalfAngle), 30.0);
    run(f, "actionCalculate");
    QVERIFY(AppSession::messages().empty());
    QVERIFY(state().run.resultsValid);

    const struct {
        const char* ratio;
        const char* halfAngle;
        QString refusal; // empty: calculated
    } cases[] = {
        {"2", "40",
         "Concentration ratio 2 is more than a CPC with an acceptance half-angle of 40° can reach: the "
         "largest "
         "ratio allowed is 1.55572 (1/sin 40°, the limit of an ideal concentrator)."},
        {"2", "30", {}},
        {"2.9238", "20", {}},
        {"2.92381", "20",
         "Concentration ratio 2.92381 is more than a CPC with an acceptance half-angle of 20° can reach: the "
         "largest ratio allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator)."},
        {"5", "20",
         "Concentration ratio 5 is more than a CPC with an acceptance half-angle of 20° can reach: the "
         "largest "
         "ratio allowed is 2.9238 (1/sin 20°, the limit of an ideal concentrator)."},
    };
    for (const auto& c : cases) {
        AppSession::clearRequests();
        pvz::test::typeIntoField(f, 1, HalfAngle, c.halfAngle);
        pvz::test::typeIntoField(f, 1, Ratio, c.ratio);
        QTest::keyClick(field(1, Ratio), Qt::Key_F2);
        const auto boxes = AppSession::messages();
        if (c.refusal.isEmpty()) {
            QVERIFY2(boxes.empty(), c.ratio);
            QVERIFY(state().run.resultsValid);
            continue;
        }
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].title, QString("Error"));
        QCOMPARE(boxes[0].text, c.refusal);
        QVERIFY(!state().run.resultsValid);
        QVERIFY(!resultsShown(3));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field(1, Ratio)));
    }

    // 0 is refused in the field itself, and the stored ratio stays
    AppSession::clearRequests();
    pvz::test::typeIntoField(f, 1, Ratio, "0");
    QVERIFY(!field(1, Ratio)->commit());
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("This parameter must have a positive value."));
    QCOMPARE(state().cs.params.get(1, 1, Ratio), 5.0);
}

void TestCaseCommands::runMenuCommits() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(1, true));
    pvz::test::focusInputField(f, 1, 2);
    typeInto(field(1, 2), "");
    emit f.menu("menuRun")->aboutToShow();
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("This field is empty"));
    QVERIFY(field(1, 2)->HasError);
    QCOMPARE(state().cs.params.get(1, 1, 2), 45.0);
    AppSession::clearRequests();
    typeInto(field(1, 2), "44");
    emit f.menu("menuRun")->aboutToShow();
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(state().cs.params.get(1, 1, 2), 44.0);
}

void TestCaseCommands::checkMarks() {
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(2, true));
    run(f, "actionCPCArray");
    emit f.menu("menuSystem")->aboutToShow();
    emit f.menu("menuPreferences")->aboutToShow();
    const std::pair<const char*, bool> expected[] = {
        {"actionUtilityInterface", false}, {"actionBatteryStorage", true}, {"actionStandAlone", false},
        {"actionFlatPlateArray", false},   {"actionCPCArray", true},       {"actionOneAxisArray", false},
        {"actionTwoAxisArray", false},     {"actionSIUnits", true},        {"actionEnglishUnits", false},
        {"actionEconomicsOn", true},       {"actionEconomicsOff", false},
    };
    for (const auto& [name, on] : expected) QVERIFY2(f.action(name)->isChecked() == on, name);
}

void TestCaseCommands::captionNamesSystemKind_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("array");
    const char* const titles[] = {"", "Utility Interface System", "Battery Storage System",
                                  "Stand-Alone System"};
    for (int system = 1; system <= 3; ++system)
        for (int array = 1; array <= 4; ++array)
            QTest::addRow("%s, array kind %d", titles[system], array) << system << array;
}

// The system window's caption names the system kind in use whatever array kind is chosen after
// it, and so does the case saved and opened again.
void TestCaseCommands::captionNamesSystemKind() {
    QFETCH(int, system);
    QFETCH(int, array);
    const char* const systemItems[] = {"", "actionUtilityInterface", "actionBatteryStorage",
                                       "actionStandAlone"};
    const char* const arrayItems[] = {"", "actionFlatPlateArray", "actionCPCArray", "actionOneAxisArray",
                                      "actionTwoAxisArray"};
    const QString titles[] = {"", "Utility Interface System", "Battery Storage System", "Stand-Alone System"};
    AppSession s;
    MainWindow& f = startWith(s, pvz::testfix::frameCase(system == 1 ? 2 : 1, false));
    const QString path = s.path("case.PVZ");
    run(f, systemItems[system]);
    run(f, arrayItems[array == 1 ? 2 : 1]); // the array kind changes twice
    run(f, arrayItems[array]);
    QCOMPARE(inputWindow(1)->title(), titles[system]);
    QCOMPARE(inputWindow(1)->fullCaption(), path + " - " + titles[system]);
    emit f.menu("menuSystem")->aboutToShow();
    for (int k = 1; k <= 3; ++k) QCOMPARE(f.action(systemItems[k])->isChecked(), k == system);

    f.action("actionSave")->trigger();
    Dialogs::setNextFileName(path);
    run(f, "actionOpen");
    QCOMPARE(state().cs.windowType[1], std::int16_t(system));
    QCOMPARE(inputWindow(1)->fullCaption(), path + " - " + titles[system]);
}

// F2 on the default case gives the numbers of the command-line calculator.
void TestCaseCommands::calculateMatchesCommandLine() {
    const QString tool = QString::fromUtf8(PVZ_PROGRAM_DIR) + "/pvz-calc";
    if (!QFile::exists(tool)) QSKIP("pvz-calc was not built");
    AppSession s;
    MainWindow& f = s.start();
    ensureResultsWindows(f);
    const bool econ = state().cs.windowType[2] == 1;
    QProcess p;
    p.start(tool, {s.path("Defaults.PVZ")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray expected = p.readAllStandardOutput();

    pvz::test::focusInputField(f, 1, 2);
    QTest::keyClick(field(1, 2), Qt::Key_F2);
    QVERIFY(AppSession::messages().empty());
    QVERIFY(state().run.resultsValid);
    QCOMPARE(QByteArray::fromStdString(formatCalcReport(state(), econ)), expected);
    QVERIFY(!state().run.fileChanged);
}

QTEST_MAIN(TestCaseCommands)
#include "tst_inputwindow_commands.moc"
