// Mouse editing on a plot view that draws no plot of its own (its coordinates are plot
// coordinates): text and frame drags, the corner resize, the rubber band, pointer shapes, and
// the dialogs a double click or a right click asks for.
#include "gui/dialogs.h"
#include "plot/core/plotsettings.h"
#include "plot/plotmouseeditor.h"
#include "plot/plotview.h"
#include "plot/textitemdialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>

using namespace pvz;
using namespace pvz::plot;

namespace {

// Builds a horizontal text item and replaces its box with the given one, so each test knows
// exactly where a text sits in plot coordinates.
TextItem textAt(PlotRect box, const char* text) {
    TextItem t = makeTextItem(text, TextOrientation::Horizontal, 0, 1, 12, 0, 0);
    t.box = box;
    return t;
}

// The default frame (100, 50, 600, 400) with measured texts: a title below the frame, a Y title
// left of it and a legend entry above it.
Plot fixturePlot() {
    Plot p;
    Curve c;
    c.x = {1, 2, 3};
    c.y = {4, 5, 6};
    p.curves.push_back(c);
    p.renumberCurves();
    // The Month title lies below the frame's bottom (400), the Solar Y title spans x 60..76, left
    // of the frame's left (100), and the Legend box tops out at 30, above the frame's top (50).
    p.texts.push_back(textAt({320, 440, 380, 456}, "Month"));
    p.texts.push_back(textAt({60, 180, 76, 260}, "Solar"));
    p.texts.push_back(textAt({125, 30, 180, 46}, "Legend"));
    return p;
}

// An empty plot view hosting the editor over a plot.
struct Canvas {
    // Members are built in declaration order: the editor needs the widget and `shown` to exist
    // first, and the spies need the editor. Tests point `shown` at another plot to swap what the
    // editor edits.
    PlotView widget;
    Plot plot = fixturePlot();
    Plot* shown = &plot;
    PlotMouseEditor editor{&widget, [this] { return shown; }};
    QSignalSpy changed{&editor, &PlotMouseEditor::plotChanged};
    QSignalSpy textDialogs{&editor, &PlotMouseEditor::textDialogRequested};
    QSignalSpy modifyDialogs{&editor, &PlotMouseEditor::modifyPlotRequested};

    Canvas() {
        widget.resize(800, 600);
        editor.attach();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(&widget, b, {}, p); }
    void move(QPoint p) { QTest::mouseMove(&widget, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(&widget, b, {}, p); }
    // A press at from, two moves and the release at to.
    void drag(QPoint from, QPoint to) {
        press(from);
        move((from + to) / 2);
        move(to);
        release(to);
    }
    // The band geometry is a QRect, so compare it against `qrect` of a PlotRect, not the PlotRect
    // itself.
    QRect bandGeometry() const { return editor.rubberBand()->geometry(); }
    bool bandVisible() const { return editor.rubberBand()->isVisible(); }
};

// PlotRect's right and bottom are exclusive while QRect's corner points are inclusive, hence the
// -1: {125, 30, 180, 46} becomes QRect(125, 30, 55, 16).
QRect qrect(const PlotRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

class TestPlotMouseEditor : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function, so recorded dialog state does not leak from
    // one test into the next.
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    void draggingATextMovesItByTheDraggedDistance() {
        Canvas c;
        const Plot before = c.plot;
        // (130, 35) falls inside the Legend box {125, 30, 180, 46}, so the press grabs that text
        // and the band starts on its box at once.
        c.press({130, 35});
        QCOMPARE(c.widget.cursor().shape(), Qt::DragMoveCursor);
        QVERIFY(c.bandVisible());
        QCOMPARE(c.bandGeometry(), qrect(before.texts[2].box));
        c.move({150, 60});
        c.move({170, 80});
        // The pointer has moved by (40, 45) from the press, so the band's top-left 125, 30 becomes
        // 165, 75 and its size 55 x 16 is kept.
        QCOMPARE(c.bandGeometry(), QRect(165, 75, 55, 16));
        QCOMPARE(c.plot.texts[2].box, before.texts[2].box); // nothing changes before the release
        c.release({170, 80});
        QVERIFY(!c.bandVisible());
        QCOMPARE(c.plot.texts[2].box, (PlotRect{165, 75, 220, 91}));
        QCOMPARE(c.plot.texts[0].box, before.texts[0].box);
        QCOMPARE(c.plot.frame, before.frame);
        QCOMPARE(c.changed.count(), 1);
    }

    void aFrameMoveCarriesEveryTextWithIt() {
        Canvas c;
        const Plot before = c.plot;
        // (300, 300) is inside the frame but on no text, so the press grabs the whole frame.
        c.press({300, 300});
        QCOMPARE(c.widget.cursor().shape(), Qt::SizeAllCursor);
        QVERIFY(!c.bandVisible()); // the band appears with the first move
        c.move({320, 290});
        QVERIFY(c.bandVisible());
        QCOMPARE(c.widget.cursor().shape(), Qt::DragMoveCursor);
        // A move of (20, -10) shifts the frame (100, 50, 600, 400) to a band at 120, 40 of size
        // 500 x 350.
        QCOMPARE(c.bandGeometry(), QRect(120, 40, 500, 350));
        c.move({350, 280});
        c.release({350, 280});
        // The release is (50, -20) from the press, and every text box gets the same offset as the
        // frame.
        QCOMPARE(c.plot.frame, (PlotRect{150, 30, 650, 380}));
        for (std::size_t i = 0; i < c.plot.texts.size(); ++i) {
            QCOMPARE(c.plot.texts[i].box.left, before.texts[i].box.left + 50);
            QCOMPARE(c.plot.texts[i].box.top, before.texts[i].box.top - 20);
        }
        QCOMPARE(c.changed.count(), 1);
    }

    void aPlainClickChangesNothing() {
        Canvas c;
        const Plot before = c.plot;
        QTest::mouseClick(&c.widget, Qt::LeftButton, {}, {300, 300});
        QCOMPARE(c.plot.frame, before.frame);
        QCOMPARE(c.changed.count(), 0);
        QCOMPARE(c.modifyDialogs.count() + c.textDialogs.count(), 0);
    }

    void theCornerResizesTheFrameAndTheTextsKeepTheirPlaces() {
        Canvas c;
        c.plot.texts[0].box = {350, 440, 410, 456};
        c.plot.labelFont[LabelRoleX].size = 6;
        // (600, 400) is the frame's bottom-right corner, which a press resizes rather than moves.
        c.press({600, 400});
        QCOMPARE(c.widget.cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(c.bandGeometry(), QRect(100, 50, 500, 350));
        c.move({400, 300});
        QCOMPARE(c.widget.cursor().shape(), Qt::SizeFDiagCursor);
        QCOMPARE(c.bandGeometry(), QRect(100, 50, 300, 250));
        c.move({350, 225});
        c.release({350, 225});
        QCOMPARE(c.plot.frame, (PlotRect{100, 50, 350, 225}));
        // The frame halves in both directions (500 x 350 to 250 x 175), so the text's top-left
        // keeps its proportional place: 100 + (350 - 100) / 2 = 225 and 50 + (440 - 50) / 2 = 245.
        // Its 60 x 16 size is unchanged.
        QCOMPARE(c.plot.texts[0].box, (PlotRect{225, 245, 285, 261}));
        // The X label font, set to size 6 above, is expected to come out as 8 after the resize.
        QCOMPARE(c.plot.labelFont[LabelRoleX].size, 8);
    }

    void thePointerShowsWhatAPressWouldGrab() {
        Canvas c;
        const struct {
            QPoint at;
            Qt::CursorShape shape;
        } cases[] = {
            {{300, 300}, Qt::CrossCursor}, {{605, 405}, Qt::SizeAllCursor}, {{130, 35}, Qt::ArrowCursor},
            {{20, 20}, Qt::ArrowCursor},   {{300, 300}, Qt::CrossCursor},
        };
        // Moves only, no press: the shape follows what lies under the pointer, and the last case
        // checks that the cross returns after leaving the frame.
        for (const auto& k : cases) {
            c.move(k.at);
            QCOMPARE(c.widget.cursor().shape(), k.shape);
        }
    }

    void aDoubleClickOnATextAsksForTheTextDialogAndTheNextClickActsNormally() {
        Canvas c;
        QTest::mouseDClick(&c.widget, Qt::LeftButton, {}, {130, 35});
        QCOMPARE(c.textDialogs.count(), 1);
        // The signal carries the index of the text hit; 2 is the Legend entry.
        QCOMPARE(c.textDialogs.at(0).at(0).toInt(), 2);
        QCOMPARE(c.modifyDialogs.count(), 0);
        QCOMPARE(c.plot.texts[2].box, fixturePlot().texts[2].box);
        // The very next press starts a drag.
        c.drag({300, 300}, {310, 320});
        // The frame moves by the drag's (10, 20), which shows the double click left no state that
        // would swallow this press.
        QCOMPARE(c.plot.frame, (PlotRect{110, 70, 610, 420}));
        // A double click inside the frame, away from the texts, asks for Modify Plot.
        QTest::mouseDClick(&c.widget, Qt::LeftButton, {}, {400, 200});
        QCOMPARE(c.modifyDialogs.count(), 1);
        QCOMPARE(c.textDialogs.count(), 1);
    }

    void aRightClickAsksForADialogAndStartsNothing() {
        Canvas c;
        // (20, 500) lies outside the frame and every text, and there a right press asks for Modify
        // Plot.
        c.press({20, 500}, Qt::RightButton);
        QCOMPARE(c.modifyDialogs.count(), 1);
        QVERIFY(!c.editor.dragging());
        c.release({20, 500}, Qt::RightButton);
        c.press({65, 200}, Qt::RightButton);
        QCOMPARE(c.textDialogs.count(), 1);
        // (65, 200) is inside the Solar box {60, 180, 76, 260}, which is text 1.
        QCOMPARE(c.textDialogs.at(0).at(0).toInt(), 1);
        c.release({65, 200}, Qt::RightButton);
        // The next left press inside the frame moves it at once.
        c.drag({300, 300}, {300, 310});
        QCOMPARE(c.plot.frame.top, 60);
        QCOMPARE(c.plot.editing.lastPress, (PlotPoint{300, 300}));
    }

    void theTextDialogOpensOnTheTextItemDoubleClicked() {
        Canvas c;
        QObject::connect(&c.editor, &PlotMouseEditor::textDialogRequested, &c.widget,
                         [&](int i) { runTextItemDialog(&c.widget, c.plot, i); });
        // The handler plays the user: it checks the dialog, types a size, presses OK and returns
        // the dialog's result.
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<TextItemDialog&>(d);
            // QCOMPARE returns from the function it is in when it fails, and the handler returns a
            // value, so the check is wrapped in a lambda that returns nothing.
            [&] { QCOMPARE(dlg.text->text(), QString("Legend")); }();
            dlg.size->setText("20");
            dlg.okButton->click();
            return dlg.result();
        });
        QTest::mouseDClick(&c.widget, Qt::LeftButton, {}, {130, 35});
        QCOMPARE(c.plot.texts[2].size, 20);
    }

    void aPlotReplacedDuringADragIsLeftAlone() {
        Canvas c;
        Plot other = fixturePlot();
        c.press({300, 300});
        c.move({350, 300});
        // Swapping the plot mid-drag must end the drag on the next move, leaving the frames of
        // both the old and the new plot untouched.
        c.shown = &other;
        c.move({400, 300});
        QVERIFY(!c.editor.dragging());
        c.release({400, 300});
        QCOMPARE(c.plot.frame, fixturePlot().frame);
        QCOMPARE(other.frame, fixturePlot().frame);
        QCOMPARE(c.changed.count(), 0);
    }

    void anEditorOwnedByItsHostGoesWithIt() {
        Plot plot = fixturePlot();
        auto* host = new PlotView;
        // The host is passed as the QObject parent, so deleting the host also deletes the editor,
        // here in the middle of a drag, and the QPointer turns null.
        QPointer<PlotMouseEditor> editor = new PlotMouseEditor(
            host, [&] { return &plot; }, host);
        editor->attach();
        editor->mousePress({300, 300}, Qt::LeftButton);
        editor->mouseMove({310, 300});
        delete host;
        QVERIFY(editor.isNull());
    }
};

QTEST_MAIN(TestPlotMouseEditor)
#include "tst_plotmouseeditor.moc"
