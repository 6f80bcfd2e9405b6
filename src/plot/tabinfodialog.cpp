#include "plot/tabinfodialog.h"

#include "gui/dialogs.h"
#include "plot/core/plotmodel.h"
#include "plot/core/textsettings.h"
#include "plot/plotdialogparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pvz::plot {

TabInfoDialog::TabInfoDialog(int plotNumber, const QString& title, QWidget* parent) : QDialog(parent) {
    setUpPlotDialog(*this, "TabInfoDialog", "Information for Plot " + QString::number(plotNumber));
    setFont(plotDialogFont());

    auto* label = new QLabel("Title", this);
    TitleEdit = named(new QLineEdit(title.left(MaxPlotTitleLength), this), "TitleEdit");
    TitleEdit->setMaxLength(MaxPlotTitleLength);
    label->setBuddy(TitleEdit);
    OkButton = dialogButton(this, "OK", "OkButton", true);
    DeleteButton = dialogButton(this, "Delete", "DeleteButton");
    CancelButton = dialogButton(this, "Cancel", "CancelButton");
    Message = named(new QLabel(this), "Message");
    Message->setWordWrap(true);
    Message->hide();

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(label);
    titleRow->addWidget(TitleEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(DeleteButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(Message);
    layout->addLayout(buttons);
    setMinimumWidth(305);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(DeleteButton, &QPushButton::clicked, this, [this] { done(DeleteResult); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    TitleEdit->setFocus();
    TitleEdit->selectAll();
}

QString TabInfoDialog::title() const {
    return TitleEdit->text().left(MaxPlotTitleLength);
}

void TabInfoDialog::accept() {
    if (const auto fault = plotTitleFault(title().toStdString())) {
        Message->setText(QString::fromStdString(*fault));
        Message->show();
        adjustSize(); // room for the message
        Dialogs::beep();
        TitleEdit->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace pvz::plot
