// Build tool: renders the program's help pages into the PDF manual.
//   mkmanual <output.pdf>
#include "app/help.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkmanual <output.pdf>\n");
        return 2;
    }
    QApplication app(argc, argv);
    QString error;
    if (!pvz::renderManual(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "mkmanual: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
