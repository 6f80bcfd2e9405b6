#include "plot/core/plotmodel.h"

#include <gtest/gtest.h>

#include <string>

using namespace pvz;
using namespace pvz::plot;

namespace {

Curve namedCurve(const char* x, const char* y, bool ownScale = false) {
    Curve c;
    c.axis[AxisX].title.assignUtf8(x);
    c.axis[AxisY].title.assignUtf8(y);
    c.ownYScale = ownScale;
    return c;
}

int widthOf(std::string_view text) {
    return static_cast<int>(text.size()) * 7;
}

} // namespace

TEST(PlotModel, NewTextItemsWaitToBeCentred) {
    const std::string long90(90, 'a');
    const TextItem t = makeTextItem(long90, TextOrientation::Vertical, 3, 2, 14, 5, 12);
    EXPECT_EQ(t.text.length(), 80u);
    EXPECT_EQ(t.box, (PlotRect{200, 150, TextItem::CentreMark, TextItem::CentreMark}));
    EXPECT_EQ(t.boxAtLastPrint, t.box);
    EXPECT_EQ(t.orientation, TextOrientation::Vertical);
    EXPECT_EQ(t.legendOf, 3);
    EXPECT_EQ(t.font, 2);
    EXPECT_EQ(t.size, 14);
    EXPECT_EQ(t.style, 5);
    EXPECT_EQ(t.colour, 12);
    EXPECT_TRUE(t.opaque);
    EXPECT_FALSE(t.framed);
    EXPECT_EQ(makeTextItem("Wärme", TextOrientation::Horizontal, 0, 1, 12, 0, 0).text.bytes(), "W\xE4rme");
}

TEST(PlotModel, APlotOfOneCurveGetsTwoTitlesAndNoLegend) {
    const auto plot = makePlot({namedCurve("Month", "Solar energy")}, MonthlyPlot, "Plot 1", widthOf);
    ASSERT_TRUE(plot.has_value());
    EXPECT_EQ(plot->title.utf8(), "Plot 1");
    EXPECT_EQ(plot->origin, MonthlyPlot);
    EXPECT_EQ(plot->frame, (PlotRect{100, 50, 600, 400}));
    EXPECT_EQ(plot->drawn.outputFrame, plot->frame);
    EXPECT_EQ(plot->drawn.resizeHandle, (PlotRect{590, 390, 610, 410}));
    EXPECT_EQ(plot->majorTickSize, 4);
    EXPECT_EQ(plot->minorTickSize, 3);
    EXPECT_EQ(plot->gridLineColour, 9);
    for (const LabelFont& f : plot->labelFont) {
        EXPECT_EQ(f.font, 1);
        EXPECT_EQ(f.size, 12);
        EXPECT_EQ(f.style, 0);
        EXPECT_EQ(f.colour, 0);
    }
    ASSERT_EQ(plot->texts.size(), 2u);
    const TextItem& x = plot->texts[0];
    EXPECT_EQ(x.text.utf8(), "Month");
    EXPECT_EQ(x.box, (PlotRect{350, 437, 999, 999}));
    EXPECT_EQ(x.orientation, TextOrientation::Horizontal);
    EXPECT_EQ(x.size, 16);
    EXPECT_EQ(x.style, 1);
    const TextItem& y = plot->texts[1];
    EXPECT_EQ(y.text.utf8(), "Solar energy");
    EXPECT_EQ(y.box, (PlotRect{50, 225, 999, 999}));
    EXPECT_EQ(y.orientation, TextOrientation::Vertical);
    EXPECT_EQ(plot->curves[0].number, 1);
}

TEST(PlotModel, SeveralCurvesGetALegendRowAndARightTitle) {
    const auto plot = makePlot(
        {namedCurve("Month", "Load"), namedCurve("Month", "Efficiency", true), namedCurve("Month", "Sold")},
        ParametricStudy, "Plot 2", widthOf);
    ASSERT_TRUE(plot.has_value());
    ASSERT_EQ(plot->texts.size(), 6u);
    const TextItem& right = plot->texts[2];
    EXPECT_EQ(right.text.utf8(), "Efficiency");
    EXPECT_EQ(right.box, (PlotRect{660, 225, 999, 999}));
    EXPECT_EQ(right.orientation, TextOrientation::Vertical);
    // Legend entries: 25 pixels for the sample, then the text, then the gap to the next entry;
    // one row above the frame.
    const PlotRect expected[] = {{125, 30, 153, 46}, {190, 30, 260, 46}, {297, 30, 325, 46}};
    for (int i = 0; i < 3; ++i) {
        const TextItem& t = plot->texts[static_cast<std::size_t>(3 + i)];
        EXPECT_EQ(t.legendOf, i + 1);
        EXPECT_EQ(t.box, expected[i]) << i;
        EXPECT_EQ(t.size, 14);
        EXPECT_EQ(t.style, 0);
    }
    EXPECT_EQ(plot->curveNumbered(2)->axis[AxisY].title.utf8(), "Efficiency");
    EXPECT_EQ(plot->curveNumbered(4), nullptr);
}

TEST(PlotModel, NoPlotWithoutCurves) {
    EXPECT_FALSE(makePlot({}, MonthlyPlot, "Plot 1", widthOf).has_value());
    // A second curve without its own scale adds no right-hand title.
    const auto plot = makePlot({namedCurve("a", "b"), namedCurve("a", "c")}, MonthlyPlot, "P", nullptr);
    ASSERT_TRUE(plot.has_value());
    EXPECT_EQ(plot->texts.size(), 4u);
    EXPECT_EQ(plot->texts[2].legendOf, 1);
}
