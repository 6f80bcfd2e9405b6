// The plot tool on case files: every saved plot drawn to a PNG and its ticks listed, and one
// line on stderr with status 1 for a file or plot section that cannot be read.
#include "model/filesafety/bytefields.h"
#include "plot/core/plotfile.h"
#include "plot/core/plotmodel.h"
#include "plot/core/plotstyle.h"
#include "plot/plotrender.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

const QString Tool = QStringLiteral(PVZ_PROGRAM_DIR "/pvz-plot");

Curve curve(const char* name, double lo, double hi, bool log) {
    Curve c;
    for (int m = 1; m <= 12; ++m) {
        c.x.push_back(m);
        c.y.push_back(lo + (hi - lo) * m / 13);
    }
    c.axis[AxisX] = CurveAxis{false, false, 1, 12, 11, 0, {FixedDecimal, 0}, 0, PStr<80>::fromUtf8("Month")};
    c.axis[AxisY] = CurveAxis{log, false, lo, hi, 4, 0, {FloatDecimal, 1}, 0, PStr<80>::fromUtf8(name)};
    c.symbol = 3;
    return c;
}

// The shipped default case with the plots appended.
QByteArray caseWith(const std::vector<Plot>& plots) {
    QFile f(QStringLiteral(PVZ_PROGRAM_DIR "/Defaults.PVZ"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    bytes.chop(4);
    const auto section = serializePlotSection(plots);
    bytes.append(reinterpret_cast<const char*>(section.data()), static_cast<qsizetype>(section.size()));
    return bytes;
}

struct Run {
    int status = -1;
    QStringList out;
    QString err;
};

Run runToolWith(const QStringList& arguments) {
    QProcess p;
    p.start(Tool, arguments);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

Run runTool(const QString& file, const QString& outDir) {
    return runToolWith({file, outDir});
}

// A VALUE column read back with every digit it shows.
Extended valueOf(const QString& line) {
    const QByteArray text = line.section('\t', 4, 4).toLatin1();
    Extended v = std::numeric_limits<Extended>::quiet_NaN();
    std::from_chars(text.constData(), text.constData() + text.size(), v);
    return v;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestPlotTool : public QObject {
    Q_OBJECT

private slots:
    void drawsEveryPlotAndListsItsTicks();
    void listsTheLabelsThatTellTheTicksApart();
    void listsLabelsThatReadTheirTicks();
    void listsTheValuesAsHeld();
    void listsEachPlaceOnce();
    void printsItsUsage();
    void picturesHoldTheWholeDrawing();
    void refusesWhatItCannotRead();
    void refusesDamagedPlotsAndDrawsTheOthers();
    void saysSoForACaseWithoutPlots();
};

void TestPlotTool::drawsEveryPlotAndListsItsTicks() {
    QVERIFY(QFile::exists(Tool));
    std::vector<Plot> plots;
    plots.push_back(*makePlot({curve("Load", 0, 4000, false), curve("Radiation", 1, 1e5, true)}, MonthlyPlot,
                              "Plot 1", [](std::string_view t) { return static_cast<int>(t.size()) * 8; }));
    plots[0].curves[1].ownYScale = true;
    plots.emplace_back();
    plots[1].title.assignUtf8("Empty\tplot");
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("plots.PVZ"), caseWith(plots)));

    const Run r = runTool(dir.filePath("plots.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out.first(), QStringLiteral("plot\t1\tPlot 1"));
    QCOMPARE(r.out.last(), QStringLiteral("plot\t2\tEmpty plot"));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t1\tx\t1\t100\t1")));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t1\tx\t12\t600\t12")));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t1\ty\t0\t400\t0.0")));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t1\ty\t2000\t225\t2.0 x 10^3")));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t2\ty\t1\t400\t1.0 x 10^0")));
    QVERIFY(r.out.contains(QStringLiteral("tick\t1\t2\ty\t100000\t50\t1.0 x 10^5")));
    // 12 X ticks, 5 left and 6 right Y ticks, and the two plot lines.
    QCOMPARE(r.out.size(), 2 + 12 + 5 + 6);
    for (const QString& line : r.out)
        QVERIFY2(line.count('\t') == (line.startsWith("tick") ? 6 : 2), qPrintable(line));

    const QImage first(dir.filePath("out/plot-1.png"));
    QVERIFY(!first.isNull());
    QVERIFY(first.width() >= 650 && first.height() >= 480);
    QCOMPARE(first.pixel(100, 225), qRgb(0, 0, 0)); // the frame
    const QImage second(dir.filePath("out/plot-2.png"));
    QCOMPARE(second.size(), QSize(650, 450)); // only the frame, and the margin
}

// Solar fractions of a study that differ in the fourth decimal, stored with one: the tool lists
// the labels as the window draws them.
void TestPlotTool::listsTheLabelsThatTellTheTicksApart() {
    Curve narrow = curve("Solar Fraction", 38.7742, 38.7746, false);
    narrow.axis[AxisY].labelFormat = {FixedDecimal, 1};
    narrow.axis[AxisY].majorIntervals = 5;
    std::vector<Plot> plots{
        *makePlot({narrow}, ParametricStudy, "Plot 1", [](std::string_view) { return 0; })};
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("study.PVZ"), caseWith(plots)));
    const Run r = runTool(dir.filePath("study.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    QStringList labels;
    for (const QString& line : r.out.filter(QRegularExpression("^tick\t1\t1\ty\t")))
        labels << line.section('\t', 6);
    QCOMPARE(labels.join(' '), QStringLiteral("38.77420 38.77428 38.77436 38.77444 38.77452 38.77460"));
}

// The labels read their ticks' values: a study's X axis at k/9 with the decimals that read them,
// and a monthly plot up to 9e98 with the one digit that tells its ticks apart.
void TestPlotTool::listsLabelsThatReadTheirTicks() {
    Curve study = curve("Efficiency", 16.634, 16.636, false);
    study.axis[AxisX] =
        CurveAxis{false, true, 0, 1, 9, 0, {FixedDecimal, 0}, 0, PStr<80>::fromUtf8("Azimuth")};
    study.axis[AxisY].labelFormat = {FixedDecimal, 1};
    Curve load = curve("Load", 590, 9e98, false);
    load.axis[AxisY].majorIntervals = 9;
    load.axis[AxisY].labelFormat = {FixedDecimal, 0};
    auto width = [](std::string_view) { return 0; };
    std::vector<Plot> plots{*makePlot({study}, ParametricStudy, "Study", width),
                            *makePlot({load}, MonthlyPlot, "Load", width)};
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("labels.PVZ"), caseWith(plots)));
    const Run r = runTool(dir.filePath("labels.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    auto labelsOf = [&r](const char* prefix) {
        QStringList labels;
        for (const QString& line : r.out.filter(QRegularExpression(prefix))) labels << line.section('\t', 6);
        return labels.join(' ');
    };
    QCOMPARE(labelsOf("^tick\t1\t1\tx\t"),
             QStringLiteral("0.000 0.111 0.222 0.333 0.444 0.556 0.667 0.778 0.889 1.000"));
    QCOMPARE(labelsOf("^tick\t2\t1\ty\t"),
             QStringLiteral("590 10^98 2 x 10^98 3 x 10^98 4 x 10^98 5 x 10^98 6 x 10^98 7 x 10^98 8 x "
                            "10^98 9 x 10^98"));
}

// A frame at the edge of the plot area: the picture holds the labels below and right of it, the
// drawing's extent and the margin.
// An axis 1 ... 1.00000000000001 by 1e-15: the steps land between doubles. Each VALUE is the
// tick as the drawing holds it, which its label reads within 2 % of the tick spacing; rounded
// to a double, five of them looked several tolerances away from their labels.
void TestPlotTool::listsTheValuesAsHeld() {
    Curve fine = curve("Efficiency", 1, 1.00000000000001, false);
    fine.axis[AxisY].majorIntervals = 10;
    fine.axis[AxisY].labelFormat = {FixedDecimal, 15};
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("fine.PVZ"), caseWith({*makePlot({fine}, ParametricStudy, "Fine",
                                                                    [](std::string_view) { return 0; })})));
    const Run r = runTool(dir.filePath("fine.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    const QStringList ticks = r.out.filter(QRegularExpression("^tick\t1\t1\ty\t"));
    QCOMPARE(ticks.size(), 11);
    const Extended spacing = (1.00000000000001L - 1) / 10;
    int beyondDouble = 0;
    for (const QString& line : ticks) {
        const Extended value = valueOf(line);
        QVERIFY2(std::isfinite(value), qPrintable(line));
        const QByteArray label = line.section('\t', 6, 6).toLatin1();
        Extended shown = 0;
        std::from_chars(label.constData(), label.constData() + label.size(), shown);
        QVERIFY2(std::abs(shown - value) <= 0.02L * spacing, qPrintable(line));
        if (static_cast<Extended>(static_cast<double>(value)) != value) ++beyondDouble;
    }
    QVERIFY(beyondDouble > 0); // the case the digits of a double cannot show
    QVERIFY2(ticks[1].startsWith(QStringLiteral("tick\t1\t1\ty\t1.0000000000000009992\t")),
             qPrintable(ticks[1]));
    // Whole numbers show in full, as a double would.
    QCOMPARE(r.out.filter(QRegularExpression("^tick\t1\t1\tx\t12\t\\d+\t12$")).size(), 1);
}

// One line a place, each labelled, the last the maximum: also on narrow axes far from 0, where
// steps added up would stop short of the maximum by more than a label tells.
void TestPlotTool::listsEachPlaceOnce() {
    struct Axis {
        double low, high;
        int intervals;
    };
    const Axis axes[] = {{38, 39, 3},
                         {0.1, 0.3, 3},
                         {38.7742, 38.7746, 5},
                         {0, 4000, 4},
                         {-1.3, 2.6, 3},
                         {123456789.123, 123456789.124, 3},
                         {123456789.123, 123456789.124, 4},
                         {1e12, 1e12 + 1, 7}};
    std::vector<Plot> plots;
    for (const Axis& a : axes) {
        Curve c = curve("Solar Fraction", a.low, a.high, false);
        c.axis[AxisY].majorIntervals = static_cast<std::int16_t>(a.intervals);
        c.axis[AxisY].labelFormat = {FixedDecimal, static_cast<std::int16_t>(a.low > 1e8 ? 0 : 1)};
        plots.push_back(*makePlot({c}, ParametricStudy, "Study", [](std::string_view) { return 0; }));
    }
    // A study of the array area from 77 to 77.0000000001: ten runs, ten X places.
    Curve study = curve("Solar Fraction", 0.2, 0.6, false);
    study.x.clear();
    for (int i = 0; i < 10; ++i) study.x.push_back(77 + 1e-10 * i / 9);
    study.y.resize(10);
    study.firstSourceRow = 1;
    study.lastSourceRow = 10;
    study.axis[AxisX] = CurveAxis{false, true, 77, 77.0000000001, 9, 0, {FixedDecimal, 2}, 0,
                                  PStr<80>::fromUtf8("Array area (no. of panels X panel area) [m^2]")};
    plots.push_back(*makePlot({study}, ParametricStudy, "Study", [](std::string_view) { return 0; }));
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("places.PVZ"), caseWith(plots)));
    const Run r = runTool(dir.filePath("places.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    for (std::size_t i = 0; i < std::size(axes); ++i) {
        const QStringList ticks =
            r.out.filter(QRegularExpression(QStringLiteral("^tick\t%1\t1\ty\t").arg(i + 1)));
        QCOMPARE(ticks.size(), axes[i].intervals + 1);
        QCOMPARE(valueOf(ticks.last()), static_cast<Extended>(axes[i].high));
        QVERIFY2(ticks.last().section('\t', 6) != "-", qPrintable(ticks.last()));
        for (int k = 1; k < ticks.size(); ++k) QVERIFY(valueOf(ticks[k]) > valueOf(ticks[k - 1]));
        for (const QString& t : ticks) QVERIFY2(t.section('\t', 6) != "-", qPrintable(t));
    }
    const QStringList x =
        r.out.filter(QRegularExpression(QStringLiteral("^tick\t%1\t1\tx\t").arg(std::size(axes) + 1)));
    QCOMPARE(x.size(), 10);
    QCOMPARE(valueOf(x.last()), static_cast<Extended>(77.0000000001));
    QCOMPARE(x.last().section('\t', 5, 5), QString("600"));
    QVERIFY(x[x.size() - 2].section('\t', 5, 5).toInt() < 600);
    // Labels as long as these stand at a stride on a 500-pixel axis; the first has one.
    QVERIFY2(x.first().section('\t', 6) != "-", qPrintable(x.first()));
    QVERIFY(x.filter(QRegularExpression("\t77\\.0+\\d*$")).size() >= 3);
}

// --help is asked for: the usage on stdout, and success. Wrong arguments: the usage on stderr.
void TestPlotTool::printsItsUsage() {
    for (const char* option : {"--help", "-h"}) {
        const Run r = runToolWith({option});
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.isEmpty());
        QCOMPARE(r.out.first(), QStringLiteral("usage: pvz-plot CASE.PVZ OUT_DIR"));
        QCOMPARE(r.err, QString());
    }
    const Run wrong = runToolWith({"one"});
    QCOMPARE(wrong.status, 2);
    QVERIFY(wrong.out.isEmpty());
    QVERIFY(wrong.err.startsWith(QStringLiteral("usage: pvz-plot CASE.PVZ OUT_DIR\n")));
}

void TestPlotTool::picturesHoldTheWholeDrawing() {
    Curve c = curve("Load", 0, 4000, false);
    c.ownYScale = true;
    Plot plot = *makePlot({curve("Solar", 0, 4000, false), c}, MonthlyPlot, "Edge", {});
    plot.frame = {3400, 3600, 4000, 4000}; // resized to the edge of the plot area
    for (TextItem& t : plot.texts) t.box = {3700, 3800, TextItem::CentreMark, TextItem::CentreMark};
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("edge.PVZ"), caseWith({plot})));
    const Run r = runTool(dir.filePath("edge.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    const QImage image(dir.filePath("out/plot-1.png"));
    measurePlot(plot);
    const PlotRect& e = plot.drawn.extent;
    QVERIFY(e.bottom > PlotAreaLimit + 10 && e.right > PlotAreaLimit + 10); // X labels, right Y labels
    QCOMPARE(image.size(), QSize(e.right + 50, e.bottom + 50));
    QVERIFY(image.width() <= PlotPictureLimit && image.height() <= PlotPictureLimit);
    // The labels beyond the frame are in the picture.
    auto darkIn = [&image](int left, int top, int right, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    QVERIFY(darkIn(3390, PlotAreaLimit + 3, PlotAreaLimit, e.bottom) > 20);
    QVERIFY(darkIn(PlotAreaLimit + 3, 3590, e.right, PlotAreaLimit) > 20);
}

void TestPlotTool::refusesWhatItCannotRead() {
    QTemporaryDir dir;
    std::vector<Plot> plots(1);
    plots[0].curves.push_back(curve("Load", 0, 1, false));
    QByteArray cut = caseWith(plots);
    cut.chop(3);
    QVERIFY(writeFile(dir.filePath("cut.PVZ"), cut));
    QVERIFY(writeFile(dir.filePath("short.PVZ"), "5.80"));
    const QStringList files = {dir.filePath("cut.PVZ"), dir.filePath("short.PVZ"),
                               dir.filePath("missing.PVZ"), dir.path()};
    for (const QString& file : files) {
        const Run r = runTool(file, dir.filePath("out"));
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(QFileInfo(file).fileName()), qPrintable(r.err));
    }
    // A damaged plot section in the words the program opens the case with.
    const Run cutRun = runTool(dir.filePath("cut.PVZ"), dir.filePath("out"));
    QVERIFY2(cutRun.err.startsWith("The plots saved with \"" + dir.filePath("cut.PVZ") +
                                   "\" cannot be read; the case is opened without them. The plot section is "
                                   "damaged: "),
             qPrintable(cutRun.err));
    QVERIFY(!QFile::exists(dir.filePath("out/plot-1.png")));
}

// Lengths, sizes and places of +-2^31, axis limits that are no numbers: each damaged plot is
// refused with its own line, the sound ones between them are drawn as ever.
void TestPlotTool::refusesDamagedPlotsAndDrawsTheOthers() {
    constexpr std::int32_t Low = INT32_MIN, High = INT32_MAX;
    auto sound = [] { return *makePlot({curve("Load", 0, 4000, false)}, MonthlyPlot, "Sound", {}); };
    std::vector<Plot> plots;
    for (int i = 0; i < 7; ++i) plots.push_back(sound());
    plots[0].majorTickSize = Low;
    plots[1].frame = {Low, Low, High, High};
    plots[2].labelFont[LabelRoleLeftY].size = High;
    plots[3].texts[0].size = 32767;
    plots[4].texts[1].box.left = Low;
    plots[5].curves[0].axis[AxisY].maximum = std::nan("");
    plots[6].curves[0].axis[AxisX].minimum = -std::numeric_limits<double>::infinity();
    plots.insert(plots.begin() + 2, sound());
    plots[2].title.assignBytes("Roof\x1b[2J\nSouth"); // shown with blanks
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("damaged.PVZ"), caseWith(plots)));
    const Run r = runTool(dir.filePath("damaged.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 1);
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    const char* plotNumbers[] = {"Plot 1 ", "Plot 2 ", "Plot 4 ", "Plot 5 ", "Plot 6 ", "Plot 7 ", "Plot 8 "};
    for (int i = 0; i < 7; ++i) QVERIFY2(lines[i].startsWith(plotNumbers[i]), qPrintable(lines[i]));
    QVERIFY(lines[0].contains("tick length -2147483648"));
    QVERIFY(lines[1].contains("frame"));
    QVERIFY(lines[2].contains("font size 2147483647"));
    QVERIFY(lines[3].contains("font size 32767"));
    QVERIFY(lines[4].contains("text item 2"));
    QVERIFY(lines[5].contains("Y-axis maximum of its curve 1 is no number"));
    QVERIFY(lines[6].contains("X-axis minimum of its curve 1 is infinite"));
    // Every plot is listed; only the sound one has ticks and a picture.
    QCOMPARE(r.out.filter(QRegularExpression("^plot\t")).size(), 8);
    QVERIFY(r.out.contains(QStringLiteral("plot\t3\tRoof [2J South")));
    QCOMPARE(r.out.filter(QRegularExpression("^tick\t3\t")).size(), 12 + 5);
    QCOMPARE(r.out.filter(QRegularExpression("^tick\t[^3]")).size(), 0);
    QVERIFY(QFile::exists(dir.filePath("out/plot-3.png")));
    QVERIFY(!QFile::exists(dir.filePath("out/plot-1.png")));
}

// A case without plots has nothing to draw: the tool says so instead of ending silently, but a
// sound case is no failure.
void TestPlotTool::saysSoForACaseWithoutPlots() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("none.PVZ"), caseWith({})));
    const Run r = runTool(dir.filePath("none.PVZ"), dir.filePath("out"));
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, "\"" + dir.filePath("none.PVZ") + "\" holds no plots.\n");
}

QTEST_MAIN(TestPlotTool)
#include "tst_plottool.moc"
