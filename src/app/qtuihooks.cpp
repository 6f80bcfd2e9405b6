#include "app/qtuihooks.h"

#include "gui/dialogs.h"
#include "model/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace pvz {

QMessageBox::StandardButtons QtUiHooks::buttonsOfKind(int kind) {
    switch (kind) {
    case MsgWarning:
    case MsgSaveOkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgErrorYesNo:
    case MsgImportYesNo:
    case MsgArchiveAnywayYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgSaveYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon QtUiHooks::iconOfKind(int kind) {
    switch (kind) {
    case MsgError:
    case MsgErrorYesNo:
    case MsgParamError:
        return QMessageBox::Critical;
    case MsgInformation:
        return QMessageBox::Information;
    case MsgWarning:
    case MsgArchiveAnywayYesNo:
        return QMessageBox::Warning;
    case MsgSaveYesNoCancel:
    case MsgSaveOkCancel:
    case MsgImportYesNo:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

int QtUiHooks::modelButton(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok:
        return BtnOK;
    case QMessageBox::Yes:
        return BtnYes;
    case QMessageBox::No:
        return BtnNo;
    default:
        return BtnCancel; // Cancel, and a box closed by its close box or Escape
    }
}

int QtUiHooks::messageBox(const std::string& text, int kind) {
    const auto pressed =
        Dialogs::message(nullptr, QString::fromUtf8(messageCaption(kind)), QString::fromStdString(text),
                         buttonsOfKind(kind), iconOfKind(kind));
    return modelButton(pressed);
}

void QtUiHooks::beep() {
    Dialogs::beep();
}

bool QtUiHooks::setClipboardText(const std::string& utf8) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    cb->setText(QString::fromStdString(utf8));
    return true;
}

} // namespace pvz
