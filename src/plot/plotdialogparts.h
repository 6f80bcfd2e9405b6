#pragma once
// Pieces the plot dialogs share: their frame and title, the bold face of the small ones and the
// set-up dialogs, their push buttons, and the two lists of a number format.
#include "model/numfmt.h"
#include "plot/core/plotaxes.h"

#include <QFont>
#include <QString>

class QBoxLayout;
class QComboBox;
class QDialog;
class QPushButton;
class QWidget;

namespace pvz::plot {

// A dialog with a title and no caption buttons, named for tests and the dialog layer.
void setUpPlotDialog(QDialog& dialog, const QString& objectName, const QString& title);
// The bold 8-point face of the small plot dialogs and the plot set-up dialogs.
QFont plotDialogFont();
// A push button; only the default one answers the Enter key.
QPushButton* dialogButton(QWidget* parent, const QString& caption, const QString& objectName,
                          bool isDefault = false);
// Adds OK (the default button) and Cancel at the right of a new row at the end of layout.
// Cancel rejects the dialog; the caller connects OK.
void addOkCancelRow(QDialog& dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// The lists of a number format: its style ("E" exponent, "F" fixed) and its decimals ("0" ..
// MaxDigitsChoice, the list index being the number of decimals).
QComboBox* numberStyleList(QWidget* parent);
QComboBox* digitsList(QWidget* parent);
// The style list's index of a style; -1 for a style the list does not offer.
int numberStyleIndex(NumberStyle style);
// The style of a style list index: "E" exponent, anything else fixed.
NumberStyle numberStyleAt(int index);

// widget, given its object name.
template <class Widget> Widget* named(Widget* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

} // namespace pvz::plot
