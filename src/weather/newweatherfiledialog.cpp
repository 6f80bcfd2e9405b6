#include "weather/newweatherfiledialog.h"

#include "gui/dialogs.h"
#include "model/messages.h"
#include "model/filesafety/recovery.h"
#include "weather/core/locationlist.h"
#include "weather/core/weatherfile.h"
#include "weather/locationdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace pvz {
namespace {

constexpr const char* SaveTitle = "Save New Weather Data File";

// The longest texts of the two location lists: a location name, and a chosen entry.
constexpr int LongestLocationName = 32;
constexpr int LongestChosenEntry = LongestLocationName + 2 + 15;

// A chosen location as its list shows it: the name, then its weather file in a column of its own
// (the list's font has letters of one width).
QString chosenEntryText(const QString& locationName, const QString& weatherFile) {
    return locationName.leftJustified(LongestLocationName) + QStringLiteral("  ") + weatherFile;
}

// The entries of the location lists take their list's width, never more: a name too long for
// it (in an unexpected font) is elided in the middle, keeping the file and the region code,
// and shown whole as its tool tip.
class WholeNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(0); // the list widens the entry to its own width
        return size;
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        if (item.fontMetrics.horizontalAdvance(item.text) > textRect.width())
            QToolTip::showText(event->globalPos(), item.text, view->viewport());
        else
            QToolTip::hideText();
        return true;
    }
};

// A list of locations where each click toggles one entry. Typing a name's first letters moves the
// one selection to the first entry that matches, as in a list of single choice: the entries
// passed on the way are not toggled.
class LocationListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString& search) override {
        setSelectionMode(SingleSelection);
        QListWidget::keyboardSearch(search);
        setSelectionMode(MultiSelection);
    }
};

QListWidget* locationListBox(QWidget* parent, const char* name, int x, int longestText) {
    auto* list = new LocationListBox(parent);
    list->setObjectName(name);
    list->setFont(weatherListFont());
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new WholeNameDelegate(list));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wide enough for the longest text beside the scroll bar, with the entries' margins.
    const int textMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int width = QFontMetrics(list->font()).horizontalAdvance(QString(longestText, QLatin1Char('W'))) +
                      textMargins + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) +
                      2 * list->frameWidth() + 4;
    list->setGeometry(x, 24, width, 165);
    return list;
}

QLabel* captionOver(QWidget* parent, const char* name, const char* text, QListWidget* list) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(list->x(), 6, list->width(), 16);
    label->setBuddy(list);
    return label;
}

// Whether the weather dialogs will list the file: a weather file of the program folder whose
// name fits the file-name field.
bool listedByWeatherDialogs(const std::string& programDir, const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    if (file.canonicalPath() != QDir(QString::fromStdString(programDir)).canonicalPath()) return false;
    String15 current;
    const std::vector<std::string> names = listWeatherFiles(programDir, current);
    return std::find(names.begin(), names.end(), file.fileName().toStdString()) != names.end();
}

} // namespace

NewWeatherFileDialog::NewWeatherFileDialog(CaseEditor& editor, QWidget* parent)
    : WeatherChoiceDialog(editor, parent,
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
    setUpWeatherDialog(this, "CreateNewFile", "Create New Data File", 685, 239);

    addWeatherFileList(this, filesLabel, fileList);
    // Both location lists are as wide as their longest text, so names that differ only at
    // their end can be told apart.
    locationList = locationListBox(this, "LocationList", 141, LongestLocationName);
    locationsLabel = captionOver(this, "SortCaption", "City Name", locationList);
    const int buttonX = locationList->geometry().right() + 9;
    chosenList = locationListBox(this, "ListBox3", buttonX + 98, LongestChosenEntry);
    chosenLabel = captionOver(this, "Label3", "Cities in New Data File", chosenList);
    const int width = std::max(685, chosenList->geometry().right() + 9);
    setFixedWidth(width);

    addButton = new QPushButton("Add", this);
    addButton->setObjectName("IncludeBtn");
    addButton->setGeometry(buttonX, 70, 90, 27);
    addButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    addButton->setLayoutDirection(Qt::RightToLeft); // the arrow right of the caption
    removeButton = new QPushButton("Remove", this);
    removeButton->setObjectName("ExcludeBtn");
    removeButton->setGeometry(buttonX, 106, 90, 27);
    okButton = new QPushButton("OK", this);
    okButton->setObjectName("OkButton");
    okButton->setGeometry(width - 177, 201, 80, 27);
    okButton->setDefault(true);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("CancelButton");
    cancelButton->setGeometry(width - 88, 201, 80, 27);
    for (QPushButton* b : {addButton, removeButton, cancelButton}) b->setAutoDefault(false);

    connect(fileList, &QListWidget::currentRowChanged, this, [this](int row) { browseFile(row); });
    // A selection in one list clears the other's: Add takes locations, Remove chosen entries.
    connect(locationList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!locationList->selectedItems().isEmpty()) {
            const QSignalBlocker block(chosenList);
            chosenList->clearSelection();
        }
        updateButtons();
    });
    connect(chosenList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!chosenList->selectedItems().isEmpty()) {
            const QSignalBlocker block(locationList);
            locationList->clearSelection();
        }
        updateButtons();
    });
    connect(addButton, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(okButton, &QPushButton::clicked, this, [this] { okClick(); });
    connect(cancelButton, &QPushButton::clicked, this, &NewWeatherFileDialog::reject);
    updateButtons();
}

void NewWeatherFileDialog::reject() {
    // Cancel drops the locations chosen; OK keeps them for the next file.
    {
        const QSignalBlocker block(chosenList);
        chosenList->clear();
    }
    updateButtons();
    WeatherChoiceDialog::reject();
}

void NewWeatherFileDialog::activate() {
    chosen_ = st().loc;
    browseFile(fillWeatherFileList(st().programDir, chosen_.weatherFileName, fileList));
    fileList->setFocus();
}

void NewWeatherFileDialog::browseFile(int row) {
    const QSignalBlocker block(locationList);
    locationList->clear();
    browsedFile_.clear();
    const QListWidgetItem* file = fileList->item(row);
    if (file) {
        browsedFile_ = file->data(WeatherFileNameRole).toString().toStdString();
        std::vector<std::string> names;
        std::string error;
        const std::string path = weatherFilePath(st().programDir, browsedFile_);
        const bool ok =
            offerInterruptedSave(path, isWholeWeatherFile, error) && readLocationNames(path, names, error);
        for (std::size_t k = 0; k < names.size(); ++k) {
            auto* item = new QListWidgetItem(QString::fromStdString(cp1252ToUtf8(names[k])), locationList);
            item->setData(LocationNumberRole, static_cast<int>(k + 1));
        }
        // The current location's number marks where to look first; nothing is selected.
        const int focus = st().loc.cityNumber >= 1 && st().loc.cityNumber <= locationList->count()
                              ? st().loc.cityNumber - 1
                              : 0;
        if (QListWidgetItem* item = locationList->item(focus)) {
            locationList->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            locationList->scrollToItem(item, QAbstractItemView::PositionAtTop);
        }
        if (!ok) showMessage(error, MsgError, true);
    }
    updateButtons();
}

void NewWeatherFileDialog::addSelected() {
    {
        const QSignalBlocker blockChosen(chosenList);
        const QSignalBlocker blockLocations(locationList);
        chosenList->clearSelection();
        const QString file = QString::fromStdString(browsedFile_);
        for (int i = 0; i < locationList->count(); ++i) {
            QListWidgetItem* location = locationList->item(i);
            if (!location->isSelected()) continue;
            auto* entry = new QListWidgetItem(chosenEntryText(location->text(), file), chosenList);
            entry->setData(WeatherFileNameRole, QString::fromStdString(browsedFile_));
            entry->setData(LocationNumberRole, location->data(LocationNumberRole));
            location->setSelected(false);
        }
    }
    updateButtons();
}

void NewWeatherFileDialog::removeSelected() {
    {
        const QSignalBlocker block(chosenList);
        for (int i = chosenList->count() - 1; i >= 0; --i)
            if (chosenList->item(i)->isSelected()) delete chosenList->takeItem(i);
    }
    updateButtons();
}

std::vector<ChosenLocation> NewWeatherFileDialog::chosen() const {
    std::vector<ChosenLocation> out;
    for (int i = 0; i < chosenList->count(); ++i) {
        const QListWidgetItem* entry = chosenList->item(i);
        out.push_back({entry->data(WeatherFileNameRole).toString().toStdString(),
                       entry->data(LocationNumberRole).toInt()});
    }
    return out;
}

void NewWeatherFileDialog::updateButtons() {
    addButton->setEnabled(!locationList->selectedItems().isEmpty());
    removeButton->setEnabled(!chosenList->selectedItems().isEmpty());
}

bool NewWeatherFileDialog::okClick() {
    const QString name =
        Dialogs::saveFileName(this, SaveTitle, "Weather file (*.wea *.WEA)", "WEA",
                              QString::fromStdString(weatherFilePath(st().programDir, "NEW.WEA")));
    if (name.isEmpty()) return false;
    const std::string target = withWeatherExtension(name.toStdString());
    // The file dialog asked about replacing the name it gave; a name given ".WEA" here may be
    // another file.
    if (target != name.toStdString() && QFileInfo::exists(QString::fromStdString(target)) &&
        Dialogs::message(this, SaveTitle,
                         QString::fromStdString(target) + " already exists.\nDo you want to replace it?",
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    std::string error;
    if (!buildWeatherFile(st().programDir, chosen(), target, error)) {
        showMessage(error, MsgError, true);
        return false;
    }
    if (!listedByWeatherDialogs(st().programDir, target))
        showMessage("The weather file " + target +
                        " has been written. The weather dialogs list only the weather files of the "
                        "program folder (" +
                        st().programDir + ") whose names have at most 15 characters.",
                    MsgInformation, false);
    taken_ = true;
    accept();
    return true;
}

} // namespace pvz
