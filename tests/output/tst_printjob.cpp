// The print job on its own and the section printers of the input and results windows, printed
// to PDF and read back: the page header on every page, the line positions of the header and the body, page
// breaks, pages too small to print on, a printer that cannot start, and the tables of the input
// and results windows on the default case as the engine calculates it.
#include "printtestsupport.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/inputwindow.h"
#include "engine/economics.h"
#include "engine/performance.h"
#include "gui/printjob.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/uihooks.h"
#include "output/economicsresults.h"
#include "output/performanceresults.h"
#include "output/printsections.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace pvz;
using namespace pvz::test;

namespace {

const QString ProgramDir = QStringLiteral(PVZ_PROGRAM_DIR);

// The header's date and time text for the fixed moment in US English.
const QString HeaderMoment = QStringLiteral("3/7/24 2:05:09 PM");

// The print line of a word: its top in printer pixels from the printable area's top, in lines
// of lineHeight pixels at `resolution` dots per inch. The printable area starts at the top
// margin (10 pt); the text's top is the line's y.
double lineOf(const PdfWord& w, int lineHeight, int resolution) {
    const double px = (w.yMin - 10.0) * resolution / 72.0;
    return px / lineHeight;
}

// The words on page p whose text is t.
std::vector<PdfWord> wordsOn(const std::vector<PdfWord>& all, int p, const QString& t) {
    std::vector<PdfWord> out;
    for (const PdfWord& w : all)
        if (w.page == p && w.text == t) out.push_back(w);
    return out;
}

// A line of the page text that contains all the given texts in order. Blanks are ignored: the
// text extraction joins narrowly spaced words ("0 - 1" reads "0-1").
bool hasLineWith(const QString& page, const QStringList& parts) {
    auto bare = [](QString t) { return t.remove(QLatin1Char(' ')); };
    for (const QString& line : simplifiedLines(page)) {
        const QString l = bare(line);
        qsizetype at = 0;
        bool all = true;
        for (const QString& p : parts) {
            at = l.indexOf(bare(p), at);
            if (at < 0) {
                all = false;
                break;
            }
            at += bare(p).size();
        }
        if (all) return true;
    }
    return false;
}

// Body text at the next line of the job.
void bodyLine(PrintJob& job, const QString& s) {
    job.lineFeed(1);
    job.textOut(job.leftMargin(), job.lineY(), s);
}

} // namespace

class TstPrintJob : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    RecordingUiHooks hooks;
    std::unique_ptr<AppState> calc; // the default case, calculated

    QString pdf(const QString& name) const { return dir.filePath(name + ".pdf"); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        setUiHooks(&hooks);
        // The default case with its results and economics.
        calc = std::make_unique<AppState>();
        std::string error;
        QVERIFY2(readCaseFile((ProgramDir + "/Defaults.PVZ").toStdString(), *calc, error), error.c_str());
        QCOMPARE(int(calc->cs.windowType[2]), 1);
        prepareCaseForCalculation(*calc);
        QVERIFY2(runPerformanceCalculation(*calc, error), error.c_str());
        QVERIFY2(runEconomicsCalculation(*calc, error), error.c_str());
        calc->run.resultsValid = true;
    }
    void cleanupTestCase() { setUiHooks(nullptr); }

    // One page: the file line and the date and page text on line 2, the version on line 3, the
    // body from line 6; the date text ends at the right margin.
    void onePageHeader() {
        setUpTestPrinter(printer, pdf("one"));
        PrintJob job(printer, testPageHeader("/cases/Test Case.PVZ"));
        QVERIFY(job.isOpen());
        QCOMPARE(job.pageNo(), 1);
        QCOMPARE(job.lineNo(), 5);
        bodyLine(job, "FirstBody");
        QCOMPARE(job.lineNo(), 6);
        bodyLine(job, "SecondBody");
        const PageMetrics e = job.page();
        job.finish();
        QVERIFY(!job.isOpen());

        const QStringList pages = pdfPages(pdf("one"));
        QCOMPARE(pages.size(), 1);
        const QStringList lines = simplifiedLines(pages[0]);
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines[0], "File:/cases/Test Case.PVZ " + HeaderMoment + " Page 1");
        QCOMPARE(lines[1], QString("Zorven Ver. 3.63W"));
        QCOMPARE(lines[2], QString("FirstBody"));
        QCOMPARE(lines[3], QString("SecondBody"));

        const auto words = pdfWords(pdf("one"));
        const auto file = wordsOn(words, 1, "File:/cases/Test");
        const auto page = wordsOn(words, 1, "Page");
        const auto ver = wordsOn(words, 1, "Zorven");
        const auto body = wordsOn(words, 1, "FirstBody");
        QVERIFY(file.size() == 1 && page.size() == 1 && ver.size() == 1 && body.size() == 1);
        QCOMPARE(qRound(lineOf(file[0], e.lineHeight, printer.resolution())), 2);
        QCOMPARE(qRound(lineOf(page[0], e.lineHeight, printer.resolution())), 2);
        QCOMPARE(qRound(lineOf(ver[0], e.lineHeight, printer.resolution())), 3);
        QCOMPARE(qRound(lineOf(body[0], e.lineHeight, printer.resolution())), 6);
        // Left margin 0.75 of the engine's inch; the page number ends at the right margin.
        const double res = printer.resolution() / 72.0;
        QVERIFY(qAbs((file[0].xMin - 10) * res - e.leftMargin) < 0.05 * e.pixelsPerInch);
        const auto one = wordsOn(words, 1, "1");
        QCOMPARE(int(one.size()), 1);
        QVERIFY(qAbs((one[0].xMax - 10) * res - (e.pageWidth - e.rightMargin)) < 0.05 * e.pixelsPerInch);
        // The version is centred between the margins.
        const double mid = ((ver[0].xMin + wordsOn(words, 1, "3.63W")[0].xMax) / 2 - 10) * res;
        QVERIFY(qAbs(mid - (e.leftMargin + (e.pageWidth - e.rightMargin)) / 2.0) < 0.05 * e.pixelsPerInch);
    }

    // A path too long for the header loses folders from its middle: the file's name stays, and
    // nothing reaches the date and page number or runs off the page; the input table's title
    // (the path and the window's title) keeps within the margins the same way. A path of 76
    // characters prints whole in both.
    void longPathsKeepTheFileName() {
        QString deep = QStringLiteral("/home/ann");
        for (int i = 1; deep.toUtf8().size() < 3073 - 16 - 200; ++i)
            deep += QStringLiteral("/Ordner %1 ").arg(i) + QString(180, QLatin1Char('x'));
        deep += QLatin1Char('/') + QString(3073 - 16 - int(deep.toUtf8().size()) - 1, QLatin1Char('y'));
        deep += QStringLiteral("/Tiefe Datei.PVZ");
        QCOMPARE(deep.toUtf8().size(), 3073);
        const QString title = QStringLiteral(" - Utility Interface System");

        setUpTestPrinter(printer, pdf("deep"));
        PrintJob job(printer, testPageHeader(deep));
        InputTable t;
        t.title = deep + title;
        t.captionFile = deep;
        printInputTable(job, t);
        const PageMetrics e = job.page();
        job.finish();
        const auto words = pdfWords(pdf("deep"));
        const auto names = wordsOn(words, 1, "Datei.PVZ");
        const auto date = wordsOn(words, 1, HeaderMoment.section(' ', 0, 0));
        const auto system = wordsOn(words, 1, "System");
        QCOMPARE(int(names.size()), 2); // the header's and the title's
        QCOMPARE(int(date.size()), 1);
        QCOMPARE(int(system.size()), 1);
        QVERIFY2(names[0].xMax < date[0].xMin, qPrintable(QString::number(names[0].xMax)));
        const double res = printer.resolution() / 72.0;
        const double rightEdge = e.pageWidth - e.rightMargin;
        QVERIFY((system[0].xMax - 10) * res <= rightEdge);
        const QStringList lines = simplifiedLines(pdfPages(pdf("deep")).value(0));
        QVERIFY2(lines.value(0).startsWith("File:/home/") &&
                     lines.value(0).endsWith("/Tiefe Datei.PVZ " + HeaderMoment + " Page 1"),
                 qPrintable(lines.value(0)));
        QVERIFY(lines.value(0).contains(QString::fromUtf8("\u2026")));
        QVERIFY2(lines.value(2).endsWith("/Tiefe Datei.PVZ - Utility Interface System"),
                 qPrintable(lines.value(2)));

        // A path of 76 characters: whole where it fits (the title of a landscape page), else its
        // name and the date both readable; a short one whole everywhere.
        const QString short76 = QString::fromUtf8(
            "/home/ann/Dokumente/PV Zorven/F\u00e4lle 2024/S\u00fcddach mit Speicher/Variante 1.PVZ");
        QCOMPARE(short76.size(), 76);
        const QString shortPath = QString::fromUtf8("/home/ann/F\u00e4lle/Variante 1.PVZ");
        for (const QString& path : {short76, shortPath})
            for (bool landscape : {false, true}) {
                const QString what = path.left(20) + (landscape ? " landscape" : " portrait");
                setUpTestPrinter(printer, pdf("short"));
                printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
                PrintJob shortJob(printer, testPageHeader(path));
                t.title = path + title;
                t.captionFile = path;
                printInputTable(shortJob, t);
                const PageMetrics m = shortJob.page();
                const bool headerFits =
                    shortJob.textWidth("File:" + path + "   " + HeaderMoment + "   Page 1") <=
                    m.pageWidth - m.rightMargin - m.leftMargin;
                shortJob.finish();
                printer.setPageOrientation(QPageLayout::Portrait);
                const QStringList shortLines = simplifiedLines(pdfPages(pdf("short")).value(0));
                if (path == shortPath) QVERIFY2(headerFits, qPrintable(what));
                if (headerFits)
                    QCOMPARE(shortLines.value(0), "File:" + path + " " + HeaderMoment + " Page 1");
                else
                    QVERIFY2(shortLines.value(0).endsWith("/Variante 1.PVZ " + HeaderMoment + " Page 1"),
                             qPrintable(shortLines.value(0)));
                if (landscape || path == shortPath)
                    QCOMPARE(shortLines.value(2), path + title);
                else
                    QVERIFY2(shortLines.value(2).endsWith("/Variante 1.PVZ" + title),
                             qPrintable(shortLines.value(2)));
                const auto shortWords = pdfWords(pdf("short"));
                const auto name = wordsOn(shortWords, 1, "1.PVZ"),
                           at = wordsOn(shortWords, 1, HeaderMoment.section(' ', 0, 0));
                QVERIFY2(!name.empty() && at.size() == 1 && name[0].xMax < at[0].xMin, qPrintable(what));
            }
    }

    // A case without a name prints "File:" alone.
    void headerWithoutCaseName() {
        setUpTestPrinter(printer, pdf("noname"));
        PrintJob job(printer, testPageHeader(QString()));
        job.finish();
        const QStringList lines = simplifiedLines(pdfPages(pdf("noname")).value(0));
        QCOMPARE(lines.value(0), "File: " + HeaderMoment + " Page 1");
    }

    // Many lines: each page has its header with its number, the version only on page 1, the
    // body from line 6 on page 1 and from line 7 on the following pages, no line lost.
    void pageBreaks() {
        setUpTestPrinter(printer, pdf("breaks"));
        PrintJob job(printer, testPageHeader());
        const int lpp = job.page().linesPerPage;
        const int lineHeight = job.lineHeight();
        QVERIFY(lpp >= MinLinesPerPage);
        const int n = 3 * lpp;
        for (int i = 1; i <= n; ++i) bodyLine(job, QString("Row%1").arg(i, 4, 10, QChar('0')));
        job.finish();

        const QStringList pages = pdfPages(pdf("breaks"));
        // Page 1 holds lines 6 .. lpp - 4, later pages lines 7 .. lpp - 4.
        const int first = lpp - 9, later = lpp - 10;
        const int expectedPages = 1 + (n - first + later - 1) / later;
        QCOMPARE(int(pages.size()), expectedPages);
        const auto words = pdfWords(pdf("breaks"));
        int next = 1;
        for (int p = 1; p <= pages.size(); ++p) {
            const QStringList lines = simplifiedLines(pages[p - 1]);
            QVERIFY(lines.size() >= 2);
            QVERIFY2(
                lines[0].startsWith("File:/cases/Test.PVZ " + HeaderMoment + " Page " + QString::number(p)),
                qPrintable(lines[0]));
            QCOMPARE(pages[p - 1].contains("Zorven Ver. 3.63W"), p == 1);
            // The rows of this page follow on from the last page.
            const QString firstRow = QString("Row%1").arg(next, 4, 10, QChar('0'));
            const auto w = wordsOn(words, p, firstRow);
            QVERIFY2(w.size() == 1, qPrintable(firstRow));
            QCOMPARE(qRound(lineOf(w[0], lineHeight, printer.resolution())), p == 1 ? 6 : 7);
            for (const QString& line : lines)
                if (line.startsWith("Row")) {
                    QCOMPARE(line, QString("Row%1").arg(next, 4, 10, QChar('0')));
                    ++next;
                }
        }
        QCOMPARE(next, n + 1);
    }

    // Once the job is closed a line feed only counts.
    void lineFeedWithoutJob() {
        setUpTestPrinter(printer, pdf("closed"));
        PrintJob job(printer, testPageHeader());
        job.finish();
        QVERIFY(!job.isOpen());
        const int line = job.lineNo(), pages = job.pageNo();
        job.lineFeed(100);
        QCOMPARE(job.lineNo(), line + 100);
        QCOMPARE(job.pageNo(), pages);
    }

    // In landscape the engine's inch is the page width / 11; the left margin 0.75 of it and the
    // right margin half the left one.
    void landscapeMetrics() {
        setUpTestPrinter(printer, pdf("landscape"));
        QPrinter& pr = printer;
        pr.setPageOrientation(QPageLayout::Landscape);
        PrintJob job(printer, testPageHeader());
        const PageMetrics& e = job.page();
        QCOMPARE(e.pixelsPerInch, pr.width() / 11);
        QVERIFY(pr.width() > pr.height());
        QCOMPARE(e.pageWidth, pr.width());
        QCOMPARE(e.pageHeight, pr.height());
        QCOMPARE(e.leftMargin, qRound(0.75 * e.pixelsPerInch));
        QCOMPARE(e.rightMargin, e.leftMargin / 2);
        QCOMPARE(e.linesPerPage, e.pageHeight / e.lineHeight);
        job.finish();
        QCOMPARE(pdfPages(pdf("landscape")).size(), 1);
        pr.setPageOrientation(QPageLayout::Portrait);
    }

    // Every measuring font of the size table gives a line height that grows with the size.
    void fontSizes() {
        setUpTestPrinter(printer, pdf("sizes"));
        int lastHeight = 0;
        for (int size : {1, 2, 3, 4, 5, 6}) {
            const PageMetrics e = measurePage(printer, PrintFont{0, size});
            QVERIFY2(e.lineHeight > lastHeight, qPrintable(QString::number(size)));
            QVERIFY(e.charWidth > 0 && e.charWidth < e.lineHeight);
            lastHeight = e.lineHeight;
        }
    }

    // A page that holds fewer than 10 lines is refused before anything starts: no file, no open
    // job. A narrow strip in landscape with the largest font holds only a few.
    void pageTooSmall() {
        setUpTestPrinter(printer, pdf("small"));
        QPrinter& pr = printer;
        pr.setPageSize(QPageSize(QSizeF(1.5, 11.0), QPageSize::Inch, "strip"));
        pr.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        pr.setPageOrientation(QPageLayout::Landscape);
        bool refused = false;
        try {
            PrintJob job(printer, testPageHeader(), PrintFont{0, 6});
        } catch (const PrintPageTooSmall& x) {
            refused = true;
            QCOMPARE(QString(x.what()), QString(PageTooSmallText));
        }
        QVERIFY(refused);
        QVERIFY(printer.printerState() != QPrinter::Active);
        pr.setPageOrientation(QPageLayout::Portrait);
        QVERIFY(!QFile::exists(pdf("small")));
    }

    // A PDF file that cannot be written raises the printer error naming the file and why, and
    // leaves no job open and no file behind.
    void printerCannotStart_data() {
        QTest::addColumn<QString>("name"); // in the test folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder missing")
            << "no such folder/out.pdf"
            << "Unexpected file I/O error #2 writing \"%1\": No such file or directory.";
        QTest::newRow("a folder of that name")
            << "taken.pdf"
            << "Unexpected file I/O error #21 writing \"%1\": Is a directory.";
    }
    void printerCannotStart() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QVERIFY(QDir(dir.path()).mkpath("taken.pdf"));
        const QString path = dir.filePath(name);
        setUpTestPrinter(printer, path);
        QString message;
        try {
            PrintJob job(printer, testPageHeader());
        } catch (const PrinterError& x) {
            message = x.what();
        }
        QCOMPARE(message, reason.arg(path));
        QVERIFY(printer.printerState() != QPrinter::Active);
        QVERIFY(!QFileInfo(path).isFile());
    }

    // An abandoned job leaves no file behind.
    void abortRemovesFile() {
        setUpTestPrinter(printer, pdf("abandoned"));
        PrintJob job(printer, testPageHeader());
        bodyLine(job, "text");
        job.abandon();
        QVERIFY(!job.isOpen());
        QVERIFY(!QFile::exists(pdf("abandoned")));
    }

    // ---- The results windows -----------------------------------------------------------------

    // The Summary and a month of the performance results: headings in two lines, every row with
    // the grid's own texts in the grid's column order, " Yr" and "Total" rows.
    void performanceTables() {
        setUpTestPrinter(printer, pdf("perf"));
        PerformanceResultsWindow results(*calc);
        results.setTabIndex(5); // what the screen shows does not matter
        PrintJob job(printer, testPageHeader());
        printPerformanceTable(job, *calc, 0);
        printPerformanceTable(job, *calc, 7);
        job.finish();
        QCOMPARE(results.tabIndex(), 5);

        const QStringList pages = pdfPages(pdf("perf"));
        QVERIFY(!pages.isEmpty());
        const QString all = pages.join('\n');
        QVERIFY(hasLineWith(all, {"Solar", "Efficiency", "Load", "f", "Sell", "Buy"}));
        QVERIFY(hasLineWith(all, {"Jul", "Solar", "Efficiency", "Load", "f", "Sell", "Buy"}));
        QVERIFY(hasLineWith(all, {"[kW-hrs]", "[%]", "[kW-hrs]", "[%]", "[kW-hrs]", "[kW-hrs]"}));
        auto rowParts = [&](int im, int row) {
            QStringList parts;
            for (int c = 0; c < PerformanceResultsWindow::ColCount; ++c)
                parts << QString::fromStdString(results.cellText(im, row, c)).trimmed();
            return parts;
        };
        for (int row = 1; row <= 13; ++row)
            QVERIFY2(hasLineWith(all, rowParts(0, row)), qPrintable(rowParts(0, row).join(' ')));
        for (int row = 1; row <= 25; ++row)
            QVERIFY2(hasLineWith(all, rowParts(7, row)), qPrintable(rowParts(7, row).join(' ')));
        QCOMPARE(rowParts(7, 25).value(0), QString("Total"));
        QVERIFY(!all.contains('|'));
    }

    // A battery system's column 5 reads "Excess" in print too.
    void excessHeading() {
        setUpTestPrinter(printer, pdf("excess"));
        AppState st = *calc;
        st.calc.systemType = 2;
        PrintJob job(printer, testPageHeader());
        printPerformanceTable(job, st, 0);
        job.finish();
        const QString all = pdfPages(pdf("excess")).join('\n');
        QVERIFY(hasLineWith(all, {"Solar", "Efficiency", "Load", "f", "Excess", "Buy"}));
        QVERIFY(!all.contains("Sell"));
    }

    // The economics Summary and the cash-flow table: labels and values as the grid gives them,
    // the sub-headings without their marker, the "$" heading, the years and the totals row.
    void economicsTables() {
        setUpTestPrinter(printer, pdf("econ"));
        EconomicsResultsWindow econ(*calc);
        PrintJob job(printer, testPageHeader());
        printEconomicsTable(job, calc->econ, 0);
        printEconomicsTable(job, calc->econ, 1);
        job.finish();
        const QString all = pdfPages(pdf("econ")).join('\n');
        QVERIFY(!all.contains('_'));
        QVERIFY(hasLineWith(all, {"ECONOMICS SUMMARY", "$"}));
        for (int row = 1; row < EconomicsResultsWindow::SummaryRows; ++row) {
            const QString label = QString::fromStdString(econ.cellText(0, row, 0)).trimmed().remove('_');
            const QString value = QString::fromStdString(econ.cellText(0, row, 1)).trimmed();
            if (label.isEmpty()) continue;
            QVERIFY2(hasLineWith(all, {label, value}), qPrintable(label + ' ' + value));
        }
        QVERIFY(hasLineWith(all, {"Year", "Maint & Ins", "Prop Tax", "Energy Cost", "Tax Savings",
                                  "Net Savings", "Pres Worth"}));
        const int years = calc->econ.numYears;
        QVERIFY(years > 0);
        for (int row = 1; row <= years + 2; ++row) {
            QStringList parts;
            for (int c = 0; c < EconomicsResultsWindow::CashFlowCols; ++c)
                parts << QString::fromStdString(econ.cellText(1, row, c)).trimmed();
            QVERIFY2(hasLineWith(all, parts), qPrintable(parts.join(' ')));
        }
        // The summary's lines keep their order, "Tax Credit" last.
        const qsizetype expenses = all.indexOf("Expenses"), credits = all.indexOf("Credits");
        const qsizetype taxCredit = all.indexOf("Tax Credit", credits), cashFlow = all.indexOf("Maint & Ins");
        QVERIFY(expenses > 0 && expenses < credits && credits < taxCredit && taxCredit < cashFlow);
    }

    // The twelve hourly tables run over several pages: the page count follows from the lines
    // printed, every page has its header, and every month's table is there in full.
    void longHourlyPrintout() {
        setUpTestPrinter(printer, pdf("hourly"));
        PerformanceResultsWindow results(*calc);
        PrintJob job(printer, testPageHeader());
        const int lpp = job.page().linesPerPage;
        for (int m = 1; m <= 12; ++m) printPerformanceTable(job, *calc, m);
        job.finish();

        // Each table feeds 2 heading lines, 25 rows and a closing line; a page that continues a
        // table repeats its 2 heading lines.
        const int feeds = 12 * 28;
        const int fewestPages = 1 + (feeds - (lpp - 9) + (lpp - 10) - 1) / (lpp - 10);
        const QStringList pages = pdfPages(pdf("hourly"));
        QVERIFY(pages.size() >= fewestPages);
        QVERIFY(pages.size() >= 6);
        for (int p = 1; p <= pages.size(); ++p)
            QVERIFY(simplifiedLines(pages[p - 1]).value(0).endsWith(" Page " + QString::number(p)));
        const QString all = pages.join('\n');
        for (int m = 1; m <= 12; ++m)
            for (int row = 1; row <= 25; ++row) {
                QStringList parts;
                for (int c = 0; c < PerformanceResultsWindow::ColCount; ++c)
                    parts << QString::fromStdString(results.cellText(m, row, c)).trimmed();
                QVERIFY2(hasLineWith(all, parts), qPrintable(QString("month %1 row %2").arg(m).arg(row)));
            }
        QCOMPARE(int(all.count("Total")), 12);
    }

    // A table that goes on over a page break goes on under its headings; headings never stand
    // at the foot of a page.
    void tablesContinueUnderTheirHeadings_data() {
        QTest::addColumn<int>("window"); // 3 performance (12 hourly tables), 4 economics
        QTest::addColumn<QStringList>("firstHeading");
        QTest::addColumn<QStringList>("secondHeading");
        QTest::newRow("hourly") << 3 << QStringList{"Solar", "Efficiency", "Load", "f", "Sell", "Buy"}
                                << QStringList{"[kW-hrs]", "[%]", "[kW-hrs]", "[%]", "[kW-hrs]", "[kW-hrs]"};
        QTest::newRow("cash flow") << 4
                                   << QStringList{"Year",        "Maint & Ins", "Prop Tax",  "Energy Cost",
                                                  "Tax Savings", "Net Savings", "Pres Worth"}
                                   << QStringList{"[$]", "[$]", "[$]", "[$]", "[$]", "[$]"};
    }
    void tablesContinueUnderTheirHeadings() {
        QFETCH(int, window);
        QFETCH(QStringList, firstHeading);
        QFETCH(QStringList, secondHeading);
        setUpTestPrinter(printer, pdf("continued"));
        AppState st = *calc;
        st.econ.numYears = 39; // the longest cash flow
        {
            PrintJob job(printer, testPageHeader());
            QVERIFY(job.isOpen());
            if (window == 3) {
                for (int m = 1; m <= 12; ++m) printPerformanceTable(job, st, m);
            } else {
                printEconomicsTable(job, st.econ, 0);
                printEconomicsTable(job, st.econ, 1);
            }
            job.finish();
        }
        const QStringList pages = pdfPages(pdf("continued"));
        QVERIFY(pages.size() >= 2);
        auto isHeading = [&](const QString& line) {
            return hasLineWith(line, firstHeading) || hasLineWith(line, secondHeading);
        };
        for (int p = 2; p <= pages.size(); ++p) {
            const QStringList lines = simplifiedLines(pages[p - 1]);
            QVERIFY(lines.size() >= 3);
            QVERIFY2(hasLineWith(lines[1], firstHeading),
                     qPrintable(QString("page %1: %2").arg(p).arg(lines[1])));
            QVERIFY2(hasLineWith(lines[2], secondHeading),
                     qPrintable(QString("page %1: %2").arg(p).arg(lines[2])));
        }
        for (int p = 1; p < pages.size(); ++p)
            QVERIFY2(!isHeading(simplifiedLines(pages[p - 1]).last()), qPrintable(QString("page %1").arg(p)));
    }

    // A value too wide for its column prints in exponent form, not as digits running into the
    // next column.
    void hugeValuePrintsInExponentForm() {
        setUpTestPrinter(printer, pdf("huge"));
        AppState st = *calc;
        st.perf.hourly[1][0][1] = 1e30;
        PerformanceResultsWindow results(st);
        {
            PrintJob job(printer, testPageHeader());
            QVERIFY(job.isOpen());
            printPerformanceTable(job, st, 0);
            job.finish();
        }
        const QString all = pdfPages(pdf("huge")).join('\n');
        QVERIFY(!all.contains("1000000000"));
        QVERIFY2(hasLineWith(all, {"Jan", "E+30", QString::fromStdString(results.cellText(0, 1, 2))}),
                 qPrintable(all));
    }

    // The page header keeps its weight on every page, whatever the body prints in; the body
    // goes on in its own style after the break.
    void headerWeightOnEveryPage() {
        setUpTestPrinter(printer, pdf("weight"));
        {
            PrintJob job(printer, testPageHeader());
            QVERIFY(job.isOpen());
            job.setBold(true);
            const int lpp = job.page().linesPerPage;
            for (int i = 0; i < 2 * lpp; ++i) bodyLine(job, "BOLDBODY");
            job.finish();
        }
        const auto words = pdfWords(pdf("weight"));
        const auto file1 = wordsOn(words, 1, "File:/cases/Test.PVZ");
        const auto file3 = wordsOn(words, 3, "File:/cases/Test.PVZ");
        const auto body1 = wordsOn(words, 1, "BOLDBODY");
        const auto body3 = wordsOn(words, 3, "BOLDBODY");
        QVERIFY(!file1.empty() && !file3.empty() && !body1.empty() && !body3.empty());
        const double w1 = file1[0].xMax - file1[0].xMin, w3 = file3[0].xMax - file3[0].xMin;
        QVERIFY2(std::abs(w1 - w3) < 0.1, qPrintable(QString("%1 %2").arg(w1).arg(w3)));
        QVERIFY(std::abs((body1[0].xMax - body1[0].xMin) - (body3[0].xMax - body3[0].xMin)) < 0.1);
    }

    // ---- The input windows -----------------------------------------------------------------

    // Every shown row of both windows in order with its value and unit, a series row's values on
    // the line after it, the rows a choice hides left out, and "m^2" printed with a raised 2.
    void inputWindows() {
        setUpTestPrinter(printer, pdf("input"));
        RecordingUiHooks uh;
        setUiHooks(&uh);
        appWindows() = AppWindows{};
        auto st = std::make_unique<AppState>(*calc);
        MonthArray a{};
        a[0] = ownerKey(1, 1, 8);
        for (int m = 1; m <= 12; ++m) a[static_cast<std::size_t>(m)] = m;
        a[2] = 2.125; // more decimals than the row's two: printed as held
        st->cs.monthlySeries[1] = a;
        st->cs.params.set(1, 1, 8, -991);   // % standard deviation of load: monthly
        st->cs.params.set(1, 1, 3, 0.1234); // reference efficiency, a row of three decimals
        st->cs.params.set(2, 1, 14, 2);     // no rebates: the tier rows are hidden
        st->cs.params.set(2, 1, 19, 1);     // commercial: the schedule is shown
        st->cs.params.set(2, 1, 20, -1008); // depreciation schedule
        for (int k = 1; k <= 10; ++k) st->cs.specialSeries[3][static_cast<std::size_t>(k)] = 10 * k;

        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        CaseDocument doc(*st);
        prepareSlicesInUse(*st);
        auto w1 = std::make_unique<InputWindow>(doc, 1);
        auto w2 = std::make_unique<InputWindow>(doc, 2);
        area->addSubWindow(w1.get());
        area->addSubWindow(w2.get());
        w1->showWindow();
        w2->showWindow();

        const InputTable t1 = w1->renderTable(), t2 = w2->renderTable();
        PrintJob job(printer, testPageHeader());
        printInputTable(job, t1);
        job.lineFeed(1);
        printInputTable(job, t2);
        job.finish();

        const QStringList pages = pdfPages(pdf("input"));
        QStringList lines;
        for (const QString& p : pages)
            for (const QString& l : simplifiedLines(p))
                if (!l.startsWith("File:") && !l.startsWith("Zorven Ver.")) lines << l;
        // Walk the printed lines along the rendered tables.
        int at = 0;
        auto expectLine = [&](const QString& want) {
            while (at < lines.size() && lines[at] != want) ++at;
            return at < lines.size();
        };
        bool sawSeries = false, sawSchedule = false;
        for (const InputTable* t : {&t1, &t2}) {
            QVERIFY2(expectLine(t->title), qPrintable(t->title));
            for (const InputTableRow& r : t->rows) {
                QString unit = r.unit;
                unit.remove('^');
                const QString want =
                    QStringList{r.label.simplified(), r.value.simplified(), unit}.join(' ').simplified();
                QVERIFY2(expectLine(want), qPrintable(want));
                ++at;
                if (!r.series.empty()) {
                    QStringList vals;
                    for (const QString& v : r.series) vals << v;
                    QCOMPARE(lines.value(at), vals.join(' '));
                    sawSeries = sawSeries || r.series.size() == 12;
                    sawSchedule = sawSchedule || r.series.size() == 10;
                    ++at;
                }
            }
        }
        QVERIFY(sawSeries);
        QVERIFY(sawSchedule);
        const QString all = pages.join('\n');
        // Values with more decimals than their rows print as they are held.
        QVERIFY(lines.contains("Array reference efficiency 0.1234"));
        QVERIFY(all.contains("1.00 2.125 3.00"));
        QVERIFY(!all.contains('^'));
        QVERIFY(!all.contains("Rebate rate in tier"));

        // The raised 2 of "m^2" and "$/m^2" sits higher than the text before it, in a smaller font.
        const auto words = pdfWords(pdf("input"));
        int raised = 0;
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            if ((words[i].text == "m" || words[i].text == "$/m") && words[i + 1].text == "2") {
                QVERIFY(words[i + 1].yMin < words[i].yMin);
                QVERIFY(words[i + 1].yMax - words[i + 1].yMin < words[i].yMax - words[i].yMin);
                QVERIFY(words[i + 1].xMin >= words[i].xMax - 0.5);
                ++raised;
            }
        QCOMPARE(raised, 2);

        w2.reset();
        w1.reset();
        appWindows() = AppWindows{};
        setUiHooks(&hooks);
    }
};

QTEST_MAIN(TstPrintJob)
#include "tst_printjob.moc"
