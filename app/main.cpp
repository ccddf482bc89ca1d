#include <QApplication>
#include <QCommandLineParser>

#include "ApplicationIcon.h"
#include "CommandLine.h"
#include "ui/LayoutUnits.h"
#include "ui/frmMain.h"

int main(int argc, char** argv) {
    vost::AnswerHelpOrVersion(argc, argv);

    QApplication app(argc, argv);
    QCommandLineParser parser;
    vost::DescribeCommandLine(parser);
    QGuiApplication::setDesktopFileName(QStringLiteral("vost"));
    QApplication::setWindowIcon(vost::ApplicationIcon());
    QApplication::setFont(vost::LayoutFont());
    parser.process(app);

    vost::frmMain window;
    window.show();
    // After the first layout, which sets the start caption: a read model shows its own.
    // A file that cannot be read shows its message, and the program starts empty.
    if (!parser.positionalArguments().isEmpty())
        window.OpenModelFile(parser.positionalArguments().constFirst());
    return QApplication::exec();
}
