#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pvz::TZORVENApp w;
    w.show();
    return app.exec();
}
