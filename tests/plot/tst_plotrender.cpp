// The drawing of plots onto images: the frame, the curves clipped to it, symbols where the points
// map, grid lines, tick labels with their spacing rules on the screen, the clipboard and paper,
// the text items and the legend samples, the placement on a page, and plots whose settings no
// drawing can honour.
#include "plotfixtures.h"

#include "plot/core/plotaxes.h"
#include "plot/core/plotmodel.h"
#include "plot/core/plotstyle.h"
#include "plot/core/textsettings.h"
#include "plot/drawcontext.h"
#include "plot/plotrender.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace pvz;
using namespace pvz::plot;

namespace {

using pvz::test::countColour;
using pvz::test::monthlyCurve;

const QRgb Background = qRgb(200, 200, 200);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Aqua = qRgb(0, 255, 255);

int legendWidth(std::string_view text) {
    QFont f("Liberation Sans");
    f.setPointSize(12);
    return QFontMetrics(f).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

Plot makeTestPlot(std::vector<Curve> curves) {
    auto p = makePlot(std::move(curves), MonthlyPlot, "Plot 1", legendWidth);
    return std::move(*p);
}

struct Rendered {
    QImage image;
    std::vector<TickReport> ticks;
    double scale = 1;
};

Rendered render(Plot& plot, PlotOutput output = PlotOutput::Screen, std::optional<QRegion> exposed = {}) {
    Rendered r;
    r.image = QImage(760, 520, QImage::Format_RGB32);
    r.image.fill(Background);
    QPainter painter(&r.image);
    RenderOptions o;
    o.output = output;
    o.exposed = std::move(exposed);
    o.onTick = [&](const TickReport& t) { r.ticks.push_back(t); };
    r.scale = renderPlot(plot, painter, o);
    return r;
}

// The ticks of a drawing on paper at 6.25 printer pixels per screen pixel, on a page whose
// printable width is pageWidth printer pixels.
std::vector<TickReport> paperTicks(Plot& plot, int pageWidth, double scale = 6.25) {
    QPicture picture;
    QPainter painter(&picture);
    RenderOptions o;
    o.output = PlotOutput::Paper;
    o.scale = scale;
    o.page = {pageWidth, 100, 300};
    std::vector<TickReport> ticks;
    o.onTick = [&](const TickReport& t) { ticks.push_back(t); };
    renderPlot(plot, painter, o);
    return ticks;
}

std::vector<TickReport> ticksOf(const std::vector<TickReport>& all, int curve, Axis axis) {
    std::vector<TickReport> out;
    for (const TickReport& t : all)
        if (t.curve == curve && t.axis == axis) out.push_back(t);
    return out;
}

int drawnLabels(const std::vector<TickReport>& ticks) {
    int n = 0;
    for (const TickReport& t : ticks) n += t.label.empty() ? 0 : 1;
    return n;
}

double wave(int m) {
    return 50 + 40 * std::sin(m * 0.5);
}
double rising(int m) {
    return m * 8.0;
}

const QRect FrameInside(101, 51, 499, 349); // the frame without its lines

} // namespace

class TestPlotRender : public QObject {
    Q_OBJECT

private slots:
    void frameAndCurveStayInTheFrame();
    void symbolsSitWhereThePointsMap();
    void gridLinesReplaceMajorMarks();
    void ticksAndLabelsAsTheAxisGivesThem();
    void crowdedXLabelsAreSkipped();
    void labelsReadApartAtOneStrideAndKeepClear();
    void narrowAndDenseAxesAsDrawn();
    void clipboardAndPaperSpaceYLabelsLikeTheScreen();
    void paperDrawsNoFewerLabelsThanTheScreen();
    void axesPastPlainLabelsAsDrawn();
    void exponentLabelsAreReportedAsDrawn();
    void textItemsAreCentredOnceAndMeasured();
    void aTextMeasuredOntoTheCentringMarkStaysPut();
    void layoutFollowsThePresentFonts();
    void aLargeYTitleIsCentredOnTheFrameOnScreenAndPaper();
    void aTitleTooLongForTheViewMakesRoomOrIsCut();
    void legendsShowTheirCurvesSample();
    void clipboardIsClippedToTheFrame();
    void unexposedFrameSkipsTheCurves();
    void paperPlacementScalesAndCentres();
    void unusableSettingsDrawNothingOfTheCurve();
    void damagedLengthsAndSizesDrawBounded();
    void alignedTextGrowsTheBoundingBox();
};

void TestPlotRender::frameAndCurveStayInTheFrame() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.y[3] = 180; // far above the frame
    c.y[7] = -60; // below it
    Plot plot = makeTestPlot({c});
    const Rendered r = render(plot);
    const QImage& img = r.image;
    QCOMPARE(img.pixel(300, 60), White);
    QCOMPARE(img.pixel(590, 390), White);
    for (const QPoint& p : {QPoint(350, 400), QPoint(350, 50), QPoint(100, 225), QPoint(600, 225)})
        QCOMPARE(img.pixel(p), Black);
    QCOMPARE(img.pixel(750, 510), Background); // outside everything drawn
    QVERIFY(countColour(img, Red) > 200);
    QCOMPARE(countColour(img, Red, QRect(100, 50, 500, 350)), 0);
    // The bounding box holds the frame and the titles, not the clipped-off parts of the curve
    // (the points at 180 and -60 map to y = -230 and 610); the window needs 50 pixels more.
    const PlotRect& e = plot.drawn.extent;
    QVERIFY(e.left < 100 && e.top > 0 && e.top <= 50 && e.right >= 600 && e.bottom > 437 && e.bottom < 470);
    QCOMPARE(plotAreaSize(plot), QSize(e.right + 50, e.bottom + 50));
    QCOMPARE(plot.drawn.resizeHandle, (PlotRect{590, 390, 610, 410}));
    QCOMPARE(plot.drawn.curveOrdinal, 1);
}

void TestPlotRender::symbolsSitWhereThePointsMap() {
    Curve c = monthlyCurve("Load", 1, rising);
    c.line = NoLine;
    c.symbol = 9; // filled square with a white halo
    Plot plot = makeTestPlot({c});
    const QImage img = render(plot).image;
    const AxisScale xs = AxisScale::x(c.axis[AxisX], plot.frame),
                    ys = AxisScale::y(c.axis[AxisY], plot.frame);
    for (int i = 1; i < 11; ++i) { // the end points lie on the frame's edges
        const int x = xs.pixel(c.x[i]), y = ys.pixel(c.y[i]);
        QCOMPARE(img.pixel(x, y), Blue);
        QCOMPARE(img.pixel(x + 4, y), White); // the halo
    }
    // A point on the frame's right edge gets its symbol; the frame's line stays.
    QCOMPARE(img.pixel(597, ys.pixel(96)), Blue);
}

void TestPlotRender::gridLinesReplaceMajorMarks() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.line = NoLine;
    c.symbol = 0;
    c.axis[AxisX].gridLines = true;
    c.axis[AxisY].gridLines = true;
    Plot plot = makeTestPlot({c});
    const Rendered r = render(plot);
    const AxisScale xs = AxisScale::x(c.axis[AxisX], plot.frame),
                    ys = AxisScale::y(c.axis[AxisY], plot.frame);
    for (int m = 2; m <= 11; ++m) QCOMPARE(r.image.pixel(xs.pixel(m), 300), Aqua);
    for (double v : {20.0, 40.0, 60.0, 80.0}) QCOMPARE(r.image.pixel(300, ys.pixel(v)), Aqua);
    QCOMPARE(r.image.pixel(100, 300), Black); // the frame over the first tick
}

void TestPlotRender::ticksAndLabelsAsTheAxisGivesThem() {
    Plot plot = makeTestPlot({monthlyCurve("Load", 2, wave), monthlyCurve("Sold", 3, rising)});
    plot.curves[1].ownYScale = true;
    plot.curves[1].axis[AxisY].maximum = 1000;
    const Rendered r = render(plot);
    const auto x = ticksOf(r.ticks, 1, AxisX);
    QCOMPARE(x.size(), std::size_t(12));
    QCOMPARE(x.front().pixel, 100);
    QCOMPARE(x[1].pixel, 145); // 500 / 11
    QCOMPARE(x.back().pixel, 600);
    QCOMPARE(x[4].label, std::string("5"));
    const auto left = ticksOf(r.ticks, 1, AxisY);
    QCOMPARE(left.size(), std::size_t(6));
    QCOMPARE(left[1].pixel, 330);
    QCOMPARE(left[5].label, std::string("100"));
    const auto right = ticksOf(r.ticks, 2, AxisY);
    QCOMPARE(right.size(), std::size_t(6));
    QCOMPARE(right[2].label, std::string("400"));
    QVERIFY(ticksOf(r.ticks, 2, AxisX).empty()); // the X axis belongs to the first curve
    QVERIFY(plot.drawn.widestLeftLabel > 0);
    QVERIFY(plot.drawn.rightScaleDrawn);
    // Without its own scale the second curve draws no labels.
    plot.curves[1].ownYScale = false;
    QCOMPARE(drawnLabels(ticksOf(render(plot).ticks, 2, AxisY)), 0);
}

void TestPlotRender::crowdedXLabelsAreSkipped() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.axis[AxisX].minimum = 0;
    c.axis[AxisX].maximum = 100000;
    c.axis[AxisX].majorIntervals = 50; // labels 10 pixels apart, each wider than that
    Plot plot = makeTestPlot({c});
    const auto x = ticksOf(render(plot).ticks, 1, AxisX);
    QCOMPARE(x.size(), std::size_t(51));
    QCOMPARE(x.front().label, std::string("0"));
    const int drawn = drawnLabels(x);
    QVERIFY(drawn > 3 && drawn < 25);
    // Each drawn label starts right of the end of the one before.
    QFont f("Liberation Sans");
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    int record = -1000;
    for (const TickReport& t : x) {
        if (t.label.empty()) continue;
        if (record > 0) QVERIFY(t.pixel >= record);
        record = t.pixel + fm.horizontalAdvance(QString::fromStdString(t.label));
    }
}

namespace {

bool touch(const PlotRect& a, const PlotRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every pair of drawn labels of one axis, in the coordinates of the output.
QString touchingLabels(const std::vector<TickReport>& ticks) {
    for (std::size_t i = 0; i < ticks.size(); ++i)
        for (std::size_t j = i + 1; j < ticks.size(); ++j) {
            const TickReport &a = ticks[i], &b = ticks[j];
            if (a.label.empty() || b.label.empty() || a.curve != b.curve || a.axis != b.axis) continue;
            if (touch(a.labelBox, b.labelBox))
                return QString::fromStdString("\"" + a.label + "\" and \"" + b.label + "\"");
        }
    return {};
}

// Two drawn labels of one axis with the same text.
QString repeatedLabels(const std::vector<TickReport>& ticks) {
    for (std::size_t i = 0; i < ticks.size(); ++i)
        for (std::size_t j = i + 1; j < ticks.size(); ++j) {
            const TickReport &a = ticks[i], &b = ticks[j];
            if (a.label.empty() || a.curve != b.curve || a.axis != b.axis) continue;
            if (a.label == b.label) return QString::fromStdString("\"" + a.label + "\" twice");
        }
    return {};
}

// Where the drawn labels of one axis (all its ticks labelled) are not every k-th from the first:
// a label off the stride or a tick on it without one. The last tick, the maximum, may have one or
// not.
QString strideFault(const std::vector<TickReport>& axisTicks) {
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i + 1 < axisTicks.size(); ++i)
        if (!axisTicks[i].label.empty()) drawn.push_back(i);
    if (drawn.empty() || drawn[0] != 0) return "the first tick has no label";
    const std::size_t k = drawn.size() > 1 ? drawn[1] : axisTicks.size();
    for (std::size_t i = 0; i + 1 < axisTicks.size(); ++i)
        if (axisTicks[i].label.empty() == (i % k == 0))
            return QString("tick %1 at stride %2: \"%3\"")
                .arg(i)
                .arg(k)
                .arg(QString::fromStdString(axisTicks[i].label));
    return {};
}

// The number a drawn label shows: "1.5 x 10^3", "10^-5", "-10^12" or a plain number.
std::optional<double> drawnNumber(const std::string& label) {
    bool ok = false;
    const auto ten = label.find("10^");
    if (ten == std::string::npos) {
        const double v = QString::fromStdString(label).toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    std::string mantissa = label.substr(0, ten);
    if (mantissa.ends_with(" x ")) mantissa.resize(mantissa.size() - 3);
    const double m = mantissa.empty()  ? 1
                     : mantissa == "-" ? -1
                                       : QString::fromStdString(mantissa).toDouble(&ok);
    if (!mantissa.empty() && mantissa != "-" && !ok) return std::nullopt;
    const int e = QString::fromStdString(label.substr(ten + 3)).toInt(&ok);
    return ok ? std::optional<double>(m * std::pow(10.0, e)) : std::nullopt;
}

// A drawn label of one axis that does not read its tick's value: further from it than 2 % of the
// distance to the nearest other tick (a tick at the same place as the one before it left out).
QString unreadLabels(const std::vector<TickReport>& axisTicks) {
    if (axisTicks.empty()) return {};
    const double sameplace =
        1e-9 * std::fabs(static_cast<double>(axisTicks.back().value - axisTicks.front().value));
    std::vector<TickReport> ticks;
    for (const TickReport& t : axisTicks) {
        if (ticks.empty() || std::fabs(static_cast<double>(t.value - ticks.back().value)) > sameplace)
            ticks.push_back(t);
        else if (ticks.back().label.empty())
            ticks.back() = t; // the maximum after steps that stopped just short of it
    }
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i].label.empty()) continue;
        double gap = INFINITY;
        for (std::size_t j : {i - 1, i + 1})
            if (j < ticks.size() && ticks[j].value != ticks[i].value)
                gap = std::min(gap, std::fabs(static_cast<double>(ticks[j].value - ticks[i].value)));
        const std::optional<double> shown = drawnNumber(ticks[i].label);
        if (!shown || std::fabs(*shown - static_cast<double>(ticks[i].value)) > 0.02 * gap * (1 + 1e-9))
            return QString::fromStdString("\"" + ticks[i].label + "\" at ") +
                   QString::number(double(ticks[i].value), 'g', 17);
    }
    return {};
}

// The faults of the drawn labels of the first curve's axes: touching, repeated, off one stride,
// not reading their ticks' values.
QString labelFaults(const std::vector<TickReport>& ticks) {
    QString fault = touchingLabels(ticks);
    if (fault.isEmpty()) fault = repeatedLabels(ticks);
    for (const Axis a : {AxisX, AxisY})
        if (fault.isEmpty()) fault = unreadLabels(ticksOf(ticks, 1, a));
    for (const Axis a : {AxisX, AxisY})
        if (fault.isEmpty()) fault = strideFault(ticksOf(ticks, 1, a));
    return fault;
}

} // namespace

// A table of axes: each drawn on the screen, the copy and paper has labels that read apart, keep
// clear of each other and of the titles, and stand at one stride per axis.
void TestPlotRender::labelsReadApartAtOneStrideAndKeepClear() {
    struct Case {
        const char* name;
        int fontSize;
        NumberFormat yFormat;
        double yMin, yMax;
        int yIntervals;
        NumberFormat xFormat;
        double xMin, xMax;
        int xIntervals;
    } cases[] = {
        {"exponent labels", 12, {FloatDecimal, 1}, 0, 50, 5, {FixedDecimal, 0}, 1, 12, 11},
        {"dense Y labels", 12, {FixedDecimal, 0}, 0, 80000, 80, {FixedDecimal, 0}, 1, 12, 11},
        {"dense X labels of unequal widths",
         12,
         {FixedDecimal, 1},
         0,
         200,
         4,
         {FixedDecimal, 2},
         1,
         25.7,
         60},
        {"axis font 20", 20, {FloatDecimal, 1}, 0, 50, 10, {FixedDecimal, 2}, 10, 25, 5},
        {"axis font 40", 40, {FixedDecimal, 2}, 0, 80000, 16, {FloatDecimal, 1}, 1, 1000, 9},
        {"axis font 99", 99, {FixedDecimal, 3}, 0, 200, 4, {FixedDecimal, 0}, 1, 12, 11},
        {"narrow study results", 12, {FixedDecimal, 1}, 38.7742, 38.7746, 5, {FixedDecimal, 2}, -0.5, 1, 9},
        {"narrow results in exponent form",
         12,
         {FloatDecimal, 1},
         16.634,
         16.636,
         5,
         {FixedDecimal, 1},
         0,
         1,
         9},
        {"a dense F1 axis", 12, {FixedDecimal, 1}, -1.1, 1.1, 22, {FixedDecimal, 0}, 1, 12, 11},
        {"coarse stored formats", 12, {FixedDecimal, 0}, 0, 1, 4, {FloatDecimal, 0}, 1, 12, 11},
        {"a study of 0 .. 1 at F 0", 12, {FixedDecimal, 0}, 16.634, 16.636, 5, {FixedDecimal, 0}, 0, 1, 9},
        {"up to 9e98 at F 0", 12, {FixedDecimal, 0}, 590, 9e98, 9, {FixedDecimal, 0}, 1, 12, 11},
        {"a millionth of a degree at E 2",
         12,
         {FloatDecimal, 2},
         38.77447366,
         38.7744737,
         5,
         {FloatDecimal, 2},
         77,
         77.000001,
         9},
        {"E 6 on round numbers", 12, {FloatDecimal, 6}, 0, 50, 5, {FloatDecimal, 6}, 1, 12, 11},
    };
    for (const Case& c : cases) {
        Curve curve = monthlyCurve("Load", 2, wave);
        curve.axis[AxisY].labelFormat = c.yFormat;
        curve.axis[AxisY].minimum = c.yMin;
        curve.axis[AxisY].maximum = c.yMax;
        curve.axis[AxisY].majorIntervals = static_cast<std::int16_t>(c.yIntervals);
        curve.axis[AxisX] = {false,
                             false,
                             c.xMin,
                             c.xMax,
                             static_cast<std::int16_t>(c.xIntervals),
                             0,
                             c.xFormat,
                             0,
                             PStr<80>::fromUtf8("Month")};
        Plot plot = makeTestPlot({curve});
        for (LabelFont& f : plot.labelFont) f.size = c.fontSize;
        measurePlot(plot);
        const Rendered screen = render(plot);
        QVERIFY2(labelFaults(screen.ticks).isEmpty(),
                 qPrintable(QString(c.name) + ": " + labelFaults(screen.ticks)));
        QVERIFY2(drawnLabels(ticksOf(screen.ticks, 1, AxisY)) >= 2, c.name);
        QVERIFY2(drawnLabels(ticksOf(screen.ticks, 1, AxisX)) >= 2, c.name);
        // The titles keep clear of the labels of their axis.
        for (const TickReport& t : screen.ticks) {
            if (t.label.empty()) continue;
            const TextItem& title = plot.texts[t.axis == AxisX ? 0 : 1];
            QVERIFY2(!touch(title.box, t.labelBox),
                     qPrintable(QString(c.name) + ": " + QString::fromStdString(t.label)));
        }
        // Everything drawn lies in the view.
        QVERIFY2(plot.drawn.extent.left >= 0 && plot.drawn.extent.top >= 0, c.name);
        // The copy and paper draw by the same rules.
        const Rendered copy = render(plot, PlotOutput::Clipboard);
        QVERIFY2(labelFaults(copy.ticks).isEmpty(),
                 qPrintable(QString(c.name) + ": " + labelFaults(copy.ticks)));
        const std::vector<TickReport> paper = paperTicks(plot, 8000);
        QVERIFY2(labelFaults(paper).isEmpty(), qPrintable(QString(c.name) + ": " + labelFaults(paper)));
        // The plot keeps the formats it holds.
        QCOMPARE(plot.curves[0].axis[AxisY].labelFormat, c.yFormat);
        QCOMPARE(plot.curves[0].axis[AxisX].labelFormat, c.xFormat);
    }
}

void TestPlotRender::narrowAndDenseAxesAsDrawn() {
    auto yLabels = [](Plot& plot) {
        QStringList out;
        for (const TickReport& t : ticksOf(render(plot).ticks, 1, AxisY))
            out << (t.label.empty() ? QString("-") : QString::fromStdString(t.label));
        return out.join(' ');
    };
    // Solar fractions 0.0004 apart: the digits that differ.
    Curve narrow = monthlyCurve("Solar Fraction", 0, wave);
    narrow.axis[AxisY] = {
        false, false, 38.7742, 38.7746, 5, 0, {FixedDecimal, 1}, 0, PStr<80>::fromUtf8("SF")};
    Plot study = makeTestPlot({narrow});
    QCOMPARE(yLabels(study), QString("38.77420 38.77428 38.77436 38.77444 38.77452 38.77460"));
    // -1.1 .. 1.1 by 0.1: every second label, evenly, up to the maximum.
    Curve dense = monthlyCurve("Efficiency", 0, wave);
    dense.axis[AxisY] = {false, false, -1.1, 1.1, 22, 0, {FixedDecimal, 1}, 0, PStr<80>::fromUtf8("E")};
    Plot modified = makeTestPlot({dense});
    QCOMPARE(yLabels(modified),
             QString("-1.1 - -0.9 - -0.7 - -0.5 - -0.3 - -0.1 - 0.1 - 0.3 - 0.5 - 0.7 - 0.9 - 1.1"));
}

// Axes a plain label cannot show: a logarithmic axis within a decade, values past the digits of a
// double, axes a file may hold that no dialog makes. Labels read their ticks on the screen, the
// clipboard and paper alike, or none are drawn.
void TestPlotRender::axesPastPlainLabelsAsDrawn() {
    struct Case {
        const char* name;
        double minimum, maximum;
        bool logarithmic;
        NumberFormat format;
        const char* labels; // the Y labels as drawn, "-" for a tick without one
    } cases[] = {
        {"log 3000 .. 6000", 3000, 6000, true, {FixedDecimal, 0}, "3000 4000 5000 6000 -"},
        {"log 0.1 .. 0.3", 0.1, 0.3, true, {FixedDecimal, 0}, "0.1 0.2 0.3"},
        {"log 2 .. 50", 2, 50, true, {FixedDecimal, 0}, "2 - 4 - 6 - 8 - 10 - 30 - 50"},
        {"1e32 .. 5e32",
         1.0000000000000001e32,
         4.9999999999999997e32,
         false,
         {FixedDecimal, 0},
         "1.0 x 10^32 1.8 x 10^32 2.6 x 10^32 3.4 x 10^32 4.2 x 10^32 5.0 x 10^32"},
        {"0 .. 1e-300",
         0,
         1e-300,
         false,
         {FixedDecimal, 1},
         "0 2 x 10^-301 4 x 10^-301 6 x 10^-301 8 x 10^-301 10^-300"},
        {"ticks a double cannot tell apart",
         38.774473671038869,
         38.774473671038890,
         false,
         {FixedDecimal, 1},
         "- - - - - -"},
    };
    for (const Case& c : cases) {
        Curve curve = monthlyCurve("Load", 2, rising);
        curve.axis[AxisY].minimum = c.minimum;
        curve.axis[AxisY].maximum = c.maximum;
        curve.axis[AxisY].logarithmic = c.logarithmic;
        curve.axis[AxisY].labelFormat = c.format;
        Plot plot = makeTestPlot({curve});
        for (const PlotOutput output : {PlotOutput::Screen, PlotOutput::Clipboard}) {
            QStringList labels;
            for (const TickReport& t : ticksOf(render(plot, output).ticks, 1, AxisY))
                labels << (t.label.empty() ? QString("-") : QString::fromStdString(t.label));
            QCOMPARE(labels.join(' '), QString(c.labels));
        }
        QStringList onPaper;
        for (const TickReport& t : ticksOf(paperTicks(plot, 5000), 1, AxisY))
            if (!t.label.empty()) onPaper << QString::fromStdString(t.label);
        for (const QString& label : onPaper) QVERIFY2(QString(c.labels).contains(label), c.name);
    }
}

void TestPlotRender::clipboardAndPaperSpaceYLabelsLikeTheScreen() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.axis[AxisY].majorIntervals = 50; // 7 pixels apart on the screen, each 14 high
    Plot plot = makeTestPlot({c});
    const int onScreen = drawnLabels(ticksOf(render(plot).ticks, 1, AxisY));
    QVERIFY(onScreen >= 12 && onScreen <= 26);
    QCOMPARE(drawnLabels(ticksOf(render(plot, PlotOutput::Clipboard).ticks, 1, AxisY)), onScreen);
    const int onPaper = drawnLabels(ticksOf(paperTicks(plot, 5000), 1, AxisY));
    QVERIFY(std::abs(onPaper - onScreen) <= 3);
}

// Dense axes whose labels only fit at a stride: the page's fonts measure a little differently from
// the screen's, yet the page draws at least the labels the screen draws, at no larger stride.
void TestPlotRender::paperDrawsNoFewerLabelsThanTheScreen() {
    struct Case {
        const char* name;
        double minimum, maximum;
        int intervals;
        bool logarithmic;
        NumberFormat format;
    } cases[] = {
        {"log 1e-300 .. 1e300", 1e-300, 1e300, 5, true, {FixedDecimal, 0}},
        {"0 .. 1 in 1000 parts, E 0", 0, 1, 1000, false, {FloatDecimal, 0}},
        {"0 .. 9e98 in 1000 parts", 0, 9e98, 1000, false, {FixedDecimal, 0}},
        {"log 1e-250 .. 1e250", 1e-250, 1e250, 5, true, {FixedDecimal, 0}},
        {"0 .. 100 in 50 parts", 0, 100, 50, false, {FixedDecimal, 0}},
    };
    // The stride of the labelled ticks: from the first label drawn to the next.
    auto stride = [](const std::vector<TickReport>& ticks) {
        int first = -1, k = 0;
        for (const TickReport& t : ticks) {
            if (t.label.empty()) {
                ++k;
                continue;
            }
            if (first >= 0) return k - first;
            first = k++;
        }
        return 0;
    };
    for (const Case& c : cases)
        for (const Axis which : {AxisX, AxisY}) {
            Curve curve = monthlyCurve("Load", 2, rising);
            CurveAxis& a = curve.axis[which];
            a.minimum = c.minimum;
            a.maximum = c.maximum;
            a.majorIntervals = static_cast<std::int16_t>(c.intervals);
            a.logarithmic = c.logarithmic;
            a.labelFormat = c.format;
            if (which == AxisX) curve.x.assign(12, c.logarithmic ? 1.0 : 0.0);
            Plot plot = makeTestPlot({curve});
            measurePlot(plot);
            const std::vector<TickReport> screen = ticksOf(render(plot).ticks, 1, which);
            const int onScreen = drawnLabels(screen);
            QVERIFY2(onScreen >= 2, c.name);
            for (const double scale : {2.0, 3.125, 4.17, 6.25, 8.33, 12.5}) {
                const QString what = QString("%1, %2 axis, scale %3")
                                         .arg(c.name)
                                         .arg(which == AxisX ? "X" : "Y")
                                         .arg(scale);
                const std::vector<TickReport> all = paperTicks(plot, 40000, scale);
                const std::vector<TickReport> paper = ticksOf(all, 1, which);
                QVERIFY2(drawnLabels(paper) >= onScreen,
                         qPrintable(what + QString(": %1 on paper, %2 on the screen")
                                               .arg(drawnLabels(paper))
                                               .arg(onScreen)));
                QVERIFY2(stride(paper) <= stride(screen), qPrintable(what));
                QVERIFY2(labelFaults(all).isEmpty(), qPrintable(what + ": " + labelFaults(all)));
            }
        }
}

void TestPlotRender::exponentLabelsAreReportedAsDrawn() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.axis[AxisY].maximum = 5000;
    c.axis[AxisY].labelFormat = {FloatDecimal, 1};
    c.axis[AxisX].labelFormat = {FloatDecimal, 0};
    c.axis[AxisX].maximum = 9; // 1 .. 9 read apart with one digit
    c.axis[AxisX].majorIntervals = 8;
    Plot plot = makeTestPlot({c});
    const Rendered r = render(plot);
    const auto y = ticksOf(r.ticks, 1, AxisY);
    QCOMPARE(y[0].label, std::string("0.0")); // zero without an exponent
    QCOMPARE(y[2].label, std::string("2.0 x 10^3"));
    const auto x = ticksOf(r.ticks, 1, AxisX);
    QCOMPARE(x[0].label, std::string("10^0"));
    QCOMPARE(x[1].label, std::string("2 x 10^0"));
    QVERIFY(plot.drawn.widestLeftLabel > 20);
}

void TestPlotRender::textItemsAreCentredOnceAndMeasured() {
    Plot plot = makeTestPlot({monthlyCurve("Solar energy", 2, wave)});
    render(plot);
    const TextItem& x = plot.texts[0];
    QFont f("Liberation Sans");
    f.setPixelSize(16);
    f.setBold(true);
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance("Month"), h = fm.height();
    QCOMPARE(x.box,
             (PlotRect{350 - w / 2 - 1, 437 - h / 2 - 1, 350 - w / 2 - 1 + w + 2, 437 - h / 2 - 1 + h + 2}));
    const TextItem& y = plot.texts[1];
    QCOMPARE(y.box.right - y.box.left, h + 2); // vertical: as wide as the text is high
    QCOMPARE(y.box.bottom - y.box.top, fm.horizontalAdvance("Solar energy") + 2);
    const PlotRect xBox = x.box, yBox = y.box;
    render(plot);
    QCOMPARE(plot.texts[0].box, xBox);
    QCOMPARE(plot.texts[1].box, yBox);
}

// 999 in a box's right or bottom edge asks the drawing to centre the text; a measured edge that
// lands there must not be taken for that request by the next drawing.
void TestPlotRender::aTextMeasuredOntoTheCentringMarkStaysPut() {
    Plot plot = makeTestPlot({monthlyCurve("Solar energy", 2, wave)});
    render(plot);
    TextItem& x = plot.texts[0];
    const int w = x.box.right - x.box.left, h = x.box.bottom - x.box.top;
    x.box = {TextItem::CentreMark - w, TextItem::CentreMark - h, 0, 0}; // measured onto 999 and 999
    render(plot);
    const PlotRect measured = plot.texts[0].box;
    QCOMPARE(measured.left, TextItem::CentreMark - w);
    QCOMPARE(measured.top, TextItem::CentreMark - h);
    render(plot);
    QCOMPARE(plot.texts[0].box, measured);
}

void TestPlotRender::layoutFollowsThePresentFonts() {
    Curve c = monthlyCurve("Solar Fraction", 0, wave);
    c.axis[AxisY] = {
        false, false, 38.7742, 38.7746, 5, 0, {FixedDecimal, 4}, 0, PStr<80>::fromUtf8("Solar Fraction")};
    Plot plain = makeTestPlot({c});
    render(plain);
    Plot plot = makeTestPlot({c});
    render(plot);
    QCOMPARE(plot.frame, plain.frame);
    // Labels 30 high reach past the left edge: the plot moves right, the Y title clear of them.
    plot.labelFont[LabelRoleLeftY].size = 30;
    const Rendered large = render(plot);
    QVERIFY(plot.frame.left > plain.frame.left);
    QVERIFY(plot.texts[1].box.right < plain.texts[1].box.right + plot.frame.left - plain.frame.left);
    QVERIFY(plot.drawn.extent.left >= 0);
    QVERIFY(!large.ticks.empty());
    // Back at 12 the layout is the one of a plot that never had large labels.
    plot.labelFont[LabelRoleLeftY].size = 12;
    render(plot);
    QCOMPARE(plot.frame, plain.frame);
    for (std::size_t i = 0; i < plot.texts.size(); ++i) QCOMPARE(plot.texts[i].box, plain.texts[i].box);
    // A frame moved by hand stays where it was put; the labels still come into view.
    plot.labelFont[LabelRoleLeftY].size = 30;
    render(plot);
    plot.frame = movedRect(plot.frame, 20, 0);
    const PlotRect placed = plot.frame;
    plot.labelFont[LabelRoleLeftY].size = 12;
    render(plot);
    QCOMPARE(plot.frame, placed);
}

namespace {

// A plot drawn once, its Y title given another size in the text dialog, and drawn again.
Plot plotWithYTitleOfSize(const char* title, int size) {
    Plot plot = makeTestPlot({monthlyCurve(title, 0, wave)});
    render(plot);
    TextEntry e = textEntryOf(plot.texts[1]);
    e.size = std::to_string(size);
    applyTextEntry(plot.texts[1], e);
    render(plot);
    return plot;
}

} // namespace

// The Y title at size 60, set in the text dialog: centred on the frame's side, clear of the
// labels, inside the drawing on the screen and on paper.
void TestPlotRender::aLargeYTitleIsCentredOnTheFrameOnScreenAndPaper() {
    Plot plot = plotWithYTitleOfSize("Solar Fraction", 60);
    const TextItem& title = plot.texts[1];
    const PlotRect f = plot.frame, b = title.box;
    const int frameMiddle = (f.top + f.bottom) / 2;
    QVERIFY2(std::abs((b.top + b.bottom) / 2 - frameMiddle) <= 1, qPrintable(QString::number(b.top)));
    QVERIFY(b.bottom - b.top > 300); // it grew along the frame's side
    QVERIFY(b.right < f.left);
    const PlotRect& extent = plot.drawn.extent;
    QVERIFY(extent.left >= 0 && extent.top >= 0 && b.bottom <= extent.bottom);

    // On paper: the dark pixels in the title's column are centred on the frame as well.
    QImage page(1700, 1500, QImage::Format_RGB32);
    page.fill(Qt::white);
    double scale = 0;
    {
        QPainter painter(&page);
        RenderOptions o;
        o.output = PlotOutput::Paper;
        o.scale = 2;
        o.page = {1600, 50, 20};
        scale = renderPlot(plot, painter, o);
    }
    const int left = roundToInt((b.left - extent.left) * scale) + 50 + plot.drawn.pageOffsetX;
    const int right = roundToInt((b.right - extent.left) * scale) + 50 + plot.drawn.pageOffsetX;
    int top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = left + 2; x < right - 2; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(bottom > top);
    const double paperMiddle = (frameMiddle - extent.top) * scale + 20;
    QVERIFY2(std::abs((top + bottom) / 2.0 - paperMiddle) <= 4 * scale,
             qPrintable(QString("%1 .. %2 about %3").arg(top).arg(bottom).arg(paperMiddle)));
    QCOMPARE(plot.frame, f); // paper leaves the screen layout alone
}

// A title longer than the frame's side reaches past the top: the plot moves down to show all of
// it. One longer than the plot area is drawn cut with an ellipsis; the item keeps its text.
void TestPlotRender::aTitleTooLongForTheViewMakesRoomOrIsCut() {
    Plot plot = plotWithYTitleOfSize("Electricity Bought [kW-hrs]", 99);
    TextItem& title = plot.texts[1];
    TextEntry e = textEntryOf(title);
    const PlotRect f = plot.frame, b = title.box;
    QVERIFY(b.bottom - b.top > f.bottom - f.top);
    QVERIFY2(b.top >= 0, qPrintable(QString::number(b.top)));
    QVERIFY(f.top > 50); // moved down to make room
    QVERIFY(std::abs((b.top + b.bottom) / 2 - (f.top + f.bottom) / 2) <= 1);
    QVERIFY(plot.drawn.extent.top >= 0); // the whole of it drawn in view

    const std::string longest(80, 'W');
    e.text = longest;
    QVERIFY(applyTextEntry(title, e));
    render(plot);
    QVERIFY(title.box.bottom - title.box.top <= PlotAreaLimit + 4);
    QVERIFY(title.box.bottom - title.box.top > PlotAreaLimit - 200);
    QCOMPARE(title.text.bytes(), longest);
    QVERIFY(plot.drawn.extent.right <= PlotPictureLimit && plot.drawn.extent.bottom <= PlotPictureLimit);
}

void TestPlotRender::legendsShowTheirCurvesSample() {
    Curve a = monthlyCurve("Load", 2, wave), b = monthlyCurve("Sold", 1, rising);
    b.line = ThickLine;
    Plot plot = makeTestPlot({a, b});
    const QImage img = render(plot).image;
    const TextItem& legendB = plot.texts[3];
    QCOMPARE(legendB.legendOf, 2);
    const int y = (legendB.box.top + legendB.box.bottom) / 2;
    QCOMPARE(img.pixel(legendB.box.left - 22, y), Blue);       // the line sample
    QCOMPARE(img.pixel(legendB.box.left - 14, y), Blue);       // the filled symbol
    QCOMPARE(img.pixel(legendB.box.left - 26, y), Background); // the gap before the sample
    QVERIFY(plot.drawn.extent.top <= legendB.box.top);
    // A legend whose curve is gone is plain text.
    plot.curves.pop_back();
    const QImage plain = render(plot).image;
    QCOMPARE(plain.pixel(legendB.box.left - 22, y), Background);
}

void TestPlotRender::clipboardIsClippedToTheFrame() {
    Curve c = monthlyCurve("Load", 2, wave);
    c.y[5] = 300;
    c.symbol = 0;
    Plot plot = makeTestPlot({c});
    const QImage img = render(plot, PlotOutput::Clipboard).image;
    QVERIFY(countColour(img, Red) > 100);
    QCOMPARE(countColour(img, Red, QRect(100, 50, 500, 350)), 0);
}

void TestPlotRender::unexposedFrameSkipsTheCurves() {
    Plot plot = makeTestPlot({monthlyCurve("Load", 2, wave)});
    const Rendered r = render(plot, PlotOutput::Screen, QRegion(0, 440, 700, 60));
    QCOMPARE(countColour(r.image, Red), 0);
    QCOMPARE(ticksOf(r.ticks, 1, AxisX).size(), std::size_t(12)); // the axes are drawn all the same
}

void TestPlotRender::paperPlacementScalesAndCentres() {
    Plot plot = makeTestPlot({monthlyCurve("Load", 2, wave)});
    render(plot);
    const Plot screen = plot;
    plot.drawn.extent = {20, 10, 660, 480}; // 640 pixels wide
    const PlotRect extent = plot.drawn.extent;
    struct Case {
        double scale;
        double used;
        int offset;
    } cases[] = {{6, 6, 80}, {7, 6.25, 0}};
    for (const auto& c : cases) {
        QPicture picture;
        QPainter painter(&picture);
        RenderOptions o;
        o.output = PlotOutput::Paper;
        o.scale = c.scale;
        o.page = {4000, 150, 900};
        QCOMPARE(renderPlot(plot, painter, o), c.used);
        QCOMPARE(plot.drawn.pageOffsetX, c.offset);
        QCOMPARE(plot.drawn.pageOffsetY, 900);
        const int left = static_cast<int>((100 - 20) * c.used) + 150 + c.offset;
        QCOMPARE(plot.drawn.outputFrame.left, left);
        QCOMPARE(plot.drawn.outputFrame.top, static_cast<int>((50 - 10) * c.used) + 900);
        // The screen layout stays as it was.
        QCOMPARE(plot.frame, screen.frame);
        QCOMPARE(plot.drawn.extent, extent);
        QCOMPARE(plot.drawn.screenFrame, screen.frame);
        for (std::size_t i = 0; i < plot.texts.size(); ++i) {
            QCOMPARE(plot.texts[i].box, screen.texts[i].box);
            QCOMPARE(plot.texts[i].boxAtLastPrint, screen.texts[i].box);
        }
    }
}

void TestPlotRender::unusableSettingsDrawNothingOfTheCurve() {
    Curve nan = monthlyCurve("Load", 2, wave);
    nan.axis[AxisY].maximum = std::nan("");
    Curve zeroTicks = monthlyCurve("Load", 2, wave);
    zeroTicks.axis[AxisX].majorIntervals = 0;
    Curve logZero = monthlyCurve("Load", 2, rising);
    logZero.axis[AxisY].logarithmic = true;
    logZero.axis[AxisY].minimum = 1;
    logZero.y[0] = 0;
    logZero.y[1] = -3;
    logZero.smooth = true;
    Curve inverted = monthlyCurve("Load", 2, wave);
    inverted.axis[AxisX].minimum = 12;
    inverted.axis[AxisX].maximum = 1;

    Plot a = makeTestPlot({nan});
    Rendered r = render(a);
    QCOMPARE(countColour(r.image, Red), 0);
    QVERIFY(ticksOf(r.ticks, 1, AxisY).empty());
    QCOMPARE(ticksOf(r.ticks, 1, AxisX).size(), std::size_t(12));

    Plot b = makeTestPlot({zeroTicks});
    r = render(b);
    QVERIFY(ticksOf(r.ticks, 1, AxisX).empty());
    QVERIFY(countColour(r.image, Red) > 100); // the data still have their place

    Plot c = makeTestPlot({logZero});
    r = render(c);
    QVERIFY(countColour(r.image, Red) > 100);

    Plot d = makeTestPlot({inverted});
    r = render(d);
    QCOMPARE(countColour(r.image, Red), 0);

    // A damaged record: fonts of no size, an inverted frame, a symbol past the table.
    Plot e = makeTestPlot({monthlyCurve("Load", 2, wave)});
    e.frame = {600, 400, 100, 50};
    e.labelFont[LabelRoleX].size = 0;
    e.texts[0].size = -7;
    e.curves[0].symbol = 31000;
    render(e);
    QCOMPARE(e.drawn.outputFrame, e.frame);
}

// Lengths, sizes and places of +-2^31 from a damaged record are drawn bounded: the drawing ends
// with what a sound plot covers, and the tick marks keep their bounded length.
void TestPlotRender::damagedLengthsAndSizesDrawBounded() {
    constexpr std::int32_t Low = INT32_MIN, High = INT32_MAX;
    struct Case {
        const char* name;
        void (*damage)(Plot&);
    } cases[] = {
        {"major tick -2^31", [](Plot& p) { p.majorTickSize = Low; }},
        {"major tick 2^31-1", [](Plot& p) { p.majorTickSize = High; }},
        {"minor ticks +-2^31",
         [](Plot& p) {
             p.minorTickSize = Low;
             p.curves[0].axis[AxisX].minorTicks = 3;
         }},
        {"label sizes 2^31-1",
         [](Plot& p) {
             for (LabelFont& f : p.labelFont) f.size = High;
         }},
        {"label sizes -2^31",
         [](Plot& p) {
             for (LabelFont& f : p.labelFont) f.size = Low;
         }},
        {"text sizes",
         [](Plot& p) {
             p.texts[0].size = 32767;
             p.texts[1].size = -32768;
         }},
        {"frame +-2^31",
         [](Plot& p) {
             p.frame = {Low, Low, High, High};
         }},
        {"text boxes +-2^31",
         [](Plot& p) {
             p.texts[0].box = {High, High, Low, Low};
             p.texts[1].box = {Low, Low, TextItem::CentreMark, TextItem::CentreMark};
         }},
    };
    for (const Case& c : cases) {
        Plot plot = makeTestPlot({monthlyCurve("Load", 2, wave), monthlyCurve("Sold", 3, rising)});
        plot.curves[1].ownYScale = true;
        c.damage(plot);
        const Plot damaged = plot;
        measurePlot(plot);
        const Rendered screen = render(plot);
        render(plot, PlotOutput::Clipboard);
        paperTicks(plot, 5000);
        const QSize area = plotAreaSize(plot);
        QVERIFY2(area.width() <= 2 * CoordinateLimit + 2000 && area.height() <= 2 * CoordinateLimit + 2000,
                 c.name);
        // The record keeps what it held.
        QCOMPARE(plot.majorTickSize, damaged.majorTickSize);
        QCOMPARE(plot.labelFont[LabelRoleX].size, damaged.labelFont[LabelRoleX].size);
        QCOMPARE(plot.texts[0].size, damaged.texts[0].size);
        if (std::string(c.name).starts_with("major")) {
            // The mark at the tick of month 6 runs MaxTickLength pixels from the bottom edge: up
            // into the frame, or down for a negative length.
            const int x = ticksOf(screen.ticks, 1, AxisX)[5].pixel;
            const int way = damaged.majorTickSize > 0 ? -1 : 1;
            QCOMPARE(screen.image.pixel(x, 400 + way * (MaxTickLength - 1)), Black);
            QVERIFY(screen.image.pixel(x, 400 + way * (MaxTickLength + 2)) != Black);
        }
    }
}

void TestPlotRender::alignedTextGrowsTheBoundingBox() {
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Background);
    QPainter painter(&img);
    PlotRect extent{150, 150, 150, 150};
    {
        DrawContext dc(painter, PlotOutput::Screen, 1, &extent);
        dc.setFont(plotFont(1, 12, 0, 0, TextOrientation::Horizontal, 1, false));
        dc.setTextAlignment(HAlign::Centre, VAlign::Centre);
        const int w = dc.textWidth("Month"), h = dc.textHeight("Month");
        dc.textOut(100, 100, "Month");
        const PlotRect box = alignedTextBox(100, 100, w, h, HAlign::Centre, VAlign::Centre);
        QCOMPARE(extent, (PlotRect{box.left, box.top, 150, 150}));
    }
    PlotRect untouched{150, 150, 150, 150};
    {
        DrawContext dc(painter, PlotOutput::Paper, 6.25, &untouched);
        dc.textOut(10, 10, "Month");
        dc.moveTo(0, 0);
        dc.lineTo(290, 290);
    }
    QCOMPARE(untouched, (PlotRect{150, 150, 150, 150})); // paper leaves the screen box alone
}

QTEST_MAIN(TestPlotRender)
#include "tst_plotrender.moc"
