// The weather data printout read back from its PDF: title, headings and units of either unit
// system, twelve month rows equal to the editor's grid, the section's sixteen lines, a page
// break inside it (the headings again on the next page), and the Print dialog's "Weather Data"
// in the running program.
#include "app/casedocument.h"
#include "app/printcommands.h"
#include "apptestsupport.h"
#include "printtestsupport.h"

#include "gui/printjob.h"
#include "output/printdialog.h"
#include "output/printweather.h"
#include "weather/core/weathertable.h"
#include "weather/weatherdatadialog.h"

#include <QAction>
#include <QCheckBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace pvz;
using namespace pvz::test;

namespace {

std::unique_ptr<AppState> weatherCase(UnitSystemType units) {
    auto st = std::make_unique<AppState>();
    st->cs.unitSystem = units;
    st->cs.windowType = {0, 1, 0};
    WeatherRecord& r = st->loc.weather;
    r.cityName.assignUtf8("Test Town XX");
    r.latitude = roundToReal48(39.83);
    for (int m = 1; m <= 12; ++m) {
        r.horizontalRadiation[m] = roundToReal48(9000 + 1234 * m);
        r.meanTemperature[m] = roundToReal48(-3.3 + 2.05 * m);
        r.humidityRatio[m] = roundToReal48(0.0011 * m);
        r.groundReflectance[m] = roundToReal48(0.2 + 0.013 * m);
    }
    r.meanTemperature[5] = NoWeatherValue; // an empty cell prints as the grid shows it
    return st;
}

// The month rows as the editor's grid shows them: "Jan 10235 -1.3 0.0011 0.21".
QStringList gridRows(AppState& st) {
    CaseDocument doc{st};
    WeatherDataDialog d(doc);
    d.activate(false);
    QStringList rows;
    for (int m = 1; m <= 12; ++m) {
        QStringList row{QString::fromLatin1(MonthNames[static_cast<std::size_t>(m)])};
        for (int c = 1; c <= 4; ++c) row << d.grid->model()->index(m - 1, c - 1).data().toString();
        rows << row.join(' ');
    }
    return rows;
}

// The printed lines of all pages without the page headers.
QStringList bodyLines(const QString& pdf) {
    QStringList lines;
    for (const QString& page : pdfPages(pdf))
        for (const QString& l : simplifiedLines(page))
            if (!l.startsWith("File:") && !l.startsWith("Zorven Ver.")) lines << l;
    return lines;
}

const PdfWord* firstWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

} // namespace

class TstPrintWeather : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString pdf(const QString& name) const { return dir.filePath(name + ".pdf"); }

    QPrinter printer;

private slots:

    void printsTheTableOfEitherUnitSystem_data() {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("unitLine");
        QTest::newRow("SI") << int(SI) << "[kJ/m^2] [°C] [kg/kg]";
        QTest::newRow("English") << int(Eng) << "[Btu/ft^2] [°F] [lb/lb]";
    }
    void printsTheTableOfEitherUnitSystem() {
        QFETCH(int, units);
        QFETCH(QString, unitLine);
        auto st = weatherCase(static_cast<UnitSystemType>(units));
        const QString file = pdf(QString("table%1").arg(units));
        setUpTestPrinter(printer, file);
        {
            PrintJob job(printer, testPageHeader());
            printWeatherData(job, *st);
            job.finish();
        }

        const QStringList lines = bodyLines(file);
        QStringList expected{"Weather data for Test Town XX (Lat.=39.83)",
                             "Month Solar Rad. Amb. Temp. Humidity Reflect.", unitLine};
        expected << gridRows(*st);
        QCOMPARE(lines, expected);
        QVERIFY(lines[7].startsWith("May ") && lines[7].contains(" -999.0 "));

        // Sixteen print lines: title, headings, units, the rule's line, then the months.
        const auto words = pdfWords(file);
        const PdfWord* title = firstWord(words, "Weather");
        const PdfWord* jan = firstWord(words, "Jan");
        const PdfWord* dec = firstWord(words, "Dec");
        const PdfWord* month = firstWord(words, "Month");
        QVERIFY(title && jan && dec && month);
        const double line = (dec->yMin - jan->yMin) / 11;
        QVERIFY(line > 0);
        QCOMPARE(qRound((jan->yMin - title->yMin) / line), 4);
        QCOMPARE(qRound((month->yMin - title->yMin) / line), 1);
        // The values end at the same place in every row of a column.
        const PdfWord* janRadiation = firstWord(words, gridRows(*st)[0].split(' ')[1]);
        const PdfWord* decRadiation = firstWord(words, gridRows(*st)[11].split(' ')[1]);
        QVERIFY(janRadiation && decRadiation);
        QVERIFY(std::fabs(janRadiation->xMax - decRadiation->xMax) < 0.5);
    }

    // A page break inside the section: the months go on below the next page's header under the
    // column headings and units again; the title is not repeated.
    void pageBreakContinuesUnderTheHeadings() {
        auto st = weatherCase(SI);
        const QString file = pdf("break");
        setUpTestPrinter(printer, file);
        {
            PrintJob job(printer, testPageHeader());
            // room for ten lines of the section
            job.lineFeed(job.page().linesPerPage - 3 - 10 - job.lineNo());
            printWeatherData(job, *st);
            job.finish();
        }
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        const QStringList second = simplifiedLines(pages[1]);
        QVERIFY(second.first().startsWith("File:"));
        QVERIFY(!pages[1].contains("Weather data"));
        const QStringList headings{"Month Solar Rad. Amb. Temp. Humidity Reflect.", "[kJ/m^2] [°C] [kg/kg]"};
        QStringList expected{"Weather data for Test Town XX (Lat.=39.83)"};
        expected << headings << gridRows(*st).mid(0, 5) << headings << gridRows(*st).mid(5);
        QCOMPARE(bodyLines(file), expected);
        QVERIFY(pages[0].contains("May") && !pages[0].contains("Jun"));

        // On both pages the first month stands as far below the headings, the rule between them.
        const auto words = pdfWords(file);
        std::vector<double> headingY, firstRowY; // on each page
        for (const PdfWord& w : words) {
            if (w.text == "Month") headingY.push_back(w.yMin);
            if (w.text == "Jan" || w.text == "Jun") firstRowY.push_back(w.yMin);
        }
        QCOMPARE(headingY.size(), std::size_t(2));
        QCOMPARE(firstRowY.size(), std::size_t(2));
        QVERIFY(std::fabs((firstRowY[0] - headingY[0]) - (firstRowY[1] - headingY[1])) < 0.5);
    }

    // A section that would begin with its title and headings at a page's foot begins on the next
    // page.
    void titleAndHeadingsNeverStandAtTheFoot() {
        auto st = weatherCase(SI);
        const QString file = pdf("foot");
        setUpTestPrinter(printer, file);
        {
            PrintJob job(printer, testPageHeader());
            job.lineFeed(job.page().linesPerPage - 3 - 4 - job.lineNo()); // room for four lines
            printWeatherData(job, *st);
            job.finish();
        }
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        QVERIFY(!pages[0].contains("Weather data"));
        QVERIFY(pages[1].contains("Weather data") && pages[1].contains("Dec"));
    }

    // The Print dialog's weather section ending near a page's foot: the blank line after it
    // never begins a page of its own, so a table ending at the foot gives one page.
    void noPageHoldsOnlyItsHeader_data() {
        QTest::addColumn<int>("lastMonthLine"); // from the page's last body line
        QTest::addColumn<int>("pages");
        QTest::newRow("one line above the foot") << -1 << 1;
        QTest::newRow("at the foot") << 0 << 1;
        QTest::newRow("past the foot") << 1 << 2;
    }
    void noPageHoldsOnlyItsHeader() {
        QFETCH(int, lastMonthLine);
        QFETCH(int, pages);
        AppSession s;
        MainWindow& app = s.start();
        const QString file = pdf(QString("foot%1").arg(lastMonthLine + 1));
        setUpTestPrinter(printDialog(app).printer(), file);
        Dialogs::setNextFileName(file);
        // The section starts where its last month lands at the chosen line: the last body line
        // of a page is linesPerPage - 4, the section takes sixteen lines.
        printDialogHooks().printWeatherData = [lastMonthLine](PrintJob& job) {
            const int lastBodyLine = job.page().linesPerPage - 4;
            job.lineFeed(lastBodyLine + lastMonthLine - 16 - job.lineNo());
            printWeatherData(job, state());
        };
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<PrintDialog&>(d);
            for (QCheckBox* b : {dlg.SystemParametersBox, dlg.EconomicsParametersBox}) b->setChecked(false);
            dlg.WeatherDataBox->setChecked(true);
            dlg.okClicked();
            return dlg.result();
        });
        app.action("actionPrint")->trigger();
        const QStringList printed = pdfPages(file);
        QCOMPARE(printed.size(), pages);
        QVERIFY(printed.last().contains("Dec"));
        QStringList months = bodyLines(file).mid(3);
        months.removeIf([](const QString& l) { return l.startsWith("Month ") || l.startsWith('['); });
        QCOMPARE(months, gridRows(state()));
    }

    void printDialogPrintsTheCurrentLocation() {
        AppSession s;
        MainWindow& app = s.start();
        const QString file = pdf("dialog");
        setUpTestPrinter(printDialog(app).printer(), file);
        Dialogs::setNextFileName(file);
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<PrintDialog&>(d);
            for (QCheckBox* b : {dlg.SystemParametersBox, dlg.EconomicsParametersBox}) b->setChecked(false);
            if (!dlg.WeatherDataBox->isEnabled()) return -1;
            dlg.WeatherDataBox->setChecked(true);
            dlg.okClicked();
            return dlg.result();
        });
        app.action("actionPrint")->trigger();
        QCOMPARE(bodyLines(file).mid(0, 3),
                 QStringList({"Weather data for " +
                                  QString::fromStdString(state().loc.weather.cityName.utf8()) + " (Lat.=" +
                                  QString::fromStdString(latitudeText(state().loc.weather.latitude)) + ")",
                              "Month Solar Rad. Amb. Temp. Humidity Reflect.", "[kJ/m^2] [°C] [kg/kg]"}));
        QCOMPARE(bodyLines(file).mid(3), gridRows(state()));
    }
};

QTEST_MAIN(TstPrintWeather)
#include "tst_printweather.moc"
