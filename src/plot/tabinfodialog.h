#pragma once
// "Information for Plot n": the title of one plot, which is also its tab caption, with OK (keep
// the edited title), "Delete" (remove the plot) and Cancel. The plot window makes one for each
// right click on a tab and acts on its result. OK refuses an empty title and characters a case
// file cannot hold, saying why below the title.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pvz::plot {

class TabInfoDialog : public QDialog {
    Q_OBJECT
public:
    // The result of "Delete".
    static constexpr int DeleteResult = 6;

    // plotNumber: the plot's 1-based tab position, shown in the caption.
    TabInfoDialog(int plotNumber, const QString& title, QWidget* parent = nullptr);

    QString title() const;

    void accept() override;

    QLineEdit* TitleEdit;
    QLabel* Message;
    QPushButton* OkButton;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
};

} // namespace pvz::plot
