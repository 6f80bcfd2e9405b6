#include "plot/textitemdialog.h"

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
#include <QVBoxLayout>

namespace pvz::plot {

TextItemDialog::TextItemDialog(Plot& plot, int textIndex, QWidget* parent)
    : QDialog(parent), plot_(plot), atOpening_(plot), index_(textIndex) {
    setUpPlotDialog(*this, "TextItemDialog", "Specify Text Characteristics");
    setFont(plotDialogFont());

    text = named(new QLineEdit(this), "text");
    text->setMaxLength(80);
    text->setMinimumWidth(240);
    face = named(new QComboBox(this), "face");
    for (const FontChoice& c : TextFontChoices) face->addItem(QString::fromLatin1(c.caption), c.fontNo);
    size = named(new QLineEdit(this), "size");
    size->setFixedWidth(48);
    colourList = named(makeColourList(this), "colourList");

    auto* orientation = new QGroupBox("Orientation", this);
    horizontal = named(new QRadioButton("Horizontal", orientation), "horizontal");
    vertical = named(new QRadioButton("Vertical", orientation), "vertical");
    auto* orientationLayout = new QVBoxLayout(orientation);
    orientationLayout->addWidget(horizontal);
    orientationLayout->addWidget(vertical);

    auto* style = new QGroupBox(this);
    bold = named(new QCheckBox("Bold", style), "bold");
    italic = named(new QCheckBox("Italic", style), "italic");
    underline = named(new QCheckBox("Underline", style), "underline");
    auto* styleLayout = new QVBoxLayout(style);
    for (QCheckBox* b : {bold, italic, underline}) styleLayout->addWidget(b);

    opaque = named(new QCheckBox("Opaque background", this), "opaque");
    framed = named(new QCheckBox("Frame text", this), "framed");
    framed->setVisible(false);
    message = named(new QLabel(this), "message");
    message->setWordWrap(true);

    okButton = dialogButton(this, "OK", "okButton", true);
    cancelButton = dialogButton(this, "Cancel", "cancelButton");
    deleteButton = dialogButton(this, "Delete", "deleteButton");

    auto* fields = new QGridLayout;
    auto addRow = [&](int row, const char* caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        fields->addWidget(l, row, 0);
        fields->addWidget(w, row, 1, Qt::AlignLeft);
    };
    addRow(0, "Text", text);
    addRow(1, "Font", face);
    addRow(2, "Size", size);
    addRow(3, "Color", colourList);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(orientation);
    boxes->addWidget(style);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(boxes);
    left->addWidget(opaque);
    left->addWidget(framed);
    left->addWidget(message);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {okButton, cancelButton, deleteButton}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const TextEntry e = textEntryOf(plot_.texts[static_cast<std::size_t>(index_)]);
    text->setText(QString::fromStdString(e.text));
    face->setCurrentIndex(e.fontChoice);
    size->setText(QString::fromStdString(e.size));
    selectNumber(colourList, e.colour);
    (e.vertical ? vertical : horizontal)->setChecked(true);
    opaque->setChecked(e.opaque);
    framed->setChecked(e.framed);
    bold->setChecked(e.style.bold);
    italic->setChecked(e.style.italic);
    underline->setChecked(e.style.underline);
    text->setFocus();

    connect(okButton, &QPushButton::clicked, this, &TextItemDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &TextItemDialog::reject);
    connect(deleteButton, &QPushButton::clicked, this, &TextItemDialog::deleteClicked);
}

void TextItemDialog::okClicked() {
    // A text with nothing to show could never be pointed at again: it goes.
    if (text->text().trimmed().isEmpty()) {
        deleteClicked();
        return;
    }
    TextEntry e;
    e.text = text->text().toStdString();
    e.fontChoice = face->currentIndex();
    e.size = size->text().toStdString();
    e.colour = selectedNumber(colourList, -1);
    e.vertical = vertical->isChecked();
    e.opaque = opaque->isChecked();
    e.framed = framed->isChecked();
    e.style = {bold->isChecked(), italic->isChecked(), underline->isChecked()};
    if (!applyTextEntry(plot_.texts[static_cast<std::size_t>(index_)], e)) {
        message->setText(QStringLiteral("The size must be a whole number from %1 to %2.")
                             .arg(MinFontSize)
                             .arg(MaxFontSize));
        Dialogs::beep();
        size->setFocus();
        size->selectAll();
        return;
    }
    outcome_ = savedAlike(plot_, atOpening_) ? Outcome::Unchanged : Outcome::Changed;
    accept();
}

void TextItemDialog::deleteClicked() {
    removeTextItem(plot_, index_);
    outcome_ = Outcome::Deleted;
    accept();
}

void TextItemDialog::reject() {
    plot_ = atOpening_;
    outcome_ = Outcome::Cancelled;
    QDialog::reject();
}

TextItemDialog::Outcome runTextItemDialog(QWidget* parent, Plot& plot, int textIndex) {
    if (textIndex < 0 || static_cast<std::size_t>(textIndex) >= plot.texts.size())
        return TextItemDialog::Outcome::Cancelled;
    TextItemDialog dialog(plot, textIndex, parent);
    Dialogs::exec(dialog);
    return dialog.outcome();
}

} // namespace pvz::plot
