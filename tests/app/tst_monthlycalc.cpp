// A monthly series and a load change made through their windows reach the calculation: the
// month with its own value is calculated with that value and every other month as before, and
// the command-line calculator gives the same results for the saved case as Calculate (F2).
#include "apptestsupport.h"

#include "app/appwindows.h"
#include "app/inputwindow.h"
#include "app/loadwindow.h"
#include "app/monthlydialog.h"
#include "engine/calcreport.h"
#include "engine/performance.h"
#include "model/casesetup.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace pvz;
using pvz::test::AppSession;
using pvz::test::inputWindow;

namespace {

const QString ProgramDir = QStringLiteral(PVZ_PROGRAM_DIR);

using Hourly = std::array<std::array<HourResult, 25>, 14>;

bool sameMonth(const Hourly& a, const Hourly& b, int m) {
    for (int h = 0; h <= 24; ++h)
        for (int c = 1; c <= 6; ++c)
            if (a[m][h][c] != b[m][h][c]) return false;
    return true;
}

} // namespace

class TestMonthlyCalc : public QObject {
    Q_OBJECT

    std::unique_ptr<AppSession> session;
    MainWindow* app = nullptr;

    void calculate() {
        app->action("actionCalculate")->trigger();
        QVERIFY(state().run.resultsValid);
    }

private slots:
    void init() {
        session = std::make_unique<AppSession>();
        app = &session->start();
        QVERIFY(inputWindow(1));
        QVERIFY(QFile::exists(ProgramDir + "/pvz-calc"));
    }
    void cleanup() {
        session.reset();
        Dialogs::reset();
    }

    void seriesAndLoadReachTheCalculation() {
        calculate();
        const Hourly baseline = state().perf.hourly;

        // July's array efficiency given its own value through the Edit menu's Monthly.
        NumberField* eff = inputWindow(1)->Rows[3].Field;
        QCOMPARE(eff->TestType, 1);
        appWindows().CurrentField = eff;
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = dynamic_cast<MonthlyDialog&>(d);
            test::enterText(dlg.ValueFields[7], "0.095");
            dlg.okClicked();
            return dlg.result();
        });
        app->action("actionMonthly")->trigger();
        QCOMPARE(eff->text(), QString("Monthly"));
        QVERIFY(!state().run.resultsValid);
        QVERIFY(!windowTable()[3]->ShownByUser);
        calculate();
        const Hourly withSeries = state().perf.hourly;
        QCOMPARE(state().cs.params.get(1, 1, 3), -990.0 - eff->SeriesNo); // the marker is back after the run
        for (int m = 1; m <= 12; ++m) QCOMPARE(sameMonth(withSeries, baseline, m), m != 7);

        // July as if the parameter were 0.095 all year.
        auto ref = std::make_unique<AppState>(state());
        ref->cs.params.set(1, 1, 3, 0.095);
        for (auto& s : ref->cs.monthlySeries) s.reset();
        prepareCaseForCalculation(*ref);
        std::string error;
        QVERIFY2(runPerformanceCalculation(*ref, error), error.c_str());
        QVERIFY(sameMonth(withSeries, ref->perf.hourly, 7));
        QVERIFY(!sameMonth(withSeries, ref->perf.hourly, 6));

        // July's load at hour 13 raised through the load window.
        const double oldLoad = state().cs.load[7][13];
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& form = dynamic_cast<LoadWindow&>(d);
            form.Tabs->setCurrentIndex(7);
            test::enterText(form.hourField(13), "5000");
            form.commitField(13);
            form.okClicked();
            return form.result();
        });
        app->action("actionChangeViewLoad")->trigger();
        QCOMPARE(state().cs.load[7][13], 5000.0);
        QVERIFY(!state().run.resultsValid);
        QVERIFY(state().run.fileChanged);
        calculate();
        const Hourly withLoad = state().perf.hourly;
        for (int m = 1; m <= 12; ++m) QCOMPARE(sameMonth(withLoad, withSeries, m), m != 7);
        QVERIFY(oldLoad > 0);
        QCOMPARE(withLoad[7][13][3] / 5000.0, withSeries[7][13][3] / oldLoad);
        QCOMPARE(withLoad[7][12][3], withSeries[7][12][3]);

        // Saved, the case gives the command-line calculator the same results as F2.
        const QString saved = session->path("changed.PVZ");
        Dialogs::setNextFileName(saved);
        app->action("actionSaveAs")->trigger();
        QVERIFY(QFile::exists(saved));
        QProcess p;
        p.start(ProgramDir + "/pvz-calc", {saved});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const std::string printed = p.readAllStandardOutput().toStdString();
        const bool econ = state().cs.windowType[2] == 1;
        QCOMPARE(printed, formatCalcReport(state(), econ));
    }
};

QTEST_MAIN(TestMonthlyCalc)
#include "tst_monthlycalc.moc"
