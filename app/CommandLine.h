#pragma once
// The desktop program's command line. Its --help text is also the source of the manual page
// (help2man reads it at build time), so the two cannot drift apart.
#include <QCommandLineParser>

namespace vost {

// Sets the program's name and version and declares its options on `parser`.
void DescribeCommandLine(QCommandLineParser& parser);

// Answers --help and --version and ends the program, when either is given. Runs before the
// window's application object exists, because that one needs a display and aborts without
// one; these two answers need none.
void AnswerHelpOrVersion(int argc, char** argv);

}  // namespace vost
