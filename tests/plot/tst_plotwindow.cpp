// The plot window: plots drawn in plot coordinates (frame, grid, curves, symbols, legends, a
// logarithmic axis), tab captions and the tab information dialog, removing plots, Copy Window as
// an image of the whole plot, printing chosen plots on a page (and fitting a tall one), and the
// window in the running program: the Windows menu, Copy Window, the Print dialog, opening and
// saving a case.
#include "apptestsupport.h"
#include "plotfixtures.h"
#include "printtestsupport.h"

#include "app/appwindows.h"
#include "app/plotcommands.h"
#include "app/printcommands.h"
#include "gui/printjob.h"
#include "model/casefile.h"
#include "output/printdialog.h"
#include "plot/core/plotaxes.h"
#include "plot/core/plotfile.h"
#include "plot/modifyplotdialog.h"
#include "plot/plotmouseeditor.h"
#include "plot/plotrender.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"
#include "plot/tabinfodialog.h"
#include "plot/textitemdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace pvz;
using namespace pvz::plot;
using pvz::test::countColour;
using pvz::test::monthlyCurve;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Aqua = qRgb(0, 255, 255);

QRgb colourOf(int colourNo) {
    const Rgb c = plotColour(colourNo);
    return qRgb(c.red, c.green, c.blue);
}

double wave(int m) {
    return 50 + 40 * std::sin(m * 0.5);
}
double low(int m) {
    return 20 + m;
}
double middle(int m) {
    return 50 + m;
}
double high(int m) {
    return 80 + m;
}
double powers(int m) {
    return std::pow(10.0, m / 4.0);
}

// The three drawings of the pixel test.
enum class Fixture { OneCurve, ThreeCurvesWithLegend, LogarithmicAxis };

std::vector<Curve> fixtureCurves(Fixture f) {
    switch (f) {
    case Fixture::OneCurve: {
        Curve c = monthlyCurve("Load", 2, wave);
        c.y[3] = 180; // above the frame
        c.y[7] = -60; // below it
        c.axis[AxisX].gridLines = c.axis[AxisY].gridLines = true;
        return {c};
    }
    case Fixture::ThreeCurvesWithLegend:
        return {monthlyCurve("Load", 2, low), monthlyCurve("Sold", 1, middle),
                monthlyCurve("Bought", 3, high)};
    case Fixture::LogarithmicAxis: {
        Curve c = monthlyCurve("Energy", 2, powers);
        c.axis[AxisY].logarithmic = c.axis[AxisY].gridLines = true;
        c.axis[AxisY].minimum = 1;
        c.axis[AxisY].maximum = 1000;
        return {c};
    }
    }
    return {};
}

// Grid points (x, y) expected in the grid colour, away from every curve.
std::vector<QPoint> gridPoints(Fixture f, const Plot& plot) {
    const Curve& c = plot.curves.front();
    const AxisScale xs = AxisScale::x(c.axis[AxisX], plot.frame),
                    ys = AxisScale::y(c.axis[AxisY], plot.frame);
    switch (f) {
    case Fixture::OneCurve:
        return {{xs.pixel(2), 58},   {xs.pixel(6), 58},   {xs.pixel(10), 58}, {120, ys.pixel(20)},
                {120, ys.pixel(40)}, {120, ys.pixel(60)}, {120, ys.pixel(80)}};
    case Fixture::LogarithmicAxis:
        return {{590, ys.pixel(10)}, {590, ys.pixel(100)}, {590, ys.pixel(5)}};
    default:
        return {};
    }
}

QImage shown(const PlotWindow& w) {
    return w.view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPlotWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QMdiArea> area;
    PlotWindow* window = nullptr;
    QTemporaryDir dir;
    QPrinter printer;

    PlotWindow& makeWindow() {
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 800);
        window = new PlotWindow;
        area->addSubWindow(window);
        area->show();
        window->showWindow();
        return *window;
    }

    // Right click on tab i of the window (-1: beside the tabs).
    void rightClickTab(int i) {
        QTabBar* tabs = window->tabBar();
        const QPoint at = i >= 0 ? tabs->tabRect(i).center() : QPoint(tabs->width() - 4, tabs->height() / 2);
        if (i < 0) QCOMPARE(tabs->tabAt(at), -1);
        QTest::mousePress(tabs, Qt::RightButton, Qt::NoModifier, at);
    }

    // Shows the plot window's invariant: the selected tab is the shown plot, which the view draws.
    void checkShownPlotAgrees() {
        const int i = window->currentIndex();
        QCOMPARE(window->tabBar()->currentIndex(), i);
        QCOMPARE(window->view()->plot(), i < 0 ? nullptr : &window->plot(i));
        QCOMPARE(window->tabBar()->count(), window->plotCount());
    }

private slots:
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
        makeWindow();
    }
    void cleanup() {
        area.reset();
        window = nullptr;
        Dialogs::reset();
    }

    void drawsThePlotInPlotCoordinates_data() {
        QTest::addColumn<int>("fixtureNo");
        QTest::newRow("one curve") << int(Fixture::OneCurve);
        QTest::newRow("three curves with a legend") << int(Fixture::ThreeCurvesWithLegend);
        QTest::newRow("logarithmic axis") << int(Fixture::LogarithmicAxis);
    }
    void drawsThePlotInPlotCoordinates() {
        QFETCH(int, fixtureNo);
        const auto fixture = static_cast<Fixture>(fixtureNo);
        QVERIFY(window->makeNewPlot(fixtureCurves(fixture), MonthlyPlot));
        const Plot& plot = window->plot(0);
        // The view is exactly as large as everything drawn, whatever the window's size.
        QCOMPARE(window->view()->size(), QSize(plot.drawn.extent.right + 1, plot.drawn.extent.bottom + 1));
        window->scrollArea()->horizontalScrollBar()->setValue(60);
        const QImage img = shown(*window);

        QCOMPARE(img.pixel(350, 58), White);
        for (const QPoint& p : {QPoint(100, 225), QPoint(600, 225), QPoint(350, 50), QPoint(350, 400)})
            QCOMPARE(img.pixel(p), Black);
        for (const QPoint& p : gridPoints(fixture, plot)) QCOMPARE(img.pixel(p), Aqua);

        const QRect frame(100, 50, 500, 350);
        for (const Curve& c : plot.curves) {
            const QRgb colour = colourOf(c.colour);
            // From the frame's top down, the curve's colour is only inside the frame (above it
            // stand the legend samples).
            QVERIFY(countColour(img, colour, frame) <= countColour(img.copy(0, 0, img.width(), 50), colour));
            QVERIFY(countColour(img.copy(frame), colour) > 50);
            const AxisScale xs = AxisScale::x(c.axis[AxisX], plot.frame),
                            ys = AxisScale::y(c.axis[AxisY], plot.frame);
            for (int m = 2; m <= 11; ++m) {
                const QPoint centre(xs.pixel(m), ys.pixel(c.y[static_cast<std::size_t>(m - 1)]));
                if (!QRect(101, 51, 498, 348).contains(centre)) continue; // out of range: no symbol
                QCOMPARE(img.pixel(centre), colour);
            }
        }
        if (fixture == Fixture::ThreeCurvesWithLegend) {
            QCOMPARE(plot.texts.size(), std::size_t(5)); // two axis titles, three legend entries
            for (std::size_t i = 2; i < 5; ++i) {
                const TextItem& legend = plot.texts[i];
                QCOMPARE(legend.box.top, plot.texts[2].box.top);
                if (i > 2) QVERIFY(legend.box.left > plot.texts[i - 1].box.right);
                const int y = (legend.box.top + legend.box.bottom) / 2;
                QCOMPARE(img.pixel(legend.box.left - 14, y),
                         colourOf(plot.curveNumbered(legend.legendOf)->colour));
            }
        }
    }

    // Captions count the tabs; the tab dialog renames or removes a plot; the shown plot follows.
    // A new plot takes the window's 700 x 500 pixels, or a little more where the drawing needs
    // it: it shows whole, without scroll bars. In a frame too small the window stays inside it and
    // the scroll bars reach exactly the drawing's edges.
    void aNewPlotShowsWithoutScrollBars_data() {
        QTest::addColumn<QSize>("areaSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("room enough") << QSize(1100, 800) << true;
        QTest::newRow("small frame") << QSize(500, 350) << false;
    }
    void aNewPlotShowsWithoutScrollBars() {
        QFETCH(QSize, areaSize);
        QFETCH(bool, fits);
        area->resize(areaSize);
        QVERIFY(window->makeNewPlot(fixtureCurves(Fixture::ThreeCurvesWithLegend), MonthlyPlot));
        window->raiseAboveAll();
        QApplication::processEvents();
        const QScrollBar* across = window->scrollArea()->horizontalScrollBar();
        const QScrollBar* down = window->scrollArea()->verticalScrollBar();
        const QSize view = window->view()->size();
        const QSize shownArea = window->scrollArea()->viewport()->size();
        QVERIFY(QRect(QPoint(0, 0), area->viewport()->size()).contains(window->geometry()));
        if (fits) {
            QVERIFY(window->width() >= 700 && window->height() >= 500);
            QVERIFY(window->height() <= 520);
            QCOMPARE(across->maximum(), 0);
            QCOMPARE(down->maximum(), 0);
        } else {
            QCOMPARE(across->maximum(), view.width() - shownArea.width());
            QCOMPARE(down->maximum(), view.height() - shownArea.height());
        }
    }

    // A long title is shortened on its tab, which shows the whole title as its tool tip.
    void longTitlesAreShortenedOnTheirTabs_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short") << QString("South roof") << false;
        QTest::newRow("255 characters") << QString(255, 'W') << true;
        QTest::newRow("long with an ampersand") << QString("Roof & ") + QString(80, 'x') << true;
    }
    void longTitlesAreShortenedOnTheirTabs() {
        QFETCH(QString, title);
        QFETCH(bool, shortened);
        QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        window->setPlotTitle(0, title);
        QCOMPARE(window->plotTitles().at(0), title);
        const QString tab = window->tabBar()->tabText(0);
        if (!shortened) {
            QCOMPARE(tab, title);
            QVERIFY(window->tabBar()->tabToolTip(0).isEmpty());
            return;
        }
        QVERIFY(tab.endsWith(QChar(0x2026)));
        QVERIFY(tab.size() < title.size());
        QCOMPARE(window->tabBar()->tabToolTip(0), title);
        // Both tabs stay on the strip, the second one reachable without scrolling.
        QVERIFY(window->tabBar()->tabRect(1).right() < 2 * PlotWindow::MaxTabCaptionWidth + 100);
    }

    void tabCaptionsAndTheTabDialog() {
        for (int i = 0; i < 3; ++i)
            QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        QCOMPARE(window->plotTitles(), (QStringList{"Plot 1", "Plot 2", "Plot 3"}));
        QCOMPARE(window->currentIndex(), 2);
        checkShownPlotAgrees();

        // A right click beside the tabs asks about no plot.
        rightClickTab(-1);
        QVERIFY(Dialogs::requests().empty());
        QCOMPARE(window->currentIndex(), 2);

        // OK keeps the edited title, in the tab and in the plot.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& info = static_cast<TabInfoDialog&>(d);
            if (info.windowTitle() != "Information for Plot 2" || info.TitleEdit->text() != "Plot 2")
                return 0;
            info.TitleEdit->setText("Roof & wall");
            info.OkButton->click();
            return info.result();
        });
        rightClickTab(1);
        QCOMPARE(Dialogs::takeRequests().at(0).answer, int(QDialog::Accepted));
        QCOMPARE(window->currentIndex(), 1);
        QCOMPARE(window->plotTitles().at(1), QString("Roof & wall"));
        QCOMPARE(window->tabBar()->tabText(1), QString("Roof && wall"));
        checkShownPlotAgrees();

        // Cancel changes nothing.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& info = static_cast<TabInfoDialog&>(d);
            info.TitleEdit->setText("ignored");
            info.CancelButton->click();
            return info.result();
        });
        rightClickTab(2);
        QCOMPARE(window->plotTitles().at(2), QString("Plot 3"));

        // Delete removes the plot; the first remaining one is shown and selected.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            static_cast<TabInfoDialog&>(d).DeleteButton->click();
            return d.result();
        });
        rightClickTab(0);
        QCOMPARE(window->plotTitles(), (QStringList{"Roof & wall", "Plot 3"}));
        QCOMPARE(window->currentIndex(), 0);
        checkShownPlotAgrees();
        // The number is the tab count + 1: a second "Plot 3".
        QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, ParametricStudy));
        QCOMPARE(window->plotTitles(), (QStringList{"Roof & wall", "Plot 3", "Plot 3"}));
        QCOMPARE(window->plot(2).origin, int(ParametricStudy));
        checkShownPlotAgrees();
    }

    void removingPlots() {
        // An empty curve list makes no plot and draws nothing.
        QVERIFY(!window->makeNewPlot({}, MonthlyPlot));
        QVERIFY(!window->addPlot(Plot{}));
        QCOMPARE(window->plotCount(), 0);
        QCOMPARE(window->tabBar()->count(), 0);
        QVERIFY(!window->view()->plot());

        for (int i = 0; i < 2; ++i)
            QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        window->showPlot(1);
        window->disposePlot(1);
        checkShownPlotAgrees();
        QVERIFY(window->isVisible());
        window->disposePlot(0); // the last one: the window hides
        QVERIFY(!window->isVisible() && !window->ShownByUser);
        QCOMPARE(window->currentIndex(), -1);
        checkShownPlotAgrees();
        QCOMPARE(window->view()->size(), QSize(0, 0));

        window->showWindow();
        for (int i = 0; i < 3; ++i)
            QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        window->disposeAllPlots();
        QCOMPARE(window->plotCount(), 0);
        QVERIFY(!window->isVisible());
        checkShownPlotAgrees();
    }

    // Copy Window: the whole plot (not the part in the window), as a direct drawing gives it.
    void copyWindowCopiesTheWholePlot() {
        QVERIFY(
            window->makeNewPlot({monthlyCurve("Load", 2, wave), monthlyCurve("Sold", 1, low)}, MonthlyPlot));
        window->resize(300, 220);
        window->scrollArea()->horizontalScrollBar()->setValue(200);
        window->scrollArea()->verticalScrollBar()->setValue(100);
        const QImage before = shown(*window);
        const std::vector<TextItem> texts = window->plot(0).texts;

        window->copyWindow();
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);

        Plot direct = window->plot(0);
        RenderOptions clipboard;
        clipboard.output = PlotOutput::Clipboard;
        {
            QImage probe(1, 1, QImage::Format_RGB32);
            QPainter painter(&probe);
            renderPlot(direct, painter, clipboard);
        }
        QImage expected(plotAreaSize(direct), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            renderPlot(direct, painter, clipboard);
        }
        QCOMPARE(copied.size(), expected.size());
        QVERIFY(copied == expected);
        QVERIFY(copied.width() > window->width() && copied.height() > window->height());
        QCOMPARE(copied.pixel(3, 3), White); // white outside the frame
        QCOMPARE(copied.pixel(100, 225), Black);
        // Lines clipped to the frame: no curve colour beside or below it (above stand the legends).
        QCOMPARE(countColour(copied.copy(0, 50, copied.width(), copied.height() - 50), colourOf(2),
                             QRect(100, 0, 500, 350)),
                 0);
        // The screen is as it was.
        QVERIFY(shown(*window) == before);
        QCOMPARE(window->plot(0).texts.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) QCOMPARE(window->plot(0).texts[i].box, texts[i].box);
    }

    // Plots on A4 portrait in the order asked: two blocks fit on the first page, a third starts
    // the second; every plot lies inside the margins, and the shown plot and the layout of the
    // printed ones stay as they were.
    void printsChosenPlotsInsideTheMargins() {
        for (int i = 0; i < 2; ++i)
            QVERIFY(window->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
        window->plot(1).texts[0].text.assignUtf8("Months"); // the X title
        window->showPlot(0);
        const QImage before = shown(*window);
        const Plot second = window->plot(1);

        const QString file = dir.filePath("plots.pdf");
        test::setUpTestPrinter(printer, file);
        PageMetrics e;
        {
            PrintJob job(printer, test::testPageHeader());
            for (int index : {1, 0, 1}) window->printPlot(job, index);
            e = job.page();
            job.finish();
        }

        QCOMPARE(test::pdfPages(file).size(), 2);
        checkWordsInsideTheBody(file, e, 2);
        QStringList titlesByPage[3];
        for (const test::PdfWord& w : test::pdfWords(file))
            if (w.text.startsWith("Month")) titlesByPage[w.page] << w.text;
        QCOMPARE(titlesByPage[1], (QStringList{"Months", "Month"}));
        QCOMPARE(titlesByPage[2], QStringList{"Months"});

        QCOMPARE(window->currentIndex(), 0);
        QVERIFY(shown(*window) == before);
        QCOMPARE(window->plot(0).drawn.resizeHandle, resizeHandleOf(window->plot(0).frame));
        QCOMPARE(window->plot(1).frame, second.frame);
        QCOMPARE(window->plot(1).drawn.extent, second.drawn.extent);
        for (std::size_t i = 0; i < second.texts.size(); ++i)
            QCOMPARE(window->plot(1).texts[i].box, second.texts[i].box);
    }

    // A tall plot on a landscape page is made small enough to end above the page's last lines.
    void tallPlotFitsALandscapePage() {
        auto made = makePlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot, "", {});
        Plot tall = std::move(*made);
        tall.frame = {100, 50, 400, 1150};
        tall.texts[0].box = {250, 1187, TextItem::CentreMark, TextItem::CentreMark}; // the X title below
        QVERIFY(window->addPlot(std::move(tall)));
        const QString file = dir.filePath("tall.pdf");
        test::setUpTestPrinter(printer, file);
        printer.setPageOrientation(QPageLayout::Landscape);
        PageMetrics e;
        {
            PrintJob job(printer, test::testPageHeader());
            window->printPlot(job, 0);
            e = job.page();
            job.finish();
        }
        QCOMPARE(test::pdfPages(file).size(), 1);
        checkWordsInsideTheBody(file, e, 1);
        bool titleSeen = false;
        for (const test::PdfWord& w : test::pdfWords(file)) titleSeen |= w.text == "Month";
        QVERIFY(titleSeen);
    }

private:
    // Every word below the page header lies between the side margins and above the page's last
    // three lines.
    void checkWordsInsideTheBody(const QString& file, const PageMetrics& e, int pages) {
        const QPrinter& pr = printer;
        const double k = 72.0 / pr.resolution();
        const QPointF origin = pr.pageLayout().paintRect(QPageLayout::Point).topLeft();
        const double left = origin.x() + e.leftMargin * k,
                     right = origin.x() + (e.pageWidth - e.leftMargin) * k;
        const double headerEnd = origin.y() + 5 * e.lineHeight * k;
        const double bodyEnd = origin.y() + (e.linesPerPage - 3) * e.lineHeight * k;
        std::vector<int> plotWords(static_cast<std::size_t>(pages) + 1, 0);
        for (const test::PdfWord& w : test::pdfWords(file)) {
            if (w.yMin < headerEnd) continue;
            ++plotWords[static_cast<std::size_t>(w.page)];
            QVERIFY2(w.xMin >= left - 1 && w.xMax <= right + 1, qPrintable(w.text));
            QVERIFY2(w.yMax <= bodyEnd + 1, qPrintable(w.text + " " + QString::number(w.yMax)));
        }
        for (int p = 1; p <= pages; ++p)
            QVERIFY(plotWords[static_cast<std::size_t>(p)] >= 12); // labels, titles
    }
};

// ---- The plot window in the running program ---------------------------------------------------

class TestPlotWindowInProgram : public QObject {
    Q_OBJECT

    static void makePlots(int n) {
        for (int i = 0; i < n; ++i)
            QVERIFY(thePlotWindow()->makeNewPlot({monthlyCurve("Load", 2, wave)}, MonthlyPlot));
    }

    // Plots of both kinds: a monthly plot of three curves with its legend, moved and renamed; a
    // parametric plot whose curve has its own Y scale, with a text restyled; a single curve.
    static void makeVariedPlots() {
        PlotWindow* w = thePlotWindow();
        QVERIFY(w->makeNewPlot(
            {monthlyCurve("Load", 2, low), monthlyCurve("Sold", 1, middle), monthlyCurve("Bought", 3, high)},
            MonthlyPlot));
        w->plot(0).frame = {120, 70, 640, 420};
        w->plot(0).texts.back().box = {300, 20, 360, 36};
        w->setPlotTitle(0, QString::fromUtf8("South roof \u00e9t\u00e9"));
        Curve study = monthlyCurve("Savings", 4, wave);
        study.ownYScale = true;
        study.axis[AxisY].gridLines = true;
        QVERIFY(w->makeNewPlot({study}, ParametricStudy));
        w->plot(1).texts[0].size = 20;
        w->plot(1).texts[0].style = 3;
        makePlots(1);
        // Every plot drawn after its edits, as the user saw them.
        for (int i = 0; i < w->plotCount(); ++i) w->showPlot(i);
    }

    // The plot section of a case file on disk.
    static QByteArray plotSectionOf(const QString& path) {
        const QByteArray bytes = test::fileBytes(path);
        std::size_t offset = 0;
        std::string error;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        if (!findPlotSection({data, static_cast<std::size_t>(bytes.size())}, offset, error)) return {};
        return bytes.mid(static_cast<qsizetype>(offset));
    }

    static void openCase(MainWindow& f, const QString& path) {
        Dialogs::setNextFileName(path);
        f.action("actionOpen")->trigger();
    }

    static bool saveCaseAs(MainWindow& f, const QString& path) {
        Dialogs::setNextFileName(path);
        return f.saveAsCommand();
    }

    // Saves the case as path and reads back the plots of the plot section written.
    static bool saveAndReadPlots(MainWindow& f, const QString& path, std::vector<Plot>& plots) {
        if (!saveCaseAs(f, path)) return false;
        const QByteArray section = plotSectionOf(path);
        std::string error;
        return readPlotSection({reinterpret_cast<const std::uint8_t*>(section.constData()),
                                static_cast<std::size_t>(section.size())},
                               plots, error);
    }

    // Puts these plots in place of the plot section of the case file at path.
    static void replacePlotSection(const QString& path, const std::vector<Plot>& plots) {
        QByteArray bytes = test::fileBytes(path);
        bytes.chop(plotSectionOf(path).size());
        const std::vector<std::uint8_t> section = serializePlotSection(plots);
        bytes.append(reinterpret_cast<const char*>(section.data()), static_cast<qsizetype>(section.size()));
        test::writeBytes(path, bytes);
    }

private slots:

    void windowsMenuShowsItWhileItHasPlots() {
        test::AppSession s;
        MainWindow& f = s.start();
        PlotWindow* w = thePlotWindow();
        QVERIFY(w && w->mdiArea() == f.mdiArea() && !w->isVisible());
        emit f.menu("menuWindows")->aboutToShow();
        QVERIFY(!f.action("actionShowPlots")->isEnabled());

        makePlots(1);
        emit f.menu("menuWindows")->aboutToShow();
        QVERIFY(f.action("actionShowPlots")->isEnabled());
        f.action("actionShowPlots")->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(w->tabBar()->height() >= w->tabBar()->sizeHint().height()); // made while hidden
        QCOMPARE(f.mdiArea()->activeSubWindow(), w);
        QCOMPARE(appWindows().LastActiveWindow.data(), w);

        // Copy Window with the plot window active: the plot as an image.
        QGuiApplication::clipboard()->clear();
        f.action("actionCopyWindow")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QVERIFY(copied.convertToFormat(QImage::Format_RGB32) == w->clipboardImage());

        // Deleting the last plot hides the window, and the menu cannot show it again.
        w->disposePlot(0);
        QVERIFY(!w->isVisible());
        emit f.menu("menuWindows")->aboutToShow();
        QVERIFY(!f.action("actionShowPlots")->isEnabled());
        f.action("actionShowPlots")->setEnabled(true); // its shortcut path checks again
        f.action("actionShowPlots")->trigger();
        QVERIFY(!w->isVisible());
    }

    void printDialogListsAndPrintsThePlots() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        thePlotWindow()->setPlotTitle(1, "South roof");
        const QString file = s.path("plots.pdf");
        test::setUpTestPrinter(printDialog(f).printer(), file);
        QList<int> printed;
        QStringList listed;
        Dialogs::setNextFileName(file);
        Dialogs::setNextDialogHandler([&](QDialog& d) -> int {
            auto& dlg = static_cast<PrintDialog&>(d);
            QObject::connect(&dlg, &PrintDialog::sectionPrinted, &dlg, [&](int tag) { printed << tag; });
            for (int i = 0; i < dlg.PlotList->count(); ++i) listed << dlg.PlotList->item(i)->text();
            for (QCheckBox* b :
                 {dlg.SystemParametersBox, dlg.EconomicsParametersBox, dlg.MonthlyPerformanceBox,
                  dlg.EconomicOutputBox, dlg.WeatherDataBox, dlg.HourlyPerformanceBox, dlg.CashFlowBox})
                b->setChecked(false);
            dlg.PlotList->item(1)->setCheckState(Qt::Checked);
            dlg.okClicked();
            return dlg.result();
        });
        f.action("actionPrint")->trigger();
        QCOMPARE(listed, (QStringList{"Plot 1", "South roof"}));
        QCOMPARE(printed, QList<int>{PlotTagBase + 2});
        const QStringList pages = test::pdfPages(file);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains("Month"));
    }

    void openingACaseRemovesEveryPlot() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        thePlotWindow()->showWindow();
        // The new plots changed the case: Open asks first, and "No" lets them go.
        QVERIFY(f.document().changed());
        test::AppSession::clearRequests();
        Dialogs::setNextAnswer(QMessageBox::No);
        Dialogs::setNextFileName(s.path("Defaults.PVZ"));
        f.action("actionOpen")->trigger();
        QCOMPARE(test::AppSession::messages().size(), std::size_t(1));
        QCOMPARE(thePlotWindow()->plotCount(), 0);
        QVERIFY(!thePlotWindow()->isVisible());

        // A recent file too.
        makePlots(1);
        Dialogs::setNextAnswer(QMessageBox::No);
        f.openRecentFile(static_cast<int>(f.recentFiles().size()) - 1);
        QCOMPARE(thePlotWindow()->plotCount(), 0);
    }

    // Save, Open and Save again: the same plot section, byte for byte, and the plots are back
    // in the plot window (hidden until asked for) without the case counting as changed.
    void plotsComeBackWithTheirCase() {
        test::AppSession s;
        MainWindow& f = s.start();
        makeVariedPlots();
        const QStringList titles = thePlotWindow()->plotTitles();
        const QString first = s.path("first.PVZ"), second = s.path("second.PVZ");
        QVERIFY(saveCaseAs(f, first));
        QVERIFY(!f.document().changed());
        thePlotWindow()->disposeAllPlots();

        test::AppSession::clearRequests();
        openCase(f, first);
        QVERIFY(test::AppSession::messages().empty());
        QCOMPARE(f.fileName(), first);
        QCOMPARE(thePlotWindow()->plotCount(), 3);
        QCOMPARE(thePlotWindow()->plotTitles(), titles);
        QCOMPARE(thePlotWindow()->tabBar()->count(), 3);
        QCOMPARE(thePlotWindow()->currentIndex(), 0);
        QCOMPARE(thePlotWindow()->plot(0).curves.size(), std::size_t(3));
        QCOMPARE(thePlotWindow()->plot(1).origin, int(ParametricStudy));
        QVERIFY(!thePlotWindow()->isVisible());
        QVERIFY(!f.document().changed());
        emit f.menu("menuWindows")->aboutToShow();
        QVERIFY(f.action("actionShowPlots")->isEnabled());

        QVERIFY(saveCaseAs(f, second));
        const QByteArray section = plotSectionOf(first);
        QVERIFY(section.size() > 3 * int(PlotRecordSize));
        QCOMPARE(plotSectionOf(second), section);
    }

    // Plots opened with their case show whole once Windows > Plots is chosen, also in a window
    // that has not shown a plot before.
    void restoredPlotsShowWithoutScrollBars() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(1);
        const QString path = s.path("restored.PVZ");
        QVERIFY(saveCaseAs(f, path));
        thePlotWindow()->hide();
        thePlotWindow()->resize(427, 273); // the size of a window made for no plot yet
        openCase(f, path);
        f.action("actionShowPlots")->trigger();
        QApplication::processEvents();
        const PlotWindow* w = thePlotWindow();
        QVERIFY(w->isVisible());
        QVERIFY(w->width() >= 700 && w->height() >= 500);
        QCOMPARE(w->scrollArea()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(w->scrollArea()->verticalScrollBar()->maximum(), 0);
    }

    // A plot section that cannot be read: the case opens without plots and one message names the
    // file and the fault. A file that ends after its series holds no plots and opens silently.
    void aDamagedPlotSectionOpensTheCaseWithoutPlots_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("fault"); // empty: no message
        QTest::newRow("cut short") << 1 << QString("plot 2 names 2 text items, but only 196 bytes follow");
        QTest::newRow("impossible plot count") << 2 << QString("the plot section names 1000 plots");
        QTest::newRow("bytes after the last plot") << 3 << QString("bytes after its last plot");
        QTest::newRow("no plot section at all") << 4 << QString();
    }
    void aDamagedPlotSectionOpensTheCaseWithoutPlots() {
        QFETCH(int, damage);
        QFETCH(QString, fault);
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        const QString path = s.path("damaged.PVZ");
        QVERIFY(saveCaseAs(f, path));
        QByteArray bytes = test::fileBytes(path);
        const qsizetype section = bytes.size() - plotSectionOf(path).size();
        switch (damage) {
        case 1:
            bytes.chop(100);
            break;
        case 2:
            bytes[section] = char(0xE8), bytes[section + 1] = char(0x03);
            break;
        case 3:
            bytes.append("xyz");
            break;
        default:
            bytes.truncate(section);
        }
        test::writeBytes(path, bytes);
        QVERIFY(!f.document().changed());

        test::AppSession::clearRequests();
        openCase(f, path);
        QCOMPARE(f.fileName(), path);
        QCOMPARE(thePlotWindow()->plotCount(), 0);
        QVERIFY(!f.document().changed());
        const std::vector<Dialogs::Request> boxes = test::AppSession::messages();
        if (fault.isEmpty()) {
            QVERIFY(boxes.empty());
            return;
        }
        QCOMPARE(boxes.size(), std::size_t(1));
        QVERIFY2(boxes[0].text.contains(path) && boxes[0].text.contains("opened without them") &&
                     boxes[0].text.contains(fault),
                 qPrintable(boxes[0].text));
    }

    // Plots that read cleanly but hold values no plot can be shown with: each is left out by the
    // check the plot tool uses, the case opens with its other plots, and one message names the
    // file and each plot left out with its fault. Control characters in texts show as blanks.
    void damagedPlotsAreLeftOutAndNamed_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("fault");
        QTest::newRow("frame at 2e9") << 0 << QString("its frame (100, 50, 2000000000, 400) is no rectangle");
        QTest::newRow("negative frame") << 1 << QString("its frame (-600, -400, -100, -50)");
        QTest::newRow("inverted frame") << 2 << QString("its frame (600, 400, 100, 50)");
        QTest::newRow("label size 2e9") << 3 << QString("the font size 2000000000 of its axis labels");
        QTest::newRow("text size 32767") << 4 << QString("the font size 32767 of its text item 1");
        QTest::newRow("text size -32767") << 5 << QString("the font size -32767 of its text item 1");
        QTest::newRow("tick -2e9") << 6 << QString("its tick length -2000000000");
        QTest::newRow("text box at 2e9") << 7 << QString("its text item 2 (2000000000");
        QTest::newRow("Y maximum NaN") << 8 << QString("the Y-axis maximum of its curve 1 is no number");
        QTest::newRow("X minimum -Inf") << 9 << QString("the X-axis minimum of its curve 1 is infinite");
    }
    void damagedPlotsAreLeftOutAndNamed() {
        QFETCH(int, damage);
        QFETCH(QString, fault);
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(3);
        const QString path = s.path("damaged.PVZ");
        std::vector<Plot> plots;
        QVERIFY(saveAndReadPlots(f, path, plots));
        QCOMPARE(plots.size(), std::size_t(3));
        // The first and the last plot damaged alike; the middle one keeps a title with an escape
        // and a line feed.
        for (Plot* p : {&plots[0], &plots[2]}) switch (damage) {
            case 0:
                p->frame = {100, 50, 2000000000, 400};
                break;
            case 1:
                p->frame = {-600, -400, -100, -50};
                break;
            case 2:
                p->frame = {600, 400, 100, 50};
                break;
            case 3:
                p->labelFont[LabelRoleX].size = 2000000000;
                break;
            case 4:
                p->texts[0].size = 32767;
                break;
            case 5:
                p->texts[0].size = -32767;
                break;
            case 6:
                p->majorTickSize = -2000000000;
                break;
            case 7:
                p->texts[1].box = {2000000000, 100, 2000000060, 116};
                break;
            case 8:
                p->curves[0].axis[AxisY].maximum = std::nan("");
                break;
            default:
                p->curves[0].axis[AxisX].minimum = -std::numeric_limits<double>::infinity();
            }
        plots[1].title.assignBytes("Roof\x1b[2J\nSouth");
        replacePlotSection(path, plots);

        test::AppSession::clearRequests();
        openCase(f, path);
        QCOMPARE(f.fileName(), path);
        QCOMPARE(thePlotWindow()->plotCount(), 1);
        QCOMPARE(thePlotWindow()->plotTitles(), QStringList({"Roof [2J South"}));
        const std::vector<Dialogs::Request> boxes = test::AppSession::messages();
        QCOMPARE(boxes.size(), std::size_t(1));
        const QString text = boxes[0].text;
        QVERIFY2(text.contains(path) && text.contains("opened with its other plots") &&
                     text.contains("Plot 1: " + fault) && text.contains("Plot 3: " + fault) &&
                     !text.contains("Plot 2"),
                 qPrintable(text));
        QVERIFY(!f.document().changed());
    }

    // Plots read from a file with axes that no dialog makes: each is shown, its labels in a form
    // that reads them, or none where no digits can tell its ticks apart; one box names those.
    void axesPastWhatLabelsShowAreReadOrSaidOnce() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(3);
        const QString path = s.path("axes.PVZ");
        std::vector<Plot> plots;
        QVERIFY(saveAndReadPlots(f, path, plots));
        auto setY = [](Plot& p, double minimum, double maximum, bool logarithmic, NumberFormat format) {
            CurveAxis& y = p.curves[0].axis[AxisY];
            y.minimum = minimum;
            y.maximum = maximum;
            y.logarithmic = logarithmic;
            y.labelFormat = format;
        };
        setY(plots[0], 0, 1e-300, false, {FixedDecimal, 1});
        setY(plots[1], 38.774473671038869, 38.774473671038890, false, {FixedDecimal, 1});
        setY(plots[2], 1e-98, 1e98, true, {FixedDecimal, 1});
        plots[2].curves[0].axis[AxisX].labelFormat = {FixedDecimal, INT16_MAX};
        replacePlotSection(path, plots);

        test::AppSession::clearRequests();
        openCase(f, path);
        QCOMPARE(thePlotWindow()->plotCount(), 3);
        const std::vector<Dialogs::Request> boxes = test::AppSession::messages();
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].title, QString("Information"));
        QVERIFY2(boxes[0].text.contains(path) && boxes[0].text.contains("Plot 2: Y axis.") &&
                     !boxes[0].text.contains("Plot 1") && !boxes[0].text.contains("Plot 3"),
                 qPrintable(boxes[0].text));
        // As drawn: short labels that read, or none.
        for (int i = 0; i < 3; ++i) {
            Plot& p = thePlotWindow()->plot(i);
            std::vector<TickReport> ticks;
            QImage image(800, 600, QImage::Format_RGB32);
            QPainter painter(&image);
            RenderOptions o;
            o.onTick = [&](const TickReport& t) { ticks.push_back(t); };
            renderPlot(p, painter, o);
            int labelled = 0;
            for (const TickReport& t : ticks) {
                QVERIFY2(t.label.size() <= 16, t.label.c_str());
                if (t.axis == AxisY && !t.label.empty()) ++labelled;
            }
            QCOMPARE(labelled > 0, i != 1);
        }
        QVERIFY(!f.document().changed());
    }

    // Narrow axes far from 0 saved in a case: 123456789.123 .. 123456789.124 in 3 parts and
    // 1e12 .. 1e12 + 1 in 7, both F 0. They open without a word and every tick has its label, one
    // tick a place, on the screen, in the copy and on paper.
    void narrowFileAxesFarFromZeroOpenLabelled() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        const QString path = s.path("narrow.PVZ");
        std::vector<Plot> plots;
        QVERIFY(saveAndReadPlots(f, path, plots));
        const struct {
            double minimum, maximum;
            int parts;
            QStringList labels;
        } axes[] = {
            {123456789.123, 123456789.124, 3,
             {"123456789.12300", "123456789.12333", "123456789.12367", "123456789.12400"}},
            {1e12, 1e12 + 1, 7,
             {"1000000000000.000", "1000000000000.143", "1000000000000.286", "1000000000000.429",
              "1000000000000.571", "1000000000000.714", "1000000000000.857", "1000000000001.000"}},
        };
        for (int i = 0; i < 2; ++i) {
            CurveAxis& y = plots[static_cast<std::size_t>(i)].curves[0].axis[AxisY];
            y.minimum = axes[i].minimum;
            y.maximum = axes[i].maximum;
            y.majorIntervals = static_cast<std::int16_t>(axes[i].parts);
            y.logarithmic = false;
            y.labelFormat = {FixedDecimal, 0};
        }
        replacePlotSection(path, plots);
        test::AppSession::clearRequests();
        openCase(f, path);
        QCOMPARE(thePlotWindow()->plotCount(), 2);
        QVERIFY(test::AppSession::messages().empty());
        for (int i = 0; i < 2; ++i) {
            Plot& p = thePlotWindow()->plot(i);
            for (const PlotOutput output : {PlotOutput::Screen, PlotOutput::Clipboard, PlotOutput::Paper}) {
                QStringList labels;
                QImage image(800, 600, QImage::Format_RGB32);
                QPainter painter(&image);
                RenderOptions o;
                o.output = output;
                if (output == PlotOutput::Paper) {
                    o.scale = 6.25;
                    o.page = {5000, 100, 300};
                }
                o.onTick = [&](const TickReport& t) {
                    if (t.axis == AxisY) labels << QString::fromStdString(t.label);
                };
                renderPlot(p, painter, o);
                QCOMPARE(labels, axes[i].labels);
            }
        }
        QVERIFY(!f.document().changed());
    }

    // What the user does to a plot is a change of the case, which the save question protects.
    void plotEditsMarkTheCaseChanged_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("changes");
        QTest::newRow("make a plot") << 0 << true;
        QTest::newRow("rename") << 1 << true;
        QTest::newRow("rename to the same title") << 2 << false;
        QTest::newRow("edit with the mouse") << 3 << true;
        QTest::newRow("remove") << 4 << true;
        QTest::newRow("show another tab") << 5 << false;
        QTest::newRow("Modify Plot, OK untouched") << 6 << false;
        QTest::newRow("Modify Plot, OK after a change") << 7 << true;
        QTest::newRow("text dialog, OK untouched") << 8 << false;
        QTest::newRow("text dialog, OK after a change") << 9 << true;
    }
    void plotEditsMarkTheCaseChanged() {
        QFETCH(int, edit);
        QFETCH(bool, changes);
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        QVERIFY(saveCaseAs(f, s.path("saved.PVZ")));
        QVERIFY(!f.document().changed());
        PlotWindow* w = thePlotWindow();
        switch (edit) {
        case 0:
            makePlots(1);
            break;
        case 1:
            w->setPlotTitle(0, "Roof");
            break;
        case 2:
            w->setPlotTitle(0, "Plot 1");
            break;
        case 3:
            emit w->mouseEditor()->plotChanged();
            break;
        case 4:
            w->disposePlot(1);
            break;
        case 6:
        case 7:
            Dialogs::setNextDialogHandler([edit](QDialog& d) {
                auto& dlg = static_cast<ModifyPlotDialog&>(d);
                if (edit == 7) dlg.xAxis.gridLines->setChecked(!dlg.xAxis.gridLines->isChecked());
                dlg.okButton->click();
                return dlg.result();
            });
            w->modifyPlot();
            break;
        case 8:
        case 9:
            Dialogs::setNextDialogHandler([edit](QDialog& d) {
                auto& dlg = static_cast<TextItemDialog&>(d);
                if (edit == 9) dlg.size->setText("21");
                dlg.okButton->click();
                return dlg.result();
            });
            w->editTextItem(0);
            break;
        default:
            w->showPlot(0);
        }
        QCOMPARE(f.document().changed(), changes);
    }

    // Cascade and Tile leave the plot window a usable size inside the frame, however wide its
    // tab strip would like to be.
    void cascadeAndTileKeepThePlotWindowUsable() {
        test::AppSession s;
        MainWindow& f = s.start();
        f.resize(1200, 850);
        makePlots(41);
        thePlotWindow()->setPlotTitle(0, QString(255, 'W'));
        thePlotWindow()->showWindow();
        const QRect room(QPoint(0, 0), f.mdiArea()->viewport()->size());
        for (const char* arrange : {"actionCascade", "actionTile"}) {
            f.action(arrange)->trigger();
            const QRect g = thePlotWindow()->geometry();
            QVERIFY2(room.contains(g), arrange);
            QVERIFY2(g.width() >= 300 && g.height() >= 200, arrange);
        }
        // Cascade gives it room for its plot: no scroll bars.
        f.action("actionCascade")->trigger();
        QCOMPARE(thePlotWindow()->size(), thePlotWindow()->sizeHint());
        QVERIFY(thePlotWindow()->width() >= PlotWindow::DefaultSize.width());
        QCOMPARE(thePlotWindow()->scrollArea()->verticalScrollBar()->maximum(), 0);
        QCOMPARE(thePlotWindow()->scrollArea()->horizontalScrollBar()->maximum(), 0);
    }

    void savedCaseHoldsThePlots() {
        test::AppSession s;
        MainWindow& f = s.start();
        makePlots(2);
        thePlotWindow()->setPlotTitle(0, "Wärme");
        const QString path = s.path("saved.PVZ");
        QVERIFY(saveCaseAs(f, path));
        std::vector<Plot> plots;
        std::string error;
        QVERIFY2(readCasePlots(path.toStdString(), plots, error), error.c_str());
        QCOMPARE(plots.size(), std::size_t(2));
        QCOMPARE(plots[0].title.utf8(), std::string("Wärme"));
        QCOMPARE(plots[1].curves.size(), std::size_t(1));
        const QByteArray bytes = test::fileBytes(path);
        const auto section = thePlotWindow()->plotSection();
        QVERIFY(bytes.endsWith(QByteArray(reinterpret_cast<const char*>(section.data()),
                                          static_cast<qsizetype>(section.size()))));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    {
        TestPlotWindow t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestPlotWindowInProgram t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_plotwindow.moc"
