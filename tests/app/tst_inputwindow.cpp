// The parameter input windows on their own (no frame): building the rows for every kind, the
// stored values as shown, committing entries with their checks and messages, the choice lists,
// the keys of a field, unit conversion and the Copy Window text.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "model/messages.h"
#include "model/real48.h"
#include "model/uihooks.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace pvz;

namespace {

// The window values of the shared fixture: in range for every row of every slice.
CaseData makeCase(int sys, int collector, bool econ, UnitSystemType units = SI) {
    return testfix::windowCase(sys, collector, econ, units);
}

struct Fixture {
    AppState st;
    CaseDocument doc{st};
    RecordingUiHooks hooks;
    QMainWindow main;
    QMdiArea* area;
    std::unique_ptr<InputWindow> w1, w2;

    Fixture() : area(new QMdiArea) {
        appWindows() = AppWindows{};
        setUiHooks(&hooks);
        main.setCentralWidget(area);
        main.resize(900, 900);
        makeResultsWindowsFollow(doc, &main);
    }
    ~Fixture() {
        w2.reset();
        w1.reset();
        setUiHooks(nullptr);
        appWindows() = AppWindows{};
    }
    InputWindow& build(int window) { return test::openInputWindow(window == 1 ? w1 : w2, doc, area, window); }
    void showAll() {
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }
};

NumberField* edit(InputWindow& f, int i) {
    return f.Rows[static_cast<std::size_t>(i)].Field;
}
ChoiceField* toggle(InputWindow& f, int i) {
    return f.Rows[static_cast<std::size_t>(i)].Choice;
}
QString label(InputWindow& f, int i) {
    return f.Rows[static_cast<std::size_t>(i)].Label->text();
}
QString unitText(InputWindow& f, int i) {
    return f.Rows[static_cast<std::size_t>(i)].Unit->text();
}
bool shown(InputWindow& f, int i) {
    const InputRow& it = f.Rows[static_cast<std::size_t>(i)];
    return it.Kind == ChoiceRow ? !it.Choice->isHidden() : !it.Field->isHidden();
}
QStringList items(ChoiceField* t) {
    QStringList r;
    for (int k = 0; k < t->count(); ++k) r << t->itemText(k);
    return r;
}

// A results window stand-in, to see whether a commit hides it.
struct FakeResults : ChildWindow {
    using ChildWindow::ChildWindow;
};

} // namespace

class TestInputWindow : public QObject {
    Q_OBJECT
private slots:
    void systemWindowRows_data();
    void systemWindowRows();
    void economicsWindowRows();
    void rowGeometry();
    void choiceHidesRows_data();
    void choiceHidesRows();
    void sellRatioFollowsTheSystemKind();
    void hiddenRowsChangeNoResult();
    void storedValuesShown_data();
    void storedValuesShown();
    void commitEntry_data();
    void commitEntry();
    void untouchedFieldsChangeNothing();
    void typedTextAlwaysCounts_data();
    void typedTextAlwaysCounts();
    void wideValuesShowWhole();
    void commitStoresAndHidesResults();
    void commitOnFocusLoss();
    void settingUpStoresNothing();
    void choiceCommit();
    void errorBoxBlocksReentry();
    void missingSeries();
    void keys();
    void unitConversion();
    void unitConversionAtCreation();
    void copyWindowText();
    void heldValuesShown_data();
    void heldValuesShown();
};

// ---- Building -----------------------------------------------------------------------------

void TestInputWindow::systemWindowRows_data() {
    QTest::addColumn<int>("sys");
    QTest::addColumn<int>("arr");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("ownRows");
    QTest::addColumn<int>("arrayRows");
    QTest::addColumn<QString>("lastLabel");
    // The stand-alone system has the utility-interface rows under its own caption.
    const char* captions[] = {"", "Utility Interface System", "Battery Storage System", "Stand-Alone System"};
    const int own[] = {0, 8, 10, 8};
    const int arrRows[] = {0, 3, 6, 4, 2};
    const char* last[] = {"", "Array azimuth(South=0)", "Acceptance half-angle", "Concentration Ratio",
                          "Concentration Ratio"};
    for (int s = 1; s <= 3; ++s)
        for (int a = 1; a <= 4; ++a)
            for (int u = 0; u <= 1; ++u)
                QTest::addRow("sys%d-arr%d-%s", s, a, u ? "Eng" : "SI")
                    << s << a << u << captions[s] << own[s] << arrRows[a] << last[a];
}

void TestInputWindow::systemWindowRows() {
    QFETCH(int, sys);
    QFETCH(int, arr);
    QFETCH(int, units);
    QFETCH(QString, caption);
    QFETCH(int, ownRows);
    QFETCH(int, arrayRows);
    QFETCH(QString, lastLabel);
    Fixture fx;
    const auto u = units ? Eng : SI;
    fx.st.cs = makeCase(sys, arr, false, u);
    fx.st.loc.cityName.assignUtf8("Madison, WI");
    InputWindow& f = fx.build(1);

    QCOMPARE(f.windowTitle(), caption);
    QCOMPARE(f.MainRows, ownRows);
    QCOMPARE(f.rowCount(), ownRows + arrayRows);
    QCOMPARE(int(fx.st.calc.mainRowCounts[1][static_cast<std::size_t>(sys)]), ownRows);
    QCOMPARE(f.tag(), 1);

    // The location row, then the system rows, then the array rows.
    QCOMPARE(f.Rows[1].Kind, int(LocationRow));
    QCOMPARE(edit(f, 1)->text(), QString("Madison, WI"));
    QVERIFY(edit(f, 1)->isReadOnly());
    QCOMPARE(label(f, 2), QString("Cell temperature at NOCT conditions"));
    QCOMPARE(unitText(f, 2), QString(u == Eng ? "°F" : "°C"));
    QCOMPARE(unitText(f, 3), QString());
    QCOMPARE(unitText(f, 5), QString(u == Eng ? "1/°F" : "1/°C"));
    QCOMPARE(edit(f, 3)->text(), QString("0.120"));
    QCOMPARE(edit(f, 8)->text(), QString("10.00"));
    if (sys == 2) {
        QCOMPARE(label(f, 9), QString("Effective battery capacity"));
        QCOMPARE(unitText(f, 9), QString(u == Eng ? "kw-hr" : "kW-hr"));
        QCOMPARE(label(f, 10), QString("Battery efficiency"));
    }
    const int area = ownRows + 1;
    QVERIFY(label(f, area).startsWith("Array area (no. of panels X panel area)"));
    QCOMPARE(unitText(f, area), QString(u == Eng ? "ft^2" : "m^2"));
    QCOMPARE(edit(f, area)->text(), QString("10.00"));
    QCOMPARE(edit(f, area)->ItemNo, area);
    QCOMPARE(edit(f, area)->TestType, 7);
    QVERIFY(!edit(f, area)->CanBeMonthly);
    QCOMPARE(edit(f, area)->HelpContext, 1101);
    QCOMPARE(label(f, f.rowCount()), lastLabel);

    // Every row but the CPC's axis orientation is a number row.
    for (int i = 2; i <= f.rowCount(); ++i) {
        const bool choice = (arr == 2 && i == ownRows + 4);
        QCOMPARE(f.Rows[static_cast<std::size_t>(i)].Kind, int(choice ? ChoiceRow : NumberRow));
        QCOMPARE(f.Rows[static_cast<std::size_t>(i)].Label->Tag, choice ? -i : i);
        if (choice) {
            QCOMPARE(items(toggle(f, i)), QStringList({"EW", "NS"}));
            QCOMPARE(toggle(f, i)->currentIndex(), 0); // stored 1
            QVERIFY(edit(f, i)->isHidden());
        }
    }
}

void TestInputWindow::economicsWindowRows() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true);
    InputWindow& f = fx.build(2);
    QCOMPARE(f.windowTitle(), QString("Economics Parameters"));
    QCOMPARE(f.rowCount(), 29);
    QCOMPARE(f.tag(), 2);
    QCOMPARE(label(f, 1), QString("Cost per unit area "));
    QCOMPARE(unitText(f, 1), QString("$/m^2"));
    QCOMPARE(edit(f, 1)->text(), QString("500"));
    QCOMPARE(edit(f, 3)->text(), QString("20.0"));
    QCOMPARE(unitText(f, 3), QString("years"));
    QCOMPARE(label(f, 29), QString("$Sell/$Buy ratio "));
    QCOMPARE(edit(f, 21)->text(), QString("0.1000"));
    QCOMPARE(unitText(f, 21), QString("$/kW-hr"));

    const QStringList yesNo = {"Yes", "No"};
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct C {
        int row;
        QStringList list;
    } choices[] = {{14, yesNo}, {19, yesNo}, {23, yesNo}, {27, months}, {28, months}};
    for (const C& c : choices) {
        QCOMPARE(f.Rows[static_cast<std::size_t>(c.row)].Kind, int(ChoiceRow));
        QCOMPARE(items(toggle(f, c.row)), c.list);
    }
    QCOMPARE(toggle(f, 27)->currentText(), QString("Jun"));
    QCOMPARE(toggle(f, 28)->currentText(), QString("Sep"));
    int choiceRows = 0;
    for (int i = 1; i <= 29; ++i) choiceRows += f.Rows[static_cast<std::size_t>(i)].Kind == ChoiceRow;
    QCOMPARE(choiceRows, 5);
}

void TestInputWindow::rowGeometry() {
    Fixture fx;
    fx.st.cs = makeCase(2, 2, false);
    InputWindow& f = fx.build(1);
    if (f.logicalDpiY() != 96) QSKIP("the row positions are checked at 96 pixels per inch");
    QCOMPARE(f.RowHeight, 25);
    QCOMPARE(f.rowCount(), 16);
    for (int i = 1; i <= 16; ++i) {
        const InputRow& it = f.Rows[static_cast<std::size_t>(i)];
        QCOMPARE(it.Label->geometry().topLeft(), QPoint(10, (i - 1) * 25 + 3));
        QCOMPARE(it.Label->width(), i == 1 ? 240 : 300); // the location's ends at its field
        QVERIFY(it.Label->geometry().right() < it.Field->x());
        QCOMPARE(it.Field->y(), (i - 1) * 25);
        QCOMPARE(it.Field->x(), i == 1 ? 255 : 315);
        QCOMPARE(it.Field->width(), i == 1 ? 160 : 100);
        QCOMPARE(it.Unit->x(), 420);
    }
    QCOMPARE(f.Rows[14].Choice->geometry().topLeft(), f.Rows[14].Field->geometry().topLeft());
    QCOMPARE(f.Rows[14].Choice->width(), 102);
    QCOMPARE(f.ScrollArea->sizeHint().width(), 525);
}

// Rows that a choice of the economics window shows or hides; hidden fields keep their values.
void TestInputWindow::choiceHidesRows_data() {
    QTest::addColumn<int>("sys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("rebates yes") << 1 << 14 << 0 << QList<int>{};
    QTest::newRow("rebates no") << 1 << 14 << 1 << QList<int>{15, 16, 17, 18};
    QTest::newRow("commercial yes") << 1 << 19 << 0 << QList<int>{};
    QTest::newRow("commercial no") << 1 << 19 << 1 << QList<int>{20};
    QTest::newRow("peak yes") << 1 << 23 << 0 << QList<int>{};
    // Only a utility interface sells, at the sell/buy ratio, with or without peak rates.
    QTest::newRow("peak yes, battery storage") << 2 << 23 << 0 << QList<int>{29};
    QTest::newRow("peak yes, stand-alone") << 3 << 23 << 0 << QList<int>{29};
    QTest::newRow("peak no, utility interface") << 1 << 23 << 1 << QList<int>{24, 25, 26, 27, 28};
    QTest::newRow("peak no, battery storage") << 2 << 23 << 1 << QList<int>{24, 25, 26, 27, 28, 29};
    QTest::newRow("peak no, stand-alone") << 3 << 23 << 1 << QList<int>{24, 25, 26, 27, 28, 29};
}

void TestInputWindow::choiceHidesRows() {
    QFETCH(int, sys);
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(QList<int>, hidden);
    Fixture fx;
    fx.st.cs = makeCase(sys, 1, true);
    InputWindow& f = fx.build(2);
    const ParamBlock before = fx.st.cs.params;
    // All three choices stand on Yes: nothing hidden but the sell/buy ratio of a system that
    // sells nothing.
    const auto shownWithYes = [&](int i) { return i != 29 || sys == 1; };
    for (int i = 1; i <= 29; ++i) QCOMPARE(shown(f, i), shownWithYes(i));
    toggle(f, row)->setCurrentIndex(index == 0 ? 1 : 0);
    toggle(f, row)->setCurrentIndex(index);
    for (int i = 1; i <= 29; ++i) QCOMPARE(shown(f, i), !hidden.contains(i));
    // The copy leaves out exactly the hidden rows (it gives the labels without trailing blanks).
    f.copyWindow();
    const QString copied = QString::fromStdString(fx.hooks.clipboard);
    for (int i = 1; i <= 29; ++i) {
        QString copiedLabel = label(f, i);
        while (copiedLabel.endsWith(' ')) copiedLabel.chop(1);
        QCOMPARE(copied.contains("\n" + copiedLabel + "\t"), !hidden.contains(i));
    }
    // Back to Yes: every row shows its stored value again.
    toggle(f, row)->setCurrentIndex(0);
    for (int i = 1; i <= 29; ++i) QCOMPARE(shown(f, i), shownWithYes(i));
    QCOMPARE(fx.st.cs.params, before);
    QCOMPARE(edit(f, 15)->text(), QString("50.0"));
}

// The economics window, left open, follows a change of the system kind: the sell/buy ratio
// shows while the system sells, whatever the peak rate schedule.
void TestInputWindow::sellRatioFollowsTheSystemKind() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true);
    fx.st.cs.params.set(2, 1, 23, 2); // no peak rates
    InputWindow& f = fx.build(2);
    QVERIFY(shown(f, 29));
    QVERIFY(!shown(f, 24));
    for (int kind : {2, 3, 1, 2}) {
        QVERIFY(fx.doc.setSystemKind(kind));
        QCOMPARE(shown(f, 29), kind == 1);
        QVERIFY(!shown(f, 24));
    }
    toggle(f, 23)->setCurrentIndex(0); // peak rates: the on-peak rows show, not the ratio
    for (int i = 24; i <= 28; ++i) QVERIFY(shown(f, i));
    QVERIFY(!shown(f, 29));
    for (int kind : {3, 1}) {
        QVERIFY(fx.doc.setSystemKind(kind));
        QCOMPARE(shown(f, 29), kind == 1);
    }
}

// No input that a window hides changes a result: with every choice on "Yes" and on "No", each hidden row of
// the economics given another value leaves every economics result as it was, for each system
// kind; the rows shown do change it where the system uses them.
void TestInputWindow::hiddenRowsChangeNoResult() {
    const auto calculate = [](AppState& s) {
        std::string error;
        prepareCaseForCalculation(s);
        const bool ok = runPerformanceCalculation(s, error) && runEconomicsCalculation(s, error);
        if (!ok) qWarning() << error.c_str();
        return ok;
    };
    const auto sameEconomics = [](const EconomicsResults& a, const EconomicsResults& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (int sys = 1; sys <= 3; ++sys)
        for (int answer : {1, 2}) { // every choice "Yes", then every choice "No"
            Fixture fx;
            fx.st = *testfix::makeCase(sys, 1, true);
            for (int choice : {14, 19, 23}) fx.st.cs.params.set(2, 1, choice, answer);
            InputWindow& f = fx.build(2);
            AppState base = fx.st;
            QVERIFY(calculate(base));
            QList<int> hidden;
            for (int i = 1; i <= 29; ++i)
                if (!shown(f, i)) hidden << i;
            QCOMPARE(hidden.contains(29), sys != 1);
            for (int i : hidden) {
                AppState changed = fx.st;
                changed.cs.params.set(2, 1, i, changed.cs.params.get(2, 1, i) * 2 + 1);
                QVERIFY(calculate(changed));
                QVERIFY2(sameEconomics(changed.econ, base.econ),
                         qPrintable(
                             QString("system %1: hidden row %2 changed a result").arg(sys).arg(label(f, i))));
            }
            // The sell/buy ratio, shown for the utility interface, prices what it sells.
            AppState sold = fx.st;
            sold.cs.params.set(2, 1, 29, 0.4);
            QVERIFY(calculate(sold));
            QCOMPARE(sold.econ.firstYearSoldValue != base.econ.firstYearSoldValue, sys == 1);
        }
}

// ---- Stored values ------------------------------------------------------------------------

void TestInputWindow::storedValuesShown_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("slot"); // monthly slot to allocate (0: none)
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exNo");
    QTest::addColumn<bool>("missing");
    QTest::newRow("plain value") << 1 << 3 << 0.125 << 0 << "0.125" << 0 << false;
    QTest::newRow("more decimals than the row: as held") << 1 << 2 << 45.06 << 0 << "45.06" << 0 << false;
    QTest::newRow("more than six digits: as held") << 1 << 2 << 45.0612345 << 0 << "45.0612345" << 0 << false;
    QTest::newRow("monthly slot 5") << 1 << 3 << -995.0 << 5 << "Monthly" << 5 << false;
    QTest::newRow("monthly slot 16 is a monthly slot") << 1 << 3 << -1006.0 << 16 << "Monthly" << 16 << false;
    QTest::newRow("depreciation schedule") << 2 << 20 << -1008.0 << 0 << "Schedule" << 18 << false;
    QTest::newRow("slot never allocated") << 1 << 3 << -995.0 << 0 << "Error" << 0 << true;
    QTest::newRow("row that cannot be monthly") << 1 << 9 << -995.0 << 5 << "Error" << 0 << true;
    QTest::newRow("marker beyond the slots") << 1 << 3 << -1200.0 << 0 << "Error" << 0 << true;
}

void TestInputWindow::storedValuesShown() {
    QFETCH(int, window);
    QFETCH(int, row);
    QFETCH(double, stored);
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(int, exNo);
    QFETCH(bool, missing);
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true);
    fx.st.cs.params.set(window, 1, row, stored);
    if (slot) {
        MonthArray a{};
        a[0] = -1; // a freed slot is taken up again by its marker
        fx.st.cs.monthlySeries[static_cast<std::size_t>(slot)] = a;
    }
    InputWindow& f = fx.build(window);
    NumberField* e = edit(f, row);
    QCOMPARE(e->text(), text);
    QCOMPARE(e->SeriesNo, exNo);
    QCOMPARE(e->IsMonthly, exNo > 0);
    QCOMPARE(e->MissingSeries, missing);
    if (slot && exNo == slot)
        QCOMPARE((*fx.st.cs.monthlySeries[static_cast<std::size_t>(slot)])[0],
                 double(ownerKey(window, 1, row)));
}

// ---- Committing ---------------------------------------------------------------------------

void TestInputWindow::commitEntry_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // expected when accepted
    QTest::addColumn<QString>("message");
    const QString ok;
    // Window 1: 3 efficiency (type 1, 3 decimals), 2 NOCT temperature (type 0), 9 area (type 7).
    QTest::newRow("empty") << 1 << 3 << "" << 0.0 << "This field is empty";
    QTest::newRow("leading blanks") << 1 << 3 << "  0.5" << 0.5 << ok;
    QTest::newRow("trailing blank") << 1 << 3 << "0.5 " << 0.0 << "Illegal characters have been entered.";
    QTest::newRow("comma") << 1 << 3 << "0,5" << 0.0 << "Illegal characters have been entered.";
    QTest::newRow("letters") << 1 << 3 << "abc" << 0.0 << "Illegal characters have been entered.";
    QTest::newRow("INF is no number here")
        << 1 << 3 << "INF" << 0.0 << "Illegal characters have been entered.";
    QTest::newRow("exponent") << 1 << 2 << "1e2" << 100.0 << ok;
    QTest::newRow("efficiency 1") << 1 << 3 << "1" << 1.0 << ok;
    QTest::newRow("efficiency 0") << 1 << 3 << "0" << 0.0 << "This parameter must be > 0 and <= 1";
    QTest::newRow("efficiency 1.5") << 1 << 3 << "1.5" << 0.0 << "This parameter must be > 0 and <= 1";
    QTest::newRow("area -0.01") << 1 << 9 << "-0.01" << 0.0 << "This parameter value must be >= 0.";
    QTest::newRow("area 0") << 1 << 9 << "0" << 0.0 << ok;
    // Rows of whole numbers take their bounds as the message states them: nothing is rounded
    // into them.
    QTest::newRow("std dev 100") << 1 << 8 << "100" << 100.0 << ok;
    QTest::newRow("std dev 100.4") << 1 << 8 << "100.4" << 0.0
                                   << "This parameter must be >= 0.00 and <= 100.00";
    QTest::newRow("std dev 100.5") << 1 << 8 << "100.5" << 0.0
                                   << "This parameter must be >= 0.00 and <= 100.00";
    QTest::newRow("std dev -0.4") << 1 << 8 << "-0.4" << 0.0
                                  << "This parameter must be >= 0.00 and <= 100.00";
    QTest::newRow("std dev 99.6") << 1 << 8 << "99.6" << 99.6 << ok;
    QTest::newRow("slope 180") << 1 << 10 << "180" << 180.0 << ok;
    QTest::newRow("slope 180.4") << 1 << 10 << "180.4" << 0.0 << "This parameter must be >= 0 and <= 180";
    QTest::newRow("slope 180.5") << 1 << 10 << "180.5" << 0.0 << "This parameter must be >= 0 and <= 180";
    QTest::newRow("slope 181") << 1 << 10 << "181" << 0.0 << "This parameter must be >= 0 and <= 180";
    QTest::newRow("slope 0.4") << 1 << 10 << "0.4" << 0.4 << ok;
    QTest::newRow("slope -0.4") << 1 << 10 << "-0.4" << 0.0 << "This parameter must be >= 0 and <= 180";
    QTest::newRow("slope -0.5") << 1 << 10 << "-0.5" << 0.0 << "This parameter must be >= 0 and <= 180";
    // Numbers too small for any real are refused, not kept as 0.
    QTest::newRow("1e-5000") << 1 << 2 << "1e-5000" << 0.0
                             << "This value is too close to 0 to be stored: it would be kept as 0.";
    QTest::newRow("-1e-99999") << 1 << 2 << "-1e-99999" << 0.0
                               << "This value is too close to 0 to be stored: it would be kept as 0.";
    QTest::newRow("too large to store") << 1 << 2 << "1e39" << 0.0 << "This value is too large to be stored.";
    QTest::newRow("would read as a series marker")
        << 1 << 2 << "-990" << 0.0 << "This parameter must be > -990.0";
    QTest::newRow("just above the markers") << 1 << 2 << "-989.9" << -989.9 << ok;
    // Window 2: 1 cost per area (-6), 3 period (type 2, 1 decimal), 21 price (7), 25 hour (19).
    QTest::newRow("cost 0") << 2 << 1 << "0" << 0.0 << "This parameter must have a positive value.";
    QTest::newRow("period 39") << 2 << 3 << "39" << 39.0 << ok;
    QTest::newRow("period 39.4") << 2 << 3 << "39.4" << 0.0 << "This parameter must be >= 0.0 and <= 39.0";
    QTest::newRow("period 39.5") << 2 << 3 << "39.5" << 0.0 << "This parameter must be >= 0.0 and <= 39.0";
    QTest::newRow("period -0.5") << 2 << 3 << "-0.5" << 0.0 << "This parameter must be >= 0.0 and <= 39.0";
    QTest::newRow("price -0.01") << 2 << 21 << "-0.01" << 0.0 << "This parameter value must be >= 0.";
    QTest::newRow("hour 0.4") << 2 << 25 << "0.4" << 0.0 << "This parameter must be >= 1 and <= 24";
    QTest::newRow("hour 0.5") << 2 << 25 << "0.5" << 0.0 << "This parameter must be >= 1 and <= 24";
    QTest::newRow("hour 1.4") << 2 << 25 << "1.4" << 1.4 << ok;
    QTest::newRow("hour 24") << 2 << 25 << "24" << 24.0 << ok;
    QTest::newRow("hour 24.4") << 2 << 25 << "24.4" << 0.0 << "This parameter must be >= 1 and <= 24";
    // Window 2: 4 down payment and 10 tax rate (type 8, 1 decimal).
    QTest::newRow("down payment 100") << 2 << 4 << "100" << 100.0 << ok;
    QTest::newRow("down payment 100.4")
        << 2 << 4 << "100.4" << 0.0 << "This parameter must be >= 0.0 and <= 100.0";
    QTest::newRow("down payment 100.5")
        << 2 << 4 << "100.5" << 0.0 << "This parameter must be >= 0.0 and <= 100.0";
    QTest::newRow("tax rate 100.4") << 2 << 10 << "100.4" << 0.0
                                    << "This parameter must be >= 0.0 and <= 100.0";
    QTest::newRow("tax rate 99.5") << 2 << 10 << "99.5" << 99.5 << ok;
}

void TestInputWindow::commitEntry() {
    QFETCH(int, window);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QString, message);
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true);
    InputWindow& f = fx.build(window);
    const ParamBlock before = fx.st.cs.params;
    NumberField* e = edit(f, row);
    test::enterText(e, text);
    const bool ok = e->commit();
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(e->HasError, !ok);
    if (ok) {
        QVERIFY(fx.hooks.boxes.empty());
        QCOMPARE(fx.st.cs.params.get(window, 1, row), roundToReal48(stored));
    } else {
        QCOMPARE(int(fx.hooks.boxes.size()), 1);
        QCOMPARE(QString::fromStdString(fx.hooks.boxes[0].text), message);
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        QCOMPARE(fx.hooks.beeps, 1);
        QCOMPARE(fx.st.cs.params, before);
        QCOMPARE(e->text(), text); // the entry stays as typed, selected
        QCOMPARE(e->selectedText(), text);
    }
}

// Leaving fields without editing them stores nothing, even where the shown text (0.120) is not
// exactly the stored six-byte value.
void TestInputWindow::untouchedFieldsChangeNothing() {
    Fixture fx;
    fx.st.cs = makeCase(2, 2, true);
    fx.st.cs.params.set(1, 2, 3, 0.12);
    fx.st.run.resultsValid = true;
    fx.build(1);
    fx.build(2);
    const CaseData before = fx.st.cs;
    for (InputWindow* f : {fx.w1.get(), fx.w2.get()})
        for (int i = 1; i <= f->rowCount(); ++i)
            if (f->Rows[static_cast<std::size_t>(i)].Kind == NumberRow) {
                QVERIFY(edit(*f, i)->commit());
                QVERIFY2(!fx.st.run.fileChanged,
                         qPrintable(QString("window %1 row %2").arg(f->windowIndex).arg(i)));
            }
    QVERIFY(!fx.st.run.fileChanged);
    QVERIFY(fx.st.run.resultsValid);
    QVERIFY(fx.st.cs.params == before.params);
    QVERIFY(fx.hooks.boxes.empty());
    // The same value typed another way is no change either.
    test::enterText(edit(*fx.w1, 3), "0.1200");
    QVERIFY(edit(*fx.w1, 3)->commit());
    QVERIFY(!fx.st.run.fileChanged);
    // The battery efficiency 0.8 shows with two decimals and keeps 0.8 when left untouched.
    QCOMPARE(edit(*fx.w1, 10)->text(), QString("0.80"));
    QCOMPARE(fx.st.cs.params.get(1, 2, 10), roundToReal48(0.8));
}

// A field left as the window filled it stores nothing, whatever its text shows; a text the user
// types is stored, even where it reads as the text the field showed (a converted value shown
// rounded, a value of more digits than the user now types).
void TestInputWindow::typedTextAlwaysCounts_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("held");
    QTest::addColumn<bool>("english"); // the value then converted into English units
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed"); // "": left untouched
    QTest::addColumn<double>("stored"); // 0: the value held before
    // Cost per unit area: 350 $/m^2 is 32.5158 $/ft^2, shown "33".
    QTest::newRow("converted, left") << 2 << 1 << 350.0 << true << "33"
                                     << "" << 0.0;
    QTest::newRow("converted, shown text typed") << 2 << 1 << 350.0 << true << "33"
                                                 << "33" << 33.0;
    QTest::newRow("converted, other text") << 2 << 1 << 350.0 << true << "33"
                                           << "33.0" << 33.0;
    // A CPC concentration ratio of more digits than the row shows.
    QTest::newRow("8 digits, left") << 1 << 13 << 2.0000001 << false << "2.0000001"
                                    << "" << 0.0;
    QTest::newRow("8 digits, rounded text typed") << 1 << 13 << 2.0000001 << false << "2.0000001"
                                                  << "2" << 2.0;
    QTest::newRow("8 digits, retyped") << 1 << 13 << 2.0000001 << false << "2.0000001"
                                       << "2.0000001" << 0.0;
    QTest::newRow("held, left") << 1 << 3 << 0.1234567 << false << "0.1234567"
                                << "" << 0.0;
    QTest::newRow("held, rounded text typed") << 1 << 3 << 0.1234567 << false << "0.1234567"
                                              << "0.123" << 0.123;
    QTest::newRow("row's decimals, retyped") << 1 << 3 << 0.12 << false << "0.120"
                                             << "0.120" << 0.0;
}

void TestInputWindow::typedTextAlwaysCounts() {
    QFETCH(int, window);
    QFETCH(int, row);
    QFETCH(double, held);
    QFETCH(bool, english);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    Fixture fx;
    fx.st.cs = makeCase(1, 2, true);
    fx.st.cs.params.set(window, 1, row, held);
    InputWindow& f = fx.build(window);
    if (english) QVERIFY(fx.doc.setUnitSystem(Eng));
    fx.st.run.fileChanged = false;
    fx.st.run.resultsValid = true;
    const double before = fx.st.cs.params.get(window, 1, row);
    NumberField* e = edit(f, row);
    QCOMPARE(e->text(), shown);
    f.copyWindow();
    QVERIFY(QString::fromStdString(fx.hooks.clipboard).contains('\t' + shown + '\t'));
    if (!typed.isEmpty()) test::typeInto(e, typed);
    QVERIFY(e->commit());
    const double expected = stored == 0 ? before : roundToReal48(stored);
    QCOMPARE(fx.st.cs.params.get(window, 1, row), expected);
    QCOMPARE(fx.st.run.fileChanged, expected != before);
    QCOMPARE(fx.st.run.resultsValid, expected == before);
    // Left again without editing: nothing more.
    fx.st.run.fileChanged = false;
    QVERIFY(e->commit());
    QVERIFY(!fx.st.run.fileChanged);
}

// A value too wide for its field in the row's fixed format shows in exponent notation that the
// field shows whole, never the tail of a long number; leaving the field untouched keeps the value.
void TestInputWindow::wideValuesShowWhole() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    fx.st.cs.params.set(1, 1, 9, 1e30);
    fx.st.cs.params.set(1, 1, 4, 1.234567e25);
    fx.st.run.resultsValid = true;
    InputWindow& w = fx.build(1);
    fx.showAll();
    for (int i : {9, 4}) {
        NumberField* e = edit(w, i);
        const QString text = e->text();
        QVERIFY2(text.contains('E'), qPrintable(text));
        QVERIFY2(e->fontMetrics().horizontalAdvance(text) < e->width(), qPrintable(text));
        bool ok = false;
        const double shown = text.toDouble(&ok);
        QVERIFY2(ok, qPrintable(QString("row %1: %2").arg(i).arg(text)));
        const double stored = fx.st.cs.params.get(1, 1, i);
        QVERIFY2(std::fabs(shown / stored - 1) < 1e-3, qPrintable(text));
        QVERIFY(e->commit());
        QCOMPARE(fx.st.cs.params.get(1, 1, i), stored);
    }
    QVERIFY(!fx.st.run.fileChanged);
    QCOMPARE(edit(w, 10)->text(), QString("30")); // what fits keeps its fixed format
    // A wide value typed in shows the same way once stored.
    test::enterText(edit(w, 9), "250000000000000000");
    QVERIFY(edit(w, 9)->commit());
    QCOMPARE(fx.st.cs.params.get(1, 1, 9), roundToReal48(2.5e17));
    QVERIFY2(edit(w, 9)->text().contains("E+17"), qPrintable(edit(w, 9)->text()));
}

void TestInputWindow::commitStoresAndHidesResults() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    fx.st.run.resultsValid = true;
    FakeResults r3(3), r4(4);
    fx.area->addSubWindow(&r3);
    fx.area->addSubWindow(&r4);
    windowTable()[3] = &r3;
    windowTable()[4] = &r4;
    r3.showWindow();
    r4.showWindow();
    InputWindow& f = fx.build(1);
    test::enterText(edit(f, 2), "46");
    QVERIFY(edit(f, 2)->commit());
    QCOMPARE(fx.st.cs.params.get(1, 1, 2), 46.0);
    QVERIFY(fx.st.run.fileChanged);
    QVERIFY(!fx.st.run.resultsValid);
    QVERIFY(!r3.ShownByUser && !r4.ShownByUser);
    fx.area->removeSubWindow(&r3);
    fx.area->removeSubWindow(&r4);
}

// The field commits when the focus moves on, but not when a menu opens.
void TestInputWindow::commitOnFocusLoss() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    InputWindow& f = fx.build(1);
    fx.showAll();
    fx.area->setActiveSubWindow(&f);
    QCOMPARE(appWindows().LastInputWindow.data(), static_cast<ChildWindow*>(&f)); // activation ran
    QCOMPARE(appWindows().LastActiveWindow.data(), static_cast<ChildWindow*>(&f));
    edit(f, 2)->setFocus();
    QTRY_VERIFY(edit(f, 2)->hasFocus());
    QCOMPARE(focusedNumberField(), edit(f, 2));
    QTest::keyClick(edit(f, 2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(f, 2), "30");

    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit(f, 2), &popup);
    QCOMPARE(fx.st.cs.params.get(1, 1, 2), 45.0);

    QTest::keyClick(edit(f, 2), Qt::Key_Down); // Down moves to the next field
    QTRY_VERIFY(edit(f, 3)->hasFocus());
    QCOMPARE(fx.st.cs.params.get(1, 1, 2), 30.0);
    QCOMPARE(focusedNumberField(), edit(f, 3));
    QVERIFY(f.Rows[3].Label->palette().color(QPalette::Window) == QColor(Qt::yellow));
    QVERIFY(f.Rows[2].Label->palette().color(QPalette::Window) == QColor(Qt::white));

    // A refused entry: the box, nothing stored, and the menus' commit reports it.
    QTest::keyClick(edit(f, 3), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(f, 3), "2");
    QVERIFY(!commitFocusedField());
    QCOMPARE(int(fx.hooks.boxes.size()), 1);
    QCOMPARE(fx.st.cs.params.get(1, 1, 3), roundToReal48(0.12));
    QTest::keyClick(edit(f, 3), Qt::Key_Up);
    QCOMPARE(int(fx.hooks.boxes.size()), 2); // leaving it refuses it again,
    QTRY_VERIFY(edit(f, 3)->hasFocus());     // and the focus comes back to it
    QCOMPARE(edit(f, 3)->selectedText(), QString("2"));
    QTest::keyClicks(edit(f, 3), "0.2");

    // Clicking a row label focuses its field with the caret at the end.
    QTest::mouseClick(f.Rows[4].Label, Qt::LeftButton);
    QTRY_VERIFY(edit(f, 4)->hasFocus());
    QCOMPARE(edit(f, 4)->cursorPosition(), int(edit(f, 4)->text().size()));
}

void TestInputWindow::settingUpStoresNothing() {
    Fixture fx;
    fx.st.cs = makeCase(1, 2, false);
    InputWindow& f = fx.build(1);
    appWindows().SettingUp = true;
    test::enterText(edit(f, 2), "50");
    QVERIFY(edit(f, 2)->commit());
    toggle(f, 12)->setCurrentIndex(1);
    QCOMPARE(fx.st.cs.params.get(1, 1, 2), 45.0);
    QCOMPARE(fx.st.cs.params.get(1, 1, 12), 1.0);
    QVERIFY(!fx.st.run.fileChanged);
}

void TestInputWindow::choiceCommit() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true);
    fx.st.run.resultsValid = true;
    InputWindow& f = fx.build(2);
    ChoiceField* t = toggle(f, 14);
    // Committing an unchanged choice changes no flag.
    t->commit();
    QVERIFY(!fx.st.run.fileChanged);
    QVERIFY(fx.st.run.resultsValid);
    t->setCurrentIndex(1);
    QCOMPARE(fx.st.cs.params.get(2, 1, 14), 2.0);
    QVERIFY(fx.st.run.fileChanged);
    QVERIFY(!fx.st.run.resultsValid);
    // A stored choice outside the list shows no item; the first activation commits 0.
    fx.st.cs.params.set(2, 1, 19, 7);
    fx.st.run.fileChanged = false;
    InputWindow& g = fx.build(2);
    QCOMPARE(toggle(g, 19)->currentIndex(), -1);
    g.activate();
    QCOMPARE(fx.st.cs.params.get(2, 1, 19), 0.0);
    QVERIFY(fx.st.run.fileChanged);
}

// While the error box is up, the focus it takes commits nothing.
void TestInputWindow::errorBoxBlocksReentry() {
    struct Reentrant : RecordingUiHooks {
        NumberField* e = nullptr;
        bool nested = true;
        bool guarded = false;
        int messageBox(const std::string& text, int kind) override {
            guarded = commitInProgress();
            nested = commitFocusedField() || e->commit();
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(e, &out);
            return RecordingUiHooks::messageBox(text, kind);
        }
    } hooks;
    Fixture fx;
    setUiHooks(&hooks);
    fx.st.cs = makeCase(1, 1, false);
    InputWindow& f = fx.build(1);
    hooks.e = edit(f, 3);
    appWindows().CurrentField = edit(f, 3);
    test::enterText(edit(f, 3), "5");
    QVERIFY(!commitFocusedField());
    QCOMPARE(int(hooks.boxes.size()), 1);
    QVERIFY(hooks.guarded);
    QVERIFY(!hooks.nested);
    QVERIFY(!commitInProgress());
    setUiHooks(&fx.hooks);
}

void TestInputWindow::missingSeries() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    fx.st.cs.params.set(1, 1, 8, -997); // slot 7 was never allocated
    fx.st.run.resultsValid = true;
    InputWindow& f = fx.build(1);
    NumberField* e = edit(f, 8);
    QCOMPARE(e->text(), QString("Error"));
    // Leaving it untouched keeps the marker and asks nothing.
    QVERIFY(e->commit());
    QCOMPARE(fx.st.cs.params.get(1, 1, 8), -997.0);
    QVERIFY(fx.hooks.boxes.empty());
    QVERIFY(inputTableText(f.renderTable()).contains("% standard deviation of load\tError\t%\r"));
    // A value typed in replaces it.
    test::enterText(e, "12");
    e->setModified(true);
    QVERIFY(e->commit());
    QCOMPARE(fx.st.cs.params.get(1, 1, 8), 12.0);
    QVERIFY(!e->MissingSeries);
    QVERIFY(fx.st.run.fileChanged);
}

void TestInputWindow::keys() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    InputWindow& f = fx.build(1);
    QAction copy("Copy", &fx.main);
    copy.setShortcut(QKeySequence("Ctrl+X"));
    fx.main.addAction(&copy);
    int copies = 0;
    QObject::connect(&copy, &QAction::triggered, [&] { ++copies; });
    int helpAsked = 0;
    inputWindowHooks().showHelpContext = [&](int c) { helpAsked = c; };
    fx.showAll();
    fx.area->setActiveSubWindow(&f);
    NumberField* e = edit(f, 4);
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->selectAll();
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e->text(), QString("25.0")); // nothing cut
    QCOMPARE(copies, 1);                  // the menu's Copy ran instead
    QTest::keyClick(e, Qt::Key_F1);
    QCOMPARE(helpAsked, 1004);
    QCOMPARE(e->property("helpContext").toInt(), 1004);
    inputWindowHooks() = InputWindowHooks{};
}

// ---- Units --------------------------------------------------------------------------------

void TestInputWindow::unitConversion() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, false);
    fx.st.cs.params.set(1, 1, 2, 20.0);
    // A temperature row given per month keeps its temperatures through a switch.
    MonthArray a{};
    a[0] = ownerKey(1, 1, 4);
    for (int m = 1; m <= 12; ++m) a[static_cast<std::size_t>(m)] = 10 + m;
    fx.st.cs.monthlySeries[3] = a;
    fx.st.cs.params.set(1, 1, 4, -993);
    InputWindow& f = fx.build(1);
    QCOMPARE(edit(f, 4)->text(), QString("Monthly"));

    // An entry that was never committed is not stored by the switch.
    test::enterText(edit(f, 3), "0.3");
    QVERIFY(fx.doc.setUnitSystem(Eng));
    QCOMPARE(edit(f, 2)->text(), QString("68.0"));
    QCOMPARE(edit(f, 9)->text(), QString("107.64"));
    QCOMPARE(edit(f, 3)->text(), QString("0.120"));
    QCOMPARE(fx.st.cs.params.get(1, 1, 3), roundToReal48(0.12));
    QCOMPARE(unitText(f, 2), QString("°F"));
    QCOMPARE(unitText(f, 4), QString("°F"));
    QCOMPARE(edit(f, 4)->text(), QString("Monthly"));
    QCOMPARE(fx.st.cs.params.get(1, 1, 4), -993.0);
    QVERIFY(qAbs((*fx.st.cs.monthlySeries[3])[1] - (11 / 0.555556 + 32)) < 1e-6);
    QCOMPARE(fx.st.cs.params.get(1, 1, 0), 1.0);
    QVERIFY(fx.st.run.fileChanged);

    QVERIFY(!fx.doc.setUnitSystem(Eng)); // the slice already holds English values: no second conversion
    QCOMPARE(edit(f, 2)->text(), QString("68.0"));

    QVERIFY(fx.doc.setUnitSystem(SI));
    QCOMPARE(edit(f, 2)->text(), QString("20.0"));
    QCOMPARE(edit(f, 9)->text(), QString("10.00"));
    QCOMPARE(unitText(f, 9), QString("m^2"));
    QVERIFY(qAbs(fx.st.cs.params.get(1, 1, 2) - 20.0) < 1e-4);
    QVERIFY(qAbs((*fx.st.cs.monthlySeries[3])[12] - 22.0) < 1e-4);
    QCOMPARE(fx.st.cs.params.get(1, 1, 0), 0.0);
}

// A slice stored in the other unit system is converted once when its window is built.
void TestInputWindow::unitConversionAtCreation() {
    Fixture fx;
    fx.st.cs = makeCase(1, 1, true, Eng);
    fx.st.cs.unitSystem = SI;
    fx.st.cs.params.set(1, 1, 2, 68.0);
    InputWindow& f = fx.build(1);
    QCOMPARE(edit(f, 2)->text(), QString("20.0"));
    QCOMPARE(fx.st.cs.params.get(1, 1, 0), 0.0);
    QCOMPARE(fx.st.cs.params.get(2, 1, 0), 1.0); // window 2 not built: its slice untouched
    InputWindow& g = fx.build(2);
    QCOMPARE(unitText(g, 1), QString("$/m^2"));
    QCOMPARE(fx.st.cs.params.get(2, 1, 0), 0.0);
}

// ---- Copy Window --------------------------------------------------------------------------

// A field shows its row's decimals, or the value as typed where that has more; the copy shows
// the same and so does the window built again. A switch of units converts the value and shows
// the result with the row's decimals (a row whose unit is the same in both systems keeps it).
void TestInputWindow::heldValuesShown_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("english");
    const struct {
        int row;
        const char *typed, *shown, *english;
    } cases[] = {
        {13, "2.9238", "2.9238", "2.9238"}, // CPC concentration ratio: a row of whole numbers
        {13, "1.5", "1.5", "1.5"},
        {13, "3.0", "3", "3"},
        {3, "0.1234", "0.1234", "0.1234"}, // reference efficiency: three decimals
        {3, ".12", "0.120", "0.120"},
        {3, "1.2e-1", "0.120", "0.120"},
        {2, "20.25", "20.25", "68.4"},     // temperature: one decimal
        {9, "10.125", "10.125", "108.99"}, // area: two decimals
        {9, "10", "10.00", "107.64"},
        {9, "10.12345", "10.12345", "108.97"}, // seven significant digits and more
        {3, "0.1234567", "0.1234567", "0.1234567"},
        {13, "2.0000001", "2.0000001", "2.0000001"},
        {2, "20", "20.0", "68.0"}, // held as 67.9999712 °F: converted, so the row's decimals
    };
    for (const auto& c : cases)
        QTest::addRow("row %d, %s", c.row, c.typed)
            << c.row << QString(c.typed) << QString(c.shown) << QString(c.english);
}

void TestInputWindow::heldValuesShown() {
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, english);
    Fixture fx;
    fx.st.cs = makeCase(1, 2, false);
    InputWindow& f = fx.build(1);
    NumberField* e = edit(f, row);
    test::enterText(e, typed);
    QVERIFY(e->commit());
    QCOMPARE(e->text(), shown);
    f.copyWindow();
    const QString line = label(f, row) + '\t' + shown + '\t';
    QVERIFY2(QString::fromStdString(fx.hooks.clipboard).contains(line), qPrintable(line));
    // Leaving the field again changes nothing.
    fx.st.run.fileChanged = false;
    QVERIFY(e->commit());
    QVERIFY(!fx.st.run.fileChanged);
    QCOMPARE(edit(fx.build(1), row)->text(), shown);

    QVERIFY(fx.doc.setUnitSystem(Eng));
    QCOMPARE(edit(*fx.w1, row)->text(), english);
    fx.w1->copyWindow();
    QVERIFY(QString::fromStdString(fx.hooks.clipboard).contains(label(*fx.w1, row) + '\t' + english + '\t'));
}

void TestInputWindow::copyWindowText() {
    Fixture fx;
    fx.st.cs = makeCase(1, 2, true);
    fx.st.loc.cityName.assignUtf8("Madison, WI");
    MonthArray a{};
    a[0] = ownerKey(1, 1, 8);
    for (int m = 1; m <= 12; ++m) a[static_cast<std::size_t>(m)] = m;
    fx.st.cs.monthlySeries[1] = a;
    fx.st.cs.params.set(1, 1, 8, -991);
    fx.st.cs.params.set(1, 1, 12, 2); // NS
    InputWindow& f = fx.build(1);
    f.copyWindow();
    const std::string expected1 =
        "Utility Interface System\r\n"
        "City\tMadison, WI\t\r\n"
        "Cell temperature at NOCT conditions\t45.0\t\xC2\xB0"
        "C\r\n"
        "Array reference efficiency\t0.120\t\r\n"
        "Array reference temperature\t25.0\t\xC2\xB0"
        "C\r\n"
        "Array temperature coefficient * 1000\t4.000\t1/\xC2\xB0"
        "C\r\n"
        "Power tracking efficiency\t0.950\t\r\n"
        "Power conditioning efficiency\t0.900\t\r\n"
        "% standard deviation of load\tMonthly\t%\r\n"
        "1.00  2.00  3.00  4.00  5.00  6.00  7.00  8.00  9.00  10.00  11.00  12.00  \r\n"
        "Array area (no. of panels X panel area)\t10.00\tm^2\r\n"
        "Array slope\t30\tdegrees\r\n"
        "Array azimuth(South=0)\t0\tdegrees\r\n"
        "Axis orientation (EW, NS)\tNS\t\r\n"
        "Concentration ratio\t2\t\r\n"
        "Acceptance half-angle\t30\tdegrees\r\n";
    QCOMPARE(fx.hooks.clipboard, expected1);

    // Economics: the rows a choice hides are left out; a schedule prints its ten values. Labels
    // are copied without the blanks some captions end with (the window still shows them).
    fx.st.cs.params.set(2, 1, 14, 2); // no rebates
    fx.st.cs.params.set(2, 1, 20, -1008);
    for (int k = 1; k <= 10; ++k) fx.st.cs.specialSeries[3][static_cast<std::size_t>(k)] = 10 * k;
    InputWindow& g = fx.build(2);
    g.copyWindow();
    const std::string expected2 = "Economics Parameters\r\n"
                                  "Cost per unit area\t500\t$/m^2\r\n"
                                  "Area independent cost\t1000.0\t$\r\n"
                                  "Period of economic analysis\t20.0\tyears\r\n"
                                  "% Down payment\t20.0\t%\r\n"
                                  "Annual mortgage interest rate\t8.0\t%\r\n"
                                  "Term of mortgage\t20\tyears\r\n"
                                  "Annual market discount rate\t6.0\t%\r\n"
                                  "% Extra insur. and maint. in year 1\t1.0\t%\r\n"
                                  "Annual % increase in insur. and maint.\t2.0\t%\r\n"
                                  "Eff Fed.+State income tax rate\t30.0\t%\r\n"
                                  "True % property tax rate\t1.5\t%\r\n"
                                  "Annual % increase in property tax\t2.0\t%\r\n"
                                  "% Resale value\t30.0\t%\r\n"
                                  "Consider rebates\tNo\t\r\n"
                                  "Commercial system?\tYes\t\r\n"
                                  "Commercial depreciation schedule\tSchedule\t%\r\n"
                                  "10  20  30  40  50  60  70  80  90  100  \r\n"
                                  "Price of electricity\t0.1000\t$/kW-hr\r\n"
                                  "Annual % increase in electricity\t3.0\t%\r\n"
                                  "Peak Rate Schedule (Yes, No)\tYes\t\r\n"
                                  "$On-peak / $Off-peak ratio\t1.500\t\r\n"
                                  "Hour start on-peak rates (1..24)\t8\t\r\n"
                                  "Hour stop on-peak rates (1..24)\t18\t\r\n"
                                  "Month start on-peak rates\tJun\t\r\n"
                                  "Month stop on-peak rates\tSep\t\r\n"
                                  "$Sell/$Buy ratio\t0.500\t\r\n";
    QCOMPARE(fx.hooks.clipboard, expected2);
}

QTEST_MAIN(TestInputWindow)
#include "tst_inputwindow.moc"
