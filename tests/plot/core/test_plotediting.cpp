#include "plot/core/plotediting.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>

using namespace pvz;
using namespace pvz::plot;

namespace {

TextItem textAt(PlotRect box, const char* text = "t") {
    TextItem t = makeTextItem(text, TextOrientation::Horizontal, 0, 1, 12, 0, 0);
    t.box = box;
    return t;
}

// The default frame (100, 50, 600, 400) with a title below it, a legend entry inside the frame
// and a text over the frame's bottom-right corner.
Plot fixturePlot() {
    Plot p;
    p.curves.emplace_back();
    p.texts.push_back(textAt({300, 430, 400, 450}, "title"));
    p.texts.push_back(textAt({200, 100, 260, 116}, "legend"));
    p.texts.push_back(textAt({590, 390, 640, 420}, "corner"));
    return p;
}

// Presses at `from`, moves through `via` and releases at `to`.
bool drag(Plot& p, PlotPoint from, PlotPoint to) {
    auto d = PlotDrag::begin(p, from);
    if (!d) return false;
    d->moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
    d->moveTo(to);
    return d->finish(p, to);
}

} // namespace

TEST(PlotEditing, APressGrabsTheHandleThenATextThenTheFrame) {
    const Plot p = fixturePlot();
    struct Case {
        PlotPoint at;
        DragKind kind;
        int text;
    } cases[] = {
        {{600, 400}, DragKind::ResizeFrame, -1}, // the corner, although a text covers it
        {{590, 390}, DragKind::ResizeFrame, -1}, // the handle's top-left pixel
        {{640, 415}, DragKind::None, -1},        // just right of the corner text
        {{620, 415}, DragKind::MoveText, 2},     // the corner text outside the handle
        {{210, 105}, DragKind::MoveText, 1},     // a text inside the frame
        {{350, 440}, DragKind::MoveText, 0},     // a text outside the frame
        {{100, 50}, DragKind::MoveFrame, -1},    // the frame's top-left pixel is inside
        {{599, 200}, DragKind::MoveFrame, -1},   {{600, 200}, DragKind::None, -1}, // the right edge is not
        {{50, 20}, DragKind::None, -1},
    };
    for (const Case& c : cases) {
        const PressTarget t = pressTargetAt(p, c.at);
        EXPECT_EQ(t.kind, c.kind) << c.at.x << "," << c.at.y;
        EXPECT_EQ(t.textIndex, c.text) << c.at.x << "," << c.at.y;
    }
}

TEST(PlotEditing, PointerShapeOverAPoint) {
    Plot p = fixturePlot();
    EXPECT_EQ(hoverShape(p, {620, 415}), PointerShape::Arrow); // text first
    EXPECT_EQ(hoverShape(p, {595, 395}), PointerShape::Arrow); // a text over the handle
    p.texts.pop_back();
    EXPECT_EQ(hoverShape(p, {595, 395}), PointerShape::FourWayArrow); // the handle
    EXPECT_EQ(hoverShape(p, {609, 409}), PointerShape::FourWayArrow);
    EXPECT_EQ(hoverShape(p, {300, 300}), PointerShape::CrossHair);
    EXPECT_EQ(hoverShape(p, {20, 20}), PointerShape::Arrow);
}

TEST(PlotEditing, ResizingKeepsEveryTextInItsPlaceRelativeToTheFrame) {
    Plot p;
    p.curves.emplace_back();
    p.texts.push_back(textAt({350, 440, 410, 456}));      // below the frame
    p.texts.push_back(textAt({50, 225, 66, 300}));        // left of it
    p.texts.push_back(textAt({200, 100, 999, 999}, "c")); // not yet measured
    ASSERT_TRUE(drag(p, {600, 400}, {350, 225}));

    EXPECT_EQ(p.frame, (PlotRect{100, 50, 350, 225}));
    // dx = (250 x 250) div 500 + 100 - 350, dy = round(175 x 390 / 350 + 50 - 440)
    EXPECT_EQ(p.texts[0].box, (PlotRect{225, 245, 285, 261}));
    // Left of the frame the division truncates toward zero: (250 x -50) div 500 = -25.
    EXPECT_EQ(p.texts[1].box.left, 75);
    EXPECT_EQ(p.texts[1].box.right - p.texts[1].box.left, 16);
    EXPECT_EQ(p.texts[1].box.top, 137); // dy = round(175 x 175 / 350 + 50 - 225) = round(-87.5) = -88
    // A centring mark stays a mark; its anchor moves.
    EXPECT_EQ(p.texts[2].box, (PlotRect{150, 75, 999, 999}));
    EXPECT_EQ(p.editing.frameAtPress, (PlotRect{100, 50, 600, 400}));
}

TEST(PlotEditing, AResizeRaisesSmallAxisLabelsOnlyWhenThePlotHasTexts) {
    for (bool withText : {true, false}) {
        Plot p;
        p.curves.emplace_back();
        if (withText) p.texts.push_back(textAt({300, 430, 400, 450}));
        p.labelFont[LabelRoleX].size = 6;
        p.labelFont[LabelRoleLeftY].size = 7;
        p.labelFont[LabelRoleRightY].size = 20;
        ASSERT_TRUE(drag(p, {600, 400}, {500, 300}));
        EXPECT_EQ(p.labelFont[LabelRoleX].size, withText ? 8 : 6);
        EXPECT_EQ(p.labelFont[LabelRoleLeftY].size, withText ? 8 : 7);
        EXPECT_EQ(p.labelFont[LabelRoleRightY].size, 20);
    }
}

TEST(PlotEditing, AResizedFrameKeepsItsMinimumSizeAndItsOrder) {
    struct Case {
        PlotPoint corner;
        PlotRect frame;
    } cases[] = {
        {{100, 400}, {100, 50, 100 + MinFrameWidth, 400}},               // onto the left edge
        {{600, 50}, {100, 50, 600, 50 + MinFrameHeight}},                // onto the top edge
        {{20, 10}, {100, 50, 100 + MinFrameWidth, 50 + MinFrameHeight}}, // past both
        {{100000, 100000}, {100, 50, PlotAreaLimit, PlotAreaLimit}},     // out of range
        {{700, 500}, {100, 50, 700, 500}},
    };
    for (const Case& c : cases) {
        Plot p = fixturePlot();
        drag(p, {600, 400}, c.corner);
        EXPECT_EQ(p.frame, c.frame) << c.corner.x << "," << c.corner.y;
        // A second resize from the small frame works as the first (no zero extent to divide by).
        drag(p, {p.frame.right, p.frame.bottom}, {400, 300});
        EXPECT_EQ(p.frame, (PlotRect{100, 50, 400, 300}));
        for (const TextItem& t : p.texts) {
            EXPECT_GE(t.box.left, 0);
            EXPECT_GE(t.box.top, 0);
        }
    }
}

TEST(PlotEditing, AFrameThatIsNotInOrderIsPutInOrderByTheNextEdit) {
    EXPECT_EQ(normalisedFrame({600, 400, 100, 50}), (PlotRect{100, 50, 600, 400}));
    EXPECT_EQ(normalisedFrame({-30, 50, 10, 60}), (PlotRect{0, 50, MinFrameWidth, 50 + MinFrameHeight}));
    Plot p;
    p.frame = {100, 50, 100, 400}; // zero width
    ASSERT_EQ(pressTargetAt(p, {100, 400}).kind, DragKind::ResizeFrame);
    drag(p, {100, 400}, {100, 400});
    EXPECT_EQ(p.frame, (PlotRect{100, 50, 100 + MinFrameWidth, 400}));
}

TEST(PlotEditing, MovingTheFrameCarriesEveryTextWithIt) {
    Plot p = fixturePlot();
    const Plot before = p;
    auto d = PlotDrag::begin(p, {300, 300});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind(), DragKind::MoveFrame);
    EXPECT_FALSE(d->bandShown()); // no band before the first move
    EXPECT_EQ(d->moveTo({310, 290}), (PlotRect{110, 40, 610, 390}));
    EXPECT_TRUE(d->bandShown());
    ASSERT_TRUE(d->finish(p, {340, 320})); // the release point decides
    EXPECT_EQ(p.frame, (PlotRect{140, 70, 640, 420}));
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
        EXPECT_EQ(p.texts[i].box.left, before.texts[i].box.left + 40);
        EXPECT_EQ(p.texts[i].box.top, before.texts[i].box.top + 20);
        EXPECT_EQ(p.texts[i].box.right, before.texts[i].box.right + 40);
    }
}

TEST(PlotEditing, APlainClickInsideTheFrameChangesNothing) {
    Plot p = fixturePlot();
    const Plot before = p;
    auto d = PlotDrag::begin(p, {300, 300});
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->finish(p, {300, 300}));
    EXPECT_EQ(p.frame, before.frame);
    for (std::size_t i = 0; i < p.texts.size(); ++i) EXPECT_EQ(p.texts[i].box, before.texts[i].box);
    // Nor does a click on the handle: the axis label sizes stay.
    p.labelFont[LabelRoleX].size = 6;
    EXPECT_FALSE(drag(p, {600, 400}, {600, 400}));
    EXPECT_EQ(p.labelFont[LabelRoleX].size, 6);
}

TEST(PlotEditing, TheFrameAndItsTextsStayInsideTheCoordinateRange) {
    Plot p = fixturePlot();
    p.texts.push_back(textAt({60, 200, 76, 280}, "y title")); // 40 pixels left of the frame
    ASSERT_TRUE(drag(p, {300, 300}, {100, 200}));
    EXPECT_EQ(p.frame.left, 40); // stopped where the Y title reaches 0
    EXPECT_EQ(p.texts.back().box.left, 0);
    EXPECT_EQ(p.frame.top, 0);
    EXPECT_EQ(p.frame.right - p.frame.left, 500);
}

TEST(PlotEditing, DraggingATextMovesOnlyThatText) {
    Plot p = fixturePlot();
    p.texts[1].clearance = {-30, 0}; // moved clear of labels by the last drawing
    const Plot before = p;
    auto d = PlotDrag::begin(p, {210, 105});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind(), DragKind::MoveText);
    EXPECT_EQ(d->textIndex(), 1);
    EXPECT_EQ(p.editing.selectedText, 1);
    EXPECT_TRUE(d->bandShown());
    EXPECT_EQ(d->band(), before.texts[1].box);
    EXPECT_EQ(d->moveTo({250, 85}), (PlotRect{240, 80, 300, 96}));
    ASSERT_TRUE(d->finish(p, {250, 85}));
    EXPECT_EQ(p.texts[1].box, (PlotRect{240, 80, 300, 96}));
    EXPECT_EQ(p.texts[1].clearance, (PlotPoint{0, 0})); // it stands where it was put
    EXPECT_EQ(p.frame, before.frame);
    EXPECT_EQ(p.texts[0].box, before.texts[0].box);
    // Dragged past the top-left corner it stops at 0, keeping its size.
    ASSERT_TRUE(drag(p, {245, 85}, {0, 0}));
    EXPECT_EQ(p.texts[1].box, (PlotRect{0, 0, 60, 16}));
}

// 999 as a right or bottom edge asks the next drawing to centre the text: a text dropped with a
// measured edge exactly there moves as far as any other, its box kept a pixel larger so that it
// is not taken for one to centre.
TEST(PlotEditing, ADroppedTextNeverEndsOnTheCentringMark) {
    struct Case {
        const char* what;
        PlotPoint to;
        PlotRect box;
    };
    // The legend (200, 100, 260, 116) grabbed at (210, 105).
    const Case cases[] = {
        {"right edge dropped on 999", {949, 105}, {939, 100, 1000, 116}},
        {"bottom edge dropped on 999", {210, 988}, {200, 983, 260, 1000}},
        {"both edges", {949, 988}, {939, 983, 1000, 1000}},
        {"a pixel short of it", {948, 987}, {938, 982, 998, 998}},
        {"a pixel past it", {950, 989}, {940, 984, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plot p = fixturePlot();
        ASSERT_TRUE(drag(p, {210, 105}, c.to));
        EXPECT_EQ(p.texts[1].box, c.box);
    }
    // Moving the frame carries the texts by the same rule.
    Plot p = fixturePlot();
    p.texts[1].box = {200, 100, 260, 116};
    ASSERT_TRUE(drag(p, {150, 200}, {150 + 739, 200}));
    EXPECT_EQ(p.texts[1].box, (PlotRect{939, 100, 1000, 116}));
    // A nudge of one pixel onto the mark moves the text by that pixel.
    TextItem nudged = textAt({938, 100, 998, 116});
    moveTextBox(nudged, 1, 0);
    EXPECT_EQ(nudged.box, (PlotRect{939, 100, 1000, 116}));
    // A text waiting to be centred keeps its mark and moves its anchor.
    TextItem centred = textAt({200, 150, TextItem::CentreMark, TextItem::CentreMark});
    moveTextBox(centred, 10, 20);
    EXPECT_EQ(centred.box, (PlotRect{210, 170, TextItem::CentreMark, TextItem::CentreMark}));
}

TEST(PlotEditing, PointerShapesOfTheDrags) {
    Plot p = fixturePlot();
    auto resize = PlotDrag::begin(p, {600, 400});
    EXPECT_EQ(resize->pressShape(), PointerShape::DiagonalArrow);
    EXPECT_EQ(resize->moveShape(), PointerShape::DiagonalArrow);
    auto move = PlotDrag::begin(p, {300, 300});
    EXPECT_EQ(move->pressShape(), PointerShape::FourWayArrow);
    EXPECT_EQ(move->moveShape(), PointerShape::DragShape);
    auto text = PlotDrag::begin(p, {210, 105});
    EXPECT_EQ(text->pressShape(), PointerShape::DragShape);
    EXPECT_FALSE(text->moveShape().has_value());
    EXPECT_FALSE(PlotDrag::begin(p, {5, 5}).has_value());
    EXPECT_EQ(p.editing.lastPress, (PlotPoint{5, 5}));
    EXPECT_EQ(p.editing.selectedText, -1);
}

TEST(PlotEditing, DamagedPlacesAtTheEndsOfTheRangeDoNotOverflow) {
    Plot p;
    p.frame = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    EXPECT_EQ(resizeHandleOf(p.frame), (PlotRect{INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX}));
    p.frame = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    EXPECT_EQ(resizeHandleOf(p.frame), (PlotRect{INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}));
    EXPECT_EQ(pressTargetAt(p, {0, 0}).kind, DragKind::None);
    TextItem t;
    t.box = {INT32_MAX - 1, INT32_MIN + 1, INT32_MAX, TextItem::CentreMark};
    moveTextBox(t, 5, -5);
    EXPECT_EQ(t.box, (PlotRect{INT32_MAX, INT32_MIN, INT32_MAX, TextItem::CentreMark}));
}
