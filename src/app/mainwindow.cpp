#include "app/mainwindow.h"

#include <QMdiArea>

namespace pvz {

TZORVENApp::TZORVENApp(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle("PV Zorven");
    setCentralWidget(mdi_);
    resize(1000, 700);
}

} // namespace pvz
