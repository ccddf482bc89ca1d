/*
 * Turns the command line into an Options value, or throws UsageError for the first thing found
 * wrong. Two tables of option names feed the Qt parser, and the file table serves again to store
 * the paths and to list the outputs, so these stay in step. After parsing, repeats are refused,
 * single values are read and checked, and last come the checks of combinations and picture kinds,
 * which --help and --version skip. The language of the messages comes from a separate scan of the
 * raw arguments, which works even when parsing fails.
 */
#include "BatchOptions.h"

#include <QCommandLineParser>
#include <QStringList>

#include <array>
#include <stdexcept>

#include "BatchPlot.h"
#include "image/ImageFile.h"
#include "model/MessageLanguage.h"
#include "model/Types.h"
#include "vost/Version.h"

namespace vost::batch {

namespace {

// The options that name a file, in the order of the help text.
struct FileOption {
    const char* name;
    // A pointer to the member that holds the path, so that one loop can fill or read any of these
    // options without naming its field.
    std::string Options::*field;
};

// A new file option needs a row here and a larger array size. A size larger than the rows would
// leave an entry with a null name, which the loops below would use as a string.
constexpr std::array<FileOption, 10> kFileOptions{{{"history", &Options::history},
                                                   {"nodes", &Options::nodes},
                                                   {"cells", &Options::cells},
                                                   {"image", &Options::image},
                                                   {"colorbar", &Options::colorbar},
                                                   {"save", &Options::save},
                                                   {"plot", &Options::plot},
                                                   {"vtu", &Options::vtu},
                                                   {"dxf", &Options::dxf},
                                                   {"svg", &Options::svg}}};

// Options that take a value other than a file name.
constexpr std::array<const char*, 7> kValueOptions{"steps",      "until-stable", "every", "map",
                                                   "vtu-series", "lang",         "solver"};

// The option as a message shows it, from the parser's bare name: "h" gives "-h" and "steps" gives
// "--steps".
std::string Dashed(const QString& name) {
    return (name.size() == 1 ? "-" : "--") + name.toStdString();
}

// Reads a whole decimal number from `least` up to kIntegerMax, or throws. With least 1, "5" gives
// 5, while "0", "5x", "+5" and "" are refused.
int ParseCount(const std::string& option, const std::string& text, long least) {
    std::size_t used = 0;
    long value = -1;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        // Text without a number, or one too large for long, counts as nothing read, so the length
        // test below refuses it. Empty text has length 0 as well and would pass that test, hence
        // its own check.
        used = 0;
    }
    // stol stops at the first character that is not a digit: "3x" leaves used at 1 against a size
    // of 2 and is refused. The upper bound also makes the cast to int below lossless.
    if (used != text.size() || text.empty() || text[0] == '+' || value < least ||
        value > kIntegerMax) {
        // The step counter is 16-bit: at most 32767 steps follow one analysis.
        throw UsageError{{MessageCode::ArgumentCount, {option, std::to_string(least), text}}};
    }
    return static_cast<int>(value);
}

// The part after the last dot of the file name, in lower case and without the dot, or empty when
// there is none.
std::string Extension(const std::string& path) {
    // Searching for the slash too keeps a dot in a folder name from counting: in "run.d/map" the
    // last match is the slash, so there is no extension, while "run.d/map.PNG" gives "png".
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') {
        return {};
    }
    QString extension = QString::fromStdString(path.substr(dot + 1)).toLower();
    return extension.toStdString();
}

// The descriptions stay empty because Usage() holds the help text. The value name matters, though:
// an option that has one takes a value, and one without it is a plain switch.
QList<QCommandLineOption> ParserOptions() {
    QList<QCommandLineOption> options;
    for (const auto& file : kFileOptions) {
        options.append(QCommandLineOption(QString::fromLatin1(file.name), {}, "FILE"));
    }
    for (const char* name : kValueOptions) {
        options.append(QCommandLineOption(QString::fromLatin1(name), {}, "VALUE"));
    }
    // Both names belong to one option, so isSet("help") is true for -h as well.
    options.append(QCommandLineOption(QStringList{"h", "help"}));
    options.append(QCommandLineOption(QStringLiteral("version")));
    options.append(QCommandLineOption(QStringLiteral("no-reuse")));
    options.append(QCommandLineOption(QStringLiteral("vtu-ascii")));
    return options;
}

// A repeated option is refused: the last one would silently win.
void RefuseRepeats(const QCommandLineParser& parser) {
    QStringList seen;
    // optionNames() lists an option once for each time it was given, under the name that was
    // typed. Each name is copied because "h" is rewritten to "help", which makes "-h --help" a
    // repeat too.
    for (QString name : parser.optionNames()) {
        if (name == QStringLiteral("h")) {
            name = QStringLiteral("help");
        }
        if (seen.contains(name)) {
            throw UsageError{{MessageCode::ArgumentRepeated, {Dashed(name)}}};
        }
        seen.append(name);
    }
}

// A file name, not empty and not an option taken as the value of the one before it
// ("--cells --nodes n.csv").
std::string FileValue(const QCommandLineParser& parser, const char* name) {
    const std::string option = std::string("--") + name;
    const std::string value = parser.value(QString::fromLatin1(name)).toStdString();
    // "--nodes=" reaches this point as an option that is set but has an empty value. An empty path
    // elsewhere means that the output was not asked for, so it would be dropped without a word.
    if (value.empty()) {
        throw UsageError{{MessageCode::ArgumentEmptyFileName, {option}}};
    }
    // A file whose name does start with a dash can still be given with its folder, as
    // "./-out.csv".
    if (value[0] == '-') {
        throw UsageError{{MessageCode::ArgumentValueIsOption, {option, value}}};
    }
    return value;
}

// Refuses picture files that could not be drawn, before any analysis runs. The extension alone
// decides, and an option that was not given has an empty path and is passed over.
void CheckPictureKinds(const Options& o) {
    // This comes before the extension test, so that a build without charts says so instead of
    // asking for another kind of file.
    if (!o.plot.empty() && !PlotAvailable()) {
        throw UsageError{{MessageCode::ChartNotInBuild, {}}};
    }
    const std::string plot = Extension(o.plot);
    if (!o.plot.empty() && plot != "png" && plot != "svg") {
        throw UsageError{{MessageCode::ArgumentPlotKind, {o.plot}}};
    }
    // SVG is let through by name, apart from the formats ImageFormatFor knows. The colour bar
    // below gets no such exception.
    if (!o.image.empty() && Extension(o.image) != "svg" && !ImageFormatFor(o.image)) {
        throw UsageError{{MessageCode::ArgumentImageKind, {WritableImageExtensions(), o.image}}};
    }
    if (!o.colorbar.empty() && !ImageFormatFor(o.colorbar)) {
        throw UsageError{
            {MessageCode::ArgumentColorbarKind, {WritableImageExtensions(), o.colorbar}}};
    }
}

// Refuses options that have an effect only together with another one that is absent. It needs all
// values in place, so it runs after ReadValues.
void CheckCombinations(const Options& o) {
    if (!o.colorbar.empty() && o.image.empty()) {
        throw UsageError{{MessageCode::ArgumentColorbarAlone, {}}};
    }
    if (o.every && o.vtuSeries.empty()) {
        throw UsageError{{MessageCode::ArgumentEveryAlone, {}}};
    }
    if (o.vtuAscii && o.vtu.empty() && o.vtuSeries.empty()) {
        throw UsageError{{MessageCode::ArgumentVtuAsciiAlone, {}}};
    }
}

// Copies each value that was given into `o` and leaves the defaults of the others alone. Throws at
// the first value that is not valid.
void ReadValues(const QCommandLineParser& parser, Options& o) {
    for (const auto& file : kFileOptions) {
        if (parser.isSet(QString::fromLatin1(file.name))) {
            o.*file.field = FileValue(parser, file.name);
        }
    }
    // Kept out of the file table because it names a folder: OutputFiles would otherwise list it as
    // a single file. The rules for its name are the same.
    if (parser.isSet(QStringLiteral("vtu-series"))) {
        o.vtuSeries = FileValue(parser, "vtu-series");
    }
    // nullopt means that the option was not given, which differs from a given 0: "--steps 0"
    // stores 0.
    const auto count = [&](const char* name, long least) -> std::optional<int> {
        if (!parser.isSet(QString::fromLatin1(name))) {
            return std::nullopt;
        }
        return ParseCount(std::string("--") + name,
                          parser.value(QString::fromLatin1(name)).toStdString(), least);
    };
    // Zero steps is a valid request for the analysis alone, but a stable run of zero steps or
    // every 0th step has no meaning, so those two start at 1.
    o.steps = count("steps", 0);
    o.untilStable = count("until-stable", 1);
    o.every = count("every", 1);
    if (parser.isSet(QStringLiteral("map"))) {
        const std::string map = parser.value(QStringLiteral("map")).toStdString();
        if (map != "stress" && map != "potential") {
            throw UsageError{{MessageCode::ArgumentMapKind, {map}}};
        }
        o.potentialMap = map == "potential";
    }
    if (parser.isSet(QStringLiteral("solver"))) {
        const std::string solver = parser.value(QStringLiteral("solver")).toStdString();
        const auto kind = SolverFromName(solver);
        if (!kind) {
            throw UsageError{{MessageCode::ArgumentSolverKind, {solver}}};
        }
        o.solver = *kind;
    }
    o.reuse = !parser.isSet(QStringLiteral("no-reuse"));
    if (parser.isSet(QStringLiteral("lang"))) {
        const std::string name = parser.value(QStringLiteral("lang")).toStdString();
        // An unknown name is an error here, although ChosenLanguage has to settle on some language
        // to report that error in.
        o.language = ParseLanguage(name);
        if (!o.language) {
            throw UsageError{{MessageCode::ArgumentLanguage, {name}}};
        }
    }
    o.vtuAscii = parser.isSet(QStringLiteral("vtu-ascii"));
}

// The first unknown option as it was typed, or what the parser found wrong with the option
// that its error text names in quotes ("Missing value after '--steps'.").
Phrase ParseFailure(const QCommandLineParser& parser, const QStringList& arguments) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // The parser gives names without dashes, so the arguments are searched for the form with a
        // single dash: "-foo=3" is reported as "-foo". When none matches, Dashed supplies the
        // dashes, as for "--foo".
        for (const QString& typed : arguments) {
            if (typed == "-" + unknown.front() || typed.startsWith("-" + unknown.front() + "=")) {
                return {MessageCode::ArgumentUnknownOption,
                        {typed.section('=', 0, 0).toStdString()}};
            }
        }
        return {MessageCode::ArgumentUnknownOption, {Dashed(unknown.front())}};
    }
    const QString text = parser.errorText();
    const auto from = text.indexOf(QLatin1Char('\''));
    const auto to = text.lastIndexOf(QLatin1Char('\''));
    // In "Missing value after '--steps'." the quotes are at 20 and 28, so mid(21, 7) yields
    // "--steps". Without two separate quotes the name stays empty.
    const std::string option =
        from >= 0 && to > from ? text.mid(from + 1, to - from - 1).toStdString() : "";
    // The two tests rely on the English wording of Qt's parser. Text that matches neither is
    // passed on whole as Verbatim.
    if (text.startsWith(QStringLiteral("Missing value after"))) {
        return {MessageCode::ArgumentMissingValue, {option}};
    }
    if (text.startsWith(QStringLiteral("Unexpected value after"))) {
        return {MessageCode::ArgumentUnexpectedValue, {option}};
    }
    return {MessageCode::Verbatim, {text.toStdString()}};
}

}  // namespace

// An empty path marks an option that was not given, so only requested files are listed, each with
// its dashed name for use in messages.
std::vector<OutputFile> OutputFiles(const Options& o) {
    std::vector<OutputFile> files;
    for (const auto& file : kFileOptions) {
        if (!(o.*file.field).empty()) {
            files.push_back({std::string("--") + file.name, o.*file.field});
        }
    }
    return files;
}

Options ParseOptions(const std::vector<std::string>& args) {
    // parse() takes the first entry for the program's name and skips it; without this one the
    // first real argument would be lost.
    QStringList arguments{QStringLiteral("vost-batch")};
    for (const auto& a : args) {
        arguments.append(QString::fromStdString(a));
    }
    QCommandLineParser parser;
    // Makes "-steps 3" mean "--steps 3". By default Qt would read it as the single letters s, t,
    // e, p and s. It must be set before parse().
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(ParserOptions());
    if (!parser.parse(arguments)) {
        throw UsageError{ParseFailure(parser, arguments)};
    }
    RefuseRepeats(parser);
    Options o;
    o.help = parser.isSet(QStringLiteral("help"));
    o.version = parser.isSet(QStringLiteral("version"));
    // Values are read before the return for help and version, so "--help --steps x" is still a
    // usage error. The same holds for two model names.
    ReadValues(parser, o);
    const QStringList models = parser.positionalArguments();
    if (models.size() > 1) {
        throw UsageError{
            {MessageCode::ArgumentTwoModels, {models[0].toStdString(), models[1].toStdString()}}};
    }
    if (!models.isEmpty()) {
        o.model = models[0].toStdString();
    }
    // Help and version need no model, and the combination and picture checks do not matter to
    // them.
    if (o.help || o.version) {
        return o;
    }
    if (o.model.empty()) {
        throw UsageError{{MessageCode::ArgumentNoModel, {}}};
    }
    CheckCombinations(o);
    CheckPictureKinds(o);
    return o;
}

// Scans the raw arguments and does not throw. The last valid --lang wins, and an invalid one keeps
// the earlier choice or else means English: "--lang ja --lang fr" gives Japanese, "--lang fr"
// alone English. The environment decides only when no --lang has a value.
Language ChosenLanguage(const std::vector<std::string>& args) {
    std::optional<Language> chosen;
    // After "--" each argument is a model file, so a "--lang" there is not an option.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == "--lang" && i + 1 < args.size()) {
            chosen = ParseLanguage(args[i + 1]).value_or(chosen.value_or(Language::English));
        } else if (args[i].rfind("--lang=", 0) == 0) {
            // 7 is the length of "--lang=", so the rest is the value.
            chosen = ParseLanguage(args[i].substr(7)).value_or(chosen.value_or(Language::English));
        }
    }
    return chosen.value_or(LanguageFromEnvironment());
}

std::string VersionText() {
    return std::string("vost-batch ") + kVersion + "\n";
}

// Fixed English text, whatever --lang says. Its option names, defaults and limits are written out
// by hand, so a change to the tables or to ParseCount's range has to be repeated here.
std::string Usage() {
    return "Usage: vost-batch [OPTION]... MODEL.model\n"
           "Analyse a plate model as the FEA command does, run optimisation steps exactly\n"
           "as the desktop program runs them, and write the results.\n"
           "\n"
           "The analysis comes first (step counter 0, potentials reset), then N\n"
           "optimisation steps. Every output's folder is checked before the run, and no\n"
           "output may name the model file or another output (--save may name the model).\n"
           "Every file is written whole over the old one, which stays if the write fails.\n"
           "\n"
           "Run:\n"
           "  --steps N            run N optimisation steps after the analysis (default 0,\n"
           "                       at most 32767)\n"
           "  --until-stable K     stop once K steps in a row switched no cell (without\n"
           "                       --steps: as many steps as the step counter allows)\n"
           "  --no-reuse           solve every step, also one whose cells did not change\n"
           "                       (the results are the same to the last bit; only slower)\n"
           "  --solver iccg|large|auto\n"
           "                       the solver of every analysis: the incomplete-Cholesky\n"
           "                       conjugate gradients, the sparse direct Cholesky\n"
           "                       factorisation, or (default) the ICCG up to 32757\n"
           "                       equations and the direct solver beyond\n"
           "\n"
           "Output:\n"
           "  --history FILE       the iteration history (header, the analysis, one line\n"
           "                       a step)\n"
           "  --nodes FILE         node,x,y,u,v after the last step\n"
           "  --cells FILE         row,col,state,stress,potential after the last step\n"
           "  --image FILE         the map after the last step, in the picture format of\n"
           "                       FILE's extension (png, jpg, bmp, ...), or as SVG with\n"
           "                       its colour scale when FILE ends in .svg\n"
           "  --map stress|potential\n"
           "                       the map that --image draws (default stress)\n"
           "  --colorbar FILE      the map's colour scale, as a picture by its extension\n"
           "  --save FILE          the model after the last step, as the window saves it\n"
           "  --plot FILE          the convergence chart of the run, PNG or SVG by the\n"
           "                       extension\n"
           "  --vtu FILE           the structure after the last step as a VTK unstructured\n"
           "                       grid (cells: state, von_mises_stress, potential,\n"
           "                       unheld; points: displacement, fixity, load; field\n"
           "                       data: TimeValue, volume, max_von_mises_stress, units),\n"
           "                       binary and zlib-compressed\n"
           "  --vtu-series DIR     the analysis, every K-th step and the last one as\n"
           "                       DIR/step-NNNNN.vtu, listed in DIR/series.pvd; the step\n"
           "                       files of an earlier series there that the new one does\n"
           "                       not list are removed\n"
           "  --every K            with --vtu-series: every K-th step (default 1)\n"
           "  --vtu-ascii          the .vtu files as text instead\n"
           "  --dxf FILE           the outline of the material after the last step as DXF\n"
           "                       (mm)\n"
           "  --svg FILE           the same outline as SVG (mm)\n"
           "\n"
           "Other:\n"
           "  --lang ja|en         the language of the messages (default: Japanese when the\n"
           "                       first set of LC_ALL, LC_MESSAGES, LANG starts with ja)\n"
           "  -h, --help           show this help and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "An option's value follows it (--steps 3) or an equals sign (--steps=3); after\n"
           "-- every argument is the model file. Each option may be given once.\n"
           "\n"
           "Standard output:\n"
           "  One line per analysis:\n"
           "    step=K volume=V max=A avg=B min=C iterations=I converged=yes|no unheld=U\n"
           "  iterations=0: the direct solver ran.\n"
           "  converged=no: the iteration did not meet its test, or the true residual\n"
           "  |F - K x| / |F| of its solution is above 1e-3 (a structure that can move).\n"
           "  unheld=U: material cells of parts that no support holds (joined to a\n"
           "  support only through corner nodes, or not at all); their results mean\n"
           "  nothing, and the map marks them with a cross. A line is reliable when\n"
           "  converged=yes and unheld=0.\n"
           "  After the steps a closing line:\n"
           "    end=steps|stable|limit step=S unchanged=U [fixed-point=F]\n"
           "  (the rule that ended the run, its last step, the steps in a row that\n"
           "  switched no cell, and the first step of an exact fixed point if the run\n"
           "  reached one).\n"
           "  Standard error stays empty when all goes well (a progress bar runs there\n"
           "  only on a terminal). When a step cannot be completed, the outputs are\n"
           "  written for the last step that was, and standard error says which.\n"
           "\n"
           "Exit status:\n"
           "  0  done\n"
           "  1  an analysis or a step could not be completed\n"
           "  2  bad arguments, or a file that could not be read or written\n"
           "  3  --until-stable, and the run ended otherwise\n";
}

}  // namespace vost::batch
