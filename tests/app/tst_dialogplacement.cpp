// Where the dialogs and the help window open: the first time centred on the frame, later where
// the user left them, and always wholly on the screen; and the frame a dialog gets from the
// window manager (no minimise or maximise button).
#include "apptestsupport.h"

#include "app/help.h"

#include <QAction>
#include <QDialog>
#include <QScreen>
#include <QTest>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::focusInputField;

namespace {

// The window frame's share of a window's size: the place of a window not yet shown is worked out
// with its owner's frame.
constexpr int FrameSlack = 4;

QRect screenRoom(const QWidget& w) {
    return w.screen()->availableGeometry();
}

// Opens the dialog of the row's command and hands it to look (placed, not shown).
void openDialog(MainWindow& f, const QString& action, const std::function<void(QDialog&)>& look) {
    if (action == "actionMonthly") focusInputField(f, 1, 3); // a field that may hold monthly values
    bool opened = false;
    Dialogs::setNextDialogHandler([&](QDialog& d) {
        opened = true;
        look(d);
        return int(QDialog::Rejected);
    });
    f.action(action)->trigger();
    QVERIFY(opened);
}

} // namespace

class TestDialogPlacement : public QObject {
    Q_OBJECT
private slots:
    void dialogOpensCentredThenWhereItWasLast_data();
    void dialogOpensCentredThenWhereItWasLast();
    void helpWindowOpensWhollyOnScreen();
    void dialogHasNoMinimiseOrMaximiseButton();
};

void TestDialogPlacement::dialogOpensCentredThenWhereItWasLast_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Hourly Load") << "actionChangeViewLoad";
    QTest::newRow("monthly values") << "actionMonthly";
    QTest::newRow("print") << "actionPrint";
}

void TestDialogPlacement::dialogOpensCentredThenWhereItWasLast() {
    QFETCH(QString, action);
    AppSession s;
    s.setFrameSize(QSize(700, 480));
    MainWindow& f = s.startOnCase(pvz::testfix::frameCase(1, false));
    f.move(40, 30);
    const QPoint frameCentre = f.frameGeometry().center();

    // First: centred on the frame (up to the window frame it does not have before it is shown),
    // with a dialog's frame.
    openDialog(f, action, [&](QDialog& d) {
        const QRect r = d.frameGeometry();
        d.move(60, 50); // the user moves it (before a failed check could end this)
        QVERIFY2(std::abs(r.center().x() - frameCentre.x()) <= FrameSlack, qPrintable(action));
        QVERIFY2(std::abs(r.center().y() - frameCentre.y()) <= FrameSlack, qPrintable(action));
        QVERIFY(screenRoom(d).contains(r));
        const Qt::WindowFlags flags = d.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    });
    // Then where it was left.
    openDialog(f, action, [&](QDialog& d) {
        QCOMPARE(d.pos(), QPoint(60, 50));
        d.move(-200, screenRoom(d).bottom() - 10); // mostly below and left of the screen
    });
    // Never off the screen: moved in as little as it takes.
    openDialog(f, action, [&](QDialog& d) {
        const QRect room = screenRoom(d);
        QVERIFY(room.contains(d.frameGeometry()));
        QCOMPARE(d.frameGeometry().left(), room.left());
        QVERIFY(room.bottom() - d.frameGeometry().bottom() <= FrameSlack);
    });
}

void TestDialogPlacement::helpWindowOpensWhollyOnScreen() {
    AppSession s;
    s.setFrameSize(QSize(700, 480));
    MainWindow& f = s.start();
    f.move(40, 30);
    f.action("actionHelpIndex")->trigger();
    HelpViewer* help = helpViewer();
    QVERIFY(help && help->isVisible());
    const QRect room = screenRoom(*help);
    QVERIFY(room.contains(help->frameGeometry()));
    QVERIFY(std::abs(help->frameGeometry().center().x() - f.frameGeometry().center().x()) <= 1 ||
            help->frameGeometry().left() == room.left() || help->frameGeometry().right() == room.right());
    // Left with its bottom past the screen's, it comes back wholly on it, where it was otherwise.
    help->move(30, room.bottom() - 100);
    help->close();
    f.action("actionHelpIndex")->trigger();
    QVERIFY(help->isVisible());
    QVERIFY(room.contains(help->frameGeometry()));
    QCOMPARE(help->frameGeometry().left(), 30);
    QCOMPARE(help->frameGeometry().bottom(), room.bottom());
}

// A dialog run through the dialog layer asks the window manager for a title and a close button
// only; one that chose its frame (none, for the About box) keeps it.
void TestDialogPlacement::dialogHasNoMinimiseOrMaximiseButton() {
    AppSession s;
    MainWindow& f = s.start();
    const Qt::WindowFlags dialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    struct Case {
        Qt::WindowFlags given, shown;
    } cases[] = {
        {Qt::Dialog, dialogFrame},
        {Qt::Window | Qt::WindowMinMaxButtonsHint, dialogFrame},
        {Qt::Dialog | Qt::FramelessWindowHint, Qt::Dialog | Qt::FramelessWindowHint},
    };
    for (const Case& c : cases) {
        QDialog d(&f, c.given);
        Qt::WindowFlags seen;
        Dialogs::setNextDialogHandler([&](QDialog& shown) {
            seen = shown.windowFlags();
            return int(QDialog::Accepted);
        });
        Dialogs::exec(d);
        QCOMPARE(seen, c.shown);
    }
}

QTEST_MAIN(TestDialogPlacement)
#include "tst_dialogplacement.moc"
