/*
 * Sets up and drives the monthly plot dialog. The constructor builds the source buttons, the
 * multi-selection quantity list and the Y-axis group, then wires their signals. activate fills the
 * list for the source in force. Each change of source, selection, scale, format or smoothing then
 * reaches suggest, which asks plot::suggestMonthlyAxis for limits, an interval and a format and
 * writes them into the fields. The handlers share the last suggestion, the limits as shown and the
 * format indices held while Log is on. okClicked gathers the fields into a request for
 * plot::buildMonthlyCurves and, on success, keeps the curves for takeCurves and accepts.
 */
#include "plot/monthlyplotdialog.h"

#include "gui/helpcontext.h"
#include "model/messages.h"
#include "plot/plotdialogparts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pvz {

namespace {

// Limits are shown at most this long.
constexpr int LimitTextLength = 60;

// The Y-axis labels' format before a suggestion.
constexpr NumberFormat InitialFormat{FixedDecimal, 2};

// A limit shown in a field, standing for the exact limit while its text does.
plot::NumberEntry limitEntry(Extended limit, const std::string& text) {
    // The text is cut to LimitTextLength characters, and substr leaves shorter texts whole. The
    // entry still holds the full limit converted to double, not the shortened text.
    return plot::NumberEntry::standingFor(static_cast<double>(limit), text.substr(0, LimitTextLength));
}

// The entry as the field now holds it.
plot::NumberEntry typedInto(plot::NumberEntry entry, const QLineEdit* field) {
    // Only the text is replaced. The rest of the shown entry, including the limit it stood for,
    // goes into the request beside the field's current text.
    entry.text = field->text().toStdString();
    return entry;
}

} // namespace

MonthlyPlotDialog::MonthlyPlotDialog(AppState& st, QWidget* parent) : QDialog(parent), st_(st) {
    plot::setUpPlotDialog(*this, "MonthlyPlotDialog", "Plot Monthly Information");
    setModal(true);
    setFont(plot::plotDialogFont());
    setHelpContext(this, 703); // the Monthly Plot command's topic, which describes this dialog

    ResultsSource = new QRadioButton("Calculated performance", this);
    ResultsSource->setObjectName("ResultsSource");
    WeatherSource = new QRadioButton("Weather data", this);
    WeatherSource->setObjectName("WeatherSource");
    auto* sources = new QButtonGroup(this);
    sources->addButton(ResultsSource);
    sources->addButton(WeatherSource);
    // Results is only the starting choice; activate later checks the button of the source actually
    // in force.
    ResultsSource->setChecked(true);

    auto* variable = new QGroupBox("Y-Axis Variable", this);
    QuantityList = new QListWidget(variable);
    QuantityList->setObjectName("QuantityList");
    // MultiSelection makes a plain click toggle one item, so several quantities can be picked
    // without holding a modifier.
    QuantityList->setSelectionMode(QAbstractItemView::MultiSelection);
    (new QVBoxLayout(variable))->addWidget(QuantityList);

    MinimumField = new QLineEdit(this);
    MinimumField->setObjectName("MinimumField");
    MaximumField = new QLineEdit(this);
    MaximumField->setObjectName("MaximumField");
    // The interval starts as 5 written in the initial format, and the format lists below are set
    // to match it.
    IntervalField = new QLineEdit(QString::fromStdString(plot::monthlyIntervalText(5, InitialFormat)), this);
    IntervalField->setObjectName("IntervalField");
    IntervalLabel = new QLabel("Interval", this);
    IntervalLabel->setObjectName("IntervalLabel");
    StyleList = plot::named(plot::numberStyleList(this), "StyleList");
    DigitsList = plot::named(plot::digitsList(this), "DigitsList");
    StyleList->setCurrentIndex(plot::numberStyleIndex(InitialFormat.Style));
    // The digits list's index equals the digit count, because its items run from "0" upward.
    DigitsList->setCurrentIndex(InitialFormat.Digits);

    LinearAxis = new QRadioButton("Linear", this);
    LinearAxis->setObjectName("LinearAxis");
    LogAxis = new QRadioButton("Log", this);
    LogAxis->setObjectName("LogAxis");
    auto* axisKinds = new QButtonGroup(this);
    axisKinds->addButton(LinearAxis);
    axisKinds->addButton(LogAxis);
    LinearAxis->setChecked(true);

    GridLinesBox = new QCheckBox("GridLines", this);
    GridLinesBox->setObjectName("GridLinesBox");
    SmoothingBox = new QCheckBox("Smoothing", this);
    SmoothingBox->setObjectName("SmoothingBox");

    auto* yAxis = new QGroupBox("Y-Axis", this);
    auto* grid = new QGridLayout(yAxis);
    auto* minimumLabel = new QLabel("Minimum", yAxis);
    minimumLabel->setBuddy(MinimumField);
    auto* maximumLabel = new QLabel("Maximum", yAxis);
    maximumLabel->setBuddy(MaximumField);
    IntervalLabel->setBuddy(IntervalField);
    grid->addWidget(minimumLabel, 0, 0);
    grid->addWidget(MinimumField, 0, 1, 1, 2);
    grid->addWidget(maximumLabel, 1, 0);
    grid->addWidget(MaximumField, 1, 1, 1, 2);
    grid->addWidget(IntervalLabel, 2, 0);
    grid->addWidget(IntervalField, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Format", yAxis), 3, 0);
    grid->addWidget(StyleList, 3, 1);
    grid->addWidget(DigitsList, 3, 2);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(LinearAxis);
    kinds->addWidget(LogAxis);
    grid->addLayout(kinds, 4, 0, 1, 3);
    grid->addWidget(GridLinesBox, 5, 0, 1, 3);
    grid->addWidget(SmoothingBox, 6, 0, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(ResultsSource);
    left->addWidget(WeatherSource);
    left->addWidget(variable, 1);
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName("NoteLabel");
    NoteLabel->setWordWrap(true);
    // The note stays hidden until suggest receives a reason why a log axis is ruled out.
    NoteLabel->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(yAxis);
    right->addWidget(NoteLabel);
    right->addStretch(1);
    // The row it adds supplies the OkButton and CancelButton that later code enables, focuses and
    // connects.
    plot::addOkCancelRow(*this, right, OkButton, CancelButton);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    // clicked, not toggled, is used so that only a user's click records a source. The setChecked
    // call in activate emits no clicked, so it never reaches chooseSource.
    connect(ResultsSource, &QRadioButton::clicked, this,
            [this] { chooseSource(plot::MonthlySource::Results); });
    connect(WeatherSource, &QRadioButton::clicked, this,
            [this] { chooseSource(plot::MonthlySource::Weather); });
    connect(QuantityList, &QListWidget::itemSelectionChanged, this, [this] { fillFields(); });
    // toggled fires when Log turns on and when it turns off, so one connection serves both scales.
    // Checking Linear turns Log off in the exclusive group and runs linearAxisChosen.
    connect(LogAxis, &QRadioButton::toggled, this,
            [this](bool on) { on ? logAxisChosen() : linearAxisChosen(); });
    // A format change only rewrites the shown limits and interval in the new format. It asks for
    // no new suggestion. suggest blocks these signals while it sets the lists itself.
    for (QComboBox* list : {StyleList, DigitsList})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            showSuggestedLimits(chosenFormat());
            showIntervalInChosenFormat();
        });
    // The suggested range covers the curves as drawn, smoothed or not.
    connect(SmoothingBox, &QCheckBox::toggled, this, [this] {
        if (suggestion_.any) suggest();
    });
    connect(OkButton, &QPushButton::clicked, this, [this] { okClicked(); });
    // Filtering both the list and the dialog lets a Ctrl release be seen while the list has focus
    // as well as when it reaches the dialog.
    QuantityList->installEventFilter(this);
    installEventFilter(this);
}

void MonthlyPlotDialog::activate() {
    // Curves left from an earlier showing are dropped.
    curves_.clear();
    const bool resultsValid = st_.run.resultsValid;
    ResultsSource->setEnabled(resultsValid);
    // The chosen source stays remembered; without results the weather is shown meanwhile.
    source_ = resultsValid ? chosenSource_ : plot::MonthlySource::Weather;
    // The list is filled before the button is checked. Because setChecked emits no clicked,
    // chosenSource_ keeps the remembered choice even when the weather is shown for now.
    setupList();
    (source_ == plot::MonthlySource::Results ? ResultsSource : WeatherSource)->setChecked(true);
    // The held format indices are forgotten, so a later switch back to Linear leaves the format
    // lists as they are.
    heldStyle_ = heldDigits_ = -1;
    OkButton->setFocus();
}

void MonthlyPlotDialog::chooseSource(plot::MonthlySource source) {
    // A user's choice becomes the source shown and the remembered one at once.
    source_ = chosenSource_ = source;
    setupList();
}

void MonthlyPlotDialog::setupList() {
    {
        // Signals are blocked while the list is rebuilt, so the clear and the deselect do not each
        // trigger fillFields; it runs once, on the finished list.
        const QSignalBlocker block(QuantityList);
        QuantityList->clear();
        for (const plot::MonthlyQuantity& q : plot::monthlyQuantities(st_, source_))
            QuantityList->addItem(QString::fromStdString(q.name));
        QuantityList->clearSelection();
    }
    fillFields();
}

std::vector<int> MonthlyPlotDialog::pickedQuantities() const {
    std::vector<int> picked;
    for (int i = 0; i < QuantityList->count(); ++i)
        if (QuantityList->item(i)->isSelected()) picked.push_back(i + 1);
    return picked;
}

void MonthlyPlotDialog::fillFields() {
    // OK follows every change of the selection, so no plot is ever asked of an empty one.
    OkButton->setEnabled(!pickedQuantities().empty());
    // While Ctrl is held the suggestions wait for the selection to be complete.
    suggestionPending_ = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    // A deferred suggestion is run by eventFilter when Ctrl is released.
    if (!suggestionPending_) suggest();
}

void MonthlyPlotDialog::suggest() {
    const std::vector<int> picked = pickedQuantities();
    const std::vector<plot::MonthlyQuantity> all = plot::monthlyQuantities(st_, source_);
    std::vector<plot::MonthlyQuantity> selected;
    // The quantity list is read again for the same source, so each 1-based pick maps onto it.
    // Picks {1, 3} take all[0] and all[2].
    for (int q : picked) selected.push_back(all[static_cast<std::size_t>(q - 1)]);
    // The scale, the interval text and the smoothing all shape the suggestion, which is why a
    // change to any of them calls suggest again.
    suggestion_ = plot::suggestMonthlyAxis(selected, LogAxis->isChecked(), IntervalField->text().toStdString(),
                                           SmoothingBox->isChecked());
    NoteLabel->setText(QString::fromStdString(suggestion_.logRuledOut));
    NoteLabel->setVisible(!suggestion_.logRuledOut.empty());
    if (!suggestion_.any || !suggestion_.logRuledOut.empty()) {
        // Nothing to suggest: no limits stand in the fields.
        MinimumField->clear();
        MaximumField->clear();
        minimumShown_ = maximumShown_ = {};
        // When log is ruled out but there is still a suggestion, the format and interval below are
        // applied while the limit fields stay empty.
        if (!suggestion_.any) return;
    }
    {
        // Blocking the lists keeps their index handlers from rewriting the limits in a half-set
        // format. The limits are shown once, below.
        const QSignalBlocker blockStyle(StyleList);
        const QSignalBlocker blockDigits(DigitsList);
        StyleList->setCurrentIndex(plot::numberStyleIndex(suggestion_.format.Style));
        DigitsList->setCurrentIndex(suggestion_.format.Digits);
    }
    IntervalField->setText(QString::fromStdString(suggestion_.interval));
    showSuggestedLimits(suggestion_.format);
}

void MonthlyPlotDialog::showSuggestedLimits(NumberFormat form) {
    // The early return keeps fields that suggest emptied empty, and keeps their shown entries
    // cleared.
    if (!suggestion_.any || !suggestion_.logRuledOut.empty()) return;
    const plot::MonthlyLimitTexts texts = plot::monthlyLimitTexts(suggestion_, LogAxis->isChecked(), form);
    // The entries are remembered so that OK can tell whether the user has changed a limit since it
    // was shown.
    minimumShown_ = limitEntry(suggestion_.minimum, texts.minimum);
    maximumShown_ = limitEntry(suggestion_.maximum, texts.maximum);
    MinimumField->setText(QString::fromStdString(minimumShown_.text));
    MaximumField->setText(QString::fromStdString(maximumShown_.text));
}

// The interval follows the labels' format while it is shown (the log axis's fixed format leaves
// the hidden field alone), keeping the decimals it needs.
void MonthlyPlotDialog::showIntervalInChosenFormat() {
    Extended interval = 0;
    // On a log axis, or when the interval text does not parse as a number, the field is left
    // exactly as typed.
    if (LogAxis->isChecked() || !parseReal(IntervalField->text().toStdString(), interval)) return;
    IntervalField->setText(QString::fromStdString(plot::monthlyIntervalText(interval, chosenFormat())));
}

NumberFormat MonthlyPlotDialog::chosenFormat() const {
    // currentIndex is -1 on an empty list; clamping to 0 keeps the digit count non-negative.
    return NumberFormat{plot::numberStyleAt(StyleList->currentIndex()),
                        static_cast<std::int16_t>(std::max(DigitsList->currentIndex(), 0))};
}

// A change of scale suggests the limits, the format (and on a linear axis the interval) for the
// quantities picked anew, as for a pick made on that scale: those of the other scale may not be
// drawable on this one. With nothing picked the format lists go to fixed whole numbers for a log
// axis and back to what they showed for a linear one.
void MonthlyPlotDialog::logAxisChosen() {
    IntervalLabel->hide();
    IntervalField->hide();
    // The current indices are held before the lists are forced to fixed with 0 digits. Setting the
    // lists runs their handlers, which rewrite the limits; suggest then replaces them when
    // anything has been suggested.
    heldStyle_ = StyleList->currentIndex();
    heldDigits_ = DigitsList->currentIndex();
    StyleList->setCurrentIndex(plot::numberStyleIndex(FixedDecimal));
    DigitsList->setCurrentIndex(0);
    if (suggestion_.any) suggest();
}

void MonthlyPlotDialog::linearAxisChosen() {
    IntervalLabel->show();
    IntervalField->show();
    // heldStyle_ is -1 when Log has not been chosen since activate, and then the lists keep their
    // current values.
    if (heldStyle_ >= 0) {
        StyleList->setCurrentIndex(heldStyle_);
        DigitsList->setCurrentIndex(heldDigits_);
    }
    if (suggestion_.any) suggest();
}

bool MonthlyPlotDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control &&
        suggestionPending_) {
        // The release itself may still carry the Ctrl modifier: no second look at it.
        suggestionPending_ = false;
        suggest();
    }
    // The event is always passed on: the filter only watches for the release and never consumes
    // it.
    return QDialog::eventFilter(watched, event);
}

void MonthlyPlotDialog::refuseField(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
}

bool MonthlyPlotDialog::okClicked() {
    curves_.clear();
    plot::MonthlyPlotRequest rq;
    rq.source = source_;
    rq.quantities = pickedQuantities();
    // The limits go in as the shown entries with the current texts, so an untouched field can
    // still stand for the exact suggested limit.
    rq.minimum = typedInto(minimumShown_, MinimumField);
    rq.maximum = typedInto(maximumShown_, MaximumField);
    rq.interval = IntervalField->text().toStdString();
    rq.format = chosenFormat();
    rq.logAxis = LogAxis->isChecked();
    rq.gridLines = GridLinesBox->isChecked();
    rq.smooth = SmoothingBox->isChecked();
    plot::MonthlyPlotOutcome outcome = plot::buildMonthlyCurves(st_, rq);
    if (!outcome.ok()) {
        // The field named in outcome.refused gets focus with its text selected; None focuses
        // nothing. An empty message produces only a beep.
        switch (outcome.refused) {
        case plot::MonthlyField::Minimum:
            refuseField(MinimumField);
            break;
        case plot::MonthlyField::Maximum:
            refuseField(MaximumField);
            break;
        case plot::MonthlyField::Interval:
            refuseField(IntervalField);
            break;
        case plot::MonthlyField::None:
            break;
        }
        if (outcome.message.empty())
            soundBeep();
        else
            showMessage(outcome.message, MsgError, true);
        return false;
    }
    // The curves are moved out of the outcome before accept closes the dialog, so takeCurves finds
    // them after exec returns.
    curves_ = std::move(outcome.curves);
    accept();
    return true;
}

std::vector<plot::Curve> MonthlyPlotDialog::takeCurves() {
    // std::exchange leaves curves_ empty, so a second call returns no curves.
    return std::exchange(curves_, {});
}

} // namespace pvz
