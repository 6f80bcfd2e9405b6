// Typing into the parameter fields of the running frame: what the monthly dialog starts from,
// where the focus goes after a refused entry, Enter, the wheel over a choice list, a field that
// holds a series, the location field and the decimals of a fraction.
#include "apptestsupport.h"
#include "casefixture.h"

#include "app/appwindows.h"
#include "app/monthlydialog.h"
#include "model/real48.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::focusInputField;
using pvz::test::inputField;
using pvz::test::inputWindow;
using pvz::test::typeInto;
using pvz::test::typeIntoField;

namespace {

constexpr int Efficiency = 3;  // "Array reference efficiency", three decimals, 0 < v <= 1
constexpr int ArraySlope = 10; // flat-plate "Array slope", 0 .. 180, no decimals

// The values the monthly dialog showed when it opened, through the dialog layer.
QStringList openMonthlyAndReadRows(MainWindow& f) {
    QStringList rows;
    Dialogs::setNextDialogHandler([&rows](QDialog& d) {
        auto& dlg = static_cast<MonthlyDialog&>(d);
        for (int i = 1; i <= dlg.N; ++i) rows << dlg.ValueFields[static_cast<std::size_t>(i)]->text();
        return int(QDialog::Rejected);
    });
    f.action("actionMonthly")->trigger();
    return rows;
}

int modalRequests() {
    int n = 0;
    for (const auto& r : AppSession::requests()) n += r.kind == Dialogs::RequestKind::Modal;
    return n;
}

} // namespace

class TestEntryFocus : public QObject {
    Q_OBJECT
private slots:
    void monthlyDialogStartsFromTypedValue();
    void refusedEntryKeepsTheFocus();
    void refusedEntryInAHiddenWindowShowsTheStoredValue();
    void enterCommits_data();
    void enterCommits();
    void wheelOverUnfocusedChoiceScrolls();
    void seriesFieldTakesNoTyping();
    void locationFieldShowsItsStart();
    void fractionsShowTheirDecimals();
    void committedEntryShowsTheRowsFormat_data();
    void committedEntryShowsTheRowsFormat();
    void refusedCalculationFocusesTheNamedRow_data();
    void refusedCalculationFocusesTheNamedRow();
};

void TestEntryFocus::monthlyDialogStartsFromTypedValue() {
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    typeIntoField(f, 1, Efficiency, "0.15");
    const QStringList rows = openMonthlyAndReadRows(f);
    QCOMPARE(rows.size(), 12);
    for (const QString& r : rows) QCOMPARE(r, QString("0.150"));
    QCOMPARE(state().cs.params.get(1, 1, Efficiency), roundToReal48(0.15));

    // A refused entry ends the command before the dialog opens.
    AppSession::clearRequests();
    typeInto(inputField(1, Efficiency), "0.15x");
    QVERIFY(openMonthlyAndReadRows(f).isEmpty());
    QCOMPARE(modalRequests(), 0);
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("Illegal characters have been entered."));
    QCOMPARE(state().cs.params.get(1, 1, Efficiency), roundToReal48(0.15));
}

void TestEntryFocus::refusedEntryKeepsTheFocus() {
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    NumberField* slope = typeIntoField(f, 1, ArraySlope, "999");
    QTest::keyClick(slope, Qt::Key_Tab);
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(AppSession::messages()[0].text, QString("This parameter must be >= 0 and <= 180"));
    QCOMPARE(AppSession::messages()[0].title, QString("Error"));
    QCOMPARE(AppSession::messages()[0].icon, QMessageBox::Critical);
    QTRY_VERIFY(slope->hasFocus());
    QCOMPARE(slope->text(), QString("999"));
    QCOMPARE(slope->selectedText(), QString("999"));
    QCOMPARE(state().cs.params.get(1, 1, ArraySlope), 30.0);

    // Calculate sees the same entry and refuses it again instead of using the stored value.
    AppSession::clearRequests();
    f.action("actionCalculate")->trigger();
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QVERIFY(!state().run.resultsValid);

    // Corrected, the field lets the focus go.
    AppSession::clearRequests();
    typeInto(slope, "35");
    QTest::keyClick(slope, Qt::Key_Tab);
    QTRY_VERIFY(!slope->hasFocus());
    QTest::qWait(20);
    QVERIFY(!slope->hasFocus());
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(state().cs.params.get(1, 1, ArraySlope), 35.0);
}

void TestEntryFocus::refusedEntryInAHiddenWindowShowsTheStoredValue() {
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    NumberField* slope = typeIntoField(f, 1, ArraySlope, "999");
    inputWindow(1)->close(); // closing only hides it, and the focus leaves the field
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QTRY_COMPARE(slope->text(), QString("30"));
    QCOMPARE(state().cs.params.get(1, 1, ArraySlope), 30.0);
    f.action("actionShowSystemParameters")->trigger();
    QCOMPARE(slope->text(), QString("30"));
}

void TestEntryFocus::enterCommits_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestEntryFocus::enterCommits() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    NumberField* e = typeIntoField(f, 1, Efficiency, "0.15");
    QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(state().cs.params.get(1, 1, Efficiency), roundToReal48(0.15));
    QVERIFY(state().run.fileChanged);
    QVERIFY(e->hasFocus());

    // A refused entry: the box, the text selected, still in the field.
    typeInto(e, "2");
    QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    QCOMPARE(e->selectedText(), QString("2"));
    QVERIFY(e->hasFocus());
    QCOMPARE(state().cs.params.get(1, 1, Efficiency), roundToReal48(0.15));
}

void TestEntryFocus::wheelOverUnfocusedChoiceScrolls() {
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, true));
    f.action("actionCalculate")->trigger();
    QVERIFY(state().run.resultsValid);
    InputWindow* w = inputWindow(2);
    w->resize(w->width(), 8 * w->RowHeight); // the rows need scrolling
    QScrollBar* bar = w->ScrollArea->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    ChoiceField* rebates = w->Rows[14].Choice; // "Consider rebates"
    QVERIFY(!rebates->hasFocus());
    const int index = rebates->currentIndex();
    const int before = bar->value();
    state().run.fileChanged = false;

    const QPointF at(rebates->width() / 2.0, rebates->height() / 2.0);
    QWheelEvent wheel(at, rebates->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rebates, &wheel);

    QCOMPARE(rebates->currentIndex(), index);
    QVERIFY(!state().run.fileChanged);
    QVERIFY(state().run.resultsValid);
    QVERIFY(bar->value() > before);

    // With the focus the wheel chooses.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.mdiArea()->setActiveSubWindow(w);
    rebates->setFocus();
    QTRY_VERIFY(rebates->hasFocus());
    QWheelEvent down(at, rebates->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(rebates, &down);
    QCOMPARE(rebates->currentIndex(), index + 1);
    QVERIFY(state().run.fileChanged);
}

void TestEntryFocus::seriesFieldTakesNoTyping() {
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    focusInputField(f, 1, Efficiency);
    NumberField* e = inputField(1, Efficiency);
    Dialogs::setNextDialogHandler([](QDialog& d) {
        static_cast<MonthlyDialog&>(d).okClicked();
        return d.result();
    });
    f.action("actionMonthly")->trigger();
    QCOMPARE(e->text(), QString("Monthly"));
    QVERIFY(e->isReadOnly());

    // A typed key opens the dialog on the stored values; the key changes none of them.
    const auto series = state().cs.monthlySeries;
    state().run.fileChanged = false;
    AppSession::clearRequests();
    for (const char* typed : {"x", "5", " "}) {
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<MonthlyDialog&>(d);
            for (int i = 1; i <= 12; ++i)
                if (dlg.ValueFields[static_cast<std::size_t>(i)]->text() != "0.120")
                    return int(QDialog::Rejected);
            dlg.okClicked();
            return d.result();
        });
        QTest::keyClicks(e, typed);
        QCOMPARE(AppSession::requests().back().answer, int(QDialog::Accepted));
    }
    QCOMPARE(modalRequests(), 3);
    QVERIFY(state().cs.monthlySeries == series);
    QVERIFY(!state().run.fileChanged);
    QCOMPARE(e->text(), QString("Monthly"));
    // Keys that type nothing open nothing.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(modalRequests(), 3);

    e->selectAll();
    f.action("actionCut")->trigger();
    f.action("actionPaste")->trigger();
    QCOMPARE(e->text(), QString("Monthly"));

    // Ctrl+M opens the dialog again for it; Constant makes it a field to type into again.
    AppSession::clearRequests();
    Dialogs::setNextDialogHandler([](QDialog& d) {
        static_cast<MonthlyDialog&>(d).constantClicked();
        return d.result();
    });
    QTest::keyClick(e, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(modalRequests(), 1);
    QCOMPARE(e->text(), QString("0.120"));
    QVERIFY(!e->isReadOnly());
}

void TestEntryFocus::locationFieldShowsItsStart() {
    LocationData loc;
    const QString name = "Phoenix Sky Harbor Intl AP AZ";
    loc.weather.cityName.assignUtf8(name.toStdString()); // the case file keeps the record's name
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false), loc);
    NumberField* city = inputField(1, 1);
    QCOMPARE(city->text(), name);
    QCOMPARE(city->toolTip(), name);
    QCOMPARE(city->cursorPosition(), 0);
    // Reached with the keyboard it is selected from its start.
    focusInputField(f, 1, 2);
    QTest::keyClick(inputField(1, 2), Qt::Key_Up);
    QTRY_VERIFY(city->hasFocus());
    QCOMPARE(city->cursorPosition(), 0);
}

void TestEntryFocus::fractionsShowTheirDecimals() {
    CaseData cs = pvz::testfix::frameCase(2, false);
    cs.params.set(1, 2, 10, 0.85); // battery efficiency
    AppSession s;
    s.startOnCase(cs);
    QCOMPARE(inputWindow(1)->Rows[10].Label->text(), QString("Battery efficiency"));
    QCOMPARE(inputField(1, 10)->text(), QString("0.85"));
}

void TestEntryFocus::committedEntryShowsTheRowsFormat_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("area, two decimals, Tab") << 9 << "35" << int(Qt::Key_Tab) << "35.00";
    QTest::newRow("area, two decimals, Enter") << 9 << "35" << int(Qt::Key_Return) << "35.00";
    QTest::newRow("efficiency, three decimals") << Efficiency << ".2" << int(Qt::Key_Tab) << "0.200";
    // More decimals than the row's: the value as typed, up to eleven significant digits.
    QTest::newRow("more decimals than the row") << Efficiency << "0.1234" << int(Qt::Key_Tab) << "0.1234";
    QTest::newRow("slope, no decimals") << ArraySlope << "35.4" << int(Qt::Key_Tab) << "35.4";
    QTest::newRow("more than six digits") << ArraySlope << "35.41234" << int(Qt::Key_Tab) << "35.41234";
    QTest::newRow("eleven digits") << ArraySlope << "35.412345678" << int(Qt::Key_Tab) << "35.412345678";
    QTest::newRow("exponent") << ArraySlope << "1e2" << int(Qt::Key_Tab) << "100";
}

// What a committed field shows is what the window shows when it is built again.
void TestEntryFocus::committedEntryShowsTheRowsFormat() {
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    AppSession s;
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    NumberField* e = typeIntoField(f, 1, item, typed);
    QTest::keyClick(e, Qt::Key(key));
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(e->text(), shown);
    QCOMPARE(state().cs.params.get(1, 1, item), roundToReal48(typed.toDouble()));
    f.action("actionFlatPlateArray")->trigger(); // nothing changes: the same window
    f.action("actionCPCArray")->trigger();
    f.action("actionFlatPlateArray")->trigger(); // built again
    QCOMPARE(inputField(1, item)->text(), shown);
}

void TestEntryFocus::refusedCalculationFocusesTheNamedRow_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("selected"); // the field's selected text; empty: a choice list
    QTest::newRow("CPC concentration ratio") << 1 << 13 << 0.0 << "0";
    QTest::newRow("CPC orientation not chosen") << 1 << 12 << 0.0 << "";
    QTest::newRow("analysis period") << 2 << 3 << 0.0 << "0.0";
}

// As after a refused entry: the focus in the row the message names, its text selected.
void TestEntryFocus::refusedCalculationFocusesTheNamedRow() {
    QFETCH(int, window);
    QFETCH(int, item);
    QFETCH(double, value);
    QFETCH(QString, selected);
    CaseData cs = pvz::testfix::frameCase(1, true);
    cs.arrayKind = 2;
    cs.params.set(window, 1, item, value);
    AppSession s;
    MainWindow& f = s.startOnCase(cs);
    focusInputField(f, window == 1 ? 2 : 1, 3); // the focus starts in the other window
    f.action("actionCalculate")->trigger();
    QVERIFY(!state().run.resultsValid);
    QCOMPARE(AppSession::messages().size(), std::size_t(1));
    const InputRow& row = inputWindow(window)->Rows[static_cast<std::size_t>(item)];
    const QString label = row.Label->text().trimmed();
    QVERIFY2(AppSession::messages()[0].text.startsWith(label), qPrintable(AppSession::messages()[0].text));
    QCOMPARE(f.mdiArea()->activeSubWindow(), inputWindow(window));
    if (selected.isEmpty()) {
        QTRY_VERIFY(row.Choice->hasFocus());
    } else {
        QTRY_VERIFY(row.Field->hasFocus());
        QCOMPARE(row.Field->selectedText(), selected);
    }
}

QTEST_MAIN(TestEntryFocus)
#include "tst_entryfocus.moc"
