#pragma once
// The "Modify Plot" dialog: the axes of a plot (label format and digits, bounds, interval,
// linear or logarithmic scale, grid lines, label font size) and the line, symbol, colour and
// smoothing of each curve; it also deletes a curve, or asks for the plot to be removed when it
// deletes the only one. OK checks every entry before anything changes; Cancel leaves the plot as
// it was when the dialog opened.
//
// The X group edits the X axis of every curve; the Y group the Y axis of the curve chosen in the
// curve list: the left axis, or the right-hand axis of a second curve with its own scale.
#include "plot/core/plotsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pvz::plot {

class ModifyPlotDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Cancelled, Unchanged, Changed, RemovePlot };

    // plot must have a curve and outlive the dialog.
    ModifyPlotDialog(Plot& plot, QWidget* parent = nullptr);

    // What the dialog did, once it closed: Changed after an OK that changed what the case file
    // holds of the plot or a curve deleted, Unchanged after an OK that changed nothing of it,
    // RemovePlot after the only curve was deleted (the caller removes the plot).
    Outcome outcome() const { return outcome_; }

    // The controls of one axis group.
    struct AxisControls {
        QGroupBox* group = nullptr;
        QComboBox* format = nullptr; // "E", "F"
        QComboBox* digits = nullptr; // "0" .. "9"
        QLineEdit* minimum = nullptr;
        QLineEdit* maximum = nullptr;
        QLabel* intervalLabel = nullptr;
        QLineEdit* interval = nullptr;
        QRadioButton* linear = nullptr;
        QRadioButton* logarithmic = nullptr;
        QCheckBox* gridLines = nullptr;
        QLineEdit* fontSize = nullptr;
    };
    AxisControls xAxis, yAxis;
    QComboBox* curveList = nullptr;
    QPushButton* deleteButton = nullptr;
    QComboBox* lineList = nullptr;
    QComboBox* symbolList = nullptr;
    QComboBox* colourList = nullptr;
    QCheckBox* smoothing = nullptr;
    QLabel* message = nullptr; // why the last OK was refused
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    // The Y axis the Y group shows.
    LabelRole shownYAxis() const { return shownY_; }
    // Chooses curve index in the curve list, as the user does.
    void selectCurve(int index);

    void okClicked();
    void deleteClicked();
    void reject() override;

private:
    AxisControls buildAxisGroup(const QString& title, const QString& prefix);
    void showAxis(const AxisControls& c, const AxisEntry& e);
    void readAxis(const AxisControls& c, AxisEntry& e) const;
    void showCurve(int index);
    void readCurve();
    void formatChanged(AxisControls& c);
    void scaleChanged(AxisControls& c, bool logarithmic);
    AxisEntry& entryOf(const AxisControls& c);
    void refuse(const SettingsError& error);

    Plot& plot_;
    const Plot atOpening_;
    PlotSettings settings_;
    int selected_ = 0;
    LabelRole shownY_ = LabelRoleLeftY;
    Outcome outcome_ = Outcome::Cancelled;
};

// Runs the dialog modally on plot (through the dialog layer) and returns what it did.
ModifyPlotDialog::Outcome runModifyPlotDialog(QWidget* parent, Plot& plot);

} // namespace pvz::plot
