#include "app/application.h"
#include "app/mainwindow.h"

int main(int argc, char** argv) {
    pvz::TApplication app(argc, argv);
    pvz::TZORVENApp frame;
    frame.startUp(QCoreApplication::arguments().mid(1));
    return app.exec();
}
