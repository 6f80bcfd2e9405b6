// The parametric study dialog "Plot": the rows it offers and their bounds, the checks of the
// bounds, the study OK runs and the curve it hands over, and what a failed run leaves behind.
#include "casefixture.h"
#include "model/calcmath.h"
#include "model/messages.h"
#include "model/uihooks.h"
#include "plot/parametricstudydialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace pvz;

namespace {

int rowOf(const QListWidget* list, const QString& start) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(start)) return i;
    return -1;
}

// A utility-interface case with a flat-plate array, its rows remembering the bounds 0.1 .. 0.9.
struct Fixture {
    explicit Fixture(bool economics = true) : st(testfix::makeCase(1, 1, economics)) {
        setUiHooks(&hooks);
        rows = plot::studyRows(*st);
        for (plot::StudyRow& r : rows) {
            r.low = 0.1;
            r.high = 0.9;
        }
    }
    ~Fixture() { setUiHooks(nullptr); }

    std::unique_ptr<AppState> st;
    std::vector<plot::StudyRow> rows;
    RecordingUiHooks hooks;
};

QWidget* focused(const QDialog& d) {
    return d.focusWidget();
}

} // namespace

class TestParametricStudyDialog : public QObject {
    Q_OBJECT
private slots:
    void listsTheNumberRowsWithTheirBounds() {
        Fixture fx(false);
        fx.rows[1].low = 0.08;
        fx.rows[1].high = 0.16;
        ParametricStudyDialog d(*fx.st);
        QCOMPARE(d.windowTitle(), QString("Plot"));
        d.activate(fx.rows);
        QCOMPARE(d.ParameterList->count(), 10);
        QCOMPARE(d.ParameterList->item(0)->text(), QString("Cell temperature at NOCT conditions"));
        QCOMPARE(d.ParameterList->currentRow(), 0);
        // 0.1 .. 0.9 are no cell temperatures the case calculates with: bounds around the
        // present 45 °C are offered instead, in the row's display format (one decimal).
        QCOMPARE(d.LowField->text(), QString("22.5"));
        QCOMPARE(d.HighField->text(), QString("67.5"));
        d.ParameterList->setCurrentRow(1);
        QCOMPARE(d.LowField->text(), QString("0.080"));
        QCOMPARE(d.HighField->text(), QString("0.160"));
        // Without economics there are no life-cycle savings to plot.
        QVERIFY(d.OutputButtons[0]->isChecked());
        QVERIFY(!d.OutputButtons[4]->isEnabled());
        QVERIFY(d.SymbolsBox->isChecked());
        QVERIFY(d.GridLinesBox->isChecked());
        QVERIFY(!d.SplineBox->isChecked());
    }

    void refusesBoundsItCannotUse() {
        Fixture fx;
        ParametricStudyDialog d(*fx.st);
        int runs = 0;
        d.setCalculation([&](AppState& s, std::string& e) { return ++runs > 0 && calculateCase(s, e); });
        d.activate(fx.rows);
        d.ParameterList->setCurrentRow(rowOf(d.ParameterList, "Array reference efficiency"));
        runs = 0; // the bounds offered were tried

        // Unreadable: refused with the reason Modify Plot gives.
        d.LowField->setText("0,1");
        QVERIFY(!d.okClicked());
        QCOMPARE(focused(d), static_cast<QWidget*>(d.LowField));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text, std::string("The low value must be a number."));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        fx.hooks.boxes.clear();

        // A bound other than 0 that would be held as 0 is refused, not taken as 0.
        d.LowField->setText("1e-5000");
        d.HighField->setText("0.5");
        QVERIFY(!d.okClicked());
        QCOMPARE(focused(d), static_cast<QWidget*>(d.LowField));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text,
                 std::string("This value is too close to 0 to be stored: it would be kept as 0."));
        fx.hooks.boxes.clear();

        // Outside the row's range: the row's own message under "Error", as the system window
        // gives it (not "must be >= 0.0000E+00 ..." under "Parameter Input Error").
        d.LowField->setText(" 0.1 ");
        d.HighField->setText("1.5");
        QVERIFY(!d.okClicked());
        QCOMPARE(focused(d), static_cast<QWidget*>(d.HighField));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].kind, int(MsgError));
        QCOMPARE(messageCaption(fx.hooks.boxes[0].kind), std::string_view("Error"));
        QCOMPARE(fx.hooks.boxes[0].text, std::string("This parameter must be > 0 and <= 1"));

        // Low not below high: the high value is refused.
        d.HighField->setText("0.1");
        QVERIFY(!d.okClicked());
        QCOMPARE(focused(d), static_cast<QWidget*>(d.HighField));
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(2));
        QCOMPARE(fx.hooks.boxes[1].text, std::string("The high value must be greater than the low value."));
        QCOMPARE(runs, 0);
        QVERIFY(d.result() != QDialog::Accepted);

        // No parameter chosen: said in words, not with a beep alone.
        d.ParameterList->setCurrentRow(-1);
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(3));
        QCOMPARE(fx.hooks.boxes[2].text, std::string("Choose the parameter to vary from the list."));
        QCOMPARE(fx.hooks.boxes[2].kind, int(MsgError));
        QCOMPARE(runs, 0);
    }

    // A Ctrl+click takes the selection off the parameter, which stays the current row: OK says
    // that none is chosen and runs nothing; a click chooses it again.
    void aDeselectedParameterIsNotStudied() {
        Fixture fx;
        ParametricStudyDialog d(*fx.st);
        int runs = 0;
        d.setCalculation([&](AppState& s, std::string& e) { return ++runs > 0 && calculateCase(s, e); });
        d.activate(fx.rows);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const int row = rowOf(d.ParameterList, "Array reference efficiency");
        QVERIFY(row >= 0);
        const QPoint at = d.ParameterList->visualItemRect(d.ParameterList->item(row)).center();
        QTest::mouseClick(d.ParameterList->viewport(), Qt::LeftButton, {}, at);
        d.LowField->setText("0.1");
        d.HighField->setText("0.2");
        QTest::mouseClick(d.ParameterList->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(d.ParameterList->currentRow(), row);
        QVERIFY(d.ParameterList->selectedItems().isEmpty());
        runs = 0;
        QVERIFY(!d.okClicked());
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text, std::string("Choose the parameter to vary from the list."));
        QCOMPARE(focused(d), static_cast<QWidget*>(d.ParameterList));
        QCOMPARE(runs, 0);
        QVERIFY(d.result() != QDialog::Accepted);

        QTest::mouseClick(d.ParameterList->viewport(), Qt::LeftButton, {}, at);
        d.LowField->setText("0.1");
        d.HighField->setText("0.2");
        QVERIFY(d.okClicked());
        QVERIFY(runs >= 10);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Bounds too wide for their field show in exponent form, as the system window's fields do,
    // and OK studies the bounds themselves, not their shortened texts.
    void wideBoundsShowInExponentFormAndStayExact() {
        Fixture fx;
        std::size_t row = 0;
        while (row < fx.rows.size() && fx.rows[row].caption.rfind("Array area", 0) != 0) ++row;
        QVERIFY(row < fx.rows.size());
        const double low = 4.99999999999767371e29, high = 1.5e30;
        fx.rows[row].low = low;
        fx.rows[row].high = high;
        fx.rows[row].boundsChosen = true;
        ParametricStudyDialog d(*fx.st);
        d.setCalculation([](AppState&, std::string&) { return true; });
        d.activate(fx.rows);
        d.ParameterList->setCurrentRow(static_cast<int>(row));
        d.show();
        for (QLineEdit* field : {d.LowField, d.HighField}) {
            const QString text = field->text();
            QVERIFY2(text.contains('E'), qPrintable(text));
            QVERIFY2(field->fontMetrics().horizontalAdvance(text) < field->width(), qPrintable(text));
        }
        QVERIFY(d.okClicked());
        QCOMPARE(d.rows()[row].low, low);
        QCOMPARE(d.rows()[row].high, high);
        QCOMPARE(d.lastOutcome().x.front(), low);
    }

    void okRunsTheStudyAndHandsTheCurveOver() {
        Fixture fx;
        const ParamBlock before = fx.st->cs.params;
        ParametricStudyDialog d(*fx.st);
        d.activate(fx.rows);
        const int row = rowOf(d.ParameterList, "Array area");
        d.ParameterList->setCurrentRow(row);
        d.LowField->setText("10");
        d.HighField->setText("100");
        d.OutputButtons[2]->setChecked(true); // electricity sold
        d.SplineBox->setChecked(true);
        QVERIFY(d.okClicked());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(fx.st->cs.params, before);
        // The row remembers the bounds of this study.
        QCOMPARE(d.rows()[static_cast<std::size_t>(row)].low, 10.0);
        QCOMPARE(d.rows()[static_cast<std::size_t>(row)].high, 100.0);
        const std::vector<plot::Curve> curves = d.takeCurves();
        QCOMPARE(curves.size(), std::size_t(1));
        const plot::Curve& c = curves[0];
        QCOMPARE(c.pointCount(), 10);
        QCOMPARE(c.x.front(), 10.0);
        QCOMPARE(c.x.back(), 100.0);
        QVERIFY(c.y.back() > c.y.front());
        QVERIFY(c.smooth);
        QCOMPARE(c.symbol, std::int16_t(1));
        QCOMPARE(c.axis[plot::AxisY].title.utf8(), std::string("Electricity Sold [kW-hrs]"));
        QCOMPARE(c.axis[plot::AxisX].title.utf8(),
                 std::string("Array area (no. of panels X panel area) [m^2]"));
        QVERIFY(d.takeCurves().empty());

        // The next showing starts on the first row again.
        d.activate(d.rows());
        QCOMPARE(d.ParameterList->currentRow(), 0);
        d.ParameterList->setCurrentRow(row);
        QCOMPARE(d.LowField->text(), QString("10.00"));
    }

    void failedRunIsReportedAndChangesNothing() {
        Fixture fx;
        testfix::setMonthly(*fx.st, 1, 1, 1, 3, {0, .1, .1, .1, .1, .12, .12, .12, .12, .1, .1, .1, .1});
        const ParamBlock before = fx.st->cs.params;
        ParametricStudyDialog d(*fx.st);
        int runs = 0;
        d.setCalculation([&](AppState& s, std::string& e) {
            if (++runs == 5) {
                e = "The location's data are not usable.";
                return false;
            }
            return calculateCase(s, e);
        });
        d.activate(fx.rows);
        d.ParameterList->setCurrentRow(rowOf(d.ParameterList, "Array reference efficiency"));
        runs = 0; // the bounds offered were tried
        d.LowField->setText("0.10");
        d.HighField->setText("0.19");
        QVERIFY(!d.okClicked());
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(fx.hooks.boxes.size(), std::size_t(1));
        QCOMPARE(fx.hooks.boxes[0].text, std::string("The calculation with Array reference efficiency = 0.14 "
                                                     "failed: The location's data are not usable."));
        QCOMPARE(fx.st->cs.params, before);
        QVERIFY(d.takeCurves().empty());
        QVERIFY(!d.lastOutcome().ok);
    }
};

QTEST_MAIN(TestParametricStudyDialog)
#include "tst_parametricstudydialog.moc"
