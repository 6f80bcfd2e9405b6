// The Print dialog in the running program: which sections it offers and pre-selects (and keeps
// from the last Print), a full run through the File menu read back from its PDF (section order,
// page headers, values equal to the grids), Abort by key and by click, a printer that fails at
// the start or in the middle, the keyboard focus after a run, a page too small to print on, and
// Printer Setup.
#include "apptestsupport.h"
#include "printtestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "app/printcommands.h"
#include "gui/printjob.h"
#include "output/economicsresults.h"
#include "output/performanceresults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace pvz;
using namespace pvz::test;

namespace {

// How the test stops a run after its first section: a key on the progress dialog, a key where
// the keyboard focus is (the progress dialog never takes it), a click.
enum class Stop { None, Key, KeyAtFocus, ClickAbort, ClickElsewhere };

void postStop(PrintProgressDialog& p, Stop how) {
    if (how == Stop::Key || how == Stop::KeyAtFocus) {
        QObject* target = &p;
        if (how == Stop::KeyAtFocus && QApplication::focusWidget()) target = QApplication::focusWidget();
        QCoreApplication::postEvent(target,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        return;
    }
    if (how == Stop::None) return;
    QWidget* target =
        how == Stop::ClickAbort ? static_cast<QWidget*>(p.OkButton) : static_cast<QWidget*>(p.InnerFrame);
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, target->mapToGlobal(at),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

QList<QCheckBox*> sectionBoxes(PrintDialog& d) {
    return {d.SystemParametersBox, d.EconomicsParametersBox, d.MonthlyPerformanceBox,
            d.EconomicOutputBox,   d.WeatherDataBox,         d.HourlyPerformanceBox,
            d.CashFlowBox};
}

} // namespace

class TstPrintDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<AppSession> session;
    QStringList weatherCalls;
    QList<int> plotCalls;

    QString pdf(const QString& name) const { return session->path(name + ".pdf"); }

    // Starts the program on the shipped default case and calculates it.
    MainWindow& startCalculated() {
        session = std::make_unique<AppSession>();
        MainWindow& app = session->start();
        PrintDialog& dlg = printDialog(app); // the headers name the frame's own case file
        setUpTestPrinter(dlg.printer(), session->path("unused.pdf"));
        dlg.clock = [] { return fixedPrintMoment(); };
        app.action("actionCalculate")->trigger();
        return app;
    }

    // The weather table and two plots, as the windows that bring them would print them.
    void installSectionHooks() {
        PrintDialogHooks& h = printDialogHooks();
        h.printWeatherData = [this](PrintJob& job) {
            weatherCalls << "weather";
            job.lineFeed(1);
            job.textOut(job.leftMargin(), job.lineY(), "WEATHERTABLE");
        };
        h.plotCaptions = [] { return QStringList{"First plot", "Second plot"}; };
        h.printPlot = [this](PrintJob& job, int k) {
            plotCalls << k;
            job.lineFeed(1);
            job.textOut(job.leftMargin(), job.lineY(), QString("PLOTNUMBER%1").arg(k));
        };
    }

    // Runs the Print command; `choose` sets the dialog up before Print is clicked.
    int runPrint(MainWindow& app, const QString& file, const std::function<void(PrintDialog&)>& choose) {
        Dialogs::setNextFileName(file);
        int result = -1;
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            auto& dlg = static_cast<PrintDialog&>(d);
            dlg.setResult(0);
            if (choose) choose(dlg);
            dlg.okClicked();
            result = dlg.result();
            return result;
        });
        app.action("actionPrint")->trigger();
        return result;
    }

private slots:
    void init() {
        weatherCalls.clear();
        plotCalls.clear();
        printDialogHooks() = PrintDialogHooks{};
    }
    void cleanup() {
        printDialogHooks() = PrintDialogHooks{};
        if (session && session->started()) QVERIFY(!printDialog(session->frame()).printing());
        session.reset();
    }

    // What the dialog offers before and after a calculation, and how it follows the screen.
    void sectionsOffered() {
        session = std::make_unique<AppSession>();
        MainWindow& app = session->start();
        PrintDialog& d = printDialog(app);
        QCOMPARE(d.windowTitle(), QString("Print"));

        // No results yet: only the parameters and the weather data.
        d.activate();
        QVERIFY(d.SystemParametersBox->isEnabled() && d.SystemParametersBox->isChecked());
        QVERIFY(d.EconomicsParametersBox->isEnabled() && d.EconomicsParametersBox->isChecked());
        for (QCheckBox* b :
             {d.MonthlyPerformanceBox, d.HourlyPerformanceBox, d.EconomicOutputBox, d.CashFlowBox})
            QVERIFY2(!b->isEnabled() && !b->isChecked(), qPrintable(b->text()));
        QVERIFY(!d.MonthBox->isEnabled());
        QVERIFY(d.WeatherDataBox->isEnabled() &&
                !d.WeatherDataBox->isChecked()); // the program's own printout
        QVERIFY(d.PlotList->isHidden());
        printDialogHooks().printWeatherData = {};
        d.activate();
        QVERIFY(!d.WeatherDataBox->isEnabled());
        installSectionHooks();
        d.activate();
        QVERIFY(d.WeatherDataBox->isEnabled() && !d.WeatherDataBox->isChecked());
        QVERIFY(!d.PlotList->isHidden());
        QCOMPARE(d.PlotList->count(), 2);
        QCOMPARE(d.PlotList->item(1)->text(), QString("Second plot"));
        QCOMPARE(d.PlotList->item(0)->checkState(), Qt::Unchecked);

        // Results: the tables shown on screen are chosen; the month list starts at "All ".
        app.action("actionCalculate")->trigger();
        QVERIFY(state().run.resultsValid);
        d.MonthBox->setCurrentIndex(4);
        d.activate();
        QVERIFY(d.MonthlyPerformanceBox->isChecked() && !d.HourlyPerformanceBox->isChecked());
        QVERIFY(d.EconomicOutputBox->isChecked() && !d.CashFlowBox->isChecked());
        QCOMPARE(d.MonthBox->currentText(), QString("All "));
        QCOMPARE(d.MonthBox->count(), 13);
        thePerformanceResultsWindow()->setTabIndex(3);
        theEconomicsResultsWindow()->setTabIndex(1);
        d.activate();
        QVERIFY(!d.MonthlyPerformanceBox->isChecked() && d.HourlyPerformanceBox->isChecked());
        QVERIFY(!d.EconomicOutputBox->isChecked() && d.CashFlowBox->isChecked());

        // A hidden input window is offered but not chosen; without economics neither their
        // parameters nor their results, which belong to an earlier case, are offered.
        windowTable()[1]->hideWindow();
        app.action("actionEconomicsOff")->trigger();
        QVERIFY(!windowTable()[2]);
        app.action("actionCalculate")->trigger();
        QVERIFY(state().run.resultsValid);
        d.activate();
        QVERIFY(d.SystemParametersBox->isEnabled() && !d.SystemParametersBox->isChecked());
        QVERIFY(!d.EconomicsParametersBox->isEnabled() && !d.EconomicsParametersBox->isChecked());
        QVERIFY(d.MonthlyPerformanceBox->isEnabled());
        QVERIFY(!d.EconomicOutputBox->isEnabled() && !d.CashFlowBox->isEnabled());
        QVERIFY(!d.EconomicOutputBox->isChecked() && !d.CashFlowBox->isChecked());
        // Economics on again without a calculation: their results are not those of this case.
        app.action("actionEconomicsOn")->trigger();
        d.activate();
        QVERIFY(d.EconomicsParametersBox->isEnabled());
        QVERIFY(!d.EconomicOutputBox->isEnabled() && !d.CashFlowBox->isEnabled());
        app.action("actionCalculate")->trigger();
        d.activate();
        QVERIFY(d.EconomicOutputBox->isEnabled() && d.CashFlowBox->isChecked()); // the tab shown
    }

    // Every section through the File menu: the fixed order, a header on every page with its
    // number, the version on page 1 only, the grids' values, the chosen plots last.
    void fullRun() {
        MainWindow& app = startCalculated();
        installSectionHooks();
        const QString file = pdf("all");
        bool progressShown = false;
        printDialogHooks().printWeatherData = [&](PrintJob& job) {
            progressShown = printDialog(app).ProgressDialog->isVisible() && printDialog(app).printing();
            // A second run cannot start inside this one.
            printDialog(app).okClicked();
            job.lineFeed(1);
            job.textOut(job.leftMargin(), job.lineY(), "WEATHERTABLE");
        };
        const int result = runPrint(app, file, [](PrintDialog& d) {
            for (QCheckBox* b : sectionBoxes(d)) b->setChecked(true);
            d.MonthBox->setCurrentIndex(7); // Jul
            d.PlotList->item(1)->setCheckState(Qt::Checked);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(progressShown);
        QVERIFY(!printDialog(app).ProgressDialog->isVisible());
        QCOMPARE(plotCalls, QList<int>{2});
        QVERIFY(session->messages().empty());
        // One file dialog for the output, one modal dialog: the Print dialog.
        int fileRequests = 0, modal = 0;
        for (const auto& r : session->requests()) {
            fileRequests += r.kind == Dialogs::RequestKind::SaveFile;
            if (r.kind == Dialogs::RequestKind::Modal) {
                ++modal;
                QCOMPARE(r.title, QString("PrintDlg"));
            }
        }
        QCOMPARE(fileRequests, 1);
        QCOMPARE(modal, 1);

        const QStringList pages = pdfPages(file);
        QVERIFY(pages.size() >= 3);
        for (int p = 1; p <= pages.size(); ++p) {
            const QString first = simplifiedLines(pages[p - 1]).value(0);
            QVERIFY2(first.startsWith("File:" + session->path("Defaults.PVZ") + ' '), qPrintable(first));
            QVERIFY2(first.endsWith(" Page " + QString::number(p)), qPrintable(first));
            QCOMPARE(pages[p - 1].contains("Zorven Ver. 3.63W"), p == 1);
        }
        const QString all = pages.join('\n');
        // System Parameters, Economics Parameters, Monthly Performance, Economic Output, Weather
        // Data, Hourly Performance (July only), Cash Flow, then the plot.
        const QStringList order = {"Utility Interface System",
                                   "Economics Parameters",
                                   "Dec",
                                   "ECONOMICS SUMMARY",
                                   "WEATHERTABLE",
                                   "23 - 24",
                                   "Maint & Ins",
                                   "PLOTNUMBER2"};
        qsizetype at = 0;
        for (const QString& marker : order) {
            const qsizetype found = all.indexOf(marker, at);
            QVERIFY2(found > at || (at == 0 && found >= 0), qPrintable(marker));
            at = found;
        }
        QCOMPARE(int(all.count("23 - 24")), 1);
        QVERIFY(!all.contains("PLOTNUMBER1"));

        // Values as the grids give them.
        const PerformanceResultsWindow* r = thePerformanceResultsWindow();
        QStringList year;
        for (int c = 0; c < PerformanceResultsWindow::ColCount; ++c)
            year << QString::fromStdString(r->cellText(0, 13, c)).trimmed();
        QVERIFY2(simplifiedLines(all).contains(year.join(' ')), qPrintable(year.join(' ')));
        const EconomicsResultsWindow* e = theEconomicsResultsWindow();
        const QString savings =
            "Life Cycle Savings " + QString::fromStdString(e->cellText(0, 9, 1)).trimmed();
        QVERIFY2(simplifiedLines(all).contains(savings), qPrintable(savings));
        const int last = e->RowCountOf(1) - 1;
        QStringList total;
        for (int c = 0; c < EconomicsResultsWindow::CashFlowCols; ++c)
            total << QString::fromStdString(e->cellText(1, last, c)).trimmed();
        QVERIFY2(simplifiedLines(all).contains(total.join(' ')), qPrintable(total.join(' ')));
    }

    // Abort after the first section: a key (no beep) or a click on Abort (a beep) stops the run
    // before the next section, plots included; the pages printed so far come out. A click
    // elsewhere on the progress dialog does not stop it.
    void abortAfterFirstSection_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<int>("beeps");
        QTest::newRow("key") << int(Stop::Key) << true << 0;
        QTest::newRow("key where the focus is") << int(Stop::KeyAtFocus) << true << 0;
        QTest::newRow("click on Abort") << int(Stop::ClickAbort) << true << 1;
        QTest::newRow("click elsewhere") << int(Stop::ClickElsewhere) << false << 0;
    }
    void abortAfterFirstSection() {
        QFETCH(int, how);
        QFETCH(bool, stops);
        QFETCH(int, beeps);
        MainWindow& app = startCalculated();
        installSectionHooks();
        PrintDialog& dlg = printDialog(app);
        QList<int> printed;
        const auto conn = connect(&dlg, &PrintDialog::sectionPrinted, this, [&](int tag) {
            if (printed.isEmpty()) postStop(*dlg.ProgressDialog, Stop(how));
            printed << tag;
        });
        const int beepsBefore = Dialogs::beeps();
        const QString file = pdf("aborted");
        runPrint(app, file, [](PrintDialog& d) {
            for (QCheckBox* b : sectionBoxes(d)) b->setChecked(true);
            d.PlotList->item(0)->setCheckState(Qt::Checked);
        });
        disconnect(conn);

        QCOMPARE(dlg.runAborted(), stops);
        QCOMPARE(Dialogs::beeps() - beepsBefore, beeps);
        QVERIFY(session->messages().empty());
        const QString all = pdfPages(file).join('\n');
        QVERIFY(all.contains("Utility Interface System"));
        if (stops) {
            QCOMPARE(printed, QList<int>{SystemParametersTag});
            QVERIFY(plotCalls.isEmpty());
            QVERIFY(!all.contains("Economics Parameters"));
            QVERIFY(!all.contains("ECONOMICS SUMMARY"));
            QVERIFY(!all.contains("PLOTNUMBER"));
        } else {
            QCOMPARE(printed, (QList<int>{SystemParametersTag, EconomicsParametersTag, MonthlyPerformanceTag,
                                          EconomicOutputTag, WeatherDataTag, HourlyPerformanceTag,
                                          CashFlowTag, PlotTagBase + 1}));
            QVERIFY(all.contains("PLOTNUMBER1"));
        }
        QVERIFY(!dlg.ProgressDialog->isVisible());
    }

    // With nothing chosen, or with a key pressed before the first section, the job still opens
    // and closes: one page with only its header.
    void headerOnlyJob_data() {
        QTest::addColumn<bool>("keyFirst");
        QTest::newRow("nothing checked") << false;
        QTest::newRow("key before the first section") << true;
    }
    void headerOnlyJob() {
        QFETCH(bool, keyFirst);
        MainWindow& app = startCalculated();
        const QString file = pdf("header");
        runPrint(app, file, [&](PrintDialog& d) {
            if (keyFirst)
                postStop(*d.ProgressDialog, Stop::Key);
            else
                for (QCheckBox* b : sectionBoxes(d)) b->setChecked(false);
        });
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = simplifiedLines(pages[0]);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("File:"));
        QCOMPARE(lines[1], QString("Zorven Ver. 3.63W"));
    }

    // A printer that cannot start (a PDF file in a folder that does not exist), or fails in the
    // middle of the job: the message, no job left open, the windows as they were; the next run
    // prints normally.
    void printerFailure_data() {
        QTest::addColumn<bool>("midRun");
        QTest::newRow("at the start") << false;
        QTest::newRow("in the middle") << true;
    }
    void printerFailure() {
        QFETCH(bool, midRun);
        MainWindow& app = startCalculated();
        installSectionHooks();
        if (midRun)
            printDialogHooks().printWeatherData = [](PrintJob&) { throw PrinterError(PrinterExceptionText); };
        PerformanceResultsWindow* results = thePerformanceResultsWindow();
        EconomicsResultsWindow* econ = theEconomicsResultsWindow();
        results->setTabIndex(2);
        auto visibility = [] {
            QList<bool> v;
            for (int i = 1; i <= 4; ++i) v << (windowTable()[i] && !windowTable()[i]->isHidden());
            return v;
        };
        const QList<bool> before = visibility();
        const ChildWindow* active = appWindows().LastActiveWindow;
        const int beepsBefore = Dialogs::beeps();

        const QString file = midRun ? pdf("failed") : session->path("missing folder/out.pdf");
        const int result = runPrint(app, file, [](PrintDialog& d) {
            for (QCheckBox* b : sectionBoxes(d)) b->setChecked(true);
            d.PlotList->item(0)->setCheckState(Qt::Checked);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        const auto msgs = session->messages();
        QCOMPARE(int(msgs.size()), 1);
        QCOMPARE(msgs[0].title, QString("Error"));
        // A file that cannot be written is named, with the reason, as a save names it.
        QCOMPARE(msgs[0].text,
                 midRun
                     ? QString("Printer exception encountered.  Please check the printer and try again.")
                     : "Unexpected file I/O error #2 writing \"" + file + "\": No such file or directory.");
        QCOMPARE(Dialogs::beeps() - beepsBefore, 1);
        QVERIFY(!printDialog(app).printing());
        QVERIFY(printDialog(app).printer().printerState() != QPrinter::Active);
        QVERIFY(printDialog(app).runAborted());
        QVERIFY(!printDialog(app).ProgressDialog->isVisible());
        QVERIFY(plotCalls.isEmpty());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(visibility(), before);
        QCOMPARE(results->tabIndex(), 2);
        QCOMPARE(econ->tabIndex(), 0);
        QCOMPARE(appWindows().LastActiveWindow.data(), active);

        // The next run works.
        printDialogHooks().printWeatherData = {};
        session->clearRequests();
        const QString again = pdf("again");
        runPrint(app, again, [](PrintDialog& d) { d.MonthlyPerformanceBox->setChecked(true); });
        QVERIFY(session->messages().empty());
        QVERIFY(pdfPages(again).join('\n').contains("Dec"));
    }

    // The sections ticked at the last Print come back at the next, whether the run printed or
    // failed, for as long as the program runs; a section that could not be chosen at that Print
    // keeps the choice made when it last could; ticks left by Cancel are not kept.
    void choicesKeptFromTheLastPrint_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("printed") << false;
        QTest::newRow("missing folder") << true;
    }
    void choicesKeptFromTheLastPrint() {
        QFETCH(bool, fails);
        MainWindow& app = startCalculated();
        installSectionHooks();
        PrintDialog& d = printDialog(app);
        auto ticks = [&d] {
            QString t;
            for (QCheckBox* b : sectionBoxes(d)) t += !b->isEnabled() ? '-' : b->isChecked() ? 'x' : '.';
            return t;
        };
        d.activate();
        // System, Economics, Monthly, Economic Output, Weather, Hourly, Cash Flow: what is on screen.
        QCOMPARE(ticks(), QString("xxxx..."));

        const QString file = fails ? session->path("missing folder/out.pdf") : pdf("kept");
        runPrint(app, file, [](PrintDialog& dlg) {
            dlg.SystemParametersBox->setChecked(false);
            dlg.MonthlyPerformanceBox->setChecked(false);
            dlg.EconomicOutputBox->setChecked(false);
            dlg.WeatherDataBox->setChecked(true);
            dlg.HourlyPerformanceBox->setChecked(true);
            dlg.CashFlowBox->setChecked(true);
            dlg.MonthBox->setCurrentIndex(7);
            dlg.PlotList->item(1)->setCheckState(Qt::Checked);
        });
        QCOMPARE(int(session->messages().size()), fails ? 1 : 0);
        d.activate();
        QCOMPARE(ticks(), QString(".x..xxx"));
        QCOMPARE(d.MonthBox->currentText(), QString("Jul"));
        QCOMPARE(d.PlotList->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(d.PlotList->item(1)->checkState(), Qt::Checked);

        // Ticks left by Cancel are forgotten.
        Dialogs::setNextDialogHandler([](QDialog& dlg) {
            static_cast<PrintDialog&>(dlg).SystemParametersBox->setChecked(true);
            return int(QDialog::Rejected);
        });
        app.action("actionPrint")->trigger();
        d.activate();
        QCOMPARE(ticks(), QString(".x..xxx"));

        // Economics off: their sections cannot be chosen, and a Print then does not forget them.
        app.action("actionEconomicsOff")->trigger();
        app.action("actionCalculate")->trigger();
        d.activate();
        QCOMPARE(ticks(), QString(".-.-xx-"));
        runPrint(app, pdf("without economics"), {});
        app.action("actionEconomicsOn")->trigger();
        app.action("actionCalculate")->trigger();
        d.activate();
        QCOMPARE(ticks(), QString(".x..xxx"));
    }

    // The keyboard focus after a run, printed or failed: the frame has it, in the field the user
    // was typing in, so Ctrl+S saves the case. (This platform activates the progress dialog when
    // it shows, as a window manager may, and leaves it the active window when it hides.)
    void keyboardFocusThroughARun_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("printed") << false;
        QTest::newRow("the printer fails") << true;
    }
    void keyboardFocusThroughARun() {
        QFETCH(bool, fails);
        MainWindow& app = startCalculated();
        installSectionHooks();
        if (fails)
            printDialogHooks().printWeatherData = [](PrintJob&) { throw PrinterError(PrinterExceptionText); };
        focusInputField(app, 1, 3);
        QLineEdit* field = inputField(1, 3);
        runPrint(app, pdf("focus"), [](PrintDialog& d) { d.WeatherDataBox->setChecked(true); });
        QCOMPARE(int(session->messages().size()), fails ? 1 : 0);

        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&app));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        const QString caseFile = session->path("Defaults.PVZ");
        QFile::remove(caseFile);
        Dialogs::setNextAnswer(QMessageBox::Ok); // saving over the default case is asked first
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(caseFile));
    }

    // A box shown while the run is on takes its own keys: they neither get lost nor stop the run.
    void boxDuringARunTakesItsKeys() {
        MainWindow& app = startCalculated();
        installSectionHooks();
        int answer = 0;
        printDialogHooks().printWeatherData = [&](PrintJob&) {
            QMessageBox box(QMessageBox::Warning, "Warning", "A box over the run", QMessageBox::Ok, &app);
            QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
            QTimer::singleShot(3000, &box, [&box] { box.done(-1); }); // the key was lost
            answer = box.exec();
        };
        runPrint(app, pdf("box"), [](PrintDialog& d) { d.WeatherDataBox->setChecked(true); });
        QCOMPARE(answer, int(QMessageBox::Ok));
        QVERIFY(!printDialog(app).runAborted());
    }

    // A page that cannot hold 10 lines is refused with a message before anything prints.
    void pageTooSmall() {
        MainWindow& app = startCalculated();
        QPrinter& pr = printDialog(app).printer();
        pr.setPageSize(QPageSize(QSizeF(1.5, 11.0), QPageSize::Inch, "strip"));
        pr.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        pr.setPageOrientation(QPageLayout::Landscape);
        printDialog(app).font = PrintFont{0, 6};
        const QString file = pdf("small");
        runPrint(app, file, {});
        printDialog(app).font = PrintFont{};
        pr.setPageOrientation(QPageLayout::Portrait);
        const auto msgs = session->messages();
        QCOMPARE(int(msgs.size()), 1);
        QCOMPARE(msgs[0].text, QString(PageTooSmallText));
        QVERIFY(!QFile::exists(file));
        QVERIFY(!printDialog(app).ProgressDialog->isVisible());
    }

    // Cancelling the choice of the output file prints nothing and keeps the dialog open.
    void cancelledOutputFile() {
        MainWindow& app = startCalculated();
        const int result = runPrint(app, QString(), {});
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!printDialog(app).ProgressDialog->isVisible());
        QVERIFY(session->messages().empty());
        QVERIFY(!printDialog(app).printing());
    }

    // Printer Setup shows the platform's print dialog on the printer every run uses; it sets the
    // printer up, so its button reads "OK" and no button offers to print.
    void printerSetup() {
        session = std::make_unique<AppSession>();
        MainWindow& app = session->start();
        QVERIFY(app.action("actionPrinterSetup")->isEnabled());
        QVERIFY(app.action("actionPrint")->isEnabled());
        QPrinter* seen = nullptr;
        QStringList buttons, ranges;
        Dialogs::setNextDialogHandler([&](QDialog& d) {
            if (auto* p = qobject_cast<QPrintDialog*>(&d)) seen = p->printer();
            d.show();
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->isVisible()) buttons << b->text().remove('&');
            // All its options shown: none chooses pages, which every run would print regardless.
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text().remove('&').startsWith("Options")) b->click();
            for (auto* r : d.findChildren<QRadioButton*>())
                if (r->isVisible() && r->text().contains("Pages")) ranges << r->text();
            d.hide();
            return int(QDialog::Rejected);
        });
        app.action("actionPrinterSetup")->trigger();
        QCOMPARE(seen, &printDialog(app).printer());
        QVERIFY2(buttons.contains("OK"), qPrintable(buttons.join(',')));
        QVERIFY2(!buttons.contains("Print"), qPrintable(buttons.join(',')));
        QVERIFY2(ranges.isEmpty(), qPrintable(ranges.join(',')));
        QCOMPARE(printDialog(app).printer().printRange(), QPrinter::AllPages);
        QCOMPARE(session->requests().back().title, QString("PrinterSetupDialog1"));
    }
};

QTEST_MAIN(TstPrintDialog)
#include "tst_printdialog.moc"
