/*
 * Runs the parametric study dialog. The constructor lays out the parameter list, the two bound
 * fields, one radio button per study output and the plot options. activate loads the rows and
 * selects the first. Each change of current row goes through showBounds, which chooses bounds for
 * a row that has none and shows them fitted to the fields. okClicked reads both bounds, checks
 * them against the row and against each other, stores them in the row, and runs
 * plot::runParametricStudy with calculate_. The curve it makes waits in curves_ for takeCurves.
 */
#include "plot/parametricstudydialog.h"

#include "gui/fieldtext.h"
#include "gui/helpcontext.h"
#include "model/messages.h"
#include "model/rangemessage.h"
#include "plot/core/plotsettings.h"
#include "plot/plotdialogparts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cctype>
#include <string>
#include <utility>

namespace pvz {

namespace {

// The item data role under which each list entry keeps its StudyRow's item.
constexpr int RowItemRole = Qt::UserRole + 1;

} // namespace

ParametricStudyDialog::ParametricStudyDialog(AppState& st, QWidget* parent) : QDialog(parent), st_(st) {
    plot::setUpPlotDialog(*this, "ParametricStudyDialog", "Plot");
    setModal(true);
    setFont(plot::plotDialogFont());
    setHelpContext(this, 702); // the Parametric Plot command's topic, which describes this dialog

    ParameterList = new QListWidget(this);
    ParameterList->setObjectName("ParameterList");
    ParameterList->setSelectionMode(QAbstractItemView::SingleSelection);
    ParameterList->setMinimumWidth(280);

    LowField = new QLineEdit(this);
    LowField->setObjectName("LowField");
    HighField = new QLineEdit(this);
    HighField->setObjectName("HighField");
    auto* bounds = new QFormLayout;
    bounds->addRow("Low value:", LowField);
    bounds->addRow("High value:", HighField);

    auto* annual = new QGroupBox("Annual", this);
    auto* annualLayout = new QVBoxLayout(annual);
    auto* outputs = new QButtonGroup(this);
    // Object names are given in StudyOutput order and indexed by the same i as the buttons.
    const char* names[plot::StudyOutputCount] = {"SolarFraction", "Efficiency", "ElectricitySold",
                                                 "ElectricityBought", "LifeCycleSavings"};
    for (int i = 0; i < plot::StudyOutputCount; ++i) {
        auto* b = new QRadioButton(plot::studyOutputInfo(static_cast<plot::StudyOutput>(i)).caption, annual);
        b->setObjectName(names[i]);
        // The button id and the OutputButtons slot are both the StudyOutput value, and
        // chosenOutput relies on that order.
        outputs->addButton(b, i);
        annualLayout->addWidget(b);
        OutputButtons[static_cast<std::size_t>(i)] = b;
    }
    OutputButtons[0]->setChecked(true);

    SymbolsBox = new QCheckBox("Symbols", this);
    SymbolsBox->setObjectName("SymbolsBox");
    SymbolsBox->setChecked(true);
    GridLinesBox = new QCheckBox("GridLines", this);
    GridLinesBox->setObjectName("GridLinesBox");
    GridLinesBox->setChecked(true);
    SplineBox = new QCheckBox("Spline fit", this);
    SplineBox->setObjectName("SplineBox");

    auto* right = new QVBoxLayout;
    right->addLayout(bounds);
    right->addWidget(annual);
    right->addWidget(SymbolsBox);
    right->addWidget(GridLinesBox);
    right->addWidget(SplineBox);
    right->addStretch(1);
    plot::addOkCancelRow(*this, right, OkButton, CancelButton);
    auto* top = new QHBoxLayout(this);
    top->addWidget(ParameterList, 1);
    top->addLayout(right);

    connect(ParameterList, &QListWidget::currentRowChanged, this, [this] { showBounds(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { okClicked(); });
}

void ParametricStudyDialog::activate(std::vector<plot::StudyRow> rows) {
    rows_ = std::move(rows);
    curves_.clear();
    {
        const QSignalBlocker block(ParameterList);
        ParameterList->clear();
        for (const plot::StudyRow& r : rows_) {
            auto* item = new QListWidgetItem(QString::fromStdString(r.caption), ParameterList);
            item->setData(RowItemRole, r.item);
        }
    }
    LowField->clear();
    HighField->clear();
    const bool savings = plot::studyOutputAvailable(st_.cs, plot::StudyOutput::LifeCycleSavings);
    QRadioButton* savingsButton =
        OutputButtons[static_cast<std::size_t>(plot::StudyOutput::LifeCycleSavings)];
    savingsButton->setEnabled(savings);
    // If life-cycle savings become unavailable while they are checked, the first output is checked
    // instead, so the checked output is never a disabled one.
    if (!savings && savingsButton->isChecked()) OutputButtons[0]->setChecked(true);
    OkButton->setEnabled(!rows_.empty());
    // With no rows, OK stays disabled and no row is current, so showBounds returns at once.
    if (!rows_.empty()) ParameterList->setCurrentRow(0);
    showBounds();
    OkButton->setFocus();
}

void ParametricStudyDialog::showBounds() {
    const int i = ParameterList->currentRow();
    // No current row (-1), or an index beyond rows_, leaves both fields untouched.
    if (i < 0 || i >= static_cast<int>(rows_.size())) return;
    plot::StudyRow& r = rows_[static_cast<std::size_t>(i)];
    // Remembered bounds that do not fit the row give way to bounds around its present value.
    if (!r.boundsChosen) plot::chooseStudyBounds(st_, r, calculate_);
    // Each bound gets its own format, taken from the row and from the bound's value.
    showBound(LowField, r.low, plot::studyBoundFormat(r, r.low), lowShown_);
    showBound(HighField, r.high, plot::studyBoundFormat(r, r.high), highShown_);
}

void ParametricStudyDialog::showBound(QLineEdit* field, double value, NumberFormat format,
                                      plot::NumberEntry& shown) {
    // A bound too wide for its field shows in exponent form, as the system window's fields do.
    shown = plot::NumberEntry::standingFor(value, fittingNumberText(*field, value, format).toStdString());
    field->setText(QString::fromStdString(shown.text));
}

void ParametricStudyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fields have their widths now: the bounds are fitted to them.
    showBounds();
}

plot::StudyOutput ParametricStudyDialog::chosenOutput() const {
    for (int i = 0; i < plot::StudyOutputCount; ++i)
        if (OutputButtons[static_cast<std::size_t>(i)]->isChecked()) return static_cast<plot::StudyOutput>(i);
    // When no button is checked, the first output is assumed.
    return plot::StudyOutput::SolarFraction;
}

void ParametricStudyDialog::refuseField(QLineEdit* field, bool beep) {
    field->setFocus();
    field->selectAll();
    if (beep) soundBeep();
}

void ParametricStudyDialog::refuseWithMessage(QLineEdit* field, std::string message) {
    // The first letter is upper-cased, so a reason written in lower case, such as the one
    // okClicked gives for equal bounds, starts as a sentence.
    message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
    // No beep is sounded here, because the error message replaces it.
    refuseField(field, false);
    // Under the title the system window's fields give their refusals.
    showMessage(message, MsgError, true);
}

bool ParametricStudyDialog::readBound(QLineEdit* field, const plot::NumberEntry& shown,
                                      const plot::StudyRow& row, double& value) {
    std::string text = field->text().toStdString();
    // The comparison is with the untrimmed text as shown, so any edit, even added blanks, makes
    // the typed text count instead.
    if (shown.exact && text == shown.exactText) {
        // The bound as the row holds it, not as the field rounds it.
        value = *shown.exact;
    } else {
        // Blanks are trimmed only for parsing the typed text.
        trimBlanks(text);
        Extended x = 0;
        if (!parseReal(text, x)) {
            refuseWithMessage(field,
                              plot::numberRefusal(field == LowField ? "low value" : "high value", text));
            return false;
        }
        // a number that would be held only as 0 ("1e-5000") is refused as the field refuses it
        if (x != 0 && static_cast<double>(x) == 0) {
            refuseWithMessage(field, real48Message(x));
            return false;
        }
        value = static_cast<double>(x);
    }
    // Both branches end with the row's own range check; an empty problem string means the bound is
    // accepted.
    const std::string problem = plot::studyBoundProblem(row, value);
    if (problem.empty()) return true;
    refuseWithMessage(field, problem);
    return false;
}

bool ParametricStudyDialog::okClicked() {
    curves_.clear();
    // A Ctrl+click takes the selection off the current row: then no parameter is chosen.
    const int i = ParameterList->currentRow();
    const bool chosen = ParameterList->currentItem() && ParameterList->currentItem()->isSelected();
    if (!chosen || i < 0 || i >= static_cast<int>(rows_.size())) {
        ParameterList->setFocus();
        showMessage("Choose the parameter to vary from the list.", MsgError, true);
        return false;
    }
    plot::StudyRow& row = rows_[static_cast<std::size_t>(i)];
    double low = 0, high = 0;
    // The low bound is read first, and a refusal stops before the high field is read, so only one
    // field is refused at a time.
    if (!readBound(LowField, lowShown_, row, low) || !readBound(HighField, highShown_, row, high))
        return false;
    // !(low < high) refuses equal bounds as well, for example low 2 and high 2.
    if (!(low < high)) {
        refuseWithMessage(HighField, "the high value must be greater than the low value.");
        return false;
    }
    // The bounds are stored in the row before the run, so rows() returns them even if the study
    // then fails.
    row.low = low;
    row.high = high;

    plot::StudyRequest rq;
    rq.row = row;
    rq.low = low;
    rq.high = high;
    rq.output = chosenOutput();
    rq.symbols = SymbolsBox->isChecked();
    rq.gridLines = GridLinesBox->isChecked();
    rq.smooth = SplineBox->isChecked();
    // outcome_ is kept whether the run succeeds or fails, and lastOutcome reports it.
    outcome_ = plot::runParametricStudy(st_, rq, calculate_);
    if (!outcome_.ok) {
        showMessage(outcome_.error, MsgError, true);
        return false;
    }
    // The study yields one curve, which waits here for takeCurves.
    curves_.push_back(outcome_.curve);
    accept();
    return true;
}

std::vector<plot::Curve> ParametricStudyDialog::takeCurves() {
    // std::exchange leaves curves_ empty, so the curve is handed over only once.
    return std::exchange(curves_, {});
}

} // namespace pvz
