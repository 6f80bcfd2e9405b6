// Where a field's commit may write: only into the row, slice and kind its window was built for,
// and only while its window shows that row. A late commit (a focus loss or an activation that
// arrives after the case was given another system or array kind, other units, another file, or
// after its window was closed) writes nothing, and a commit that stores the value already
// stored changes nothing: no changed mark, no invalid results.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::inputWindow;

namespace {

void run(MainWindow& f, const char* item) {
    f.action(item)->trigger();
}

// The row of window `window` whose label starts with `label`; 0 when none does.
int rowLabelled(const QString& label, int window = 1) {
    InputWindow* w = inputWindow(window);
    for (int i = 1; w && i <= w->rowCount(); ++i)
        if (w->Rows[static_cast<std::size_t>(i)].Label->text().startsWith(label)) return i;
    return 0;
}

const InputRow* rowOf(const QString& label) {
    const int i = rowLabelled(label);
    return i ? &inputWindow(1)->Rows[static_cast<std::size_t>(i)] : nullptr;
}

QString shownValue(const QString& label) {
    const InputRow* it = rowOf(label);
    if (!it) return QStringLiteral("(no row)");
    return it->Kind == ChoiceRow ? it->Choice->currentText() : it->Field->text();
}

// One user step of a sequence: "menu:<action>", "choose:<row label>=<item>" or
// "type:<row label>=<text>" (typed, then the field is left).
void perform(MainWindow& f, const QString& step) {
    const QString what = step.section(':', 1);
    const QString label = what.section('=', 0, 0), value = what.section('=', 1);
    if (step.startsWith("menu:")) {
        run(f, qPrintable(what));
    } else if (step.startsWith("choose:")) {
        const InputRow* it = rowOf(label);
        QVERIFY2(it && it->Choice, qPrintable(step));
        it->Choice->setFocus();
        it->Choice->setCurrentIndex(it->Choice->findText(value));
    } else if (step.startsWith("type:")) {
        const InputRow* it = rowOf(label);
        QVERIFY2(it && it->Kind == NumberRow, qPrintable(step));
        inputWindow(1)->bringToFront();
        it->Field->setFocus();
        pvz::test::typeInto(it->Field, value);
        QVERIFY(it->Field->commit());
    }
    QCoreApplication::processEvents();
}

// The late commit a test sends: a number field's focus loss with an entry in it, or a choice
// list's commit (as its window's activation runs it).
enum class FieldKind { Number, Choice };

// A case in which every field the table uses holds a value no other row could take for its own:
// utility interface with a CPC array (axis NS), economics on (rebates Yes).
CaseData tableCase() {
    CaseData cs = testfix::caseData({1, 2, true, SI, testfix::Values::Windows, 20, 100});
    cs.params.set(1, 1, 12, 2); // NS
    cs.params.set(2, 1, 14, 1); // rebates Yes
    return cs;
}

struct Snapshot {
    ParamBlock params;
    bool fileChanged = false, resultsValid = false;
    static Snapshot take() { return {state().cs.params, state().run.fileChanged, state().run.resultsValid}; }
    bool operator==(const Snapshot&) const = default;
};

// Every field of both input windows commits as it stands, and both windows are activated (which
// commits their choices): nothing was edited, so nothing may change.
void commitEveryField(MainWindow& f) {
    for (int window : {1, 2}) {
        InputWindow* w = inputWindow(window);
        if (!w) continue;
        f.mdiArea()->setActiveSubWindow(w);
        w->activate();
        for (int i = 1; i <= w->rowCount(); ++i) {
            const InputRow& it = w->Rows[static_cast<std::size_t>(i)];
            if (it.Kind == ChoiceRow)
                it.Choice->commit();
            else
                QVERIFY(it.Field->commit());
        }
    }
}

} // namespace

class TestFieldCommits : public QObject {
    Q_OBJECT
private slots:
    void userSequencesKeepOtherRows_data();
    void userSequencesKeepOtherRows();
    void lateCommitWritesNothing_data();
    void lateCommitWritesNothing();
    void closeBoxCommitsTheEntryFirst();
};

// The sequences that used to write a choice into another row: a choice list of the window
// being replaced committed (at its window's activation) into the new kind's slice.
void TestFieldCommits::userSequencesKeepOtherRows_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CPC NS, calculate, battery: the battery's array slope")
        << QStringList{"menu:actionCPCArray", "choose:Axis orientation=NS", "menu:actionCalculate",
                       "menu:actionBatteryStorage"}
        << "Array slope"
        << "40";
    QTest::newRow("battery CPC EW, calculate, utility: the utility's half-angle")
        << QStringList{"menu:actionCPCArray",       "type:Acceptance half-angle=40",
                       "menu:actionBatteryStorage", "choose:Axis orientation=EW",
                       "menu:actionCalculate",      "menu:actionUtilityInterface"}
        << "Acceptance half-angle"
        << "40";
    QTest::newRow("CPC NS, calculate, one-axis: the typed concentration ratio")
        << QStringList{"menu:actionOneAxisArray",    "type:Concentration Ratio=3", "menu:actionCPCArray",
                       "choose:Axis orientation=NS", "menu:actionCalculate",       "menu:actionOneAxisArray"}
        << "Concentration Ratio"
        << "3";
}

void TestFieldCommits::userSequencesKeepOtherRows() {
    QFETCH(QStringList, steps);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    for (const QString& step : steps) {
        perform(f, step);
        if (QTest::currentTestFailed()) return;
    }
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(shownValue(row), expected);
    QCOMPARE(QString::number(state().cs.params.get(1, state().cs.windowType[1], rowLabelled(row))), expected);
}

// Each field kind x each way its window stops showing its row as it was built: a commit that
// arrives in between (as the document announces the change, before the windows follow) or after
// (the window closed) writes nothing anywhere and touches no flag.
void TestFieldCommits::lateCommitWritesNothing_data() {
    QTest::addColumn<FieldKind>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("row");
    const struct {
        const char* change;
        int window, numberRow, choiceRow;
    } changes[] = {
        {"actionBatteryStorage", 1, 13, 12}, // system kind: concentration ratio, axis orientation
        {"actionOneAxisArray", 1, 13, 12},   // array kind
        {"actionEnglishUnits", 1, 2, 12},    // unit switch: the cell temperature
        {"open", 1, 13, 12},                 // another case opened
        {"actionEconomicsOff", 2, 1, 14},    // the economics window goes: cost per area, rebates
        {"close", 2, 1, 14},                 // the economics window's close box
        {"close", 1, 13, 12},                // the system window's close box
    };
    for (const auto& c : changes) {
        QTest::addRow("number field, %s, window %d", c.change, c.window)
            << FieldKind::Number << QString(c.change) << c.window << c.numberRow;
        QTest::addRow("choice list, %s, window %d", c.change, c.window)
            << FieldKind::Choice << QString(c.change) << c.window << c.choiceRow;
    }
}

void TestFieldCommits::lateCommitWritesNothing() {
    QFETCH(FieldKind, kind);
    QFETCH(QString, change);
    QFETCH(int, window);
    QFETCH(int, row);
    AppSession s;
    const QString other = s.path("other.PVZ");
    QVERIFY(pvz::test::writeCaseFile(other,
                                     testfix::caseData({2, 3, true, SI, testfix::Values::Windows, 30, 50})));
    MainWindow& f = s.startOnCase(tableCase());
    QVERIFY(QTest::qWaitForWindowActive(&f));
    InputWindow* w = inputWindow(window);
    QVERIFY(w);
    const InputRow& it = w->Rows[static_cast<std::size_t>(row)];
    QCOMPARE(it.Kind, kind == FieldKind::Number ? int(NumberRow) : int(ChoiceRow));
    QPointer<NumberField> number = it.Field;
    QPointer<ChoiceField> choice = it.Choice;
    // An entry no row holds, left in the field (a choice list shows its second item).
    if (number && kind == FieldKind::Number) test::enterText(number, "7.5");
    auto lateCommit = [&] {
        if (kind == FieldKind::Number && number) {
            QVERIFY(number->commit());
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(number, &out);
        }
        if (kind == FieldKind::Choice && choice) {
            choice->commit();
            if (InputWindow* owner = choice->inputWindow(); owner && !owner->isHidden()) owner->activate();
        }
    };
    bool committed = false;
    if (change == "close") {
        w->close();
        QVERIFY(w->isHidden());
        const Snapshot before = Snapshot::take();
        lateCommit();
        committed = true;
        QVERIFY(Snapshot::take() == before);
        QVERIFY(!w->ShownByUser);
    } else {
        // The commit arrives as the document announces the change, before any window follows.
        QMetaObject::Connection c = connect(&f.document(), &CaseDocument::caseChanged, this, [&] {
            if (committed) return;
            committed = true;
            const Snapshot before = Snapshot::take();
            lateCommit();
            QVERIFY(Snapshot::take() == before);
        });
        if (change == "open")
            f.openCase(other);
        else
            run(f, qPrintable(change));
        disconnect(c);
    }
    QVERIFY(committed);
    QVERIFY(AppSession::messages().empty());
    if (change != "close" && change != "actionEnglishUnits") QVERIFY(!number && !choice); // rebuilt

    // Whatever the windows now show, committing it as it stands changes nothing.
    state().run.fileChanged = false;
    state().run.resultsValid = true;
    const Snapshot settled = Snapshot::take();
    commitEveryField(f);
    QVERIFY(Snapshot::take() == settled);
}

// Closing a window with an entry in its focused field stores the entry as leaving the field
// does, before the window hides (a closed window's fields store nothing).
void TestFieldCommits::closeBoxCommitsTheEntryFirst() {
    AppSession s;
    MainWindow& f = s.startOnCase(tableCase());
    pvz::test::typeIntoField(f, 2, 1, "650");
    inputWindow(2)->close();
    QVERIFY(inputWindow(2)->isHidden());
    QVERIFY(AppSession::messages().empty());
    QCOMPARE(state().cs.params.get(2, 1, 1), 650.0);
    QVERIFY(state().run.fileChanged);
}

QTEST_MAIN(TestFieldCommits)
#include "tst_fieldcommits.moc"
