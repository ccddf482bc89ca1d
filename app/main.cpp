#include <QApplication>

#include "ui/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vost::frmMain window;
    window.show();
    return QApplication::exec();
}
