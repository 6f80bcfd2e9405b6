// The About box, the help pages and viewer, the manual and the web site.
#include "apptestsupport.h"

#include "app/about.h"
#include "app/appwindows.h"
#include "app/help.h"
#include "gui/childwindow.h"
#include "model/rows.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace pvz;
using pvz::test::AppSession;

// Each slot builds its own objects. Those that use AppSession read AppSession::requests() to see
// which boxes and URL openings the dialog layer recorded for a command, and clearRequests()
// separates one command's requests from the next.
class TestHelpAbout : public QObject {
    Q_OBJECT
private slots:
    void aboutBoxTexts();
    void aboutBoxFrameOnFourSides();
    void aboutShownAtStartUp();
    void aboutCommandAndWebLink();
    void everyParameterRowHasItsHelpTopic();
    void everyMenuContextHasATopic();
    void helpIndexAndContextHelp();
    void f1OpensTheFocusedFieldsTopic();
    void manualCommand_data();
    void manualCommand();
    void usingHelpAndWebSite();
    void f1OnAMenuItem_data();
    void f1OnAMenuItem();
    void f1InAModalDialog_data();
    void f1InAModalDialog();
    void manualIsRendered();
};

// Builds the box without a session or a frame, and checks texts, fonts and colors directly on its
// labels.
void TestHelpAbout::aboutBoxTexts() {
    AboutBox box;
    QCOMPARE(box.TitleLabel->text(), QString("PV Zorven"));
    QCOMPARE(box.SubtitleLabel->text(), QString("Photovoltaic System Analysis"));
    QCOMPARE(box.VersionLabel->text(), QString("Version 3.63W"));
    QVERIFY(box.WebSiteLabel->text().contains(ZorvenWebSiteUrl));
    QCOMPARE(box.OkButton->text(), QString("OK"));
    const QFont name = box.TitleLabel->font();
    QCOMPARE(name.family(), QString("Times New Roman"));
    QVERIFY(name.bold() && name.italic());
    QCOMPARE(name.pixelSize(), 40);
    QCOMPARE(box.TitleLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(box.SubtitleLabel->font().pixelSize(), 30);
    QVERIFY(box.SubtitleLabel->font().bold());
    QCOMPARE(box.VersionLabel->font().pixelSize(), 18);
    QCOMPARE(box.WebSiteLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Every showing sets the version line again; OK closes the box.
    box.VersionLabel->setText(QString());
    box.show();
    QCOMPARE(box.VersionLabel->text(), QString("Version 3.63W"));
    QTest::mouseClick(box.OkButton, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    // QDialog::result() returns int, so Accepted is cast before the comparison.
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

// The box's panel shows its frame on all four sides.
void TestHelpAbout::aboutBoxFrameOnFourSides() {
    AboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The panel is found by its object name; if the name changes, the QVERIFY below fails before
    // any pixel is read.
    const QWidget* panel = box.findChild<QWidget*>("Panel1");
    QVERIFY(panel);
    const QImage image = box.grab().toImage();
    const QRect r = panel->geometry();
    const QPoint mid = r.center();
    // In QRect's convention, right() and bottom() are the last pixels inside the rectangle, so all
    // four points lie on the panel's own edge, at its midpoints.
    for (const QPoint& p : {QPoint(r.left(), mid.y()), QPoint(r.right(), mid.y()), QPoint(mid.x(), r.top()),
                            QPoint(mid.x(), r.bottom())})
        QVERIFY2(image.pixelColor(p) != QColor(Qt::white),
                 qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

void TestHelpAbout::aboutShownAtStartUp() {
    AppSession s;
    // The shared state is reset by hand because this test builds MainWindow itself and calls
    // startUp directly, instead of going through s.start().
    test::resetSharedState();
    MainWindow f(s.programDir());
    // Taking the requests made so far leaves only those of startUp, so the single request checked
    // below comes from it.
    Dialogs::takeRequests();
    MainWindow::StartOptions opt;
    // Turning maximized off keeps the option that shows the About box at start-up.
    opt.maximized = false; // showAbout stays on
    f.startUp({}, opt);
    const auto reqs = AppSession::requests();
    QCOMPARE(reqs.size(), std::size_t{1});
    QCOMPARE(reqs[0].kind, Dialogs::RequestKind::Modal);
    QCOMPARE(reqs[0].title, QString("AboutBox"));
    QVERIFY(f.isVisible()); // the frame is up behind it
}

void TestHelpAbout::aboutCommandAndWebLink() {
    AppSession s;
    MainWindow& f = s.start();
    f.action("actionAbout")->trigger();
    QCOMPARE(AppSession::requests().at(0).title, QString("AboutBox"));
    // Clearing after the About request isolates the web-link click, which must record exactly one
    // OpenUrl request.
    AppSession::clearRequests();
    QTest::mouseClick(f.aboutBox()->WebSiteLabel, Qt::LeftButton);
    const auto reqs = AppSession::requests();
    QCOMPARE(reqs.size(), std::size_t{1});
    QCOMPARE(reqs[0].kind, Dialogs::RequestKind::OpenUrl);
    QCOMPARE(reqs[0].text, QString(ZorvenWebSiteUrl));
}

void TestHelpAbout::everyParameterRowHasItsHelpTopic() {
    struct Window {
        int window, kind;
        const char* page;
    };
    // Each entry names an input window, a kind within it and the page that all of its rows' topics
    // must be on.
    const Window windows[] = {
        {1, 1, "system.html"}, {1, 2, "system.html"}, {1, 3, "system.html"}, {2, 1, "economics.html"}};
    int rows = 0;
    for (const Window& w : windows)
        for (int array = 1; array <= (w.window == 1 ? 4 : 1); ++array)
            for (int item = 1; item <= windowRowCount(w.window, w.kind, array); ++item) {
                RowDef r;
                QVERIFY(windowRow(w.window, w.kind, array, item, r));
                // A row's help number plus 1000 is its context id. For example, help 221 gives
                // context 1221, expected as fragment "1221" of its page.
                const QUrl u = helpUrlForContext(r.help + 1000);
                QVERIFY2(!u.isEmpty(), qPrintable(QString::fromStdString(r.label)));
                QCOMPARE(u.fileName(), QString(w.page));
                QCOMPARE(u.fragment(), QString::number(r.help + 1000));
                ++rows;
            }
    // This guards against the loops running over few or no rows, for example if windowRowCount
    // returned 0 everywhere.
    QVERIFY(rows > 60);
    // F1 on the performance results opens their page, which explains the storage rows.
    QCOMPARE(helpUrlForContext(2100).fileName(), QString("performance.html"));
    QCOMPARE(helpUrlForContext(2200).fileName(), QString("econresults.html"));
    QCOMPARE(helpUrlForContext(2301).fileName(), QString("plots.html"));
    QVERIFY(helpUrlForContext(999999).isEmpty());
}

void TestHelpAbout::everyMenuContextHasATopic() {
    AppSession s;
    MainWindow& f = s.start();
    for (QAction* a : f.findChildren<QAction*>()) {
        // An action without a helpContext property reads 0 from toInt() and is skipped; only
        // positive ids must resolve to a topic.
        const int ctx = a->property("helpContext").toInt();
        if (ctx > 0) QVERIFY2(!helpUrlForContext(ctx).isEmpty(), qPrintable(a->objectName()));
    }
    QVERIFY(!helpUrlForContext(f.aboutBox()->property("helpContext").toInt()).isEmpty());
}

void TestHelpAbout::helpIndexAndContextHelp() {
    AppSession s;
    MainWindow& f = s.start();
    f.action("actionHelpIndex")->trigger();
    QVERIFY(helpViewer());
    QVERIFY(helpViewer()->isVisible());
    QCOMPARE(helpViewer()->browser()->source(), helpContentsUrl());
    QVERIFY(helpViewer()->browser()->toPlainText().contains("Contents"));
    HelpViewer* viewer = helpViewer();
    f.action("actionHelpIndex")->trigger(); // again: the same viewer
    // A second Help Index must reuse the open viewer, so helpViewer() returns the same pointer.
    QCOMPARE(helpViewer(), viewer);
    showHelpContext(1221);
    QCOMPARE(helpViewer()->browser()->source().fileName(), QString("economics.html"));
    QCOMPARE(helpViewer()->browser()->source().fragment(), QString("1221"));
    QVERIFY(helpViewer()->browser()->toPlainText().contains("Price of electricity"));
    showHelpContext(4242); // no topic: the contents
    QCOMPARE(helpViewer()->browser()->source(), helpContentsUrl());
    helpViewer()->close();
}

void TestHelpAbout::f1OpensTheFocusedFieldsTopic() {
    AppSession s;
    MainWindow& f = s.start();
    f.activateWindow();
    auto* field = new QLineEdit(&f);
    setHelpContext(field, 1003);
    field->show();
    field->setFocus();
    // setActiveWindow makes the frame active so that setFocus takes effect. QTRY_COMPARE then
    // waits until the focus change has been delivered.
    QApplication::setActiveWindow(&f);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The ContextHelp action looks up the focused widget's help context, here 1003 on system.html.
    f.findChild<QAction*>("ContextHelp")->trigger();
    QVERIFY(helpViewer());
    QCOMPARE(helpViewer()->browser()->source().fragment(), QString("1003"));
    QCOMPARE(helpViewer()->browser()->source().fileName(), QString("system.html"));
    helpViewer()->close();
    // Deleting the field keeps it from holding the focus during the parts below.
    delete field;

    // A field of the system window: its row's topic.
    ChildWindow* w1 = windowTable()[1];
    QVERIFY(w1);
    QWidget* cellTemp = nullptr;
    for (QWidget* c : w1->findChildren<QWidget*>())
        if (c->property("helpContext").toInt() == 1002) cellTemp = c;
    QVERIFY(cellTemp);
    w1->showWindow();
    f.mdiArea()->setActiveSubWindow(w1);
    cellTemp->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), cellTemp);
    f.findChild<QAction*>("ContextHelp")->trigger();
    QCOMPARE(helpViewer()->browser()->source().fragment(), QString("1002"));
    helpViewer()->close();

    // The results and plot windows: their pages, which describe them.
    f.action("actionCalculate")->trigger();
    struct Child {
        QMdiSubWindow* window;
        const char* page;
        const char* topic;
    };
    const Child children[] = {{windowTable()[4], "econresults.html", "2200"},
                              {windowTable()[3], "performance.html", "2100"}};
    for (const Child& c : children) {
        QVERIFY(c.window);
        f.mdiArea()->setActiveSubWindow(c.window);
        c.window->widget()->setFocus();
        // If the subwindow has no focus widget yet, its own widget takes the focus, so ContextHelp
        // finds a widget inside it.
        QWidget* inside = c.window->focusWidget() ? c.window->focusWidget() : c.window->widget();
        inside->setFocus();
        // isAncestorOf accepts any descendant, so the check passes wherever inside the subwindow
        // the focus lands.
        QTRY_VERIFY(c.window->isAncestorOf(QApplication::focusWidget()));
        f.findChild<QAction*>("ContextHelp")->trigger();
        QCOMPARE(helpViewer()->browser()->source().fileName(), QString(c.page));
        QCOMPARE(helpViewer()->browser()->source().fragment(), QString(c.topic));
        helpViewer()->close();
    }
}

// Three cases: no PDF at all, a PDF that the opener accepts, and a PDF that the opener refuses.
void TestHelpAbout::manualCommand_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opens");
    QTest::newRow("missing") << false << false;
    QTest::newRow("opened") << true << true;
    QTest::newRow("viewer fails") << true << false;
}

void TestHelpAbout::manualCommand() {
    QFETCH(bool, present);
    QFETCH(bool, opens);
    AppSession s;
    if (present) {
        // Only a minimal PDF header is written; the test checks the requests, not whether the file
        // opens.
        QFile pdf(s.path("PVZORVEN_MANUAL.PDF"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    MainWindow& f = s.start();
    // This sets what the next OpenUrl request reports, which simulates a missing PDF viewer.
    Dialogs::setNextOpenUrlResult(opens);
    f.action("actionManual")->trigger();
    const auto reqs = AppSession::requests();
    // A beep comes only on failure. For example, present and opens both true give 0, and present
    // true with opens false gives 1.
    QCOMPARE(Dialogs::beeps(), present && opens ? 0 : 1);
    if (!present) {
        // Not a beep alone: a box says the file is missing, and the help shows the pages.
        QCOMPARE(reqs.size(), std::size_t{1});
        QCOMPARE(reqs[0].title, QString("Information"));
        // The path is expected in native separators, as the box shows it to the user.
        QCOMPARE(reqs[0].text, manualMissingText(QDir::toNativeSeparators(s.path("PVZORVEN_MANUAL.PDF"))));
        QVERIFY(reqs[0].text.contains(QDir::toNativeSeparators(s.path("PVZORVEN_MANUAL.PDF"))));
        QVERIFY(helpViewer() && helpViewer()->isVisible());
        helpViewer()->close();
        return;
    }
    QCOMPARE(reqs.at(0).kind, Dialogs::RequestKind::OpenUrl);
    // The comparison is done as QUrl, so a local-file URL matches however its string is encoded.
    QCOMPARE(QUrl(reqs[0].text), QUrl::fromLocalFile(s.path("PVZORVEN_MANUAL.PDF")));
    if (opens) {
        QCOMPARE(reqs.size(), std::size_t{1});
        QVERIFY(!helpViewer());
    } else {
        // No PDF viewer: the manual's path, and its pages in the program's own help.
        QCOMPARE(reqs.size(), std::size_t{2});
        QCOMPARE(reqs[1].title, QString("Information"));
        QCOMPARE(reqs[1].icon, QMessageBox::Information);
        QCOMPARE(reqs[1].text,
                 manualViewerMissingText(QDir::toNativeSeparators(s.path("PVZORVEN_MANUAL.PDF"))));
        QVERIFY(reqs[1].text.contains(QDir::toNativeSeparators(s.path("PVZORVEN_MANUAL.PDF"))));
        QVERIFY(helpViewer() && helpViewer()->isVisible());
        QCOMPARE(helpViewer()->browser()->source(), helpContentsUrl());
        helpViewer()->close();
    }
    // The command stays enabled after every outcome.
    QVERIFY(f.action("actionManual")->isEnabled());
}

void TestHelpAbout::usingHelpAndWebSite() {
    AppSession s;
    MainWindow& f = s.start();
    f.action("actionUsingHelp")->trigger();
    // Using Help opens the program's own viewer, so no request is recorded.
    QVERIFY(AppSession::requests().empty());
    QVERIFY(helpViewer() && helpViewer()->isVisible());
    QCOMPARE(helpViewer()->browser()->source().fileName(), QString("usinghelp.html"));
    QVERIFY(helpViewer()->browser()->toPlainText().contains("Back"));
    helpViewer()->close();
    QCOMPARE(f.action("actionUsingHelp")->text(), QString("&Using Help"));
    f.action("actionWebSite")->trigger();
    auto reqs = AppSession::requests();
    QCOMPARE(reqs.size(), std::size_t{1});
    QCOMPARE(reqs[0].kind, Dialogs::RequestKind::OpenUrl);
    QCOMPARE(reqs[0].text, QString(ZorvenWebSiteUrl));

    // No browser takes the address, from the menu or the About box: the user is told, and given
    // the address.
    for (const bool fromAboutBox : {false, true}) {
        // Each pass clears the record and makes the next URL opening fail. The failed OpenUrl is
        // then request 0 and the information box is request 1.
        AppSession::clearRequests();
        Dialogs::setNextOpenUrlResult(false);
        if (fromAboutBox)
            QTest::mouseClick(f.aboutBox()->WebSiteLabel, Qt::LeftButton);
        else
            f.action("actionWebSite")->trigger();
        reqs = AppSession::requests();
        QCOMPARE(reqs.size(), std::size_t{2});
        QCOMPARE(reqs[1].kind, Dialogs::RequestKind::Message);
        QCOMPARE(reqs[1].icon, QMessageBox::Information);
        QCOMPARE(reqs[1].text, browserMissingText(ZorvenWebSiteUrl));
        QVERIFY(reqs[1].text.contains(ZorvenWebSiteUrl));
    }
}

// F1 on the highlighted item of an open menu: that item's topic, and the menu closes.
void TestHelpAbout::f1OnAMenuItem_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("Copy Window") << "menuEdit"
                                 << "actionCopyWindow"
                                 << "205";
    QTest::newRow("Calculate") << "menuRun"
                               << "actionCalculate"
                               << "701";
    QTest::newRow("Open Load File") << "menuLoad"
                                    << "actionOpenLoadFile"
                                    << "503";
    // An empty fragment means the contents page is expected instead of a topic.
    QTest::newRow("no topic: contents") << "menuWindows"
                                        << "actionTile"
                                        << "";
}

void TestHelpAbout::f1OnAMenuItem() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, fragment);
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QMenu* m = f.menu(menu);
    m->popup(f.mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(m->isVisible());
    // setActiveAction highlights the item; F1 is then sent to the open menu itself, which is where
    // a key goes while a popup is up.
    m->setActiveAction(f.action(item));
    QTest::keyClick(m, Qt::Key_F1);
    // The wait uses QTRY because the menu may close only after the event loop runs.
    QTRY_VERIFY(!m->isVisible());
    QVERIFY(helpViewer() && helpViewer()->isVisible());
    if (fragment.isEmpty())
        QCOMPARE(helpViewer()->browser()->source(), helpContentsUrl());
    else
        QCOMPARE(helpViewer()->browser()->source().fragment(), fragment);
    helpViewer()->close();
}

// F1 in a modal dialog: the dialog's topic, in a help window that the dialog does not block.
void TestHelpAbout::f1InAModalDialog_data() {
    // Each row pairs a command that opens a modal dialog with the fragment F1 must show there.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("About") << "actionAbout"
                           << "903";
    QTest::newRow("Print") << "actionPrint"
                           << "104";
    QTest::newRow("location") << "actionSelectLocation"
                              << "601";
    QTest::newRow("load") << "actionChangeViewLoad"
                          << "501";
    QTest::newRow("Printer Setup") << "actionPrinterSetup"
                                   << "105";
    QTest::newRow("weather data") << "actionChangeViewWeather"
                                  << "602";
    QTest::newRow("Parametric Plot") << "actionParametricPlot"
                                     << "702";
    QTest::newRow("Monthly Plot") << "actionMonthlyPlot"
                                  << "703";
}

void TestHelpAbout::f1InAModalDialog() {
    QFETCH(QString, command);
    QFETCH(QString, fragment);
    AppSession s;
    MainWindow& f = s.start();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QString shown;
    bool usable = false;
    // The handler runs each dialog for the test. It shows the dialog application-modal, presses
    // F1, inspects the viewer, hides the dialog and returns Rejected, so the command finishes.
    Dialogs::setNextDialogHandler([&](QDialog& d) {
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
        // If the dialog never becomes active, shown stays empty and the QCOMPARE after the trigger
        // fails.
        if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
        // Through the dialog's native window, as a key from the keyboard arrives.
        QTest::keyClick(d.windowHandle(), Qt::Key_F1);
        // The viewer is looked for as a child of the dialog. In Qt, a window parented to a modal
        // dialog is not blocked by that dialog.
        if (auto* v = d.findChild<HelpViewer*>()) {
            shown = v->browser()->source().fragment();
            // Clicks reach it while the dialog runs: its Contents button works.
            for (auto* b : v->findChildren<QPushButton*>())
                if (b->text() == "Contents") QTest::mouseClick(b, Qt::LeftButton);
            // usable needs both conditions: the viewer stayed visible, and the Contents click
            // moved it to the contents URL.
            usable = v->isVisible() && v->browser()->source() == helpContentsUrl();
        }
        d.hide();
        return int(QDialog::Rejected);
    });
    // trigger() returns only after the handler has run, so shown and usable are already set when
    // they are checked.
    f.action(command)->trigger();
    QCOMPARE(shown, fragment);
    QVERIFY(usable);
}

void TestHelpAbout::manualIsRendered() {
    const QString html = manualHtml();
    // The sample includes the raw markup <i>.ELD</i>, so the HTML must contain the tags themselves
    // as well as the topic texts.
    for (const char* topic : {"Cell temperature at NOCT conditions", "Commercial depreciation schedule",
                              "Life Cycle Savings", "Help Index", "Editing a plot", "Information for Plot",
                              "90 faces west", "A load file (<i>.ELD</i>) holds"})
        QVERIFY2(html.contains(topic), topic);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("manual.pdf");
    QString error;
    // renderManual reports failure through its return value and puts the reason in error, which
    // QVERIFY2 prints.
    QVERIFY2(renderManual(pdf, &error), qPrintable(error));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Page objects are counted in three spellings, with a newline, a blank or a slash after "/Type
    // /Page", so "/Type /Pages" is never counted. At least six pages are required.
    QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") >= 6);
    // The path's folder does not exist inside the temporary directory, so rendering must fail.
    QVERIFY(!renderManual(dir.filePath("no such folder/manual.pdf"), &error));
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot. The
// included .moc file supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestHelpAbout)
#include "tst_helpabout.moc"
