#pragma once
// The monthly values dialog: one numeric parameter of an input window given as a series
// instead of a single number: twelve monthly values, or ten values for the angle-dependent rows
// (test types 16, 17: 0°, 10° .. 90°) and the depreciation schedule (18: years 1 .. 10). OK
// stores the series and shows "Monthly", "Ang Dep" or "Schedule" in the field; Constant turns
// the parameter back into the single value of the first row.
#include "model/appstate.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pvz {

class CaseDocument;
class NumberField;
class MainWindow;

class MonthlyDialog : public QDialog {
    Q_OBJECT
public:
    explicit MonthlyDialog(CaseDocument& doc, QWidget* parent = nullptr);

    std::array<QLineEdit*, 13> ValueFields{}; // [1..12]
    std::array<QLabel*, 13> ValueLabels{};    // [1..12]
    QLabel* Units = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* ConstantButton = nullptr;
    QPushButton* CancelButton = nullptr;

    int N = 12;                         // rows in use: 12 months, or 10
    QPointer<NumberField> CurrentField; // the field whose series is edited; set before each showing

    // Lays the rows out for the field and fills them from the stored series or value. Returns
    // false, with the reason shown, when the dialog cannot serve: no number field that may
    // hold a series, or a new monthly series is wanted while all 18 slots are in use.
    bool activate();
    // OK: every value checked as the field would check it; then stored as the series.
    void okClicked();
    // Constant: the first row's value becomes the parameter's single value.
    void constantClicked();

    // Activates the dialog for field and runs it modally (through the dialog layer). Returns
    // the dialog's result, or QDialog::Rejected when it did not open.
    int showFor(NumberField* field);

private:
    // Beeps, shows message headed by row i's label, and puts the focus on row i with its text
    // selected.
    void refuseRow(int i, const std::string& message);
    // The value of row i for OK or Constant: the value the row was filled with when the user left
    // it as it was (its text may show that value rounded), else the entry checked as the field
    // would check it. Empty, with the row refused, when the entry is not taken.
    std::optional<double> rowValue(int i, bool asSingleValue);

    // The values the rows were filled with at activation ([1..N]; empty where none was shown).
    std::array<std::optional<double>, 13> shownValues_{};

    CaseDocument& doc_;
};

// The Edit menu's Monthly: the dialog for the focused number field.
void monthlyCommand(MonthlyDialog& dlg);

// The dialog of the running program, made on first use; null without a frame.
MonthlyDialog* theMonthlyDialog();
// Attaches the Monthly command to the frame and the dialog to the input fields (a click on a
// series field, or a key typed into it, opens it).
void installMonthlyCommand(MainWindow& app);

} // namespace pvz
