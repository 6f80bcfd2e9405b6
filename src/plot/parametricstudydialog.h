#pragma once
// "Plot": the parametric study. The user picks a parameter row of the system window, a low and
// a high value and one annual result; OK calculates the case at ten values of the parameter
// from low to high, puts the parameter back and builds the curve of the result against it. The
// caller hands the curve to the plot window as a new parametric plot.
//
//   dialog.activate(rows);   // the system window's rows with the bounds they remember
//   const int result = Dialogs::exec(dialog);
//   ... write dialog.rows()' bounds back to the system window's rows ...
//   if (result == QDialog::Accepted) plotWindow.makeNewPlot(dialog.takeCurves(), ...);
#include "model/appstate.h"
#include "plot/core/parametricstudy.h"
#include "plot/core/plotmodel.h"
#include "plot/core/plotsettings.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;

namespace pvz {

class ParametricStudyDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParametricStudyDialog(AppState& st, QWidget* parent = nullptr);

    QListWidget* ParameterList = nullptr;
    QLineEdit* LowField = nullptr;                                     // "Low value:"
    QLineEdit* HighField = nullptr;                                    // "High value:"
    std::array<QRadioButton*, plot::StudyOutputCount> OutputButtons{}; // by plot::StudyOutput
    QCheckBox* SymbolsBox = nullptr;
    QCheckBox* GridLinesBox = nullptr;
    QCheckBox* SplineBox = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Prepares a showing: lists the rows (see plot::studyRows) with the bounds the system window
    // remembers for them, selects the first and shows its bounds (a row's remembered bounds that
    // do not fit it give way to bounds around its present value, plot::chooseStudyBounds). The
    // life-cycle savings can be chosen only with economics on.
    void activate(std::vector<plot::StudyRow> rows);
    // The rows as listed, with the bounds of the last OK that got past the bound checks stored
    // into its row: the system window keeps them for the next study.
    const std::vector<plot::StudyRow>& rows() const { return rows_; }

    // Checks the bounds, runs the study and builds the curve; closes with Accepted when the
    // curve is made. A refused bound keeps the dialog open with that field focused and
    // selected; a failed run is reported and keeps it open. Returns whether the curve was made.
    bool okClicked();
    // The curve of the last accepted OK, handed over (the dialog keeps none).
    std::vector<plot::Curve> takeCurves();
    // What the last study that ran did (its values, its error, whether the results were
    // recalculated).
    const plot::StudyOutcome& lastOutcome() const { return outcome_; }

    // The calculation each run makes (calculateCase unless a test sets another).
    void setCalculation(plot::CaseCalculation calculate) { calculate_ = std::move(calculate); }

    plot::StudyOutput chosenOutput() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showBounds();
    // Shows a bound of the row in its field, fitted to the field's width; shown stands for it.
    void showBound(QLineEdit* field, double value, NumberFormat format, plot::NumberEntry& shown);
    // Reads a bound of the row: the bound shown while the field's text is as shown, else the
    // text; false (the field refused) when it is unreadable or out of range.
    bool readBound(QLineEdit* field, const plot::NumberEntry& shown, const plot::StudyRow& row,
                   double& value);
    void refuseField(QLineEdit* field, bool beep);
    // Refuses the field with a one-line reason in an "Error" box, as the system window does.
    void refuseWithMessage(QLineEdit* field, std::string message);

    AppState& st_;
    std::vector<plot::StudyRow> rows_;
    plot::CaseCalculation calculate_ = calculateCase;
    plot::StudyOutcome outcome_;
    std::vector<plot::Curve> curves_;
    plot::NumberEntry lowShown_, highShown_; // the bounds as last shown
};

} // namespace pvz
