#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <string>

#include "ApplicationIcon.h"
#include "CommandLine.h"
#include "model/MessageLanguage.h"
#include "ui/LayoutUnits.h"
#include "ui/WindowLanguage.h"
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
    if (parser.isSet(QStringLiteral("lang"))) {
        const std::string name = parser.value(QStringLiteral("lang")).toStdString();
        const auto language = vost::ParseLanguage(name);
        if (!language) {
            const vost::Phrase refusal{vost::MessageCode::ArgumentLanguage, {name}};
            std::fprintf(stderr, "vost: %s\n",
                         vost::Render(refusal, vost::LanguageFromEnvironment()).c_str());
            return 2;
        }
        vost::KeepWindowLanguage(*language);
    }

    vost::frmMain window;
    window.show();
    // After the first layout, which sets the start caption: a read model shows its own.
    // A file that cannot be read shows its message, and the program starts empty.
    if (!parser.positionalArguments().isEmpty())
        window.OpenModelFile(parser.positionalArguments().constFirst());
    return QApplication::exec();
}
