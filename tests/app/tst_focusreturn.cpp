// The keyboard focus after a dialog: every box, file dialog and modal dialog of the dialog layer,
// really shown and closed, gives the focus back to the window and the field that had it, also
// when the platform leaves no window of the program active after the dialog (as the offscreen
// platform does, and as a window manager can), unless the program chose another field meanwhile.
#include "gui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace pvz;

namespace {

// A top-level window with two fields, shown and active, the focus in the second.
struct FocusedWindow {
    QWidget window;
    QLineEdit* first;
    QLineEdit* second;
    FocusedWindow() {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        second->setFocus();
    }
};

// Closes the next modal dialog as soon as it is up, as the user would; with `also` run first.
void closeNextModal(std::function<void(QWidget&)> also = {}) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, also] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (also) also(*modal);
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

class TestFocusReturn : public QObject {
    Q_OBJECT
private slots:
    void init() { Dialogs::setTestMode(false); }
    void cleanup() { Dialogs::setTestMode(true); }

    void dialogGivesTheFocusBack_data();
    void dialogGivesTheFocusBack();
    void focusChosenMeanwhileStays();
};

void TestFocusReturn::dialogGivesTheFocusBack_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("message box") << 0;
    QTest::newRow("open file dialog") << 1;
    QTest::newRow("save file dialog") << 2;
    QTest::newRow("modal dialog") << 3;
}

void TestFocusReturn::dialogGivesTheFocusBack() {
    QFETCH(int, kind);
    FocusedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTRY_VERIFY(w.second->hasFocus());

    closeNextModal();
    QDialog own(&w.window);
    own.resize(200, 100);
    switch (kind) {
    case 0:
        Dialogs::message(&w.window, "Error", "Something happened.", QMessageBox::Ok);
        break;
    case 1:
        Dialogs::openFileName(&w.window, "Open Focus Test", "All Files (*)");
        break;
    case 2:
        Dialogs::saveFileName(&w.window, "Save Focus Test", "All Files (*)");
        break;
    default:
        Dialogs::exec(own);
        break;
    }
    QTRY_COMPARE(QApplication::activeWindow(), &w.window);
    QCOMPARE(QApplication::focusWidget(), w.second);
}

// A field the program focused while the dialog was up (a refused entry, say) keeps the focus.
void TestFocusReturn::focusChosenMeanwhileStays() {
    FocusedWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTRY_VERIFY(w.second->hasFocus());
    closeNextModal([&](QWidget&) { w.first->setFocus(); });
    Dialogs::message(&w.window, "Error", "Something happened.", QMessageBox::Ok);
    QTRY_COMPARE(QApplication::activeWindow(), &w.window);
    QCOMPARE(QApplication::focusWidget(), w.first);
}

QTEST_MAIN(TestFocusReturn)
#include "tst_focusreturn.moc"
