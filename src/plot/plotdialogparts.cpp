#include "plot/plotdialogparts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace pvz::plot {

void setUpPlotDialog(QDialog& dialog, const QString& objectName, const QString& title) {
    dialog.setObjectName(objectName);
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QFont plotDialogFont() {
    QFont f("Sans Serif");
    f.setPointSize(8);
    f.setBold(true);
    return f;
}

QPushButton* dialogButton(QWidget* parent, const QString& caption, const QString& objectName,
                          bool isDefault) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    return b;
}

void addOkCancelRow(QDialog& dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    ok = dialogButton(&dialog, "OK", "OkButton", true);
    cancel = dialogButton(&dialog, "Cancel", "CancelButton");
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

QComboBox* numberStyleList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems({"E", "F"});
    return list;
}

QComboBox* digitsList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int d = 0; d <= MaxDigitsChoice; ++d) list->addItem(QString::number(d));
    return list;
}

int numberStyleIndex(NumberStyle style) {
    return style == FloatDecimal ? 0 : style == FixedDecimal ? 1 : -1;
}

NumberStyle numberStyleAt(int index) {
    return index == 0 ? FloatDecimal : FixedDecimal;
}

} // namespace pvz::plot
