// The monthly plot set-up "Plot Monthly Information": its list, the suggestions it makes as
// quantities are picked, the state of OK, the format lists, and the curves OK hands over.
#include "engine/performance.h"
#include "model/casefile.h"
#include "model/casesetup.h"
#include "model/uihooks.h"
#include "output/performanceresults.h"
#include "plot/monthlyplotdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace pvz;

namespace {

QStringList texts(const QListWidget* list) {
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

// Results whose month totals of column c run from 100 c + 12 (Jan) .. ; the solar energy from
// 212 to 687.
struct Fixture {
    Fixture() {
        setUiHooks(&hooks);
        st.calc.systemType = 1;
        st.run.resultsValid = true;
        for (std::size_t m = 1; m <= 12; ++m) {
            for (int c = 1; c <= 6; ++c) st.perf.hourly[m][0][c] = 100.0 * c + static_cast<double>(m);
            st.perf.hourly[m][0][1] = 212 + (687 - 212) * static_cast<double>(m - 1) / 11;
            st.loc.weather.horizontalRadiation[m] = 10000 + 1000.0 * static_cast<double>(m);
            st.loc.weather.meanTemperature[m] = static_cast<double>(m);
            st.loc.weather.groundReflectance[m] = 0.2;
        }
    }
    ~Fixture() { setUiHooks(nullptr); }

    AppState st;
    RecordingUiHooks hooks;
};

void pick(MonthlyPlotDialog& d, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QListWidget* list = d.QuantityList;
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

} // namespace

class TestMonthlyPlotDialog : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingPickedAndOkDisabled() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        QCOMPARE(d.windowTitle(), QString("Plot Monthly Information"));
        d.activate();
        QCOMPARE(texts(d.QuantityList), QStringList({"Solar", "Efficiency", "Load", "f", "Sell", "Buy"}));
        QVERIFY(d.QuantityList->selectedItems().isEmpty());
        QVERIFY(!d.OkButton->isEnabled());
        QVERIFY(d.MinimumField->text().isEmpty());
        QVERIFY(d.MaximumField->text().isEmpty());
        QCOMPARE(d.IntervalField->text(), QString("5.00")); // in the format beside it, F 2
        QVERIFY(d.ResultsSource->isChecked());

        // The source is remembered between showings; each showing starts with nothing picked.
        d.WeatherSource->click();
        QCOMPARE(texts(d.QuantityList), QStringList({"Hor. Solar", "Amb. Temp.", "Ground Reflec."}));
        d.QuantityList->item(1)->setSelected(true);
        d.activate();
        QVERIFY(d.WeatherSource->isChecked());
        QCOMPARE(d.QuantityList->count(), 3);
        QVERIFY(d.QuantityList->selectedItems().isEmpty());
        QVERIFY(!d.OkButton->isEnabled());
        d.ResultsSource->click();
        QCOMPARE(d.QuantityList->count(), 6);
        fx.st.calc.systemType = 2;
        d.activate();
        QCOMPARE(d.QuantityList->item(4)->text(), QString("Excess"));
    }

    void pickingSolarSuggestsRoundedLimits() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 0);
        QVERIFY(d.OkButton->isEnabled());
        QCOMPARE(d.MinimumField->text(), QString("200"));
        QCOMPARE(d.MaximumField->text(), QString("700"));
        QCOMPARE(d.IntervalField->text(), QString("100")); // in the format the labels take
        QCOMPARE(d.StyleList->currentText(), QString("F"));
        QCOMPARE(d.DigitsList->currentText(), QString("0"));

        // "E" shows the suggested limits in exponent form, "F" fixed again.
        d.StyleList->setCurrentIndex(0);
        QCOMPARE(d.MinimumField->text(),
                 QString::fromStdString(formatReal(200, NumberFormat{FloatDecimal, 0})));
        d.MaximumField->setText("typed");
        d.StyleList->setCurrentIndex(1);
        QCOMPARE(d.MaximumField->text(), QString("700"));

        // Unpicking the last quantity empties the limits and disables OK.
        pick(d, 0);
        QVERIFY(!d.OkButton->isEnabled());
        QVERIFY(d.MinimumField->text().isEmpty());
    }

    // A quantity added with Ctrl: once Ctrl is released the suggested range covers it too.
    void aCtrlSelectionIsSuggestedForOnceCtrlIsReleased() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 1); // efficiency, 201 .. 212
        QCOMPARE(d.MinimumField->text(), QString("200"));
        pick(d, 5, Qt::ControlModifier);                  // buy, 601 .. 612
        QCOMPARE(d.MinimumField->text(), QString("200")); // waiting while Ctrl is held
        // As X11 reports it, the release still carries the Ctrl modifier.
        QTest::keyRelease(d.QuantityList, Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(d.MinimumField->text(), QString("200"));
        QVERIFY(d.MaximumField->text().toDouble() >= 612);
        QVERIFY(d.okClicked());
        const std::vector<plot::Curve> curves = d.takeCurves();
        QCOMPARE(curves.size(), std::size_t(2));
        for (const plot::Curve& c : curves)
            for (double y : c.y)
                QVERIFY(y >= curves[0].axis[plot::AxisY].minimum && y <= curves[0].axis[plot::AxisY].maximum);
    }

    // Before a calculation the weather data is offered, the calculated performance disabled; the
    // source the user chose comes back with valid results.
    void withoutResultsOnlyTheWeatherIsOffered() {
        Fixture fx;
        fx.st.run.resultsValid = false;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        QVERIFY(!d.ResultsSource->isEnabled());
        QVERIFY(d.WeatherSource->isChecked());
        QCOMPARE(texts(d.QuantityList), QStringList({"Hor. Solar", "Amb. Temp.", "Ground Reflec."}));
        d.show();
        pick(d, 1);
        QVERIFY(d.okClicked());
        QCOMPARE(d.takeCurves().at(0).y.at(4), 5.0); // May's mean temperature

        fx.st.run.resultsValid = true;
        d.activate();
        QVERIFY(d.ResultsSource->isEnabled() && d.ResultsSource->isChecked());
        QCOMPARE(d.QuantityList->count(), 6);
    }

    // OK follows every change of the selection, also one made with Ctrl held, while the
    // suggestions wait for the selection to be complete.
    void okFollowsASelectionMadeWithCtrl() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 0, Qt::ControlModifier);
        QVERIFY(d.QuantityList->item(0)->isSelected());
        QVERIFY(d.OkButton->isEnabled());
        QVERIFY(d.MinimumField->text().isEmpty());
        pick(d, 0, Qt::ControlModifier);
        QVERIFY(!d.QuantityList->item(0)->isSelected());
        QVERIFY(!d.OkButton->isEnabled());
        // OK asked for all the same (a keyboard shortcut, a direct call) refuses to plot nothing.
        const int beeps = fx.hooks.beeps;
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.hooks.beeps, beeps + 1);
        QVERIFY(d.takeCurves().empty());
        QVERIFY(d.result() != QDialog::Accepted);
    }

    void constantQuantityIsRefusedAtItsMaximum() {
        Fixture fx;
        for (std::size_t m = 1; m <= 12; ++m) fx.st.perf.hourly[m][0][2] = 12.5;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 1);
        QCOMPARE(d.MinimumField->text(), QString("12.50"));
        QCOMPARE(d.MaximumField->text(), QString("12.50"));
        QVERIFY(!d.okClicked());
        QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.MaximumField));
        QCOMPARE(d.MaximumField->selectedText(), QString("12.50"));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Y axis: the maximum must be greater than the minimum."));
        QVERIFY(d.result() != QDialog::Accepted);
    }

    // Limits and the interval never show as 0 in a coarser format and read their values as the
    // labels read their ticks; OK takes the suggested limits, not their texts.
    void aCoarseFormatShowsTheLimitsReadably() {
        Fixture fx;
        for (std::size_t m = 1; m <= 12; ++m)
            fx.st.perf.hourly[m][0][2] = 0.2 + 0.1 * static_cast<double>(m - 1) / 11;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 1);
        QCOMPARE(d.MinimumField->text(), QString("0.20"));
        QCOMPARE(d.MaximumField->text(), QString("0.40"));
        QCOMPARE(d.IntervalField->text(), QString("0.04"));
        d.DigitsList->setCurrentIndex(0);
        QCOMPARE(d.MinimumField->text(), QString("0.2"));
        QCOMPARE(d.MaximumField->text(), QString("0.4"));
        QCOMPARE(d.IntervalField->text(), QString("0.04"));
        QVERIFY(d.okClicked());
        const std::vector<plot::Curve> curves = d.takeCurves();
        QCOMPARE(curves[0].axis[plot::AxisY].minimum, 0.2);
        QCOMPARE(curves[0].axis[plot::AxisY].maximum, 0.4);
        QCOMPARE(curves[0].axis[plot::AxisY].majorIntervals, std::int16_t(5));
    }

    // The bounds its message names are the bounds it takes: up to 9e98, not 1e99.
    void aMaximumOf1e99IsRefusedAsTheMessageSays() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 2);
        d.MinimumField->setText("590");
        d.MaximumField->setText("1e99");
        d.IntervalField->setText("1e98");
        QVERIFY(!d.okClicked());
        QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.MaximumField));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Y axis: the maximum must lie above -1e99 and below 1e99."));
        d.MaximumField->setText("9e98");
        QVERIFY(d.okClicked());
        QCOMPARE(d.takeCurves()[0].axis[plot::AxisY].maximum, 9e98);
    }

    void twoQuantitiesGiveTwoCurvesOnTheFirstRange() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        pick(d, 0);
        pick(d, 2);
        // The suggestion covers both; the first curve's range is what is typed.
        d.MinimumField->setText("200");
        d.MaximumField->setText("700");
        d.IntervalField->setText("100");
        d.GridLinesBox->setChecked(true);
        QVERIFY(d.okClicked());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const std::vector<plot::Curve> curves = d.takeCurves();
        QCOMPARE(curves.size(), std::size_t(2));
        QCOMPARE(curves[0].number, 1);
        QCOMPARE(curves[1].number, 2);
        QCOMPARE(curves[1].colour, 2);
        QCOMPARE(curves[1].symbol, 2);
        QCOMPARE(curves[1].axis[plot::AxisY].minimum, 200.0);
        QCOMPARE(curves[1].axis[plot::AxisY].maximum, 700.0);
        QCOMPARE(curves[1].axis[plot::AxisY].majorIntervals, std::int16_t(5));
        QCOMPARE(curves[0].axis[plot::AxisY].title.utf8(), std::string("Solar  [kW-hrs]"));
        QVERIFY(curves[0].axis[plot::AxisX].gridLines);
        QVERIFY(d.takeCurves().empty()); // handed over once
    }

    void logAxisNamesTheMonthOfAZero() {
        Fixture fx;
        fx.st.perf.hourly[7][0][5] = 0;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        d.LogAxis->click();
        QVERIFY(!d.IntervalField->isVisible());
        pick(d, 4);
        // No range is suggested that the axis could not show; the dialog says why.
        QVERIFY(d.MinimumField->text().isEmpty());
        QVERIFY(d.MaximumField->text().isEmpty());
        QVERIFY(d.NoteLabel->isVisible());
        QCOMPARE(d.NoteLabel->text(), QString("Sell in Jul is 0 kW-hrs: a log axis shows values above 0 only."));
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("Log of zero or negative number in point 7: Sell in Jul is 0 kW-hrs."));
        QVERIFY(d.result() != QDialog::Accepted);
        // On a linear axis the same pick has its range, and the note goes.
        d.LinearAxis->click();
        QVERIFY(!d.NoteLabel->isVisible());
        QVERIFY(!d.MinimumField->text().isEmpty());
        QVERIFY(d.okClicked());
    }

    // A suggestion depends on the quantities picked and the scale alone: whatever was picked,
    // on whichever scale and source, before the dialog was opened again (or before the scale was
    // switched), the fields, the format and the note are those of a first pick. Fairbanks'
    // temperatures rule out a log axis.
    void everySuggestionIsTheSameAfterAnyEarlierPick() {
        Fixture fx;
        std::string error;
        QVERIFY(readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", fx.st, error));
        prepareCaseForCalculation(fx.st);
        QVERIFY(runPerformanceCalculation(fx.st, error));
        fx.st.run.resultsValid = true;
        const double fairbanks[12] = {-19.3, -15.4, -10.3, 0.7, 10.6, 15.9, 16.8, 14.2, 6.7, -3.1, -17.7, -19.3};
        for (std::size_t m = 1; m <= 12; ++m) fx.st.loc.weather.meanTemperature[m] = fairbanks[m - 1];
        struct Pick {
            plot::MonthlySource source;
            int quantity;
            bool log;
        };
        std::vector<Pick> picks;
        for (const auto source : {plot::MonthlySource::Results, plot::MonthlySource::Weather})
            for (int q = 0; q < static_cast<int>(plot::monthlyQuantities(fx.st, source).size()); ++q)
                for (const bool log : {false, true}) picks.push_back({source, q, log});
        auto make = [&](MonthlyPlotDialog& d, const Pick& p) {
            d.activate();
            d.show();
            (p.source == plot::MonthlySource::Results ? d.ResultsSource : d.WeatherSource)->click();
            (p.log ? d.LogAxis : d.LinearAxis)->click();
            pick(d, p.quantity);
        };
        auto shown = [](const MonthlyPlotDialog& d) {
            return QStringList{d.MinimumField->text(), d.MaximumField->text(),
                               d.LogAxis->isChecked() ? QString("-") : d.IntervalField->text(),
                               d.StyleList->currentText(), d.DigitsList->currentText(),
                               d.NoteLabel->isVisible() ? d.NoteLabel->text() : QString()};
        };
        std::vector<QStringList> first;
        for (const Pick& p : picks) {
            MonthlyPlotDialog d(fx.st);
            make(d, p);
            first.push_back(shown(d));
        }
        // The Fairbanks temperatures on a log axis: no limits, a note naming January.
        const auto temperatureLog = std::find_if(picks.begin(), picks.end(), [](const Pick& p) {
            return p.source == plot::MonthlySource::Weather && p.quantity == 1 && p.log;
        });
        const QStringList& ruledOut = first[static_cast<std::size_t>(temperatureLog - picks.begin())];
        QCOMPARE(ruledOut[0], QString());
        QCOMPARE(ruledOut[5], QString("Amb. Temp. in Jan is -19.3 °C: a log axis shows values above 0 only."));

        MonthlyPlotDialog d(fx.st); // one dialog, reused as the program reuses it
        for (std::size_t i = 0; i < picks.size(); ++i)
            for (std::size_t j = 0; j < picks.size(); ++j) {
                const QString what = QString("pick %1 after pick %2").arg(i).arg(j);
                make(d, picks[j]);
                d.okClicked(); // accepted or refused: the dialog is opened again
                fx.hooks.boxes.clear();
                make(d, picks[i]);
                QVERIFY2(shown(d) == first[i], qPrintable(what + ": " + shown(d).join(" / ") + " instead of " +
                                                           first[i].join(" / ")));
            }
        // A pick switched to the other scale shows what a pick on that scale shows.
        for (std::size_t i = 0; i < picks.size(); ++i) {
            make(d, picks[i]);
            (picks[i].log ? d.LinearAxis : d.LogAxis)->click();
            const std::size_t other = picks[i].log ? i - 1 : i + 1;
            QVERIFY2(shown(d) == first[other],
                     qPrintable(QString("pick %1 switched: ").arg(i) + shown(d).join(" / ")));
        }
    }

    void logThenLinearGivesTheFormatListsBack() {
        Fixture fx;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        d.StyleList->setCurrentIndex(0);
        d.DigitsList->setCurrentIndex(4);
        d.LogAxis->click();
        QCOMPARE(d.StyleList->currentText(), QString("F"));
        QCOMPARE(d.DigitsList->currentText(), QString("0"));
        QVERIFY(!d.IntervalLabel->isVisible());
        d.LinearAxis->click();
        QCOMPARE(d.StyleList->currentText(), QString("E"));
        QCOMPARE(d.DigitsList->currentText(), QString("4"));
        QVERIFY(d.IntervalField->isVisible());
    }

    // What the dialog suggests it accepts, for every quantity of the default case on either scale:
    // picked on the scale, or picked on the other scale (after another quantity) and the scale
    // switched then. A log axis refuses only data that has no logarithm, and names its month.
    void everySuggestionIsAccepted() {
        Fixture fx;
        std::string error;
        QVERIFY(readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", fx.st, error));
        prepareCaseForCalculation(fx.st);
        QVERIFY(runPerformanceCalculation(fx.st, error));
        int accepted = 0;
        for (const plot::MonthlySource source :
             {plot::MonthlySource::Results, plot::MonthlySource::Weather}) {
            const std::vector<plot::MonthlyQuantity> all = plot::monthlyQuantities(fx.st, source);
            for (std::size_t q = 0; q < all.size(); ++q)
                for (const bool log : {false, true})
                    for (const bool switched : {false, true}) {
                        const QString what = QString("%1 %2%3")
                                                 .arg(QString::fromStdString(all[q].name))
                                                 .arg(log ? "log" : "linear")
                                                 .arg(switched ? " after a switch" : "");
                        MonthlyPlotDialog d(fx.st);
                        d.activate();
                        d.show();
                        (source == plot::MonthlySource::Results ? d.ResultsSource : d.WeatherSource)->click();
                        const bool startLog = switched ? !log : log;
                        (startLog ? d.LogAxis : d.LinearAxis)->click();
                        if (switched) {
                            const int other = static_cast<int>((q + 1) % all.size());
                            pick(d, other);
                            pick(d, other);
                        }
                        pick(d, static_cast<int>(q));
                        if (switched) (log ? d.LogAxis : d.LinearAxis)->click();
                        fx.hooks.boxes.clear();
                        int firstWithoutLog = 0;
                        for (int m = 12; m >= 1; --m)
                            if (!(all[q].values[static_cast<std::size_t>(m)] > 0)) firstWithoutLog = m;
                        const QString shown = d.MinimumField->text() + " / " + d.MaximumField->text() +
                                              " / " + d.IntervalField->text();
                        if (log && firstWithoutLog > 0) {
                            QVERIFY2(d.MinimumField->text().isEmpty(), qPrintable(what));
                            QVERIFY2(d.NoteLabel->isVisible(), qPrintable(what));
                            QVERIFY2(!d.okClicked(), qPrintable(what));
                            QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
                            QVERIFY2(QString::fromStdString(fx.hooks.boxes[0].text)
                                         .startsWith(QString("Log of zero or negative number in point %1: %2 in ")
                                                         .arg(firstWithoutLog)
                                                         .arg(QString::fromStdString(all[q].name))),
                                     fx.hooks.boxes[0].text.c_str());
                            continue;
                        }
                        const bool ok = d.okClicked();
                        QVERIFY2(ok, qPrintable(what + ": " + shown + ": " +
                                                QString::fromStdString(fx.hooks.boxes.empty()
                                                                           ? std::string()
                                                                           : fx.hooks.boxes[0].text)));
                        const plot::CurveAxis y = d.takeCurves().at(0).axis[plot::AxisY];
                        QCOMPARE(y.logarithmic, log);
                        QVERIFY2(!log || y.minimum > 0, qPrintable(what + ": " + shown));
                        ++accepted;
                    }
        }
        QVERIFY(accepted >= 24);
    }

    void missingWeatherMonthIsNamed() {
        Fixture fx;
        fx.st.loc.weather.horizontalRadiation[11] = -999;
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        d.WeatherSource->click();
        pick(d, 0);
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(
            fx.hooks.boxes[0].text,
            std::string("The location has no Hor. Solar value for Nov (-999): the month cannot be plotted."));
    }

    // The default case: a monthly plot of every results column has twelve points that the results
    // grid shows as its month totals.
    void defaultCaseCurvesAreTheGridsMonthTotals() {
        Fixture fx;
        std::string error;
        QVERIFY(readCaseFile(std::string(PVZ_PROGRAM_DIR) + "/Defaults.PVZ", fx.st, error));
        prepareCaseForCalculation(fx.st);
        QVERIFY(runPerformanceCalculation(fx.st, error));
        MonthlyPlotDialog d(fx.st);
        d.activate();
        d.show();
        for (int q = 0; q < 6; ++q) pick(d, q);
        QVERIFY(d.okClicked());
        const std::vector<plot::Curve> curves = d.takeCurves();
        QCOMPARE(curves.size(), std::size_t(6));
        const std::array<NumberFormat, 7> forms = performanceColumnFormats();
        for (int q = 1; q <= 6; ++q) {
            const plot::Curve& c = curves[static_cast<std::size_t>(q - 1)];
            QCOMPARE(c.pointCount(), 12);
            for (int m = 1; m <= 12; ++m) {
                QCOMPARE(c.y[static_cast<std::size_t>(m - 1)],
                         fx.st.perf.hourly[static_cast<std::size_t>(m)][0][q]);
                QCOMPARE(
                    formatValue(c.y[static_cast<std::size_t>(m - 1)], forms[static_cast<std::size_t>(q)]),
                    performanceCell(fx.st, forms, 0, m, q));
            }
        }
    }
};

QTEST_MAIN(TestMonthlyPlotDialog)
#include "tst_monthlyplotdialog.moc"
