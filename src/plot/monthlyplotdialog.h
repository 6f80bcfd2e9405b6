#pragma once
// "Plot Monthly Information": the set-up of a monthly plot. The user picks one or more monthly
// quantities, of the calculated performance or of the location's weather, and the Y-axis
// settings; the dialog suggests a rounded range, an interval and a number format for the
// selection, and OK builds one 12-point curve per picked quantity. The caller then hands the
// curves to the plot window as a new monthly plot.
//
//   dialog.activate();
//   if (Dialogs::exec(dialog) == QDialog::Accepted) plotWindow.makeNewPlot(dialog.takeCurves(), ...);
#include "model/appstate.h"
#include "model/numfmt.h"
#include "plot/core/monthlyplot.h"
#include "plot/core/plotmodel.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pvz {

class MonthlyPlotDialog : public QDialog {
    Q_OBJECT
public:
    explicit MonthlyPlotDialog(AppState& st, QWidget* parent = nullptr);

    QRadioButton* ResultsSource = nullptr; // "Calculated performance"
    QRadioButton* WeatherSource = nullptr; // "Weather data"
    QListWidget* QuantityList = nullptr;   // several may be picked; a click toggles one
    QLineEdit* MinimumField = nullptr;
    QLineEdit* MaximumField = nullptr;
    QLabel* IntervalLabel = nullptr;
    QLineEdit* IntervalField = nullptr;
    QComboBox* StyleList = nullptr;  // "E" exponent, "F" fixed
    QComboBox* DigitsList = nullptr; // "0" .. "9" decimals
    QRadioButton* LinearAxis = nullptr;
    QRadioButton* LogAxis = nullptr;
    QCheckBox* GridLinesBox = nullptr;
    QCheckBox* SmoothingBox = nullptr;
    // Why no limits are suggested, when a value of a picked quantity rules out a log axis.
    QLabel* NoteLabel = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Prepares a showing: the quantities of the remembered source, none picked, empty limits,
    // OK disabled. Without valid results only the weather data is offered (the calculated
    // performance is disabled until a calculation).
    void activate();
    // Builds the curves from the picked quantities; on success the dialog closes with Accepted.
    // A refused entry keeps it open with that field focused and selected and a one-line message
    // saying why. Returns whether the curves were built.
    bool okClicked();
    // The curves the last accepted OK built, handed over (the dialog keeps none).
    std::vector<plot::Curve> takeCurves();

protected:
    // A selection made with Ctrl held is suggested for once Ctrl is released.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseSource(plot::MonthlySource source);
    // Fills the list for the source, nothing picked, then suggests.
    void setupList();
    // The Y-axis suggestions for the picked quantities, and the state of OK.
    void fillFields();
    // The suggestions alone (limits, interval, format), for the picked quantities and the scale.
    void suggest();
    void showSuggestedLimits(NumberFormat form);
    void logAxisChosen();
    void linearAxisChosen();
    void showIntervalInChosenFormat();
    NumberFormat chosenFormat() const;
    std::vector<int> pickedQuantities() const;
    void refuseField(QLineEdit* field);

    AppState& st_;
    plot::MonthlySource source_ = plot::MonthlySource::Results;       // the source shown
    plot::MonthlySource chosenSource_ = plot::MonthlySource::Results; // the user's last choice
    plot::MonthlySuggestion suggestion_;
    // The limits as last shown: they stand for the suggested limits while their texts do.
    plot::NumberEntry minimumShown_, maximumShown_;
    bool suggestionPending_ = false;       // the selection changed while Ctrl was held
    int heldStyle_ = -1, heldDigits_ = -1; // the format lists' indices before Log was chosen
    std::vector<plot::Curve> curves_;
};

} // namespace pvz
