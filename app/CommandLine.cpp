#include "CommandLine.h"

#include <QCoreApplication>

#include "vost/Version.h"

namespace vost {

void DescribeCommandLine(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("vost"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    parser.setApplicationDescription(
        QStringLiteral("Stress-driven topology and shape optimisation of flat plates."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QStringLiteral("The language of the messages, ja or en; kept for the next start."),
        QStringLiteral("ja|en")));
    parser.addPositionalArgument(QStringLiteral("model"),
                                 QStringLiteral("A model file (*.model) to open at start."),
                                 QStringLiteral("[model]"));
}

void AnswerHelpOrVersion(int argc, char** argv) {
    // A plain core application knows no display; the toolkit's own options (-platform, ...)
    // are unknown to it, so parse errors wait for the window's application.
    const QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
}

}  // namespace vost
