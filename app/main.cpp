#include <QApplication>
#include <QCommandLineParser>

#include "ui/LayoutUnits.h"
#include "ui/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vost"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vost"));
    QApplication::setFont(vost::LayoutFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stress-driven topology and shape optimisation of flat plates"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("model"),
                                 QStringLiteral("A model file (*.model) to open at start."),
                                 QStringLiteral("[model]"));
    parser.process(app);

    vost::frmMain window;
    window.show();
    // After the first layout, which sets the start caption: a read model shows its own.
    // A file that cannot be read shows its message, and the program starts empty.
    if (!parser.positionalArguments().isEmpty())
        window.OpenModelFile(parser.positionalArguments().constFirst());
    return QApplication::exec();
}
