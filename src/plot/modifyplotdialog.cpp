/*
 * Builds and runs the Modify Plot dialog. It has an X axis group, a Y axis group for the selected
 * curve's Y axis, a curve chooser with Delete, the selected curve's line, symbol, colour and
 * smoothing controls, and OK and Cancel. The dialog works on settings_, a settings copy taken from
 * plot_. readAxis and readCurve copy the fields into it before the shown curve changes, on each
 * format or scale change and on OK, and showAxis and showCurve put them back. OK hands settings_
 * to applyPlotSettings and, on refusal, points at the offending field. Cancel restores the copy of
 * the plot taken at opening.
 */
#include "plot/modifyplotdialog.h"

#include "gui/dialogs.h"
#include "plot/core/plotfile.h"
#include "plot/plotdialogparts.h"
#include "plot/plotsamples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace pvz::plot {

namespace {

// Object names join the axis prefix and the name, so "x" and "Minimum" give "xMinimum".
QLineEdit* numberField(QWidget* parent, const QString& prefix, const char* name, int width = 96) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(prefix + name);
    e->setFixedWidth(width);
    return e;
}

} // namespace

ModifyPlotDialog::ModifyPlotDialog(Plot& plot, QWidget* parent)
    : QDialog(parent), plot_(plot), atOpening_(plot) {
    setUpPlotDialog(*this, "ModifyPlotDialog", "Modify Plot");

    xAxis = buildAxisGroup("X-Axis", "x");
    yAxis = buildAxisGroup("Y-Axis", "y");

    curveList = named(new QComboBox(this), "curveList");
    curveList->setMinimumContentsLength(28);
    deleteButton = dialogButton(this, "Delete", "deleteButton");
    lineList = named(makeLineList(this), "lineList");
    symbolList = named(makeSymbolList(this), "symbolList");
    colourList = named(makeColourList(this), "colourList");
    smoothing = named(new QCheckBox("Smoothing", this), "smoothing");
    message = named(new QLabel(this), "message");
    message->setWordWrap(true);
    okButton = dialogButton(this, "OK", "okButton", true);
    cancelButton = dialogButton(this, "Cancel", "cancelButton");

    auto* curveRow = new QHBoxLayout;
    curveRow->addWidget(curveList, 1);
    curveRow->addWidget(deleteButton);
    auto* styleRow = new QHBoxLayout;
    for (auto [caption, list] :
         {std::pair{"Line", lineList}, {"Symbol", symbolList}, {"Color", colourList}}) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(list);
        styleRow->addWidget(l);
        styleRow->addWidget(list);
    }
    styleRow->addWidget(smoothing);
    styleRow->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(message, 1);
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);
    auto* groups = new QHBoxLayout;
    groups->addWidget(xAxis.group);
    groups->addWidget(yAxis.group);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(curveRow);
    layout->addLayout(styleRow);
    layout->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The curves, numbered as they stand; the last one chosen.
    plot_.renumberCurves();
    settings_ = plotSettingsOf(plot_);
    for (const Curve& c : plot_.curves) curveList->addItem(QString::fromStdString(curveListEntry(c)));
    // runModifyPlotDialog does not open the dialog for a plot without curves, so from there this
    // index is at least 0.
    selected_ = static_cast<int>(plot_.curves.size()) - 1;
    curveList->setCurrentIndex(selected_);
    // Only the X axis is shown here; showCurve shows the Y axis that belongs to the chosen curve.
    showAxis(xAxis, settings_.x);
    showCurve(selected_);

    connect(curveList, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 is ignored; Qt sends it when the list has no current entry.
        if (i >= 0) selectCurve(i);
    });
    connect(deleteButton, &QPushButton::clicked, this, &ModifyPlotDialog::deleteClicked);
    connect(okButton, &QPushButton::clicked, this, &ModifyPlotDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ModifyPlotDialog::reject);
    for (AxisControls* c : {&xAxis, &yAxis}) {
        // Format, digit and scale changes rewrite the entry through setEntryFormat or
        // setEntryLogarithmic and then show it again, so the fields display what those functions
        // made of it.
        connect(c->format, &QComboBox::currentIndexChanged, this, [this, c] { formatChanged(*c); });
        connect(c->digits, &QComboBox::currentIndexChanged, this, [this, c] { formatChanged(*c); });
        connect(c->linear, &QRadioButton::clicked, this, [this, c] { scaleChanged(*c, false); });
        connect(c->logarithmic, &QRadioButton::clicked, this, [this, c] { scaleChanged(*c, true); });
    }
}

ModifyPlotDialog::AxisControls ModifyPlotDialog::buildAxisGroup(const QString& title, const QString& prefix) {
    AxisControls c;
    auto name = [&prefix](QWidget* w, const char* n) { w->setObjectName(prefix + n); };
    c.group = new QGroupBox(title, this);
    name(c.group, "Axis");
    c.format = numberStyleList(c.group);
    name(c.format, "Format");
    c.digits = digitsList(c.group);
    name(c.digits, "Digits");
    c.minimum = numberField(c.group, prefix, "Minimum");
    c.maximum = numberField(c.group, prefix, "Maximum");
    c.interval = numberField(c.group, prefix, "Interval");
    c.intervalLabel = new QLabel("Interval", c.group);
    c.intervalLabel->setBuddy(c.interval);
    c.linear = new QRadioButton("Linear", c.group);
    name(c.linear, "Linear");
    c.logarithmic = new QRadioButton("Log", c.group);
    name(c.logarithmic, "Log");
    c.gridLines = new QCheckBox("Gridlines", c.group);
    name(c.gridLines, "Gridlines");
    c.fontSize = numberField(c.group, prefix, "FontSize", 40);

    auto* g = new QGridLayout(c.group);
    auto label = [&](const char* text, QWidget* buddy) {
        auto* l = new QLabel(text, c.group);
        l->setBuddy(buddy);
        return l;
    };
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(c.format);
    formatRow->addWidget(c.digits);
    formatRow->addStretch(1);
    g->addWidget(label("Format", c.format), 0, 0);
    g->addLayout(formatRow, 0, 1);
    g->addWidget(c.linear, 0, 2);
    g->addWidget(c.logarithmic, 0, 3);
    g->addWidget(label("Minimum", c.minimum), 1, 0);
    g->addWidget(c.minimum, 1, 1);
    g->addWidget(c.gridLines, 1, 2, 1, 2);
    g->addWidget(label("Maximum", c.maximum), 2, 0);
    g->addWidget(c.maximum, 2, 1);
    g->addWidget(c.intervalLabel, 3, 0);
    g->addWidget(c.interval, 3, 1);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label("Axis scale font size", c.fontSize));
    sizeRow->addWidget(c.fontSize);
    sizeRow->addStretch(1);
    g->addLayout(sizeRow, 4, 0, 1, 4);
    return c;
}

void ModifyPlotDialog::showAxis(const AxisControls& c, const AxisEntry& e) {
    // The lists' signals are blocked while their indexes are set; otherwise formatChanged would
    // fire and read half-updated fields back.
    const QSignalBlocker b1(c.format), b2(c.digits);
    c.format->setCurrentIndex(numberStyleIndex(e.format.Style));
    // A digit count beyond the list shows no selection, and formatChanged then keeps the entry's
    // own digits.
    c.digits->setCurrentIndex(e.format.Digits >= 0 && e.format.Digits <= MaxDigitsChoice ? e.format.Digits
                                                                                         : -1);
    c.minimum->setText(QString::fromStdString(e.minimum.text));
    c.maximum->setText(QString::fromStdString(e.maximum.text));
    c.interval->setText(QString::fromStdString(e.interval.text));
    (e.logarithmic ? c.logarithmic : c.linear)->setChecked(true);
    // A logarithmic axis has no interval, so its field and label are hidden.
    c.interval->setVisible(!e.logarithmic);
    c.intervalLabel->setVisible(!e.logarithmic);
    c.gridLines->setChecked(e.gridLines);
    c.fontSize->setText(QString::fromStdString(e.fontSize));
}

// Format and digits are not read here; they reach the entry only through formatChanged.
void ModifyPlotDialog::readAxis(const AxisControls& c, AxisEntry& e) const {
    e.minimum.text = c.minimum->text().toStdString();
    e.maximum.text = c.maximum->text().toStdString();
    e.interval.text = c.interval->text().toStdString();
    e.logarithmic = c.logarithmic->isChecked();
    e.gridLines = c.gridLines->isChecked();
    e.fontSize = c.fontSize->text().toStdString();
}

AxisEntry& ModifyPlotDialog::entryOf(const AxisControls& c) {
    // The Y controls stand for whichever Y axis the shown curve uses, as held in shownY_.
    return &c == &xAxis ? settings_.x : *settings_.axis(shownY_);
}

void ModifyPlotDialog::showCurve(int index) {
    shownY_ = yAxisOf(plot_, index);
    yAxis.group->setTitle(shownY_ == LabelRoleRightY ? "Y-Axis (right)" : "Y-Axis");
    showAxis(yAxis, *settings_.axis(shownY_));
    const CurveStyle& s = settings_.curves[static_cast<std::size_t>(index)];
    selectNumber(lineList, s.line);
    selectNumber(symbolList, s.symbol);
    selectNumber(colourList, s.colour);
    smoothing->setChecked(s.smooth);
}

void ModifyPlotDialog::readCurve() {
    // The Y fields belong to the axis shown with the selected curve, so they are saved into it
    // before another curve is shown.
    readAxis(yAxis, *settings_.axis(shownY_));
    CurveStyle& s = settings_.curves[static_cast<std::size_t>(selected_)];
    s.line = static_cast<std::int16_t>(selectedNumber(lineList, s.line));
    s.symbol = static_cast<std::int16_t>(selectedNumber(symbolList, s.symbol));
    s.colour = static_cast<std::int16_t>(selectedNumber(colourList, s.colour));
    s.smooth = smoothing->isChecked();
}

void ModifyPlotDialog::selectCurve(int index) {
    // Choosing the curve already selected does nothing, so its fields are not read over
    // themselves; an out-of-range index is ignored.
    if (index < 0 || index >= static_cast<int>(settings_.curves.size()) || index == selected_) return;
    readCurve();
    selected_ = index;
    {
        // Blocking the list keeps a programmatic index change, as from refuse, from entering
        // selectCurve again.
        const QSignalBlocker block(curveList);
        curveList->setCurrentIndex(index);
    }
    showCurve(index);
}

void ModifyPlotDialog::formatChanged(AxisControls& c) {
    AxisEntry& e = entryOf(c);
    readAxis(c, e);
    NumberFormat f = e.format;
    // The list indexes are laid over the entry's format; a list with no selection keeps the
    // entry's value.
    if (c.format->currentIndex() >= 0) f.Style = numberStyleAt(c.format->currentIndex());
    if (c.digits->currentIndex() >= 0) f.Digits = static_cast<std::int16_t>(c.digits->currentIndex());
    setEntryFormat(e, f);
    showAxis(c, e);
}

void ModifyPlotDialog::scaleChanged(AxisControls& c, bool logarithmic) {
    AxisEntry& e = entryOf(c);
    readAxis(c, e);
    setEntryLogarithmic(e, logarithmic);
    showAxis(c, e);
}

void ModifyPlotDialog::refuse(const SettingsError& error) {
    // An error on a Y axis that is not shown first switches curves, to curve 1 for the right axis
    // and to curve 0 otherwise, and reads the current fields before doing so.
    if (error.axis != LabelRoleX && error.axis != shownY_) selectCurve(error.axis == LabelRoleRightY ? 1 : 0);
    const AxisControls& c = error.axis == LabelRoleX ? xAxis : yAxis;
    QWidget* field = nullptr;
    switch (error.field) {
    case SettingsField::Minimum:
        field = c.minimum;
        break;
    case SettingsField::Maximum:
        field = c.maximum;
        break;
    case SettingsField::Scale:
        field = c.logarithmic;
        break;
    case SettingsField::Interval:
        field = c.interval;
        break;
    case SettingsField::FontSize:
        field = c.fontSize;
        break;
    }
    message->setText(QString::fromStdString(error.message));
    Dialogs::beep();
    field->setFocus();
    // Only line edits get their text selected; the Log radio button only takes focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

void ModifyPlotDialog::okClicked() {
    readAxis(xAxis, settings_.x);
    readCurve();
    // On refusal the dialog stays open with the message shown and the faulty field focused.
    if (const auto error = applyPlotSettings(plot_, settings_)) {
        refuse(*error);
        return;
    }
    // Settings taken as they were shown change nothing the case keeps.
    Plot opened = atOpening_;
    // The opening copy is renumbered the same way the constructor renumbered plot_, so renumbering
    // alone does not count as a change.
    opened.renumberCurves();
    outcome_ = savedAlike(plot_, opened) ? Outcome::Unchanged : Outcome::Changed;
    accept();
}

void ModifyPlotDialog::deleteClicked() {
    // When deleteCurve returns false, the outcome asks the caller to remove the whole plot.
    outcome_ = deleteCurve(plot_, selected_) ? Outcome::Changed : Outcome::RemovePlot;
    accept();
}

void ModifyPlotDialog::reject() {
    // Assigning the opening copy undoes everything done to plot_ while the dialog was open, the
    // renumbering included.
    plot_ = atOpening_;
    outcome_ = Outcome::Cancelled;
    QDialog::reject();
}

ModifyPlotDialog::Outcome runModifyPlotDialog(QWidget* parent, Plot& plot) {
    // A plot without curves returns Cancelled without showing anything.
    if (plot.curves.empty()) return ModifyPlotDialog::Outcome::Cancelled;
    ModifyPlotDialog dialog(plot, parent);
    Dialogs::exec(dialog);
    return dialog.outcome();
}

} // namespace pvz::plot
