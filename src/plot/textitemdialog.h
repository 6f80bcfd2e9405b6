#pragma once
// "Specify Text Characteristics": one text item of a plot (a title, an axis title, a legend
// entry or a free text): its text, face, size, colour, orientation, background and style; it also
// deletes the item. OK stores everything only when the size is a whole number from 6 to 99, and
// deletes the item when its text was emptied; Cancel leaves the plot as it was.
#include "plot/core/textsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pvz::plot {

class TextItemDialog : public QDialog {
    Q_OBJECT
public:
    // Unchanged: OK with the item as it was (as the case file holds it).
    enum class Outcome { Cancelled, Unchanged, Changed, Deleted };

    // textIndex must name a text item of plot; plot must outlive the dialog.
    TextItemDialog(Plot& plot, int textIndex, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }

    QLineEdit* text = nullptr; // at most 80 characters
    QComboBox* face = nullptr;
    QLineEdit* size = nullptr;
    QComboBox* colourList = nullptr;
    QRadioButton* horizontal = nullptr;
    QRadioButton* vertical = nullptr;
    QCheckBox* opaque = nullptr;
    QCheckBox* framed = nullptr; // kept with the item, not shown
    QCheckBox* bold = nullptr;
    QCheckBox* italic = nullptr;
    QCheckBox* underline = nullptr;
    QLabel* message = nullptr; // why the last OK was refused
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* deleteButton = nullptr;

    void okClicked();
    void deleteClicked();
    void reject() override;

private:
    Plot& plot_;
    const Plot atOpening_;
    int index_;
    Outcome outcome_ = Outcome::Cancelled;
};

// Runs the dialog modally for text item textIndex of plot (through the dialog layer); Cancelled
// when there is no such item.
TextItemDialog::Outcome runTextItemDialog(QWidget* parent, Plot& plot, int textIndex);

} // namespace pvz::plot
