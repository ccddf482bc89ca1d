#include <QApplication>

#include "ui/LayoutUnits.h"
#include "ui/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(vost::LayoutFont());
    vost::frmMain window;
    window.show();
    return QApplication::exec();
}
