/*
 * Keeps an MDI form alive across closes: closing only hides it, and showing it again restores its
 * normal size and refreshes it from state.
 */
#include "app/gforms.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace pvz {

TGForm::TGForm(int tag, QWidget* parent) : QMdiSubWindow(parent), tag_(tag) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TGForm::Show() {
    if (isMinimized() || isMaximized()) showNormal();
    else show();
    IsVisible = true;
    raise();
    refreshFromState();
    if (widget()) widget()->update();
    update();
}

void TGForm::Hide() {
    hide();
    IsVisible = false;
}

// The close is refused and turned into a hide, so the form and its contents persist.
void TGForm::closeEvent(QCloseEvent* e) {
    e->ignore();
    Hide();
}

} // namespace pvz
