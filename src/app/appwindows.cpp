#include "app/appwindows.h"

#include "app/casedocument.h"

namespace pvz {

AppWindows& appWindows() {
    static AppWindows w;
    return w;
}

namespace {
// A results window after a calculation: in a place of its own the first time, where it was
// left afterwards.
void bringToFront(int windowNo) {
    ChildWindow* w = windowTable()[static_cast<std::size_t>(windowNo)];
    if (!w) return;
    w->placeOnce();
    w->bringToFront();
}
} // namespace

void makeResultsWindowsFollow(CaseDocument& doc, QObject* context) {
    QObject::connect(&doc, &CaseDocument::resultsInvalidated, context, [] {
        for (int i : {3, 4})
            if (ChildWindow* w = windowTable()[static_cast<std::size_t>(i)]) w->hideWindow();
    });
    // Economics off: the economics results no longer belong to the case, whatever the
    // performance results do.
    QObject::connect(&doc, &CaseDocument::caseChanged, context, [&doc] {
        if (doc.economicsOn()) return;
        if (ChildWindow* e = windowTable()[4]) e->hideWindow();
    });
    QObject::connect(&doc, &CaseDocument::resultsCalculated, context, [&doc] {
        bringToFront(3);
        if (doc.economicsOn())
            bringToFront(4);
        else if (ChildWindow* e = windowTable()[4])
            e->hideWindow();
    });
}

} // namespace pvz
