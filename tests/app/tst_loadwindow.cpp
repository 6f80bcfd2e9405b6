// The load window (hour fields, refusals in words, pasted columns of values, tabs, OK and
// Cancel) and the Load menu's commands.
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/loadwindow.h"
#include "gui/childwindow.h"
#include "gui/dialogs.h"
#include "model/filesafety/faultpoint.h"
#include "model/loadfile.h"
#include "model/messages.h"
#include "model/uihooks.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace pvz;
using pvz::test::AppSession;

namespace {

// Month k, hour h holds 100*k + h, so any value names its own cell: row 3 hour 10 is 310, and row
// 0 ("Chg. All") holds 1 to 24. Index 0 of each row is never set and stays 0.
LoadTable rampLoad() {
    LoadTable t{};
    for (std::size_t k = 0; k <= 12; ++k)
        for (std::size_t h = 1; h <= 24; ++h) t[k][h] = static_cast<double>(100 * k + h);
    return t;
}

// A load window on its own state, shown and active so that focus moves like the user's.
struct LoadFixture {
    // The hooks go in before anything can raise a box. Results start valid and the results window
    // starts shown, so each test can see whether an edit cleared resultsValid and hid the window
    // (ShownByUser false) or left both alone.
    LoadFixture() {
        setUiHooks(&hooks);
        st.cs.load = rampLoad();
        st.run.resultsValid = true;
        results = new ChildWindow(3);
        windowTable()[3] = results;
        results->showWindow();
        makeResultsWindowsFollow(doc, results);
        form = new LoadWindow(doc);
        form->activate();
        form->show();
        form->activateWindow();
        // This only warns. A test that needs the focus to move may still fail later, with a less
        // direct message.
        if (!QTest::qWaitForWindowActive(form)) qWarning("load window not active");
    }
    // The destructor deletes the load window before the results window and then empties the window
    // registry and the hooks. The next test's fixture therefore finds none of this test's windows
    // or recordings.
    ~LoadFixture() {
        delete form;
        delete results;
        appWindows() = AppWindows{};
        setUiHooks(nullptr);
    }
    // Types text into hour h and leaves the field for the next one (as the Tab key does).
    void type(int h, const QString& text) {
        // Events are processed after the focus is given and before selectAll, so the field's own
        // focus handling runs first. The typed keys then replace the whole old text. The focus
        // stays in the field, so nothing is committed until leave() or a tab change.
        QLineEdit* e = form->hourField(h);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    void leave(int h) {
        // Moving the focus off hour h is what commits the field. Hour 24 wraps to hour 1, so
        // leave(24) focuses hour 1.
        form->hourField(h == 24 ? 1 : h + 1)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void selectTab(int i) {
        // Index 0 is "Chg. All" and 1 to 12 are the months from Jan to Dec, which matches the
        // month numbers in the load rows.
        form->Tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }

    AppState st;
    // Members are built in declaration order, so st exists before doc is constructed on it.
    CaseDocument doc{st};
    // The hooks record each message box (text and kind) and count the beeps, in place of showing
    // them.
    RecordingUiHooks hooks;
    ChildWindow* results = nullptr;
    LoadWindow* form = nullptr;
};

} // namespace

class TestLoad : public QObject {
    Q_OBJECT
private slots:
    // Test mode is set before every test function and reset after it, so answers queued by one
    // test never reach the next.
    void init() { Dialogs::setTestMode(true); }
    void cleanup() { Dialogs::reset(); }

    void layoutAndFirstShowing() {
        LoadFixture f;
        QCOMPARE(f.form->windowTitle(), QString("Hourly Load"));
        // The height must match exactly. The width only has a lower bound.
        QCOMPARE(f.form->height(), 392);
        QVERIFY(f.form->width() >= 403);
        QCOMPARE(f.form->Tabs->count(), 13);
        // Every tab shows, none behind scroll arrows.
        QVERIFY(f.form->Tabs->sizeHint().width() <= f.form->Tabs->width());
        // If a tab's rect lies wholly inside the bar, that tab is not clipped.
        for (int i = 0; i < 13; ++i) QVERIFY(f.form->Tabs->rect().contains(f.form->Tabs->tabRect(i)));
        QCOMPARE(f.form->Tabs->tabText(0), QString("Chg. All"));
        QCOMPARE(f.form->Tabs->tabText(12), QString("Dec"));
        // im is the month now shown. At first activation it is 1, so the fields show row 1: hour 1
        // is 101 and hour 24 is 124.
        QCOMPARE(f.form->im, 1); // "Jan" the first time
        QCOMPARE(f.form->hourField(1)->text(), QString("101"));
        QCOMPARE(f.form->hourField(24)->text(), QString("124"));
        // The hour fields show 4 significant digits, or the digits a value has beyond them.
        f.st.cs.load[1][5] = 1234.56789;
        f.st.cs.load[1][6] = 2500000;
        f.st.cs.load[1][7] = 12345678;
        f.form->fillHourFields();
        QCOMPARE(f.form->hourField(5)->text(), QString("1234.56789"));
        QCOMPARE(f.form->hourField(6)->text(), QString("2.500E+06"));
        QCOMPARE(f.form->hourField(7)->text(), QString("12345678"));
    }

    // On month tab 7, hour 13 becomes 500 as soon as the field is left. The edit marks the file
    // changed, invalidates results and hides the results window. OK then leaves every other cell
    // as rampLoad made it.
    void monthEntryChangesOnlyThatHour() {
        LoadFixture f;
        f.selectTab(7);
        f.type(13, "500");
        f.leave(13);
        const LoadTable before = rampLoad();
        QCOMPARE(f.st.cs.load[7][13], 500.0);
        QVERIFY(f.st.run.fileChanged);
        QVERIFY(!f.st.run.resultsValid);
        QVERIFY(!f.results->ShownByUser);
        f.form->okClicked();
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        LoadTable expect = before;
        expect[7][13] = 500;
        QVERIFY(f.st.cs.load == expect);
    }

    // On "Chg. All" a committed entry goes at once into hour 13 of all 13 rows (0 to 12). The
    // other hours are copied only at OK. Traced: load[5][1] stays 501 until OK, then takes row 0's
    // hour 1, which is 1.
    void allTabEntrySetsEveryMonthAndOkCopiesTheRow() {
        LoadFixture f;
        f.selectTab(0);
        f.type(13, "500");
        f.leave(13);
        for (int m = 0; m <= 12; ++m) QCOMPARE(f.st.cs.load[m][13], 500.0);
        QCOMPARE(f.st.cs.load[5][1], 501.0); // other hours untouched until OK
        f.form->okClicked();
        for (int m = 1; m <= 12; ++m) QVERIFY(f.st.cs.load[m] == f.st.cs.load[0]);
        QCOMPARE(f.st.cs.load[5][1], 1.0);
    }

    // Visiting a field on "Chg. All" without changing it must not make OK copy row 0 over the
    // months. The table and all three flags stay as they were.
    void lookingAtAllTabOverwritesNothing() {
        LoadFixture f;
        f.selectTab(0);
        f.form->hourField(3)->setFocus();
        f.leave(3); // visited, not changed
        f.form->okClicked();
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
        QVERIFY(f.st.cs.load == rampLoad());
        QVERIFY(!f.st.run.fileChanged);
        QVERIFY(f.st.run.resultsValid);
        QVERIFY(f.results->ShownByUser);
    }

    // Escape rejects the window. The table and fileChanged return to their state at activation.
    // resultsValid and the results window stay cleared, so cancelling does not bring back results.
    void cancelRestoresTheTable() {
        LoadFixture f;
        f.type(2, "7");
        f.leave(2);
        f.selectTab(0);
        f.type(4, "9");
        f.leave(4);
        QVERIFY(f.st.run.fileChanged);
        QTest::keyClick(f.form, Qt::Key_Escape);
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
        QVERIFY(f.st.cs.load == rampLoad());
        QVERIFY(!f.st.run.fileChanged); // back as it was: the case is what it was
        QVERIFY(!f.st.run.resultsValid);
        QVERIFY(!f.results->ShownByUser);
    }

    // A refused entry keeps the focus with its text selected, and a box says why (the beep
    // alone is often silent), naming the month and the hour.
    void refusedEntries_data() {
        // text is what is typed into hour 6, and why is the reason part of the expected box. The
        // month, the hour and the closing advice are added in the test itself.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("letter after digits") << "12a"
                                             << "\"12a\" is not a number.";
        QTest::newRow("trailing blank") << "12 "
                                        << "\"12 \" has a blank after the number.";
        QTest::newRow("comma") << "1,5"
                               << "\"1,5\" is not a number: the decimals follow a point, not a comma (and "
                                  "values are separated by TABs, line ends or blanks).";
        QTest::newRow("negative") << "-50"
                                  << "\"-50\" is negative: a load is 0 W or more.";
        // Both 1e-400 and 1e-5000 lie below the smallest positive double, so both get the same
        // message.
        QTest::newRow("too close to 0") << "1e-400"
                                        << "\"1e-400\" is too close to 0 to be held: it would be kept as 0. "
                                           "Type 0, or a load of at least 1E-300.";
        QTest::newRow("too small for any real")
            << "1e-5000"
            << "\"1e-5000\" is too close to 0 to be held: it would be kept "
               "as 0. Type 0, or a load of at least 1E-300.";
        // The invisible character is quoted as <U+200B>, so the user can see what made the text
        // unreadable.
        QTest::newRow("a zero-width space") << "11\u200B12"
                                            << "\"11<U+200B>12\" is not a number.";
        QTest::newRow("empty") << ""
                               << "the field is empty.";
        QTest::newRow("too large") << "1e400"
                                   << "\"1e400\" is too large a number.";
        QTest::newRow("INF") << "INF"
                             << "\"INF\" is too large a number.";
    }
    // Field 6 is labelled "hour 5 - 6": field h covers the hour that ends at h. QTRY_COMPARE waits
    // because the box may arrive through the event loop. After the refusal the focus and a full
    // selection stay on the field, and nothing is stored.
    void refusedEntries() {
        QFETCH(QString, text);
        QFETCH(QString, why);
        LoadFixture f;
        QLineEdit* e = f.form->hourField(6);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        test::enterText(e, text);
        f.leave(6);
        QTRY_COMPARE(f.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.hooks.boxes[0].text),
                 "Jan, hour 5 - 6: " + why + " Type the load in watts as one number, such as 250 or 2.5E2.");
        QCOMPARE(f.hooks.boxes[0].kind, int(MsgError));
        QCOMPARE(f.hooks.beeps, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
        QCOMPARE(e->selectedText(), text);
        QVERIFY(f.st.cs.load == rampLoad());
        QVERIFY(f.st.run.resultsValid);
        QVERIFY(!f.st.run.fileChanged);
        // OK does not close over the refused entry, and says why again, once.
        f.form->okClicked();
        QVERIFY(f.form->isVisible());
        // OK re-checks the refused field. It raises one more box and one more beep, and the window
        // stays open.
        QTRY_COMPARE(f.hooks.boxes.size(), std::size_t(2));
        QCOMPARE(f.hooks.beeps, 2);
        // The extra event pass checks that no third box turns up later.
        QCoreApplication::processEvents();
        QCOMPARE(f.hooks.boxes.size(), std::size_t(2));
        // Leading blanks are fine.
        test::enterText(e, "  2.5e2");
        f.leave(6);
        QCOMPARE(f.st.cs.load[1][6], 250.0);
        QCoreApplication::processEvents();
        QCOMPARE(f.hooks.boxes.size(), std::size_t(2));
    }

    // A column of 24 values pasted into hour 0 - 1 (as copied from a spreadsheet) fills the day;
    // on "Chg. All" every month's. A row of cells pasted further down fills the hours from there.
    void pastedColumnFillsTheHours() {
        // Each of the 24 lines ends in CR LF. The final line end adds no 25th value, so the column
        // fits hours 1 to 24 exactly.
        LoadFixture f;
        QString column;
        for (int h = 1; h <= 24; ++h) column += QString::number(1000 + h) + "\r\n";
        QGuiApplication::clipboard()->setText(column);
        QLineEdit* first = f.form->hourField(1);
        first->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // A paste commits at once, with no need to leave the field. Row 1 gets 1001 to 1024,
        // fileChanged is set, results are invalidated, and the focus stays on hour 1.
        QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.hooks.boxes.empty());
        for (int h = 1; h <= 24; ++h) {
            QCOMPARE(f.st.cs.load[1][static_cast<std::size_t>(h)], 1000.0 + h);
            QCOMPARE(f.form->hourField(h)->text(), QString::number(1000 + h));
        }
        QCOMPARE(f.st.cs.load[2][1], 201.0); // the other months as they were
        QVERIFY(f.st.run.fileChanged);
        QVERIFY(!f.st.run.resultsValid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        f.leave(1); // nothing more to commit
        QVERIFY(f.hooks.boxes.empty());

        // On "Chg. All" a TAB-separated row is pasted with Shift+Insert into hour 22. Its three
        // values fill hours 22, 23 and 24 of every row, 0 to 12. Three values from hour 22 end
        // exactly at 24.
        f.selectTab(0);
        QGuiApplication::clipboard()->setText("7\t8\t9");
        f.form->hourField(22)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(f.form->hourField(22), Qt::Key_Insert, Qt::ShiftModifier);
        for (int m = 0; m <= 12; ++m) {
            QCOMPARE(f.st.cs.load[static_cast<std::size_t>(m)][22], 7.0);
            QCOMPARE(f.st.cs.load[static_cast<std::size_t>(m)][24], 9.0);
        }
        f.form->okClicked(); // "Chg. All" changed: every month takes its row
        for (int m = 1; m <= 12; ++m) QVERIFY(f.st.cs.load[static_cast<std::size_t>(m)] == f.st.cs.load[0]);
    }

    // A paste that does not fit or holds a value that is not a number changes nothing and says
    // why; one value copied with its line end pastes as the value alone.
    void pasteRefusedOrSingle() {
        // Pasted into hour 3, 24 values would need hours up to 26, so the paste is refused.
        // "5\nfive\n" fails at its second value. Neither paste changes anything, even the values
        // that would have fitted.
        LoadFixture f;
        QLineEdit* e = f.form->hourField(3);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QString before = e->text();
        QString column;
        for (int h = 1; h <= 24; ++h) column += QString::number(h) + "\n";
        for (const QString& clip : {column, QString("5\nfive\n")}) {
            QGuiApplication::clipboard()->setText(clip);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.hooks.boxes.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(f.hooks.boxes[0].text).startsWith("The clipboard holds 24 values"));
        QCOMPARE(QString::fromStdString(f.hooks.boxes[1].text),
                 "Jan, hour 3 - 4 (pasted value 2 of 2): \"five\" is not a number. Nothing was pasted.");
        QCOMPARE(e->text(), before);
        QVERIFY(f.st.cs.load == rampLoad());
        QVERIFY(!f.st.run.fileChanged);

        // A single value pasted with its line end only replaces the field's text, like typing. It
        // is stored when the field is left, and no box is raised.
        QGuiApplication::clipboard()->setText("250\r\n");
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(e->text(), QString("250"));
        f.leave(3);
        QCOMPARE(f.st.cs.load[1][3], 250.0);
        QCOMPARE(f.hooks.boxes.size(), std::size_t(2));
    }

    // A pasted column or row never moves a value to another hour: an empty cell keeps its hour
    // as it is. Values between no-break or ideographic spaces are pasted as between blanks.
    void pastedEmptyCellsKeepTheirHours() {
        LoadFixture f;
        QLineEdit* e = f.form->hourField(1);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Each clip is pasted into freshly restored data, so the second clip does not start from
        // the first clip's result. The empty third cell leaves hour 3 at 103, and 14 still goes to
        // hour 4.
        for (const QString& clip : {QString("11\r\n12\r\n\r\n14"), QString("11\t12\t\t14")}) {
            f.st.cs.load = rampLoad();
            f.form->fillHourFields();
            QGuiApplication::clipboard()->setText(clip);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(f.hooks.boxes.empty());
            QCOMPARE(f.st.cs.load[1][1], 11.0);
            QCOMPARE(f.st.cs.load[1][2], 12.0);
            QCOMPARE(f.st.cs.load[1][3], rampLoad()[1][3]); // hour 2 - 3 as it was
            QCOMPARE(f.form->hourField(3)->text(), QString::number(rampLoad()[1][3]));
            QCOMPARE(f.st.cs.load[1][4], 14.0);
            QCOMPARE(f.form->hourField(4)->text(), QString("14"));
        }
        // The no-break space and the ideographic space split the values, so 21, 22 and 23 fill
        // hours 1 to 3.
        QGuiApplication::clipboard()->setText(QString("21\u00A022\u300023"));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.hooks.boxes.empty());
        QCOMPARE(f.st.cs.load[1][3], 23.0);
    }

    // A paste holding a negative load, commas between values or a huge word is refused at once
    // with the reason, quoting no more than the head of a long word; nothing is pasted.
    void pasteRefusalsSayTheRealCause_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative")
            << "11\n-50\n"
            << "Jan, hour 3 - 4 (pasted value 2 of 2): \"-50\" is negative: a load is 0 W or "
               "more. Nothing was pasted.";
        // The commas example fails at its first value, which is aimed at field 3, hence "hour 2 -
        // 3".
        QTest::newRow("commas")
            << "11,12,13\n14"
            << "Jan, hour 2 - 3 (pasted value 1 of 2): \"11,12,13\" holds 3 numbers separated "
               "by commas, and an hour takes one: values are separated by TABs, line ends or "
               "blanks (a column or a row of values pasted into a field fills that hour and "
               "the ones after it), and decimals follow a point. Nothing was pasted.";
        // a value too small for any real fills no hour with 0
        QTest::newRow("too small for any real")
            << "11\n1e-5000\n13"
            << "Jan, hour 3 - 4 (pasted value 2 of 3): \"1e-5000\" is too close to 0 to be held: it would "
               "be kept as 0. Type 0, or a load of at least 1E-300. Nothing was pasted.";
        QTest::newRow("a zero-width space")
            << "11\n11\u200B12"
            << "Jan, hour 3 - 4 (pasted value 2 of 2): \"11<U+200B>12\" is not a number. Nothing was pasted.";
        // 10 << 20 is 10485760 characters. The message quotes only the start of the word, gives
        // its length and states the 64-character limit.
        QTest::newRow("10 MB word")
            << "11\n" + QString(10 << 20, QLatin1Char('w'))
            << "Jan, hour 3 - 4 (pasted value 2 of 2): \"wwwwwwwwwwwwwwwwwwwwwwww...\" "
               "(10485760 characters) is not a number: a number takes at most 64 "
               "characters. Nothing was pasted.";
    }
    // Each of these pastes raises exactly one box, leaves the field's text unchanged and changes
    // neither the table nor fileChanged.
    void pasteRefusalsSayTheRealCause() {
        QFETCH(QString, clip);
        QFETCH(QString, message);
        LoadFixture f;
        QLineEdit* e = f.form->hourField(3);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QString before = e->text();
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f.hooks.boxes[0].text), message);
        QCOMPARE(e->text(), before);
        QVERIFY(f.st.cs.load == rampLoad());
        QVERIFY(!f.st.run.fileChanged);
    }

    // The field's context menu pastes as the keys do.
    void contextMenuPasteSpreads() {
        LoadFixture f;
        QGuiApplication::clipboard()->setText("11\n12\n");
        QLineEdit* e = f.form->hourField(23);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        bool pasted = false;
        // The zero-time timer is queued before the menu opens, so it fires from event processing
        // while the menu is up. pasted records whether an item starting "&Paste" was found and
        // triggered. The menu is closed either way, so the test never hangs on it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* paste = nullptr;
            if (menu)
                for (QAction* a : menu->actions())
                    if (a->text().startsWith("&Paste")) paste = a;
            if (paste) {
                pasted = true;
                paste->trigger();
            }
            if (menu) menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(e, &menuEvent);
        QVERIFY(pasted);
        // Pasted from hour 23, the two values fill hours 23 and 24.
        QCOMPARE(f.st.cs.load[1][23], 11.0);
        QCOMPARE(f.st.cs.load[1][24], 12.0);
    }

    // Leaving a field that was never edited stores nothing. The exact value stays, and neither
    // flag moves.
    void leavingUnchangedFieldKeepsFullPrecision() {
        LoadFixture f;
        f.st.cs.load[1][5] = 1234.56789;
        f.form->fillHourFields();
        f.form->hourField(5)->setFocus(Qt::TabFocusReason);
        f.leave(5);
        f.form->okClicked();
        QCOMPARE(f.st.cs.load[1][5], 1234.56789);
        QVERIFY(!f.st.run.fileChanged);
        QVERIFY(f.st.run.resultsValid);
    }

    // A value the automatic format shows rounded: its own text typed again is no change, the
    // rounded text typed is stored.
    void shownTextRetypedIsStored() {
        // Each pass uses a fresh fixture. If the field's own text is typed back, it parses to the
        // stored value, so there is no change. If 1235 is typed, it differs, so it is stored and
        // fileChanged is set.
        for (const bool rounded : {false, true}) {
            LoadFixture f;
            f.st.cs.load[1][5] = 1234.56789;
            f.form->fillHourFields();
            f.type(5, rounded ? "1235" : f.form->hourField(5)->text());
            f.leave(5);
            QCOMPARE(f.st.cs.load[1][5], rounded ? 1235.0 : 1234.56789);
            QCOMPARE(f.st.run.fileChanged, rounded);
        }
    }

    // "108.0" is compared by value with the stored 108, not as text, so it counts as no change.
    void sameValueRetypedIsNoChange() {
        LoadFixture f;
        f.type(8, "108.0");
        f.leave(8);
        QCOMPARE(f.st.cs.load[1][8], 108.0);
        QVERIFY(!f.st.run.fileChanged);
        QVERIFY(f.st.run.resultsValid);
    }

    // A tab change commits the focused field: 77 goes to row 1 before im becomes 3. The same field
    // then shows row 3's hour 10, which is 310, with nothing selected.
    void tabChangeCommitsAndKeepsTheHour() {
        LoadFixture f;
        f.type(10, "77");
        f.selectTab(3); // the field keeps the focus while the tab strip changes
        QCOMPARE(f.st.cs.load[1][10], 77.0);
        QCOMPARE(f.form->im, 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.form->hourField(10)));
        QCOMPARE(f.form->hourField(10)->text(), QString("310"));
        QCOMPARE(f.form->hourField(10)->selectedText(), QString());

        // A refused entry keeps its tab.
        test::enterText(f.form->hourField(10), "x");
        f.selectTab(4);
        QCOMPARE(f.form->Tabs->currentIndex(), 3);
        QCOMPARE(f.form->im, 3);
        QTRY_COMPARE(f.hooks.beeps, 1);
        QCOMPARE(f.hooks.boxes.size(), std::size_t(1));
        QVERIFY(f.hooks.boxes[0].text.starts_with("Mar, hour 9 - 10: \"x\""));
        QCOMPARE(f.st.cs.load[3][10], 310.0);
    }

    // im lasts from one activation to the next. Reopened after tab 9, the window shows row 9,
    // where hour 1 is 901.
    void reopensOnTheLastTab() {
        LoadFixture f;
        f.selectTab(9);
        f.form->okClicked();
        f.form->activate();
        QCOMPARE(f.form->im, 9);
        QCOMPARE(f.form->hourField(1)->text(), QString("901"));
    }

    // ---- Load menu ---------------------------------------------------------------------------

    void menuChangeViewShowsTheWindow() {
        AppSession s;
        s.start();
        state().cs.load = rampLoad();
        LoadWindow* seen = nullptr;
        QString firstField;
        // The handler stands in for the modal run of the next dialog. It reads hour 1 while the
        // window is up and accepts it. seen stays null if that dialog is not a LoadWindow.
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            seen = qobject_cast<LoadWindow*>(&d);
            if (seen) firstField = seen->hourField(1)->text();
            return int(QDialog::Accepted);
        });
        s.frame().action("actionChangeViewLoad")->trigger();
        QVERIFY(seen);
        QCOMPARE(seen, theLoadWindow());
        QCOMPARE(firstField, QString("101"));
    }

    void menuOpenLoadFile() {
        AppSession s;
        s.start();
        const LoadTable file = rampLoad();
        std::string error;
        const QString good = s.path("good.ELD");
        QVERIFY(saveLoadFile(file, good.toStdString(), error));
        state().run.resultsValid = true;
        state().run.fileChanged = false;

        // Cancelled: nothing.
        Dialogs::setNextFileName(QString());
        s.frame().action("actionOpenLoadFile")->trigger();
        QVERIFY(state().run.resultsValid);

        Dialogs::setNextFileName(good);
        s.frame().action("actionOpenLoadFile")->trigger();
        QCOMPARE(s.requests().front().title, QString("Open Load File"));
        QVERIFY(s.requests().front().filter.contains("PV Zorven Load Files (*.ELD"));
        // A good file replaces the table, marks the case as changed and invalidates the results.
        QVERIFY(!loadHoursDiffer(state().cs.load, file));
        QVERIFY(state().run.fileChanged);
        QVERIFY(!state().run.resultsValid);

        // A faulty file: a message with the file and the line; nothing changes.
        QFile bad(s.path("bad.ELD"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        QByteArray text = QByteArray::fromStdString(loadFileText(LoadTable{}));
        text.replace(text.indexOf("Mar\t") + 4, 23, "oops");
        bad.write(text);
        bad.close();
        state().run.fileChanged = false;
        state().run.resultsValid = true;
        // The reset clears the recorded boxes, so messages() holds only the box from this open.
        Dialogs::reset();
        Dialogs::setNextFileName(s.path("bad.ELD"));
        s.frame().action("actionOpenLoadFile")->trigger();
        const auto boxes = AppSession::messages();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(boxes[0].text.contains(s.path("bad.ELD")));
        QVERIFY(boxes[0].text.contains("line 4"));
        QVERIFY(boxes[0].text.contains("\"oops\""));
        QVERIFY(!loadHoursDiffer(state().cs.load, file));
        QVERIFY(!state().run.fileChanged);
        QVERIFY(state().run.resultsValid);
    }

    // A save of a load file with a second hard link, written where it is, was stopped while it
    // wrote: opening the file first offers its last whole version back.
    void openingADamagedLoadFileOffersItsLastWholeVersion() {
        AppSession s;
        s.start();
        // The cache setting holds only while this object is in scope.
        const test::CacheFolderSetting cache(s.path("cache"));
        const LoadTable whole = rampLoad();
        const std::string path = s.path("kept.ELD").toStdString();
        std::string error;
        QVERIFY(saveLoadFile(whole, path, error));
        // The hard link gives the file a second name that shares the same contents.
        QVERIFY(::link(path.c_str(), s.path("link.ELD").toStdString().c_str()) == 0);
        // the record of what is written and the backup come first (each written, then named);
        // the save stops a little way into the file
        setSaveFaultPoint(4 + 40);
        // The interrupted save throws SaveInterrupted, which is expected here. The fault point is
        // cleared right after, so later saves run to the end.
        try {
            saveLoadFile(LoadTable{}, path, error);
        } catch (const SaveInterrupted&) {
        }
        setSaveFaultPoint(std::nullopt);
        LoadTable torn;
        // Afterwards the file is either unreadable or holds hours that differ from the whole
        // table.
        QVERIFY(!readLoadFile(torn, path, error) || loadHoursDiffer(torn, whole));

        // Yes accepts the offer to take back the last whole version.
        Dialogs::setNextAnswer(QMessageBox::Yes);
        Dialogs::setNextFileName(s.path("kept.ELD"));
        s.frame().action("actionOpenLoadFile")->trigger();
        const auto boxes = AppSession::messages();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY2(boxes[0].text.contains("holds neither what that save was writing"),
                 qPrintable(boxes[0].text));
        QVERIFY(!loadHoursDiffer(state().cs.load, whole));
        // Both names show the same bytes after the restore. Had the restore replaced the file
        // under one name, link.ELD would still hold the torn bytes.
        QCOMPARE(test::fileBytes(s.path("link.ELD")), test::fileBytes(s.path("kept.ELD")));
    }

    void menuSaveLoadFileWithLongPath() {
        AppSession s;
        s.start();
        state().cs.load = rampLoad();
        QString dir = s.programDir();
        // Six levels of 50 characters plus their slashes add 306 characters, so the path is over
        // 300.
        for (int i = 0; i < 6; ++i) dir += QString(50, QChar('a' + i)) + '/';
        QVERIFY(QDir().mkpath(dir));
        const QString p = dir + "saved.ELD";
        QVERIFY(p.size() > 300);
        Dialogs::setNextFileName(p);
        s.frame().action("actionSaveLoadFile")->trigger();
        QCOMPARE(s.requests().front().title, QString("Save Load Information"));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved file must match loadFileText byte for byte, and no box may appear.
        QCOMPARE(f.readAll().toStdString(), loadFileText(rampLoad()));
        QVERIFY(AppSession::messages().empty());

        // A folder that does not exist: reported, naming the file.
        Dialogs::reset();
        // A folder that does not exist makes the save fail with exactly one box, which names the
        // file.
        Dialogs::setNextFileName(s.path("nowhere/x.ELD"));
        s.frame().action("actionSaveLoadFile")->trigger();
        QCOMPARE(AppSession::messages().size(), size_t(1));
        QVERIFY(AppSession::messages()[0].text.contains("nowhere/x.ELD"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(TestLoad)
#include "tst_loadwindow.moc"
