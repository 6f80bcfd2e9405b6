// The monthly values dialog on real input windows: first series, re-opening, Constant, slot
// re-use and release across fields, the special series, refused entries, all slots in use, and
// series that survive a case file.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "app/monthlydialog.h"
#include "gui/childwindow.h"
#include "gui/dialogs.h"
#include "model/casefile.h"
#include "model/real48.h"
#include "model/series.h"
#include "model/uihooks.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <cmath>
#include <memory>

using namespace pvz;

namespace {

// A utility-interface system with a flat-plate array and economics, with the window values.
CaseData makeCase() {
    return testfix::windowCase(1, 1, true);
}

// Both input windows and the dialog on one state.
struct Fixture {
    AppState st;
    CaseDocument doc{st};
    RecordingUiHooks hooks;
    QMainWindow main;
    QMdiArea* area;
    std::unique_ptr<InputWindow> w1, w2;
    ChildWindow* results = nullptr;
    std::unique_ptr<MonthlyDialog> dlg;

    explicit Fixture(const CaseData& cs = makeCase()) : area(new QMdiArea) {
        appWindows() = AppWindows{};
        setUiHooks(&hooks);
        st.cs = cs;
        st.run.resultsValid = true;
        main.setCentralWidget(area);
        main.resize(900, 900);
        makeResultsWindowsFollow(doc, &main);
        build();
        results = new ChildWindow(3);
        area->addSubWindow(results);
        windowTable()[3] = results;
        results->showWindow();
        dlg = std::make_unique<MonthlyDialog>(doc, &main);
    }
    ~Fixture() {
        dlg.reset();
        w2.reset();
        w1.reset();
        setUiHooks(nullptr);
        appWindows() = AppWindows{};
    }
    void build() {
        w2.reset();
        w1.reset();
        for (int window : {1, 2}) test::openInputWindow(window == 1 ? w1 : w2, doc, area, window);
    }
    NumberField* field(int window, int item) {
        return (window == 1 ? w1 : w2)->Rows[static_cast<std::size_t>(item)].Field;
    }
    // Opens the dialog for a field as the opener does, without running it modally.
    bool open(NumberField* f) {
        dlg->CurrentField = f;
        return dlg->activate();
    }
    QString row(int i) const { return dlg->ValueFields[static_cast<std::size_t>(i)]->text(); }
    // Row i as the user types t into it.
    void setRow(int i, const QString& t) {
        QLineEdit* e = dlg->ValueFields[static_cast<std::size_t>(i)];
        e->setText(t);
        e->setModified(true);
    }
    void setMonths(double base) {
        for (int i = 1; i <= 12; ++i) setRow(i, QString::number(base + i));
    }
    void takeFlags() {
        st.run.fileChanged = false;
        st.run.resultsValid = true;
        results->showWindow();
    }
    void fillOtherOwners(int free) {
        for (int k = 1; k <= NumMonthlySlots; ++k) {
            st.cs.monthlySeries[k].emplace();
            st.cs.monthlySeries[k]->fill(0);
            (*st.cs.monthlySeries[k])[0] = k == free ? -1 : 2200 + k;
        }
    }
};

} // namespace

class TestMonthly : public QObject {
    Q_OBJECT
private slots:
    void firstSeriesOfAParameter() {
        Fixture f;
        NumberField* eff = f.field(1, 3); // "Array reference efficiency", three decimals
        test::enterText(eff, "0.500");    // typed, not committed: the dialog starts from the stored value
        QVERIFY(f.open(eff));
        QCOMPARE(f.dlg->N, 12);
        QCOMPARE(f.dlg->windowTitle(), QString("Array reference efficiency"));
        QCOMPARE(f.dlg->ValueLabels[1]->text(), QString("Jan"));
        QCOMPARE(f.dlg->ValueLabels[12]->text(), QString("Dec"));
        for (int i = 1; i <= 12; ++i) QCOMPARE(f.row(i), QString("0.120"));
        for (int k = 1; k <= NumMonthlySlots; ++k) QVERIFY(!f.st.cs.monthlySeries[k]); // nothing taken yet

        // Cancel leaves the field as it was.
        f.dlg->reject();
        QCOMPARE(eff->SeriesNo, 0);
        QVERIFY(!eff->IsMonthly);
        for (int k = 1; k <= NumMonthlySlots; ++k) QVERIFY(!f.st.cs.monthlySeries[k]);

        QVERIFY(f.open(eff));
        for (int i = 1; i <= 12; ++i) f.setRow(i, QString::number(0.1 + i / 100.0));
        f.dlg->okClicked();
        QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
        QCOMPARE(eff->text(), QString("Monthly"));
        QVERIFY(eff->IsMonthly);
        QCOMPARE(eff->SeriesNo, 1);
        QCOMPARE(f.st.cs.params.get(1, 1, 3), -991.0);
        QCOMPARE((*f.st.cs.monthlySeries[1])[0], 1103.0);
        QCOMPARE((*f.st.cs.monthlySeries[1])[7], roundToReal48(0.17));
        // A change of the case like any other.
        QVERIFY(f.st.run.fileChanged);
        QVERIFY(!f.st.run.resultsValid);
        QVERIFY(!f.results->ShownByUser);

        // Opened again: its own values, no second slot.
        f.takeFlags();
        QVERIFY(f.open(eff));
        QCOMPARE(f.row(7), QString("0.170"));
        f.dlg->okClicked();
        QCOMPARE(eff->SeriesNo, 1);
        QVERIFY(!f.st.cs.monthlySeries[2]);
        QVERIFY(!f.st.run.fileChanged); // nothing differs
        QVERIFY(f.st.run.resultsValid);
    }

    void constantReleasesTheSlotForTheNextField() {
        Fixture f;
        NumberField* eff = f.field(1, 3);
        NumberField* sdev = f.field(1, 8);
        QVERIFY(f.open(eff));
        f.setMonths(0);
        f.setRow(1, "0.2");
        for (int i = 2; i <= 12; ++i) f.setRow(i, "0.3");
        f.dlg->okClicked();
        QCOMPARE(eff->SeriesNo, 1);

        f.takeFlags();
        QVERIFY(f.open(eff));
        f.setRow(1, " 0.25"); // shown exactly as typed
        f.dlg->constantClicked();
        QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
        QCOMPARE(eff->text(), QString(" 0.25"));
        QVERIFY(!eff->IsMonthly);
        QCOMPARE(eff->SeriesNo, 0);
        QCOMPARE(f.st.cs.params.get(1, 1, 3), roundToReal48(0.25));
        QCOMPARE((*f.st.cs.monthlySeries[1])[0], -1.0);
        QVERIFY(f.st.run.fileChanged);

        // Another parameter takes the released slot.
        QVERIFY(f.open(sdev));
        f.setMonths(10);
        f.dlg->okClicked();
        QCOMPARE(sdev->SeriesNo, 1);
        QCOMPARE((*f.st.cs.monthlySeries[1])[0], 1108.0);
        QCOMPARE(f.st.cs.params.get(1, 1, 8), -991.0);
        QVERIFY(!f.st.cs.monthlySeries[2]);
    }

    void twoSlotsOfOneOwner() {
        CaseData cs = makeCase();
        for (int k : {2, 4}) {
            cs.monthlySeries[k].emplace();
            cs.monthlySeries[k]->fill(0.1);
            (*cs.monthlySeries[k])[0] = 1103;
        }
        cs.params.set(1, 1, 3, -994.0);
        Fixture f(cs);
        NumberField* eff = f.field(1, 3);
        QCOMPARE(eff->SeriesNo, 4);
        QVERIFY(f.open(eff));
        f.dlg->okClicked();
        QCOMPARE((*f.st.cs.monthlySeries[2])[0], -1.0);
        QCOMPARE((*f.st.cs.monthlySeries[4])[0], 1103.0);
    }

    void depreciationSchedule() {
        Fixture f;
        NumberField* dep = f.field(2, 20);
        QCOMPARE(dep->TestType, 18);
        QVERIFY(f.open(dep));
        QCOMPARE(f.dlg->N, 10);
        QCOMPARE(f.dlg->ValueLabels[1]->text(), QString("Year 1"));
        QCOMPARE(f.dlg->ValueLabels[10]->text(), QString("Year 10"));
        QVERIFY(f.dlg->ValueFields[11]->isHidden());
        QVERIFY(f.dlg->ValueFields[12]->isHidden());
        // A refused year is named by its row.
        for (int i = 1; i <= 10; ++i) f.setRow(i, i == 3 ? QString("x") : QString::number(i * 2));
        f.dlg->okClicked();
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        QVERIFY2(f.hooks.boxes[0].text.starts_with("Year 3: "), f.hooks.boxes[0].text.c_str());
        f.setRow(3, "6");
        f.dlg->okClicked();
        QCOMPARE(dep->text(), QString("Schedule"));
        QCOMPARE(dep->SeriesNo, 18);
        QCOMPARE(f.st.cs.params.get(2, 1, 20), -1008.0);
        QCOMPARE(f.st.cs.specialSeries[3][10], 20.0);
        for (int k = 1; k <= NumMonthlySlots; ++k) QVERIFY(!f.st.cs.monthlySeries[k]);

        QVERIFY(f.open(dep));
        QCOMPARE(f.row(4), QString("8")); // no decimals on this row
        f.setRow(1, "7");
        f.dlg->constantClicked();
        QCOMPARE(f.st.cs.params.get(2, 1, 20), 7.0);
        QCOMPARE(f.st.cs.specialSeries[3][10], 20.0);
        QCOMPARE(dep->text(), QString("7"));
    }

    // Each row shows its value as held (the digits the value has; a value a unit switch
    // converted with the row's decimals) and only a row the user edits is stored: OK without
    // a change, or with another row edited, keeps every value to the last digit and marks
    // nothing changed; a shown text typed again is stored as typed.
    void valuesAsHeld_data() {
        QTest::addColumn<int>("series"); // 18: the depreciation schedule; else a monthly row
        QTest::addColumn<QList<double>>("held");
        QTest::addColumn<bool>("converted"); // the values went through a switch to English units
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("action"); // "ok", "other row", "retype"
        const QList<double> schedule{20, 32, 19.2, 11.52, 11.52, 5.76, 0, 0, 0, 0};
        const QStringList scheduleShown{"20", "32", "19.2", "11.52", "11.52", "5.76", "0", "0", "0", "0"};
        const QList<double> efficiency{0.1234567, 0.12, 0.125, 0.1234, 0.1, 0.1,
                                       0.1,       0.1,  0.1,   0.1,    0.1, 0.1};
        const QStringList efficiencyShown{"0.1234567", "0.120", "0.125", "0.1234", "0.100", "0.100",
                                          "0.100",     "0.100", "0.100", "0.100",  "0.100", "0.100"};
        const QList<double> noct{20, 41.25, 40.25, 20, 20, 20, 20, 20, 20, 20, 20, 20};
        const QStringList noctShown{"68.0", "106.2", "104.4", "68.0", "68.0", "68.0",
                                    "68.0", "68.0",  "68.0",  "68.0", "68.0", "68.0"};
        for (const char* action : {"ok", "other row", "retype"}) {
            QTest::addRow("schedule, %s", action) << 18 << schedule << false << scheduleShown << action;
            QTest::addRow("7 digits, %s", action) << 3 << efficiency << false << efficiencyShown << action;
            QTest::addRow("converted, %s", action) << 2 << noct << true << noctShown << action;
        }
    }
    void valuesAsHeld() {
        QFETCH(int, series);
        QFETCH(QList<double>, held);
        QFETCH(bool, converted);
        QFETCH(QStringList, shown);
        QFETCH(QString, action);
        CaseData cs = makeCase();
        const int window = series == 18 ? 2 : 1;
        if (series == 18) {
            cs.params.set(2, 1, 20, -1008);
            for (int i = 1; i <= 10; ++i)
                cs.specialSeries[3][static_cast<std::size_t>(i)] = roundToReal48(held[i - 1]);
        } else {
            MonthArray a{};
            a[0] = ownerKey(1, 1, series);
            for (int i = 1; i <= 12; ++i) a[static_cast<std::size_t>(i)] = roundToReal48(held[i - 1]);
            cs.monthlySeries[1] = a;
            cs.params.set(1, 1, series, -991);
        }
        Fixture f(cs);
        if (converted) QVERIFY(f.doc.setUnitSystem(Eng));
        f.takeFlags();
        const CaseData before = f.st.cs;
        NumberField* field = f.field(window, series == 18 ? 20 : series);
        QVERIFY(f.open(field));
        QCOMPARE(f.dlg->N, int(shown.size()));
        for (int i = 1; i <= f.dlg->N; ++i) QCOMPARE(f.row(i), shown[i - 1]);
        // The copy shows the series as the dialog does.
        f.w1->copyWindow();
        if (window == 2) f.w2->copyWindow();
        QVERIFY2(QString::fromStdString(f.hooks.clipboard).contains(shown.join("  ") + "  \r"),
                 f.hooks.clipboard.c_str());

        if (action == "other row") f.setRow(f.dlg->N, shown.last()); // the last row retyped as shown
        if (action == "retype")
            for (int i = 1; i <= f.dlg->N; ++i) f.setRow(i, shown[i - 1]);
        f.dlg->okClicked();
        QCOMPARE(f.dlg->result(), int(QDialog::Accepted));
        const MonthArray& after = series == 18 ? f.st.cs.specialSeries[3] : *f.st.cs.monthlySeries[1];
        const MonthArray& was = series == 18 ? before.specialSeries[3] : *before.monthlySeries[1];
        bool changed = false;
        for (int i = 1; i <= f.dlg->N; ++i) {
            const bool typed = action == "retype" || (action == "other row" && i == f.dlg->N);
            const double expected =
                typed ? roundToReal48(shown[i - 1].toDouble()) : was[static_cast<std::size_t>(i)];
            QCOMPARE(after[static_cast<std::size_t>(i)], expected);
            changed = changed || expected != was[static_cast<std::size_t>(i)];
        }
        // Only the converted values, typed as shown, change.
        QCOMPARE(changed, converted && action != "ok");
        QCOMPARE(f.st.run.fileChanged, changed);
        QCOMPARE(f.st.run.resultsValid, !changed);
        if (!changed) QVERIFY(f.st.cs.params == before.params);
    }

    // The depreciation schedule of a commercial system: OK without a change leaves the schedule
    // (and so the economics) as the user typed it.
    void depreciationScheduleSurvivesOk() {
        Fixture f;
        NumberField* dep = f.field(2, 20);
        QVERIFY(f.open(dep));
        const QStringList typed{"20", "32", "19.2", "11.52", "11.52", "5.76", "0", "0", "0", "0"};
        for (int i = 1; i <= 10; ++i) f.setRow(i, typed[i - 1]);
        f.dlg->okClicked();
        const MonthArray schedule = f.st.cs.specialSeries[3];
        for (int round = 0; round < 3; ++round) {
            QVERIFY(f.open(dep));
            for (int i = 1; i <= 10; ++i) QCOMPARE(f.row(i), typed[i - 1]);
            f.takeFlags();
            f.dlg->okClicked();
            QCOMPARE(f.st.cs.specialSeries[3], schedule);
            QVERIFY(!f.st.run.fileChanged);
        }
        double sum = 0;
        for (int i = 1; i <= 10; ++i) sum += f.st.cs.specialSeries[3][static_cast<std::size_t>(i)];
        QVERIFY(std::fabs(sum - 100) < 1e-9);
        // Constant on the first row left as it is: the value held, not its text.
        f.st.cs.specialSeries[3][1] = roundToReal48(20.123456789);
        QVERIFY(f.open(dep));
        QCOMPARE(f.row(1), QString("20.123456789"));
        f.dlg->constantClicked();
        QCOMPARE(f.st.cs.params.get(2, 1, 20), roundToReal48(20.123456789));
        QCOMPARE(dep->text(), QString("20.123456789"));
    }

    void monthlySlotSixteenStaysMonthly() {
        Fixture f;
        f.fillOtherOwners(16);
        NumberField* sdev = f.field(1, 8);
        QVERIFY(f.open(sdev));
        f.setMonths(20);
        f.dlg->okClicked();
        QCOMPARE(sdev->SeriesNo, 16);
        QCOMPARE(f.st.cs.params.get(1, 1, 8), -1006.0);
        QCOMPARE(sdev->text(), QString("Monthly"));
        QVERIFY(f.open(sdev));
        QCOMPARE(f.dlg->N, 12);
        QCOMPARE(f.row(12), QString("32.00"));
    }

    void refusedEntries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "This field is empty";
        QTest::newRow("letter") << "0.1a"
                                << "Illegal characters have been entered.";
        QTest::newRow("range") << "1.5"
                               << "This parameter must be > 0 and <= 1";
        QTest::newRow("zero") << "0"
                              << "This parameter must be > 0 and <= 1";
    }
    void refusedEntries() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.main.show();
        NumberField* eff = f.field(1, 3);
        QVERIFY(f.open(eff));
        f.dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(f.dlg.get()));
        f.setRow(5, text);
        f.dlg->okClicked();
        QVERIFY(f.dlg->isVisible());
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        // The month is named: the box hides the field it means.
        QCOMPARE(QString::fromStdString(f.hooks.boxes[0].text), "May: " + message);
        QCOMPARE(f.hooks.beeps, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dlg->ValueFields[5]));
        QCOMPARE(f.dlg->ValueFields[5]->selectedText(), text);
        QCOMPARE(eff->SeriesNo, 0);
        QCOMPARE(f.st.cs.params.get(1, 1, 3), roundToReal48(0.12));
        for (int k = 1; k <= NumMonthlySlots; ++k) QVERIFY(!f.st.cs.monthlySeries[k]);

        // Constant checks its row the same way.
        f.setRow(1, text);
        f.dlg->constantClicked();
        QVERIFY(f.dlg->isVisible());
        QCOMPARE(f.hooks.boxes.size(), size_t(2));
        QCOMPARE(QString::fromStdString(f.hooks.boxes[1].text), "Jan: " + message);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.dlg->ValueFields[1]));
        QCOMPARE(f.st.cs.params.get(1, 1, 3), roundToReal48(0.12));
        f.dlg->hide();
    }

    // A row of whole numbers (the load's deviation, 0 to 100 %) takes its bounds as stated, month
    // by month: 0.4 or 0.5 beyond them is refused, as is a number too small for any real.
    void wholeNumberRowHoldsItsStatedBounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        for (const char* t : {"100", "99.6", "99.5", "0", "0.4", "0.5"})
            QTest::newRow(t) << QString(t) << true;
        for (const char* t : {"100.4", "100.5", "-0.4", "-0.5", "1e-5000"})
            QTest::newRow(t) << QString(t) << false;
    }
    void wholeNumberRowHoldsItsStatedBounds() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Fixture f;
        NumberField* sdev = f.field(1, 8);
        QVERIFY(f.open(sdev));
        f.setMonths(20);
        f.setRow(7, text);
        f.dlg->okClicked();
        if (accepted) {
            QVERIFY(f.hooks.boxes.empty());
            QVERIFY(sdev->SeriesNo > 0);
            QCOMPARE((*f.st.cs.monthlySeries[static_cast<std::size_t>(sdev->SeriesNo)])[7],
                     roundToReal48(text.toDouble()));
            return;
        }
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.hooks.boxes[0].text),
                 "Jul: " + QString(text == "1e-5000"
                                       ? "This value is too close to 0 to be stored: it would be "
                                         "kept as 0."
                                       : "This parameter must be >= 0.00 and <= 100.00"));
        QCOMPARE(sdev->SeriesNo, 0);
        f.dlg->hide();
    }

    void constantRefusesAMarkerValue() {
        Fixture f;
        NumberField* temp = f.field(1, 2); // test type 0: any value
        QVERIFY(f.open(temp));
        QVERIFY(!temp->rowUnits().isEmpty());
        QCOMPARE(f.dlg->Units->text(), temp->rowUnits());
        f.setRow(1, "-1000");
        f.dlg->constantClicked();
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        QCOMPARE(f.st.cs.params.get(1, 1, 2), 45.0);
        // As a monthly value it is fine.
        f.setMonths(-1010);
        f.dlg->okClicked();
        QCOMPARE(temp->text(), QString("Monthly"));
        QCOMPARE((*f.st.cs.monthlySeries[1])[1], -1009.0);
    }

    void refusesToOpenWithoutAField() {
        Fixture f;
        QVERIFY(!f.open(nullptr));
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        QVERIFY(!f.open(f.field(1, 1)));   // the location field
        NumberField* area = f.field(1, 9); // "Array area", code -7: never per month
        QVERIFY(!area->CanBeMonthly);
        QVERIFY(!f.open(area));
        QCOMPARE(f.hooks.boxes.size(), size_t(3));
        QCOMPARE(f.dlg->showFor(nullptr), int(QDialog::Rejected));
    }

    void allSlotsInUse() {
        Fixture f;
        f.fillOtherOwners(0);
        const CaseData before = f.st.cs;
        NumberField* eff = f.field(1, 3);
        QVERIFY(!f.open(eff));
        QCOMPARE(f.hooks.boxes.size(), size_t(1));
        QVERIFY(QString::fromStdString(f.hooks.boxes[0].text).contains("All 18 monthly series are in use"));
        QVERIFY(!seriesStateDiffers(before, f.st.cs));
        QCOMPARE(eff->SeriesNo, 0);
        // The schedule needs no slot and still opens.
        QVERIFY(f.open(f.field(2, 20)));
    }

    void seriesSurviveACaseFile() {
        Fixture f;
        NumberField* eff = f.field(1, 3);
        NumberField* sdev = f.field(1, 8);
        NumberField* rate = f.field(2, 21); // price of electricity, four decimals
        QVERIFY(f.open(eff));
        f.setMonths(0);
        for (int i = 1; i <= 12; ++i) f.setRow(i, QString::number(0.1 + i / 1000.0));
        f.dlg->okClicked();
        QVERIFY(f.open(sdev));
        f.setMonths(5);
        f.dlg->okClicked();
        QVERIFY(f.open(eff));
        f.setRow(1, "0.15");
        f.dlg->constantClicked(); // slot 1 free again
        QVERIFY(f.open(rate));
        for (int i = 1; i <= 12; ++i) f.setRow(i, QString::number(0.05 + i / 100.0));
        f.dlg->okClicked();
        QCOMPARE(rate->SeriesNo, 1); // the released slot

        WindowLayout layout;
        layout.shown = {false, true, true};
        const auto bytes = buildCaseFile(f.st.cs, f.st.loc, layout);
        Fixture g;
        std::string error;
        QVERIFY2(parseCaseFile(bytes, g.st.cs, g.st.loc, layout, error), error.c_str());
        g.build();
        NumberField* sdev2 = g.field(1, 8);
        NumberField* rate2 = g.field(2, 21);
        QCOMPARE(sdev2->text(), QString("Monthly"));
        QCOMPARE(sdev2->SeriesNo, 2);
        QCOMPARE(rate2->text(), QString("Monthly"));
        QCOMPARE(rate2->SeriesNo, 1);
        QCOMPARE(g.field(1, 3)->text(), QString("0.150"));
        QVERIFY(g.open(rate2));
        QCOMPARE(g.row(3), QString("0.0800"));
        QVERIFY(g.open(sdev2));
        QCOMPARE(g.row(12), QString("17.00"));
        // A new series after reopening does not take an owned slot.
        QVERIFY(g.open(g.field(1, 3)));
        g.dlg->okClicked();
        QCOMPARE(g.field(1, 3)->SeriesNo, 3);
    }

    // In the running program: the Edit menu's Monthly for the focused field, a click on a
    // series field, and Monthly without a field.
    void openedFromMenuAndField() {
        Dialogs::setTestMode(true);
        test::AppSession s;
        MainWindow& app = s.start();
        auto* w1 = qobject_cast<InputWindow*>(windowTable()[1].data());
        QVERIFY(w1);
        MonthlyDialog* dlg = theMonthlyDialog();
        QVERIFY(dlg);
        NumberField* sdev = w1->Rows[8].Field;
        appWindows().CurrentField = sdev;
        QVERIFY(app.action("actionMonthly")->shortcut() == QKeySequence("Ctrl+M"));
        int shown = 0;
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            ++shown;
            if (&d != dlg) return int(QDialog::Rejected);
            test::enterText(dlg->ValueFields[2], "12.5");
            dlg->okClicked();
            return dlg->result();
        });
        app.action("actionMonthly")->trigger();
        QCOMPARE(shown, 1);
        QCOMPARE(sdev->text(), QString("Monthly"));
        const int k = sdev->SeriesNo;
        QVERIFY(k >= 1);
        QCOMPARE((*state().cs.monthlySeries[k])[2], 12.5);

        // A click on the series field opens the dialog with its values.
        QString feb;
        Dialogs::setNextDialogHandler([&](QDialog&) {
            ++shown;
            feb = dlg->ValueFields[2]->text();
            return int(QDialog::Rejected);
        });
        w1->showWindow();
        QTest::mouseClick(sdev, Qt::LeftButton);
        QCOMPARE(shown, 2);
        QCOMPARE(feb, QString("12.50"));

        // Without a field nothing opens; the user is told why.
        appWindows().CurrentField = nullptr;
        Dialogs::reset();
        app.action("actionMonthly")->trigger();
        QCOMPARE(shown, 2);
        QCOMPARE(test::AppSession::messages().size(), size_t(1));
        Dialogs::reset();
    }
};

QTEST_MAIN(TestMonthly)
#include "tst_monthlydialog.moc"
