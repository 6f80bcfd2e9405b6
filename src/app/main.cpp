#include "app/application.h"
#include "app/mainwindow.h"
#include "app/pathbytes.h"

int main(int argc, char** argv) {
    pvz::Application app(argc, argv);
    pvz::MainWindow frame;
    // the arguments as the system passed them: a case's name keeps its bytes, UTF-8 or not
    QStringList args;
    for (int i = 1; i < argc; ++i) args << pvz::pathFromBytes(argv[i]);
    frame.startUp(args);
    return app.exec();
}
