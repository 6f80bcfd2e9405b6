#pragma once
// The pointers that cross the application's windows (the window table itself lives with the
// child windows, gui/childwindow.h).
#include "gui/childwindow.h"

#include <QLineEdit>
#include <QPointer>

#include <utility>

namespace pvz {

class CaseDocument;

struct AppWindows {
    QPointer<ChildWindow> LastActiveWindow; // input or plot window activated last
    QPointer<ChildWindow> LastInputWindow;  // input window activated last
    QPointer<QLineEdit> CurrentField;       // numeric parameter field that has the focus
    bool SettingUp = false;                 // input windows are being built: fields commit nothing
};

AppWindows& appWindows();

// The results windows follow the document: they hide when its results are no longer valid, and
// after a calculation the performance window comes to the front, then the economics window
// when economics are on (else it hides). context: the connections end with it.
void makeResultsWindowsFollow(CaseDocument& doc, QObject* context);

// The owner's dialog of the given kind, made on first use (from args and the owner) and kept
// with the owner, so that the start-up does not wait for it and it remembers its choices.
template <class Dialog, class... Args> Dialog& keptDialog(QWidget& owner, Args&&... args) {
    if (auto* d = owner.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly)) return *d;
    return *new Dialog(std::forward<Args>(args)..., &owner);
}

} // namespace pvz
