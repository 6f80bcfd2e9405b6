// The Modify Plot dialog on a plot of three monthly curves (the second with its own scale on
// the right): what it shows, live format changes, Log and Linear, refused entries, Cancel after
// a refused OK, per-curve styles, deleting curves, and the sample lists.
#include "gui/dialogs.h"
#include "plot/modifyplotdialog.h"
#include "plot/plotsamples.h"
#include "plotdialogtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace pvz;
using namespace pvz::plot;

namespace {

using test::listEntries;
using test::monthlyCurve;
using test::plotBytes;
using test::threeCurvePlot;

// The dialog shown (not modally), so that focus can be checked.
struct Shown {
    Plot plot = threeCurvePlot();
    ModifyPlotDialog dlg{plot};
    Shown() {
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }
};

QColor centrePixel(const QIcon& icon, QSize size) {
    const QImage img = icon.pixmap(size).toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

} // namespace

class TestModifyPlot : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Dialogs::setTestMode(true);
        Dialogs::reset();
    }

    void itShowsTheCurvesAndTheAxesTheyAreDrawnAgainst() {
        Plot plot = threeCurvePlot();
        ModifyPlotDialog dlg(plot);
        QCOMPARE(dlg.windowTitle(), QString("Modify Plot"));
        QCOMPARE(listEntries(dlg.curveList),
                 QStringList({"1. Solar vs. Month", "2. Load vs. Month", "3. Sold vs. Month"}));
        QCOMPARE(dlg.curveList->currentIndex(), 2); // the last curve
        QCOMPARE(dlg.xAxis.minimum->text(), QString("1"));
        QCOMPARE(dlg.xAxis.maximum->text(), QString("12"));
        QCOMPARE(dlg.xAxis.interval->text(), QString("1")); // in the format beside it, F 0
        QCOMPARE(dlg.xAxis.format->currentText(), QString("F"));
        QCOMPARE(dlg.xAxis.fontSize->text(), QString("12"));
        QCOMPARE(dlg.yAxis.maximum->text(), QString("200.0"));
        QCOMPARE(dlg.yAxis.digits->currentText(), QString("1"));
        QVERIFY(dlg.xAxis.linear->isChecked());
        QCOMPARE(selectedNumber(dlg.colourList, -1), 3);
        QCOMPARE(selectedNumber(dlg.symbolList, -1), 3);
        QCOMPARE(selectedNumber(dlg.lineList, -1), int(SolidLine));

        dlg.curveList->setCurrentIndex(1); // the curve with the right-hand scale
        QCOMPARE(dlg.shownYAxis(), LabelRoleRightY);
        QCOMPARE(dlg.yAxis.group->title(), QString("Y-Axis (right)"));
        QCOMPARE(dlg.yAxis.minimum->text(), QString("5.0"));
        QCOMPARE(dlg.yAxis.interval->text(), QString("5.0")); // as the bounds beside it
        QCOMPARE(selectedNumber(dlg.colourList, -1), 2);
    }

    void changingOnlyTheXMaximumReachesEveryCurve() {
        Plot plot = threeCurvePlot();
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<ModifyPlotDialog&>(d);
            dlg.xAxis.maximum->setText("13");
            dlg.xAxis.interval->setText("3");
            dlg.okButton->click();
            return dlg.result();
        });
        QCOMPARE(runModifyPlotDialog(nullptr, plot), ModifyPlotDialog::Outcome::Changed);
        for (const Curve& c : plot.curves) {
            QCOMPARE(c.axis[AxisX].maximum, 13.0);
            QCOMPARE(c.axis[AxisX].majorIntervals, std::int16_t(4));
        }
        QCOMPARE(plot.curves[1].axis[AxisY].maximum, 50.0); // the right-hand axis stays
    }

    void aNewFormatShowsTheBoundsInItAtOnce() {
        Plot plot = threeCurvePlot();
        ModifyPlotDialog dlg(plot);
        dlg.xAxis.format->setCurrentIndex(0); // "E"
        QCOMPARE(dlg.xAxis.minimum->text(), QString("1E+00"));
        QCOMPARE(dlg.xAxis.maximum->text(), QString("1.2E+01")); // reads 12, not the 10 of "1E+01"
        dlg.xAxis.format->setCurrentIndex(1);
        dlg.xAxis.digits->setCurrentIndex(2);
        QCOMPARE(dlg.xAxis.minimum->text(), QString("1.00"));
        QCOMPARE(dlg.xAxis.maximum->text(), QString("12.00"));
        dlg.xAxis.maximum->setText("11.5"); // typed bounds are shown in the next format too
        dlg.xAxis.digits->setCurrentIndex(0);
        // With the decimal a tick label there would need: "12" is half a tick from 11.5.
        QCOMPARE(dlg.xAxis.maximum->text(), QString("11.5"));
        dlg.xAxis.maximum->setText("11.504");
        dlg.xAxis.digits->setCurrentIndex(1);
        QCOMPARE(dlg.xAxis.maximum->text(), QString("11.5"));   // within 2 % of a tick
        QCOMPARE(plotBytes(plot), plotBytes(threeCurvePlot())); // nothing stored before OK
        dlg.okButton->click();
        // The interval 1 left from 1 .. 12 does not divide 1 .. 11.504: nothing is drawn that was not asked.
        QCOMPARE(dlg.message->text(),
                 QString("X axis: the interval 1.0 does not divide the axis into whole parts; the "
                         "nearest that do are 1.05 (10 parts) and 0.955 (11 parts)."));
        QCOMPARE(plotBytes(plot), plotBytes(threeCurvePlot()));
        dlg.xAxis.interval->setText("2.626"); // 4 parts
        dlg.okButton->click();
        QCOMPARE(plot.curves[0].axis[AxisX].maximum, 11.504); // the value typed, not its rounded text
        QCOMPARE(plot.curves[0].axis[AxisX].majorIntervals, std::int16_t(4));
    }

    void logHidesTheIntervalAndLinearShowsItAgain() {
        Plot plot = threeCurvePlot();
        ModifyPlotDialog dlg(plot);
        dlg.show();
        dlg.yAxis.interval->setText("25");
        dlg.yAxis.logarithmic->click();
        QVERIFY(dlg.yAxis.interval->isHidden());
        QVERIFY(dlg.yAxis.intervalLabel->isHidden());
        QCOMPARE(dlg.yAxis.format->currentText(), QString("F"));
        QCOMPARE(dlg.yAxis.digits->currentText(), QString("0"));
        QCOMPARE(dlg.yAxis.minimum->text(), QString("0.0")); // the bounds keep their texts
        dlg.yAxis.linear->click();
        QVERIFY(!dlg.yAxis.interval->isHidden());
        QCOMPARE(dlg.yAxis.interval->text(), QString("25"));
    }

    void refusedEntriesKeepTheDialogOpenWithTheFieldSelected() {
        const struct {
            const char* what;
            QLineEdit* ModifyPlotDialog::AxisControls::*field;
            bool x;
            const char* text;
            bool logarithmic;
        } cases[] = {
            {"log minimum 0", &ModifyPlotDialog::AxisControls::minimum, false, "0", true},
            {"maximum equal to minimum", &ModifyPlotDialog::AxisControls::maximum, true, "1", false},
            {"interval abc", &ModifyPlotDialog::AxisControls::interval, true, "abc", false},
            {"interval 0", &ModifyPlotDialog::AxisControls::interval, false, "0", false},
            {"size 100", &ModifyPlotDialog::AxisControls::fontSize, true, "100", false},
            {"size 5", &ModifyPlotDialog::AxisControls::fontSize, false, "5", false},
            {"size 12a", &ModifyPlotDialog::AxisControls::fontSize, true, "12a", false},
        };
        for (const auto& c : cases) {
            Shown s;
            auto& group = c.x ? s.dlg.xAxis : s.dlg.yAxis;
            if (c.logarithmic) group.logarithmic->click();
            QLineEdit* field = group.*(c.field);
            field->setText(c.text);
            const int beeps = Dialogs::beeps();
            s.dlg.okButton->click();
            QVERIFY2(s.dlg.isVisible(), c.what);
            QCOMPARE(Dialogs::beeps(), beeps + 1);
            QVERIFY2(field->hasFocus(), c.what);
            QCOMPARE(field->selectedText(), QString(c.text));
            QVERIFY(!s.dlg.message->text().isEmpty());
            QCOMPARE(plotBytes(s.plot), plotBytes(threeCurvePlot()));
        }
    }

    // A study's X axis: ten runs from 0 to 1, ticks 1/9 apart. The interval never shows as 0 and
    // reads 1/9 to within 2 % of it in every format; OK keeps the true interval.
    void theIntervalReadsItsValueInEveryFormat() {
        Plot plot = threeCurvePlot();
        for (Curve& c : plot.curves) c.axis[AxisX] = {false, true, 0, 1, 9, 0, {FixedDecimal, 1}, 0, {}};
        ModifyPlotDialog dlg(plot);
        const char* shown[] = {"0.11", "0.11", "0.11", "0.111"};
        for (int digits = 0; digits <= 3; ++digits) {
            dlg.xAxis.digits->setCurrentIndex(digits);
            QCOMPARE(dlg.xAxis.interval->text(), QString(shown[digits]));
            QCOMPARE(dlg.xAxis.minimum->text(), QString(digits == 0 ? "0" : "0." + QString(digits, '0')));
        }
        dlg.xAxis.digits->setCurrentIndex(0);
        dlg.okButton->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(plot.curves[0].axis[AxisX].majorIntervals, std::int16_t(9));
        QCOMPARE(plot.curves[0].axis[AxisX].labelFormat, (NumberFormat{FixedDecimal, 0}));
    }

    // OK with nothing changed changes nothing the case keeps: the window is told the plot is as
    // it was (no changed mark for the case). A format changed and changed back is no change either;
    // a real change is one.
    void okWithoutAChangeLeavesThePlotUnchanged() {
        const struct {
            const char* what;
            std::function<void(ModifyPlotDialog&)> edit;
            ModifyPlotDialog::Outcome outcome;
        } cases[] = {
            {"nothing", [](ModifyPlotDialog&) {}, ModifyPlotDialog::Outcome::Unchanged},
            {"another curve looked at",
             [](ModifyPlotDialog& d) { d.curveList->setCurrentIndex(0); },
             ModifyPlotDialog::Outcome::Unchanged},
            {"a format changed and changed back",
             [](ModifyPlotDialog& d) {
                 d.yAxis.digits->setCurrentIndex(4);
                 d.yAxis.digits->setCurrentIndex(1);
             },
             ModifyPlotDialog::Outcome::Unchanged},
            {"the same text typed again",
             [](ModifyPlotDialog& d) { d.xAxis.maximum->setText(d.xAxis.maximum->text()); },
             ModifyPlotDialog::Outcome::Unchanged},
            {"a colour", [](ModifyPlotDialog& d) { selectNumber(d.colourList, 9); },
             ModifyPlotDialog::Outcome::Changed},
            {"grid lines", [](ModifyPlotDialog& d) { d.xAxis.gridLines->setChecked(true); },
             ModifyPlotDialog::Outcome::Changed},
        };
        for (const auto& c : cases) {
            Plot plot = threeCurvePlot();
            const auto before = plotBytes(plot);
            ModifyPlotDialog dlg(plot);
            c.edit(dlg);
            dlg.okButton->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY2(dlg.outcome() == c.outcome, c.what);
            if (c.outcome == ModifyPlotDialog::Outcome::Unchanged) QVERIFY2(plotBytes(plot) == before, c.what);
        }
    }

    // Narrow axes far from 0 that labels tell apart are taken: 123456789.123 .. 123456789.124 by
    // a third of its range, 1e12 .. 1e12 + 1 in 7 parts.
    void narrowAxesFarFromZeroAreTaken() {
        const struct {
            double minimum, maximum;
            const char* minimumText;
            const char* maximumText;
            const char* interval;
            int parts;
        } cases[] = {
            {123456789.123, 123456789.124, "123456789.123", "123456789.124", "0.000333333333333", 3},
            {123456789.123, 123456789.124, "123456789.123", "123456789.124", "0.00025", 4},
            {1e12, 1e12 + 1, "1000000000000", "1000000000001", "0.142857142857", 7},
        };
        for (const auto& c : cases) {
            Plot plot = threeCurvePlot();
            ModifyPlotDialog dlg(plot);
            dlg.yAxis.minimum->setText(c.minimumText);
            dlg.yAxis.maximum->setText(c.maximumText);
            dlg.yAxis.interval->setText(c.interval);
            dlg.okButton->click();
            QVERIFY2(dlg.result() == QDialog::Accepted, qPrintable(dlg.message->text()));
            const CurveAxis& y = plot.curves[0].axis[AxisY];
            QCOMPARE(y.minimum, c.minimum);
            QCOMPARE(y.maximum, c.maximum);
            QCOMPARE(y.majorIntervals, std::int16_t(c.parts));
            QVERIFY(axesWithoutLabels(plot).empty());
        }
    }

    // Fields show values past the digits of a double in exponent form, as labels do: no 300
    // digits for 1e-300, no noise digits for huge bounds. The refusal of an interval quotes the
    // nearest intervals so too.
    void longValuesShowInExponentForm() {
        Plot tiny = threeCurvePlot();
        for (Curve& c : tiny.curves) {
            c.axis[AxisX].minimum = 0;
            c.axis[AxisX].maximum = 1e-300;
            c.axis[AxisX].majorIntervals = 5;
            c.axis[AxisX].labelFormat = {FixedDecimal, 0};
        }
        {
            ModifyPlotDialog dlg(tiny);
            QCOMPARE(dlg.xAxis.minimum->text(), QString("0"));
            QCOMPARE(dlg.xAxis.maximum->text(), QString("1E-300"));
            QCOMPARE(dlg.xAxis.interval->text(), QString("2E-301"));
            dlg.okButton->click();
            QCOMPARE(dlg.outcome(), ModifyPlotDialog::Outcome::Unchanged);
        }
        Plot huge = threeCurvePlot();
        ModifyPlotDialog dlg(huge);
        dlg.yAxis.minimum->setText("1e35");
        dlg.yAxis.maximum->setText("1e37");
        dlg.yAxis.interval->setText("1e36");
        dlg.okButton->click();
        QCOMPARE(dlg.message->text(),
                 QString("Y axis: the interval 1e36 does not divide the axis into whole parts; the nearest "
                         "that do are 1.1E+36 (9 parts) and 9.9E+35 (10 parts)."));
        dlg.yAxis.interval->setText("1.1E+36");
        dlg.okButton->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        ModifyPlotDialog again(huge);
        QCOMPARE(again.yAxis.minimum->text(), QString("1E+35"));
        QCOMPARE(again.yAxis.maximum->text(), QString("1E+37"));
        QCOMPARE(again.yAxis.interval->text(), QString("1.1E+36"));
    }

    // The bounds its message names are the bounds it takes.
    void aBoundOf1e99IsRefusedAsTheMessageSays() {
        Shown s;
        s.dlg.yAxis.maximum->setText("1e99");
        s.dlg.okButton->click();
        QVERIFY(s.dlg.isVisible());
        QCOMPARE(s.dlg.message->text(), QString("Y axis: the maximum must lie above -1e99 and below 1e99."));
        s.dlg.yAxis.maximum->setText("9.9e98");
        s.dlg.yAxis.interval->setText("9.9e97");
        s.dlg.okButton->click();
        QCOMPARE(s.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(s.plot.curves[0].axis[AxisY].maximum, 9.9e98);
    }

    void logOnACurveWithAZeroMonthIsRefused() {
        Shown s;
        s.plot.curves[0].y[3] = 0;
        s.dlg.yAxis.minimum->setText("1");
        s.dlg.yAxis.logarithmic->click();
        s.dlg.okButton->click();
        QVERIFY(s.dlg.isVisible());
        QVERIFY(s.dlg.yAxis.logarithmic->hasFocus());
        QVERIFY(s.dlg.message->text().contains("curve 1"));
        QVERIFY(!s.plot.curves[0].axis[AxisY].logarithmic);
    }

    void aRefusalOnTheOtherYAxisShowsThatAxis() {
        Shown s;
        s.dlg.selectCurve(1);
        s.dlg.yAxis.fontSize->setText("3");
        s.dlg.selectCurve(0);
        QCOMPARE(s.dlg.shownYAxis(), LabelRoleLeftY);
        s.dlg.okButton->click();
        QCOMPARE(s.dlg.shownYAxis(), LabelRoleRightY);
        QCOMPARE(s.dlg.curveList->currentIndex(), 1);
        QVERIFY(s.dlg.yAxis.fontSize->hasFocus());
        QCOMPARE(s.dlg.yAxis.fontSize->text(), QString("3"));
    }

    void cancelAfterAPartlyRefusedOkRestoresEveryField() {
        Plot plot = threeCurvePlot();
        const auto before = plotBytes(plot);
        Dialogs::setNextDialogHandler([](QDialog& d) {
            auto& dlg = static_cast<ModifyPlotDialog&>(d);
            dlg.xAxis.fontSize->setText("20");     // valid
            dlg.xAxis.gridLines->setChecked(true); // valid
            dlg.lineList->setCurrentIndex(3);      // valid
            dlg.yAxis.minimum->setText("abc");     // refused
            dlg.okButton->click();
            dlg.yAxis.minimum->setText("1");
            dlg.yAxis.fontSize->setText("200"); // refused again
            dlg.okButton->click();
            dlg.cancelButton->click();
            return dlg.result();
        });
        QCOMPARE(runModifyPlotDialog(nullptr, plot), ModifyPlotDialog::Outcome::Cancelled);
        QCOMPARE(plotBytes(plot), before);
        QCOMPARE(plot.labelFont[LabelRoleX].size, 12);
    }

    void eachCurveKeepsTheStyleChosenForIt() {
        Plot plot = threeCurvePlot();
        ModifyPlotDialog dlg(plot);
        dlg.selectCurve(0);
        selectNumber(dlg.lineList, DottedLine);
        selectNumber(dlg.symbolList, 14);
        selectNumber(dlg.colourList, 15);
        dlg.smoothing->setChecked(true);
        dlg.selectCurve(2);
        selectNumber(dlg.colourList, 9);
        dlg.okButton->click();
        QCOMPARE(dlg.outcome(), ModifyPlotDialog::Outcome::Changed);
        QCOMPARE(curveStyleOf(plot.curves[0]), (CurveStyle{DottedLine, 14, 15, true}));
        QCOMPARE(curveStyleOf(plot.curves[1]), (CurveStyle{SolidLine, 2, 2, false}));
        QCOMPARE(curveStyleOf(plot.curves[2]), (CurveStyle{SolidLine, 3, 9, false}));
    }

    void deletingCurves() {
        Plot plot = threeCurvePlot();
        {
            ModifyPlotDialog dlg(plot);
            dlg.selectCurve(0);
            dlg.deleteButton->click();
            QCOMPARE(dlg.outcome(), ModifyPlotDialog::Outcome::Changed);
        }
        QCOMPARE(plot.curves.size(), std::size_t(2));
        QCOMPARE(plot.curves[0].axis[AxisY].title.utf8(), std::string("Load"));
        QCOMPARE(plot.curves[0].number, std::int16_t(1));
        QCOMPARE(plot.curves[1].number, std::int16_t(2));
        for (const TextItem& t : plot.texts)
            if (t.legendOf > 0) QCOMPARE(t.text, plot.curveNumbered(t.legendOf)->axis[AxisY].title);

        Plot single = *makePlot({monthlyCurve("Solar", 1)}, MonthlyPlot, "Plot 2", nullptr);
        const auto before = plotBytes(single);
        ModifyPlotDialog dlg(single);
        dlg.deleteButton->click();
        QCOMPARE(dlg.outcome(), ModifyPlotDialog::Outcome::RemovePlot);
        QCOMPARE(plotBytes(single), before); // the caller removes it
    }

    void theListsAreDrawnWithThePlotsColoursLinesAndSymbols() {
        Plot plot = threeCurvePlot();
        ModifyPlotDialog dlg(plot);
        QCOMPARE(dlg.colourList->count(), 16);
        const QSize colourSize = dlg.colourList->iconSize();
        for (int n = 0; n < 16; ++n)
            QCOMPARE(centrePixel(dlg.colourList->itemIcon(n), colourSize), plotQColor(n));
        QCOMPARE(centrePixel(dlg.colourList->itemIcon(15), colourSize), QColor(255, 255, 0));
        QCOMPARE(dlg.lineList->itemText(0), QString("None"));
        QCOMPARE(dlg.lineList->count(), 5);
        QCOMPARE(centrePixel(dlg.lineList->itemIcon(1), dlg.lineList->iconSize()), QColor(Qt::black));
        QCOMPARE(dlg.symbolList->itemText(0), QString("None"));
        QCOMPARE(dlg.symbolList->count(), 16);
        // A filled square is black at its centre, an open one white.
        QCOMPARE(centrePixel(dlg.symbolList->itemIcon(9), dlg.symbolList->iconSize()), QColor(Qt::black));
        QCOMPARE(centrePixel(dlg.symbolList->itemIcon(2), dlg.symbolList->iconSize()), QColor(Qt::white));
    }
};

QTEST_MAIN(TestModifyPlot)
#include "tst_modifyplotdialog.moc"
