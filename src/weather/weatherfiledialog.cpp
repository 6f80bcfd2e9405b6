#include "weather/weatherfiledialog.h"

#include "gui/dialogs.h"
#include "gui/helpcontext.h"
#include "weather/core/weatherfile.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace pvz {
namespace {

// Room a window manager takes in a title bar beside the caption: the window icon, the buttons
// and the margins.
constexpr int TitleBarAllowance = 120;

// The dialog width that shows its whole caption in the title bar.
int widthForCaption(const QString& caption) {
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(caption) + TitleBarAllowance;
}

// "The program folder holds no weather file", with the folder, which may be broken after
// any '/' to fit the list.
QString noWeatherFileText(const std::string& programDir) {
    QString folder = QString::fromStdString(programDir);
    folder.replace(QLatin1Char('/'), QStringLiteral("/\u200b"));
    return QStringLiteral("The program folder holds no weather file (*.WEA):\n") + folder;
}

} // namespace

QFont weatherListFont() {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"), QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(13);
    f.setBold(false);
    return f;
}

void setUpWeatherDialog(QDialog* dialog, const char* objectName, const char* caption, int width, int height) {
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    dialog->setFixedSize(width, height);
    QFont f = dialog->font();
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    f.setPointSize(8);
    f.setBold(true);
    dialog->setFont(f);
}

void addWeatherFileList(QWidget* dialog, QLabel*& label, QListWidget*& list) {
    label = new QLabel("Filename", dialog);
    label->setObjectName("FileListCaption");
    label->setGeometry(8, 6, 125, 16);

    list = new QListWidget(dialog);
    list->setObjectName("FileList");
    list->setGeometry(8, 24, 125, 165);
    list->setFont(weatherListFont());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(list);

    // Over the list, in the dialog's font.
    auto* note = new QLabel(dialog);
    note->setObjectName("NoWeatherFileNote");
    QFont noteFont = note->font();
    noteFont.setBold(false);
    note->setFont(noteFont);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->hide();
}

QLabel* noWeatherFileNote(const QListWidget* list) {
    const QWidget* dialog = list->parentWidget();
    return dialog ? dialog->findChild<QLabel*>("NoWeatherFileNote", Qt::FindDirectChildrenOnly) : nullptr;
}

int fillWeatherFileList(const std::string& programDir, String15& fileName, QListWidget* list) {
    const QSignalBlocker block(list);
    list->clear();
    const std::vector<std::string> names = listWeatherFiles(programDir, fileName);
    const std::string current = fileName.utf8();
    int taken = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString name = QString::fromStdString(names[i]);
        auto* item = new QListWidgetItem(name, list);
        item->setData(WeatherFileNameRole, name);
        if (taken < 0 && names[i] == current) taken = static_cast<int>(i);
    }
    if (taken >= 0) list->setCurrentRow(taken);
    if (QLabel* note = noWeatherFileNote(list)) {
        const int inset = list->frameWidth() + 4;
        note->setGeometry(list->geometry().adjusted(inset, inset, -inset, -inset));
        note->setText(noWeatherFileText(programDir));
        note->setVisible(names.empty());
        note->raise();
    }
    return taken;
}

WeatherChoiceDialog::WeatherChoiceDialog(CaseEditor& editor, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), editor_(editor) {}

bool WeatherChoiceDialog::showModal() {
    taken_ = false;
    activate();
    Dialogs::exec(*this);
    return taken_;
}

WeatherFileDialog::WeatherFileDialog(CaseEditor& editor, QWidget* parent)
    : WeatherChoiceDialog(editor, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("WeatherFileDialog");
    setWindowTitle("Select the Weather File");
    setHelpContext(this, 603); // F1 in the dialog
    setModal(true);
    const int width = std::max(252, widthForCaption(windowTitle()));
    setFixedSize(width, 206);

    addWeatherFileList(this, FileListCaption, FileList);

    // The buttons keep to the right edge; the list takes the width between.
    const int buttonX = width - 8 - 89;
    FileList->setFixedWidth(buttonX - 19 - FileList->x());
    FileListCaption->setFixedWidth(FileList->width());
    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(buttonX, 24, 89, 27);
    OkButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(buttonX, 60, 89, 27);

    connect(FileList, &QListWidget::itemSelectionChanged, this, [this] { updateOk(); });
    connect(FileList, &QListWidget::itemDoubleClicked, OkButton, &QPushButton::click);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (!okClicked()) return;
        taken_ = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &WeatherFileDialog::reject);
    updateOk();
}

void WeatherFileDialog::updateOk() {
    OkButton->setEnabled(!FileList->selectedItems().isEmpty());
}

void WeatherFileDialog::activate() {
    chosen_ = st().loc;
    fillWeatherFileList(st().programDir, chosen_.weatherFileName, FileList);
    updateOk();
    FileList->setFocus();
}

bool WeatherFileDialog::okClicked() {
    const QList<QListWidgetItem*> sel = FileList->selectedItems();
    if (sel.isEmpty()) return false;
    chosen_.weatherFileName.assignUtf8(sel.front()->data(WeatherFileNameRole).toString().toStdString());
    editor_.setWeatherFileName(chosen_.weatherFileName);
    return true;
}

} // namespace pvz
