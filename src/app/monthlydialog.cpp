/*
 * Lets the user give one parameter a series of up to 12 values (months, angles or years) or turn
 * it back into a single constant. showFor stores the field in CurrentField, and activate checks
 * that the field can take a series, then labels, fills and shows the rows before the dialog runs.
 * OK reads each used row through rowValue and stores the series through the document's
 * storeSeries. Constant checks row 1 as a single value and stores it through makeConstant. The
 * menu item and the input windows' hook both reach the one dialog that theMonthlyDialog gets from
 * keptDialog.
 */
#include "app/monthlydialog.h"

#include "app/appwindows.h"
#include "app/casedocument.h"
#include "app/help.h"
#include "app/inputwindow.h"
#include "app/mainwindow.h"
#include "gui/dialogs.h"
#include "model/messages.h"
#include "model/series.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace pvz {

namespace {

// Fixed pixel layout: row i starts at RowTop + (i - 1) * RowStep, so row 12 sits at 12 + 11 * 24 =
// 276.
constexpr int RowTop = 12;
constexpr int RowStep = 24;
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 64;
constexpr int EditLeft = 78;
constexpr int EditWidth = 69;
constexpr int ButtonLeft = 250;

// Shown in an information box when activate or OK cannot go on; the dialog then stays as it was.
constexpr const char* NoFieldMessage =
    "Monthly values can only be given for a parameter that allows them: click into its field first.";
constexpr const char* NoSlotMessage = "All 18 monthly series are in use. Make another parameter constant "
                                      "before giving this one per month.";

// A text that reads back as exactly v.
std::string exactNumberText(double v) {
    char text[40];
    // Seventeen significant digits are enough for any double to read back unchanged, so a checked
    // text gives the held value rather than its rounded display.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Identifies the parameter (window, item, test type) in every series call to the document.
SeriesParam paramOf(const NumberField& f) {
    return SeriesParam{f.windowIndex, f.ItemNo, f.TestType};
}

} // namespace

// Rows are kept at index i for row i, from 1 to 12, so each loop and lookup uses the row number
// directly.
MonthlyDialog::MonthlyDialog(CaseDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("MonthlyDlg");
    setHelpContext(this, 204);
    // A title bar without system buttons, so the dialog ends only through its own buttons or the
    // keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f("Sans Serif");
    f.setPointSize(8);
    f.setBold(true);
    setFont(f);

    for (int i = 1; i <= 12; ++i) {
        const int y = RowTop + (i - 1) * RowStep;
        auto* l = new QLabel(this);
        l->setObjectName(QString("Label%1").arg(i));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(LabelLeft, y, LabelWidth, 21);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Edit%1").arg(i));
        e->setGeometry(EditLeft, y, EditWidth, 21);
        ValueLabels[static_cast<std::size_t>(i)] = l;
        ValueFields[static_cast<std::size_t>(i)] = e;
    }
    Units = new QLabel(this);
    Units->setObjectName("Units");
    // Placed right of the edits: x = 78 + 69 + 8 = 155, width = 250 - 155 - 8 = 87.
    Units->setGeometry(EditLeft + EditWidth + 8, RowTop, ButtonLeft - (EditLeft + EditWidth + 8) - 8, 21);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    ConstantButton = new QPushButton("Constant", this);
    ConstantButton->setObjectName("ConstantButton");
    // Only OK is the default button, so Enter in any row runs OK and never Constant.
    ConstantButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    int y = RowTop;
    for (QPushButton* b : {OkButton, ConstantButton, CancelButton}) {
        b->setGeometry(ButtonLeft, y, 80, 27);
        y += 36;
    }
    // Tab runs down rows 1 to 12, then OK, Constant, Cancel.
    for (int i = 1; i < 12; ++i)
        setTabOrder(ValueFields[static_cast<std::size_t>(i)], ValueFields[static_cast<std::size_t>(i + 1)]);
    setTabOrder(ValueFields[12], OkButton);
    setTabOrder(OkButton, ConstantButton);
    setTabOrder(ConstantButton, CancelButton);
    // The size fits the button column and all 12 rows: 250 + 80 + 12 = 342 wide, 12 + 12 * 24 + 8
    // = 308 high.
    setFixedSize(ButtonLeft + 80 + 12, RowTop + 12 * RowStep + 8);

    connect(OkButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(ConstantButton, &QPushButton::clicked, this, [this] { constantClicked(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

bool MonthlyDialog::activate() {
    NumberField* field = CurrentField;
    // Refuses a missing field, one outside an input window, a location field and one not marked
    // CanBeMonthly, with the same message for each.
    if (!field || !field->inputWindow() || field->isLocationField() || !field->CanBeMonthly) {
        showMessage(NoFieldMessage, MsgInformation, true);
        return false;
    }
    const SeriesParam p = paramOf(*field);
    // The slot is taken at OK; that there will be one is known now.
    const CaseData& cs = doc_.state().cs;
    // A slot number of 0 is taken as no free slot.
    if (seriesNeedsNewSlot(cs, p, field->SeriesNo) && firstFreeMonthlySlot(cs) == 0) {
        showMessage(NoSlotMessage, MsgInformation, true);
        return false;
    }

    // N rows are used, as given by the test type; rows above N are hidden and skipped at OK.
    N = seriesLength(field->TestType);
    for (int i = 1; i <= 12; ++i) {
        QLabel* l = ValueLabels[static_cast<std::size_t>(i)];
        QLineEdit* e = ValueFields[static_cast<std::size_t>(i)];
        const bool used = i <= N;
        l->setVisible(used);
        e->setVisible(used);
        // Types 16 and 17 label rows by angle in 10° steps (row 1 is 0°, row 12 is 110°), type 18
        // by year, and all others by month name.
        if (field->TestType == 16 || field->TestType == 17)
            l->setText(QString("%1°").arg((i - 1) * 10));
        else if (field->TestType == 18)
            l->setText(QString("Year %1").arg(i));
        else
            l->setText(MonthNames[static_cast<std::size_t>(i)]);
    }

    setWindowTitle(field->rowCaption());
    Units->setText(field->rowUnits());

    // Each row shows its value as held (a value a conversion into other units left with the
    // row's decimals); a row the user leaves as it is keeps that value at OK, whatever its text
    // shows.
    const ConvertedValues& converted = doc_.convertedValues();
    const bool hasSeries =
        isSeriesMarker(cs.params.get(p.window, cs.windowType[static_cast<std::size_t>(p.window)], p.item));
    // Special series types are looked up by their index p.testType - 15 (type 16 gives 1); a
    // parameter already holding a series is looked up per value of its series; otherwise the
    // single parameter is looked up.
    const auto isConverted = [&](int i) {
        if (isSpecialSeriesType(p.testType)) return converted.isSpecialValue(cs, p.testType - 15, i);
        if (hasSeries) return converted.isMonthlyValue(cs, field->SeriesNo, i);
        return converted.isParameter(cs, p.window, cs.windowType[static_cast<std::size_t>(p.window)], p.item);
    };
    const auto values = seriesStartValues(cs, p, field->SeriesNo);
    shownValues_ = {};
    for (int i = 1; i <= 12; ++i) {
        const auto& v = values[static_cast<std::size_t>(i)];
        // A row beyond N or without a start value stays blank and has no shown value, so rowValue
        // always reads its text.
        const bool shown = i <= N && v;
        if (shown) shownValues_[static_cast<std::size_t>(i)] = *v;
        QLineEdit* e = ValueFields[static_cast<std::size_t>(i)];
        e->setText(shown ? QString::fromStdString(formatSeriesValue(*v, field->form.Digits, isConverted(i)))
                         : QString());
        // Cleared so that rowValue can tell a row the user left alone from one that was edited.
        e->setModified(false);
    }
    // Focus goes to row 1 with its text selected, so typing replaces it.
    ValueFields[1]->setFocus();
    ValueFields[1]->selectAll();
    return true;
}

void MonthlyDialog::refuseRow(int i, const std::string& message) {
    QLineEdit* e = ValueFields[static_cast<std::size_t>(i)];
    e->setFocus();
    e->selectAll();
    // Named by the row's label ("Mar", "10°", "Year 3"): the box hides which field it means.
    showMessage(ValueLabels[static_cast<std::size_t>(i)]->text().toStdString() + ": " + message, MsgError,
                true);
}

std::optional<double> MonthlyDialog::rowValue(int i, bool asSingleValue) {
    const QLineEdit* e = ValueFields[static_cast<std::size_t>(i)];
    const std::optional<double>& shown = shownValues_[static_cast<std::size_t>(i)];
    const bool untouched = shown && !e->isModified();
    // A series value left as it was stays as it is; one that is to become the parameter's single
    // value is checked as a single value (a series may hold what a single value may not).
    if (untouched && !asSingleValue) return shown;
    double value = 0;
    // An untouched row that must become a single value is checked as its exact held value, not as
    // its rounded text.
    const std::string entry = untouched ? exactNumberText(*shown) : e->text().toStdString();
    const std::string msg =
        checkSeriesEntry(entry, CurrentField->TestType, CurrentField->form, asSingleValue, value);
    // A refused row returns no value; the caller stops, and the dialog stays open on that row.
    if (!msg.empty()) {
        refuseRow(i, msg);
        return std::nullopt;
    }
    return value;
}

void MonthlyDialog::okClicked() {
    NumberField* field = CurrentField;
    if (!field) {
        reject();
        return;
    }
    std::array<double, 12> values{};
    // Rows are read in order; the first refused one ends OK with nothing stored.
    for (int i = 1; i <= N; ++i) {
        const std::optional<double> v = rowValue(i, false);
        if (!v) return;
        values[static_cast<std::size_t>(i - 1)] = *v;
    }
    // exNo starts as the field's series number, and after the store it is the number the field
    // shows.
    int exNo = field->SeriesNo;
    // A failed store is reported as no free slot, and the dialog stays open.
    if (!doc_.storeSeries(paramOf(*field), exNo,
                          std::span<const double>(values.data(), static_cast<std::size_t>(N)))) {
        showMessage(NoSlotMessage, MsgInformation, true);
        return;
    }
    field->HasError = false;
    field->clearMissingSeries();
    // The field's caption follows the type: 18 "Schedule", 16 or 17 "Ang Dep", all others
    // "Monthly".
    field->showSeries(exNo, field->TestType == 18                            ? QStringLiteral("Schedule")
                            : field->TestType == 16 || field->TestType == 17 ? QStringLiteral("Ang Dep")
                                                                             : QStringLiteral("Monthly"));
    accept();
}

void MonthlyDialog::constantClicked() {
    NumberField* field = CurrentField;
    if (!field) {
        reject();
        return;
    }
    // Row 1 is always checked as a single value, even when left untouched.
    const std::optional<double> value = rowValue(1, true);
    if (!value) return;
    int exNo = field->SeriesNo;
    doc_.makeConstant(paramOf(*field), exNo, *value);
    // After the document has the constant, the field drops its series display and any error or
    // missing-series mark.
    field->clearSeries();
    field->HasError = false;
    field->clearMissingSeries();
    // The field shows the value as typed, or, where the first row was left as it was, as held.
    field->showText(ValueFields[1]->isModified() ? ValueFields[1]->text() : field->valueText(*value));
    accept();
}

// Returns Rejected without showing the dialog when activate refuses; otherwise returns the result
// of running it.
int MonthlyDialog::showFor(NumberField* field) {
    CurrentField = field;
    if (!activate()) return QDialog::Rejected;
    return Dialogs::exec(*this);
}

void monthlyCommand(MonthlyDialog& dlg) {
    // The dialog starts from the field's value as committed: what was typed is stored first,
    // and an entry that is refused ends the command.
    if (!commitFocusedField()) return;
    dlg.showFor(focusedNumberField());
}

// Null when no frame exists, so both callers do nothing then.
MonthlyDialog* theMonthlyDialog() {
    MainWindow* frame = mainFrame();
    return frame ? &keptDialog<MonthlyDialog>(*frame, frame->document()) : nullptr;
}

// Both routes, the menu item and an input window's request, end in the same dialog; only the menu
// item commits the focused field first.
void installMonthlyCommand(MainWindow& app) {
    app.setCommand("actionMonthly", [] {
        if (MonthlyDialog* dlg = theMonthlyDialog()) monthlyCommand(*dlg);
    });
    InputWindowHooks& hooks = inputWindowHooks();
    hooks.showMonthlyDialog = [](NumberField& field) {
        if (MonthlyDialog* dlg = theMonthlyDialog()) dlg->showFor(&field);
    };
}

} // namespace pvz
