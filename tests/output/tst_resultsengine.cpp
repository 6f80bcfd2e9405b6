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
#include "output/printsections.h"
#include "printtestsupport.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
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
        {"LCCResale", 25},        {"TaxCredit", 26},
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

// Column col of the hours of month m of the report added up: the energies summed, the month's
// efficiency, and the fraction of the load met from the summed load and energy bought.
double reportSumOfHours(const Report& r, int m, int col) {
    double load = 0, bought = 0, sum = 0;
    for (int h = 1; h <= 24; ++h) {
        load += r.hourly[m][h][3];
        bought += r.hourly[m][h][6];
        sum += r.hourly[m][h][col];
    }
    if (col == 2) return r.hourly[m][0][2];
    if (col == 4) return load > 0 ? (1 - bought / load) * 100 : 100;
    return sum;
}

// The cells of a copied table, row by row.
QList<QStringList> copiedCells(const std::string& text) {
    QList<QStringList> rows;
    for (const QString& line : QString::fromStdString(text).split("\r\n")) rows << line.split('\t');
    return rows;
}

// A shown number in tenths (every column but the efficiency shows one decimal).
long long tenths(const QString& shown, bool* ok) {
    return std::llround(shown.toDouble(ok) * 10);
}

} // namespace

class TstResultsEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    RecordingUiHooks hooks;

    // Builds a case from a fixture description with mkdefaults, lets edit change it, saves it,
    // and calculates it in-process into st and with pvz-calc into report.
    void calculateCase(const QString& name, const QByteArray& description,
                       const std::function<void(AppState&)>& edit, AppState& st, Report& report) {
        const QString descPath = dir.filePath(name + ".txt");
        const QString builtPath = dir.filePath(name + "-built.PVZ");
        const QString casePath = dir.filePath(name + ".PVZ");
        QFile out(descPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(description);
        out.close();
        QString err = runTool("mkdefaults", {descPath, ProgramDir + "/USA.WEA", builtPath}, nullptr);
        QVERIFY2(err.isEmpty(), qPrintable(err));

        std::string error;
        WindowLayout layout;
        QVERIFY2(readCaseFile(builtPath.toStdString(), st, error, &layout), error.c_str());
        edit(st);
        QVERIFY2(saveCaseFile(casePath.toStdString(), st, layout, error), error.c_str());

        QByteArray printed;
        err = runTool("pvz-calc", {casePath}, &printed);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY2(parseReport(printed, report, &err), qPrintable(err));

        prepareCaseForCalculation(st);
        QVERIFY2(runPerformanceCalculation(st, error), error.c_str());
        if (economicsOn(st.cs)) QVERIFY2(runEconomicsCalculation(st, error), error.c_str());
        st.run.resultsValid = true;
    }

    // The results-window fixture as a system of the given kind, with economics.
    void calculate(int systemKind, AppState& st, Report& report) {
        QFile desc(PVZ_SOURCE_DIR "/tests/output/fixtures/results_case.txt");
        QVERIFY(desc.open(QIODevice::ReadOnly));
        QByteArray text = desc.readAll();
        QVERIFY(text.contains("\nsystem kind = 1 "));
        text.replace("\nsystem kind = 1 ", "\nsystem kind = " + QByteArray::number(systemKind) + ' ');
        calculateCase(
            QString("case%1").arg(systemKind), text, [](AppState&) {}, st, report);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(st.cs.windowType[1]), systemKind);
        QCOMPARE(int(st.cs.windowType[2]), 1);
    }

    // The cabin: battery storage at Fairbanks, 4 m2 at a slope of 65 degrees, a 20 kW-hr
    // battery and a load of 100 to 300 W.
    void calculateCabin(AppState& st, Report& report) {
        QFile desc(PVZ_SOURCE_DIR "/tests/output/fixtures/cabin_case.txt");
        QVERIFY(desc.open(QIODevice::ReadOnly));
        const auto cabinArray = [](AppState& s) {
            // The flat-plate rows follow the ten rows of a battery-storage system: area, slope.
            s.cs.params.set(1, 2, 11, 4);
            s.cs.params.set(1, 2, 12, 65);
        };
        calculateCase("cabin", desc.readAll(), cabinArray, st, report);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(int(st.calc.systemType), 2);
        QCOMPARE(QString::fromStdString(st.loc.weather.cityName.utf8()), QString("Fairbanks Intl Arpt AK"));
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
        const bool storage = systemKind == 2;
        int compared = 0;
        for (int im = 0; im <= 12; ++im) {
            results.setTabIndex(im);
            const int rows = results.Grid->RowCount();
            QCOMPARE(rows, im == 0 ? 14 : storage ? 28 : 26);
            for (int row = 1; row < rows; ++row)
                for (int col = 1; col <= 6; ++col) {
                    double value = 0;
                    if (im == 0)
                        value = report.hourly[row][0][col];
                    else if (row <= 24)
                        value = report.hourly[im][row][col];
                    else if (row == rows - 1) // the month's own row, last
                        value = report.hourly[im][0][col];
                    else if (row == SumBeforeStorageRow)
                        value = reportSumOfHours(report, im, col);
                    else
                        continue; // the storage correction: storageRowsAddUp
                    const std::string want = formatValue(value, forms[col]);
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
        QCOMPARE(compared, 13 * 6 + 12 * 25 * 6 + (storage ? 12 * 6 : 0));
        QCOMPARE(QString::fromStdString(results.cellText(0, 0, 5)),
                 QString(systemKind == 1 ? "Sell|[kW-hrs]" : "Excess|[kW-hrs]"));

        EconomicsResultsWindow econ(*st);
        const NumberFormat money{FixedDecimal, 2};
        QCOMPARE(report.econ.size(), std::size_t(20));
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

    // A battery-storage month ends with the sum of its hours before storage, the storage
    // correction and the month with storage, and what the table shows adds up: the hours shown
    // add up to the sum (to the rounding of 24 shown values), and the sum and the correction
    // give the month's row to the last digit, on screen and in the copy alike; the correction
    // changes only f, Excess and Buy.
    void storageRowsAddUp_data() {
        QTest::addColumn<bool>("cabin");
        QTest::newRow("cabin at Fairbanks") << true;
        QTest::newRow("Denver, 10 kW-hr") << false;
    }
    void storageRowsAddUp() {
        QFETCH(bool, cabin);
        auto st = std::make_unique<AppState>();
        Report report;
        if (cabin)
            calculateCabin(*st, report);
        else
            calculate(2, *st, report);
        if (QTest::currentTestFailed()) return;

        PerformanceResultsWindow results(*st);
        int corrected = 0;
        for (int m = 1; m <= 12; ++m) {
            results.setTabIndex(m);
            hooks.clipboard.clear();
            results.copyWindow();
            const QList<QStringList> rows = copiedCells(hooks.clipboard);
            QCOMPARE(rows.size(), 28);
            QCOMPARE(rows[24].value(0), QString("23 - 24"));
            QCOMPARE(rows[25].value(0), QString("Sum before storage"));
            QCOMPARE(rows[26].value(0), QString("Storage correction"));
            QCOMPARE(rows[27].value(0), QString("Month with storage"));
            for (int r = 1; r < 28; ++r)
                for (int c = 0; c < 7; ++c)
                    QCOMPARE(results.Grid->model()->index(r, c).data().toString(), rows[r].value(c));

            for (int c = 1; c <= 6; ++c) {
                const QString what = QString("month %1 column %2").arg(m).arg(c);
                bool ok = true;
                const long long sum = tenths(rows[25][c], &ok);
                QVERIFY2(ok, qPrintable(what));
                if (c <= 3) { // solar, efficiency, load: no correction
                    QVERIFY2(rows[26][c].isEmpty(), qPrintable(what));
                    QCOMPARE(rows[25][c], rows[27][c]);
                } else {
                    const long long correction = tenths(rows[26][c], &ok);
                    QVERIFY2(ok, qPrintable(what + ": " + rows[26][c]));
                    const long long month = tenths(rows[27][c], &ok);
                    QVERIFY2(sum + correction == month,
                             qPrintable(what + ": " + rows[25][c] + " " + rows[26][c] + " " + rows[27][c]));
                }
                if (c != 2 && c != 4) { // the energies
                    long long hours = 0;
                    for (int h = 1; h <= 24; ++h) hours += tenths(rows[h][c], &ok);
                    QVERIFY2(std::llabs(hours - sum) <= 12, qPrintable(what));
                }
            }
            if (rows[26][5] != "0.0") ++corrected;
            if (cabin && m == 1) PVZ_COMPARE_GOLDEN(hooks.clipboard, "calc_cabin_january.txt");
        }
        QVERIFY(corrected >= 6); // the battery carries energy over in most months
    }

    // In print too: every month of the cabin prints its three storage rows as the grid gives
    // them, their names clear of the numbers beside them.
    void printedStorageRows() {
        auto st = std::make_unique<AppState>();
        Report report;
        calculateCabin(*st, report);
        if (QTest::currentTestFailed()) return;
        PerformanceResultsWindow results(*st);

        QPrinter printer(QPrinter::HighResolution);
        const QString path = dir.filePath("cabin.pdf");
        test::setUpTestPrinter(printer, path);
        {
            PrintJob job(printer, test::testPageHeader());
            QVERIFY(job.isOpen());
            for (int m = 1; m <= 12; ++m) printPerformanceTable(job, *st, m);
            job.finish();
        }
        QStringList lines;
        for (const QString& page : test::pdfPages(path)) lines << test::simplifiedLines(page);
        qsizetype at = 0;
        for (int m = 1; m <= 12; ++m)
            for (int row = SumBeforeStorageRow; row <= MonthWithStorageRow; ++row) {
                QStringList cells;
                for (int c = 0; c < 7; ++c) {
                    const QString cell = QString::fromStdString(results.cellText(m, row, c));
                    if (!cell.isEmpty()) cells << cell;
                }
                const QString want = cells.join(' ');
                const qsizetype found = lines.indexOf(want, at);
                QVERIFY2(found >= 0, qPrintable(QString("month %1: %2").arg(m).arg(want)));
                at = found + 1;
            }

        // Each name ends left of the first number on its line.
        const auto words = test::pdfWords(path);
        int names = 0;
        for (const test::PdfWord& name : words) {
            if (name.text != "storage" && name.text != "correction") continue;
            double firstNumber = 1e9;
            for (const test::PdfWord& w : words)
                if (w.page == name.page && std::abs(w.yMin - name.yMin) < 1 && w.xMin > name.xMin)
                    firstNumber = std::min(firstNumber, w.xMin);
            QVERIFY2(firstNumber > name.xMax + 3,
                     qPrintable(QString("%1 at %2").arg(name.text).arg(name.yMin)));
            ++names;
        }
        QCOMPARE(names, 36);
    }

    // The breakdown of the equipment cost adds up to it: the expenses less the credits, as shown
    // on screen, copied and printed, give the equipment line to the rounding of the shown lines.
    // The resale credited is the present worth of the resale value listed above it.
    void equipmentBreakdownAddsUp_data() {
        QTest::addColumn<bool>("commercial");
        QTest::addColumn<QString>("resale");      // the "     Resale" line
        QTest::addColumn<QString>("resaleValue"); // the "Resale Value" line
        QTest::addColumn<QString>("golden");      // Copy Window of the Summary, "" for none
        // 10 % of $12500 after 25 years at 5 %: 1250 / 1.05^25 = 369.13, less 30 % tax.
        QTest::newRow("commercial, 10 % resale") << true << "258.39"
                                                 << "1250.00"
                                                 << "calc_resale_econ_summary.txt";
        QTest::newRow("household, 10 % resale, rebates") << false << "369.13"
                                                         << "1250.00"
                                                         << "";
    }
    void equipmentBreakdownAddsUp() {
        QFETCH(bool, commercial);
        QFETCH(QString, resale);
        QFETCH(QString, resaleValue);
        QFETCH(QString, golden);
        auto st = std::make_unique<AppState>();
        Report report;
        QFile desc(PVZ_SOURCE_DIR "/tests/output/fixtures/results_case.txt");
        QVERIFY(desc.open(QIODevice::ReadOnly));
        const auto resaleCase = [commercial](AppState& s) {
            s.cs.params.set(2, 1, 3, 25);  // period
            s.cs.params.set(2, 1, 11, 1);  // property tax
            s.cs.params.set(2, 1, 13, 10); // % resale
            if (commercial) {
                s.cs.params.set(2, 1, 19, 1); // straight-line depreciation
            } else {
                s.cs.params.set(2, 1, 14, 1); // rebates
                s.cs.params.set(2, 1, 15, 10);
                s.cs.params.set(2, 1, 16, 5000);
            }
        };
        calculateCase(commercial ? "resale-commercial" : "resale-household", desc.readAll(), resaleCase, *st,
                      report);
        if (QTest::currentTestFailed()) return;

        EconomicsResultsWindow econ(*st);
        econ.setTabIndex(0);
        hooks.clipboard.clear();
        econ.copyWindow();
        const QList<QStringList> rows = copiedCells(hooks.clipboard);
        QCOMPARE(rows.size(), 27);
        for (int r = 0; r < 27; ++r) // the screen shows what is copied, but for its alignment blanks
            QCOMPARE(econ.Grid->model()->index(r, 1).data().toString().trimmed(), rows[r].value(1));
        QCOMPARE(rows[7].value(0), QString("Resale Value"));
        QCOMPARE(rows[7].value(1), resaleValue);
        QCOMPARE(rows[25].value(0), QString("     Resale"));
        QCOMPARE(rows[25].value(1), resale);
        QCOMPARE(econ.cellText(0, 25, 1),
                 formatValue(report.econ["LCCResale"], NumberFormat{FixedDecimal, 2}));

        const auto cents = [&](int row) {
            bool ok = false;
            const long long c = std::llround(rows[row].value(1).toDouble(&ok) * 100);
            if (!ok) qWarning() << "no number in line" << row << rows[row];
            return c;
        };
        long long expensesLessCredits = 0;
        for (int r = 18; r <= 21; ++r) expensesLessCredits += cents(r);
        for (int r = 23; r <= 26; ++r) expensesLessCredits -= cents(r);
        QVERIFY2(
            std::llabs(expensesLessCredits - cents(13)) <= 4, // eight lines rounded to a cent
            qPrintable(
                QString("expenses less credits %1, equipment %2").arg(expensesLessCredits).arg(cents(13))));
        QVERIFY(cents(24) > 0 || !commercial); // the depreciation is listed for a commercial system
        QVERIFY(cents(26) > 0 || commercial);  // and the tax credit of the rebates otherwise
        QVERIFY(std::llabs(cents(12) + cents(13) - cents(14)) <= 1); // two lines rounded
        if (!golden.isEmpty()) PVZ_COMPARE_GOLDEN(hooks.clipboard, golden);

        // In print the two resale lines read as on screen.
        QPrinter printer(QPrinter::HighResolution);
        const QString path = dir.filePath(commercial ? "resale-commercial.pdf" : "resale-household.pdf");
        test::setUpTestPrinter(printer, path);
        {
            PrintJob job(printer, test::testPageHeader());
            QVERIFY(job.isOpen());
            printEconomicsTable(job, st->econ, 0);
            job.finish();
        }
        QStringList lines;
        for (const QString& page : test::pdfPages(path)) lines << test::simplifiedLines(page);
        QVERIFY2(lines.contains("Resale Value " + resaleValue), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("Resale " + resale), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("Equipment " + rows[13].value(1)), qPrintable(lines.join('\n')));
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
