// The results windows on real calculations: fixture cases of each system kind with economics,
// built by mkdefaults, calculated, and shown. Every cell must hold exactly the number that the
// command-line calculator prints for it, formatted as the window formats it; Copy Window gives
// the reviewed texts.
#include "golden.h"

#include "engine/economics.h"
#include "engine/performance.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/uihooks.h"
#include "output/economicsresults.h"
#include "output/performanceresults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

using namespace pvz;

namespace {

const QString ProgramDir = QStringLiteral(PVZ_PROGRAM_DIR);

// What pvz-calc printed for one case.
struct Report {
    double hourly[14][25][7] = {};
    std::map<std::string, double> econ;
    std::vector<std::array<double, 7>> cashflow;
};

bool parseReport(const QByteArray& text, Report& r, QString* why) {
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> f = line.split('\t');
        bool ok = true;
        auto num = [&](int i) {
            bool good = false;
            const double v = f.value(i).toDouble(&good);
            ok = ok && good;
            return v;
        };
        if (f[0] == "hourly" && f.size() == 9) {
            const int m = static_cast<int>(num(1)), h = static_cast<int>(num(2));
            if (m < 1 || m > 13 || h < 0 || h > 24)
                ok = false;
            else
                for (int c = 1; c <= 6; ++c) r.hourly[m][h][c] = num(2 + c);
        } else if (f[0] == "econ" && f.size() == 3) {
            r.econ[f[1].toStdString()] = num(2);
        } else if (f[0] == "cashflow" && f.size() == 8) {
            std::array<double, 7> row{};
            if (static_cast<int>(num(1)) != static_cast<int>(r.cashflow.size())) ok = false;
            for (int c = 1; c <= 6; ++c) row[c] = num(1 + c);
            r.cashflow.push_back(row);
        } else {
            ok = false;
        }
        if (!ok) {
            *why = "unexpected report line: " + QString::fromUtf8(line);
            return false;
        }
    }
    return true;
}

// The value row of each economics summary line, by the name the report gives it.
const std::vector<std::pair<const char*, int>>& econRows() {
    static const std::vector<std::pair<const char*, int>> rows = {
        {"FirstYearCostNoPV", 1}, {"FirstYearCostPV", 2},   {"FirstYearSoldValue", 3},
        {"InitialInvestment", 4}, {"DownPaymentNet", 5},    {"MortgagePayment", 6},
        {"ResaleValue", 7},       {"AnnualizedPayment", 8}, {"LifeCycleSavings", 9},
        {"LCCElectricity", 12},   {"LCCEquipment", 13},     {"LCCTotal", 14},
        {"LCCDownPayment", 18},   {"LCCMortgage", 19},      {"LCCMaintIns", 20},
        {"LCCPropertyTax", 21},   {"LCCInterest", 23},      {"LCCDepreciation", 24},
        {"ResaleValue", 25},      {"TaxCredit", 26},
    };
    return rows;
}

QString runTool(const QString& tool, const QStringList& args, QByteArray* out) {
    QProcess p;
    p.start(ProgramDir + '/' + tool, args);
    if (!p.waitForFinished(60000)) return tool + " did not finish: " + p.errorString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return tool + " failed: " + QString::fromUtf8(p.readAllStandardError());
    if (out) *out = p.readAllStandardOutput();
    return {};
}

} // namespace

class TstResultsEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    RecordingUiHooks hooks;

    // Builds the fixture of the given system kind, calculates it in-process into st and with
    // pvz-calc into report.
    void calculate(int systemKind, AppState& st, Report& report) {
        QFile desc(PVZ_SOURCE_DIR "/tests/output/fixtures/results_case.txt");
        QVERIFY(desc.open(QIODevice::ReadOnly));
        QByteArray text = desc.readAll();
        QVERIFY(text.contains("\nsystem kind = 1 "));
        text.replace("\nsystem kind = 1 ", "\nsystem kind = " + QByteArray::number(systemKind) + ' ');
        const QString descPath = dir.filePath(QString("case%1.txt").arg(systemKind));
        const QString casePath = dir.filePath(QString("case%1.PVZ").arg(systemKind));
        QFile out(descPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        QString err = runTool("mkdefaults", {descPath, ProgramDir + "/USA.WEA", casePath}, nullptr);
        QVERIFY2(err.isEmpty(), qPrintable(err));

        QByteArray printed;
        err = runTool("pvz-calc", {casePath}, &printed);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY2(parseReport(printed, report, &err), qPrintable(err));

        std::string error;
        QVERIFY2(readCaseFile(casePath.toStdString(), st, error), error.c_str());
        QCOMPARE(int(st.cs.windowType[1]), systemKind);
        QCOMPARE(int(st.cs.windowType[2]), 1);
        prepareCaseForCalculation(st);
        QVERIFY2(runPerformanceCalculation(st, error), error.c_str());
        QVERIFY2(runEconomicsCalculation(st, error), error.c_str());
        st.run.resultsValid = true;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        for (const char* tool : {"mkdefaults", "pvz-calc"})
            QVERIFY2(QFile::exists(ProgramDir + '/' + tool), qPrintable(QString("build %1 first").arg(tool)));
        QVERIFY(QFile::exists(ProgramDir + "/USA.WEA"));
        setUiHooks(&hooks);
    }
    void cleanupTestCase() { setUiHooks(nullptr); }

    void cellsHoldTheCalculatorsNumbers_data() {
        QTest::addColumn<int>("systemKind");
        QTest::newRow("utility interface") << 1;
        QTest::newRow("battery storage") << 2;
        QTest::newRow("stand-alone") << 3;
    }
    void cellsHoldTheCalculatorsNumbers() {
        QFETCH(int, systemKind);
        auto st = std::make_unique<AppState>();
        Report report;
        calculate(systemKind, *st, report);
        if (QTest::currentTestFailed()) return;

        PerformanceResultsWindow results(*st);
        const auto forms = performanceColumnFormats();
        int compared = 0;
        for (int im = 0; im <= 12; ++im) {
            results.setTabIndex(im);
            QCOMPARE(results.Grid->RowCount(), im == 0 ? 14 : 26);
            for (int row = 1; row < results.Grid->RowCount(); ++row)
                for (int col = 1; col <= 6; ++col) {
                    const int m = im == 0 ? row : im;
                    const int h = im == 0 || row == 25 ? 0 : row;
                    const std::string want = formatValue(report.hourly[m][h][col], forms[col]);
                    const std::string got = results.cellText(im, row, col);
                    if (got != want)
                        QFAIL(
                            qPrintable(QString("tab %1 row %2 col %3: %4, calculator %5")
                                           .arg(im)
                                           .arg(row)
                                           .arg(col)
                                           .arg(QString::fromStdString(got), QString::fromStdString(want))));
                    // The screen shows what cellText gives.
                    QCOMPARE(results.Grid->model()->index(row, col).data().toString().toStdString(), got);
                    ++compared;
                }
        }
        QCOMPARE(compared, 13 * 6 + 12 * 25 * 6);
        QCOMPARE(QString::fromStdString(results.cellText(0, 0, 5)),
                 QString(systemKind == 1 ? "Sell|[kW-hrs]" : "Excess|[kW-hrs]"));

        EconomicsResultsWindow econ(*st);
        const NumberFormat money{FixedDecimal, 2};
        QCOMPARE(report.econ.size(), std::size_t(19));
        for (const auto& [name, row] : econRows()) {
            QVERIFY2(report.econ.count(name), name);
            QCOMPARE(econ.cellText(0, row, 1), formatValue(report.econ[name], money));
        }
        econ.setTabIndex(1);
        const int years = st->econ.numYears;
        QCOMPARE(years, 20);
        QCOMPARE(int(report.cashflow.size()), years + 2);
        QCOMPARE(econ.Grid->RowCount(), years + 3);
        for (int row = 1; row <= years + 2; ++row)
            for (int col = 1; col <= 6; ++col)
                QCOMPARE(econ.cellText(1, row, col), formatReal(report.cashflow[row - 1][col], money));
    }

    void copyWindowMatchesReviewedText_data() {
        QTest::addColumn<int>("systemKind");
        QTest::addColumn<int>("window"); // 3 performance, 4 economics
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("golden");
        QTest::newRow("utility: summary") << 1 << 3 << 0 << "calc_utility_summary.txt";
        QTest::newRow("utility: July") << 1 << 3 << 7 << "calc_utility_july.txt";
        QTest::newRow("utility: economics summary") << 1 << 4 << 0 << "calc_utility_econ_summary.txt";
        QTest::newRow("utility: cash flow") << 1 << 4 << 1 << "calc_utility_cashflow.txt";
        QTest::newRow("battery: summary") << 2 << 3 << 0 << "calc_battery_summary.txt";
        QTest::newRow("battery: January") << 2 << 3 << 1 << "calc_battery_january.txt";
        QTest::newRow("stand-alone: summary") << 3 << 3 << 0 << "calc_standalone_summary.txt";
        QTest::newRow("stand-alone: July") << 3 << 3 << 7 << "calc_standalone_july.txt";
    }
    void copyWindowMatchesReviewedText() {
        QFETCH(int, systemKind);
        QFETCH(int, window);
        QFETCH(int, tab);
        QFETCH(QString, golden);
        auto st = std::make_unique<AppState>();
        Report report;
        calculate(systemKind, *st, report);
        if (QTest::currentTestFailed()) return;
        std::unique_ptr<ResultsGridWindow> w;
        if (window == 3)
            w = std::make_unique<PerformanceResultsWindow>(*st);
        else
            w = std::make_unique<EconomicsResultsWindow>(*st);
        w->setTabIndex(tab);
        hooks.clipboard.clear();
        w->copyWindow();
        PVZ_COMPARE_GOLDEN(hooks.clipboard, golden);
    }
};

QTEST_MAIN(TstResultsEngine)
#include "tst_resultsengine.moc"
