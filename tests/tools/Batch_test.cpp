// vost-batch end to end: the binary run on the examples and on damaged fixtures.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ExampleModels.h"
#include "TestFiles.h"
#include "UnreliableModels.h"
#include "model/ModelFile.h"
#include "view/UnheldMarks.h"
#include "vost/Version.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string png = Slurp(path);
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    const auto word = [&](std::size_t at) {
        int v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            v = v * 256 + static_cast<unsigned char>(png[at + k]);
        }
        return v;
    };
    return {word(16), word(20)};
}

// Pixels of the loose-cell mark's colour in a PNG map.
int MarkPixels(const std::string& path) {
    const QImage image(QString::fromStdString(path));
    int count = 0;
    for (int v = 0; v < image.height(); ++v) {
        for (int u = 0; u < image.width(); ++u) {
            const QColor c = image.pixelColor(u, v);
            count +=
                c == QColor(kUnheldMarkColor.red, kUnheldMarkColor.green, kUnheldMarkColor.blue)
                    ? 1
                    : 0;
        }
    }
    return count;
}

struct RunResult {
    int status = -1;
    std::string out, err;
};

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshTestDirectory("vost-batch"); }
    void TearDown() override { fs::remove_all(dir_); }

    // `limit`: a shell's file size limit (ulimit -f, in blocks) for the run.
    // `locale`: the locale variables of the run (English unless a test asks otherwise).
    RunResult Batch(const std::vector<std::string>& args, const std::string& limit = {},
                    const std::string& locale = "LANG=C") const {
        // As from cron or a container: no runtime folder for Qt, no platform chosen.
        // In the test's folder, so that a relative model name is found there.
        std::string command = "cd '" + dir_.string() + "' && ";
        command += limit.empty() ? std::string() : "ulimit -f " + limit + "; ";
        command += "env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANG " +
                   locale + " '" + VOST_BATCH + "'";
        for (const auto& a : args) {
            command += " '" + a + "'";
        }
        command += " > '" + Path("out.txt") + "' 2> '" + Path("err.txt") + "'";
        RunResult run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(Path("out.txt"));
        run.err = Slurp(Path("err.txt"));
        return run;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Example(const std::string& name) {
        return std::string(VOST_EXAMPLES) + "/" + name;
    }
    static std::string Data(const std::string& name) {
        return std::string(VOST_TEST_DATA) + "/" + name;
    }
    fs::path dir_;
};

class ExampleRunTest : public BatchTest, public ::testing::WithParamInterface<examples::Example> {};

TEST_P(ExampleRunTest, OptimisesAndWritesEveryOutput) {
    const ModelState model = GetParam().build();
    const int steps = 30;
    const RunResult run =
        Batch({Example(GetParam().file), "--steps", std::to_string(steps), "--history",
               Path("h.txt"), "--nodes", Path("n.csv"), "--cells", Path("c.csv"), "--image",
               Path("map.png"), "--colorbar", Path("bar.png"), "--save", Path("s.model")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // nothing from Qt either, and no progress bar off a terminal

    // One line for the analysis and one per step, numbered as the history numbers them, then
    // how the run ended.
    auto out = Lines(run.out);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(steps + 2));
    EXPECT_EQ(out.back().rfind("end=steps step=" + std::to_string(steps - 1) + " unchanged=", 0),
              0u)
        << out.back();
    out.pop_back();
    const auto history = Lines(Slurp(Path("h.txt")));
    ASSERT_EQ(history.size(), static_cast<std::size_t>(steps + 2));
    EXPECT_EQ(history[0], "Iteration, Max, Avg, Min");
    for (int k = 0; k <= steps; ++k) {
        const int number = k == 0 ? 0 : k - 1;
        const auto& line = out[static_cast<std::size_t>(k)];
        EXPECT_EQ(line.rfind("step=" + std::to_string(number) + " volume=", 0), 0u) << line;
        EXPECT_NE(line.find(" converged=yes unheld=0"), std::string::npos) << line;
        EXPECT_EQ(history[static_cast<std::size_t>(k + 1)].rfind(std::to_string(number) + ",", 0),
                  0u);
    }
    // The optimisation did something: the volume went down.
    const auto volumeOf = [](const std::string& line) {
        const auto at = line.find("volume=") + 7;
        return std::stod(line.substr(at, line.find(' ', at) - at));
    };
    EXPECT_LT(volumeOf(out.back()), volumeOf(out.front()));

    const auto nodes = Lines(Slurp(Path("n.csv")));
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(model.nodeCount + 1));
    EXPECT_EQ(nodes[0], "node,x,y,u,v");
    EXPECT_EQ(nodes[1].rfind("1,0,0,", 0), 0u);
    const auto cells = Lines(Slurp(Path("c.csv")));
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(model.elementCount + 1));
    EXPECT_EQ(cells[0], "row,col,state,stress,potential");
    EXPECT_EQ(cells[1].rfind("1,1,", 0), 0u);
    EXPECT_EQ(cells[2].rfind("1,2,", 0), 0u);  // columns inner

    EXPECT_EQ(PngSize(Path("map.png")), std::make_pair(442, 372));
    EXPECT_EQ(MarkPixels(Path("map.png")), 0);  // a reliable map has no mark
    EXPECT_EQ(PngSize(Path("bar.png")), std::make_pair(97, 372));

    // The saved model holds the cells after the last step.
    ModelState saved;
    ASSERT_FALSE(ReadModelFile(saved, Path("s.model")).has_value());
    for (std::size_t k = 1; k < cells.size(); ++k) {
        int row = 0, col = 0, state = 0;
        ASSERT_EQ(std::sscanf(cells[k].c_str(), "%d,%d,%d", &row, &col, &state), 3);
        EXPECT_EQ(saved.cellState(row, col), state) << cells[k];
    }
}

// Reuse of unchanged analyses changes nothing a run writes: every line, the history file, the
// node and cell tables and the saved model are byte for byte those of a run that solves every
// step.
TEST_P(ExampleRunTest, ReuseWritesWhatSolvingEveryStepWrites) {
    const auto run = [&](const std::string& tag, bool reuse) {
        std::vector<std::string> args{Example(GetParam().file),
                                      "--steps",
                                      "80",
                                      "--history",
                                      Path(tag + "h.txt"),
                                      "--nodes",
                                      Path(tag + "n.csv"),
                                      "--cells",
                                      Path(tag + "c.csv"),
                                      "--save",
                                      Path(tag + ".model")};
        if (!reuse) {
            args.push_back("--no-reuse");
        }
        const RunResult result = Batch(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    EXPECT_EQ(run("reused", true), run("solved", false));
    for (const char* file : {"h.txt", "n.csv", "c.csv", ".model"}) {
        EXPECT_EQ(Slurp(Path(std::string("reused") + file)),
                  Slurp(Path(std::string("solved") + file)))
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRunTest, ::testing::ValuesIn(examples::All()),
                         [](const auto& row) { return examples::TestName(row.param); });

TEST_F(BatchTest, PotentialMapAndNoStepsGiveOnlyTheAnalysis) {
    const RunResult run = Batch({Data("worked-example.model"), "--map", "potential", "--image",
                                 Path("p.png"), "--history", Path("h.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 1u);
    EXPECT_EQ(Lines(Slurp(Path("h.txt"))).size(), 2u);
    EXPECT_EQ(PngSize(Path("p.png")).first, 442);
}

TEST_F(BatchTest, TheDirectSolverCanBeChosenForASmallModel) {
    const RunResult iccg = Batch({Data("worked-example.model"), "--solver", "iccg"});
    const RunResult direct = Batch({Data("worked-example.model"), "--solver=large"});
    ASSERT_EQ(iccg.status, 0) << iccg.err;
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(Lines(iccg.out), Lines(Batch({Data("worked-example.model")}).out));
    EXPECT_NE(direct.out.find(" iterations=0 "), std::string::npos) << direct.out;
    EXPECT_EQ(iccg.out.find(" iterations=0 "), std::string::npos) << iccg.out;
    EXPECT_NE(direct.out.find("converged=yes unheld=0"), std::string::npos) << direct.out;
}

// Structures that complete but cannot be trusted: every line says so, by converged=no or by
// its count of loose cells, the map marks the loose cells, and the run still ends normally.
struct UnreliableCase {
    const char* name;
    ModelState (*build)();
    const char* converged;
    int unheld;
};

class UnreliableRunTest : public BatchTest, public ::testing::WithParamInterface<UnreliableCase> {};

TEST_P(UnreliableRunTest, EveryLineSaysWhyItCannotBeTrusted) {
    const std::string model = Path("case.model");
    ASSERT_FALSE(WriteModelFile(GetParam().build(), model).has_value());
    const RunResult run = Batch({model, "--steps", "2", "--image", Path("map.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(MarkPixels(Path("map.png")) > 0, GetParam().unheld > 0);
    auto out = Lines(run.out);
    ASSERT_EQ(out.size(), 4u);
    out.pop_back();  // the closing line
    const std::string verdict = std::string(" converged=") + GetParam().converged +
                                " unheld=" + std::to_string(GetParam().unheld);
    for (const auto& line : out) {
        EXPECT_EQ(line.substr(line.size() - verdict.size()), verdict) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Batch, UnreliableRunTest,
    ::testing::Values(UnreliableCase{"PinnedAtOneNode", unreliable::PinnedAtOneNode, "no", 0},
                      UnreliableCase{"HingedBlocks", unreliable::HingedBlocks, "no",
                                     unreliable::kHingedLooseCells},
                      UnreliableCase{"LooseBlock", unreliable::HeldBeamWithALooseBlock, "yes",
                                     unreliable::kLooseBlockCells}),
    [](const auto& row) { return std::string(row.param.name); });

// The help lists every option within 80 columns, in the layout help2man reads; --version
// prints the name and the version on one line.
TEST_F(BatchTest, HelpListsEveryOptionAndVersionNamesIt) {
    const RunResult run = Batch({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: vost-batch [OPTION]... MODEL.model\n", 0), 0u);
    for (const auto& line : Lines(run.out)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    for (const char* item : {"\n  --steps N ",
                             "\n  --until-stable K ",
                             "\n  --no-reuse ",
                             "\n  --solver iccg|large|auto\n",
                             "\n  --history FILE ",
                             "\n  --nodes FILE ",
                             "\n  --cells FILE ",
                             "\n  --image FILE ",
                             "\n  --map stress|potential",
                             "\n  --colorbar FILE ",
                             "\n  --save FILE ",
                             "\n  --plot FILE ",
                             "\n  --vtu FILE ",
                             "\n  --vtu-series DIR ",
                             "\n  --every K ",
                             "\n  --dxf FILE ",
                             "\n  --svg FILE ",
                             "\n  -h, --help ",
                             "\n  --version ",
                             "unheld=U:",
                             "\nExit status:\n"}) {
        EXPECT_NE(run.out.find(item), std::string::npos) << item;
    }
    const RunResult version = Batch({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vost-batch ") + kVersion + "\n");
}

// "--steps=3" is "--steps 3"; after "--" the model file may begin with a dash.
TEST_F(BatchTest, ValuesAfterAnEqualsSignAndModelAfterTwoDashes) {
    fs::copy_file(Data("worked-example.model"), Path("-m.model"));
    const RunResult run = Batch({"--steps=2", "--nodes=n.csv", "--", "-m.model"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 4u);
    EXPECT_TRUE(fs::exists(Path("n.csv")));
}

// Exit 1: the model was read but an analysis could not be completed; the reason and where.
// Without a completed analysis nothing is written; after one, the outputs hold the last
// completed step and standard error says which.
struct FailureCase {
    const char* name;
    const char* file;
    const char* where;
    const char* reason;
    std::size_t linesOut;
    const char* held;  // nullptr: no outputs
};

class AnalysisFailureTest : public BatchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AnalysisFailureTest, ExitsWithOneAndTheReason) {
    const RunResult run = Batch({Data(GetParam().file), "--steps", "3", "--nodes", Path("n.csv")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(GetParam().where), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.out).size(), GetParam().linesOut);
    EXPECT_EQ(fs::exists(Path("n.csv")), GetParam().held != nullptr);
    if (GetParam().held != nullptr) {
        EXPECT_NE(run.err.find(std::string("the outputs hold ") + GetParam().held),
                  std::string::npos)
            << run.err;
    }
}

// The step that removes every cell fails; what is written is the analysis before it: the
// cells as they were read, the series with that one file, the model as it was.
TEST_F(BatchTest, FailedStepWritesTheLastCompletedResults) {
    const std::string model = Data("collapsing.model");
    const RunResult run =
        Batch({model, "--steps", "3", "--cells", Path("c.csv"), "--save", Path("s.model"),
               "--vtu-series", Path("series"), "--image", Path("map.png"), "--vtu", Path("r.vtu")});
    ASSERT_EQ(run.status, 1) << run.err;
    ModelState read, saved;
    ASSERT_FALSE(ReadModelFile(read, model).has_value());
    ASSERT_FALSE(ReadModelFile(saved, Path("s.model")).has_value());
    const auto cells = Lines(Slurp(Path("c.csv")));
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(read.rowCount * read.colCount + 1));
    for (std::size_t k = 1; k < cells.size(); ++k) {
        int row = 0, col = 0, state = 0;
        ASSERT_EQ(std::sscanf(cells[k].c_str(), "%d,%d,%d", &row, &col, &state), 3);
        EXPECT_EQ(state, read.cellState(row, col)) << cells[k];
        EXPECT_EQ(saved.cellState(row, col), read.cellState(row, col)) << cells[k];
    }
    EXPECT_TRUE(fs::exists(Path("series/step-00000.vtu")));
    EXPECT_FALSE(fs::exists(Path("series/step-00001.vtu")));
    EXPECT_EQ(PngSize(Path("map.png")).first, 442);
    EXPECT_TRUE(fs::exists(Path("r.vtu")));
}

INSTANTIATE_TEST_SUITE_P(
    Batch, AnalysisFailureTest,
    ::testing::Values(
        FailureCase{"NoLoad", "no-load.model", "step 0", "no load", 0, nullptr},
        FailureCase{"LambdaZero", "lambda-zero.model", "refused", "Lambda", 0, nullptr},
        FailureCase{"EveryCellRemovedInTheFirstStep", "collapsing.model", "optimisation step 0",
                    "Cannot analyse", 1, "the analysis (step 0)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Exit 2 before any work: arguments, a model file that cannot be read, or an output that
// cannot be written or would write over the model or another output. An argument error is
// one line that points to --help.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the worked example, "%" for the temp dir
    const char* reason;
};

class UsageErrorTest : public BatchTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrorTest, ExitsWithTwoAndTheReason) {
    std::vector<std::string> args;
    for (std::string a : GetParam().args) {
        if (a == "@") {
            a = Data("worked-example.model");
        } else if (!a.empty() && a[0] == '%') {
            a = Path(a.substr(1));
        }
        args.push_back(a);
    }
    std::string reason = GetParam().reason;
    for (auto at = reason.find('%'); at != std::string::npos; at = reason.find('%', at)) {
        reason.replace(at, 1, Path(""));
    }
    const RunResult run = Batch(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // refused before the analysis
    const auto lines = Lines(run.err);
    if (run.err.find("(see vost-batch --help)") != std::string::npos) {
        EXPECT_EQ(lines.size(), 1u) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Batch, UsageErrorTest,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no model file given (see vost-batch --help)"},
        UsageCase{"UnknownOption", {"@", "--fast"}, "unknown option --fast (see"},
        UsageCase{"UnknownSingleDashOption", {"@", "-fast"}, "unknown option -fast (see"},
        UsageCase{"TwoModels", {"@", "@"}, "only one model file"},
        UsageCase{"StepsNotANumber", {"@", "--steps", "ten"}, "--steps"},
        UsageCase{"NegativeSteps", {"@", "--steps", "-1"}, "--steps"},
        UsageCase{"StepsBeyondTheCounter", {"@", "--steps=32768"}, "0..32767"},
        UsageCase{"StepsWithoutValue", {"@", "--steps"}, "missing value after '--steps'"},
        UsageCase{"RepeatedOption", {"@", "--steps", "1", "--steps=2"}, "--steps is given more"},
        UsageCase{"RepeatedFlag", {"@", "--no-reuse", "--no-reuse"}, "--no-reuse is given more"},
        UsageCase{"UnknownMap", {"@", "--map", "strain"}, "stress or potential"},
        UsageCase{"UnknownSolver", {"@", "--solver", "cg"}, "iccg, large or auto"},
        UsageCase{"UntilStableZero", {"@", "--until-stable", "0"}, "1..32767"},
        UsageCase{"UntilStableNotANumber", {"@", "--until-stable", "x"}, "--until-stable"},
        UsageCase{"PlotNeitherPngNorSvg", {"@", "--plot", "%chart.jpg"}, "FILE.png or FILE.svg"},
        UsageCase{"ImageOfNoKnownFormat", {"@", "--image", "%map.pdf"}, "--image writes"},
        UsageCase{"ImageWithoutExtension", {"@", "--image", "/dev/full"}, "--image writes"},
        UsageCase{"ColorbarAsSvg",
                  {"@", "--image", "%m.svg", "--colorbar", "%b.svg"},
                  "--colorbar writes"},
        UsageCase{"ValueIsAnOption",
                  {"@", "--cells", "--nodes", "%n.csv"},
                  "--cells needs a file name, not '--nodes'"},
        UsageCase{"EmptyFileName", {"@", "--nodes", ""}, "--nodes needs a file name"},
        UsageCase{"SaveWithoutValue", {"@", "--save"}, "missing value after '--save'"},
        UsageCase{"EveryWithoutSeries", {"@", "--every", "2"}, "--every goes with --vtu-series"},
        UsageCase{"VtuAsciiWithoutVtu", {"@", "--vtu-ascii"}, "--vtu-ascii goes with --vtu"},
        UsageCase{"EveryZero", {"@", "--vtu-series", "%s", "--every", "0"}, "1..32767"},
        UsageCase{"MissingModel", {"%none.model"}, "does not exist"},
        UsageCase{"ModelIsADirectory", {"%"}, "not a file"},
        UsageCase{"DamagedModel", {VOST_TEST_DATA "/damaged.model"}, "Record 5"},
        UsageCase{"UnknownLanguage", {"@", "--lang", "fr"}, "--lang is ja or en, not 'fr'"},
        UsageCase{"TwoOutputsOneFile",
                  {"@", "--nodes", "%t.csv", "--cells", "%./t.csv"},
                  "--nodes and --cells name the same file"},
        UsageCase{"OutputInTheSeries",
                  {"@", "--vtu-series", "%s", "--vtu", "%s/step-00000.vtu"},
                  "--vtu names a file of the series"},
        UsageCase{"ModelInTheSeries",
                  {"%s/series.pvd", "--vtu-series", "%s"},
                  "--vtu-series would write over the model file"},
        // Every destination is checked before the run, each with the system's reason.
        UsageCase{"NodesFolderMissing",
                  {"@", "--nodes", "%no/such/dir/n.csv"},
                  "cannot write %no/such/dir/n.csv: folder %no/such/dir: No such file or"},
        UsageCase{"HistoryFolderMissing", {"@", "--history", "%no/h.txt"}, "No such file"},
        UsageCase{"ImageFolderMissing", {"@", "--image", "%no/map.png"}, "No such file"},
        UsageCase{"SaveFolderMissing", {"@", "--save", "%no/s.model"}, "No such file"},
        UsageCase{"PlotFolderMissing", {"@", "--plot", "%no/chart.png"}, "No such file"},
        UsageCase{"VtuFolderMissing", {"@", "--vtu", "%no/r.vtu"}, "No such file"},
        UsageCase{"DxfFolderMissing", {"@", "--dxf", "%no/o.dxf"}, "No such file"},
        UsageCase{"SvgFolderMissing", {"@", "--svg", "%no/o.svg"}, "No such file"},
        UsageCase{"SvgImageFolderMissing", {"@", "--image", "%no/m.svg"}, "No such file"},
        UsageCase{"ColorbarFolderMissing",
                  {"@", "--image", "%m.png", "--colorbar", "%no/b.png"},
                  "No such file"},
        UsageCase{"FolderIsAFile", {"@", "--cells", "%out.txt/c.csv"}, "is not a folder"},
        UsageCase{"OutputIsAFolder", {"@", "--cells", "%"}, "Is a directory"},
        UsageCase{"OutputIsADevice", {"@", "--nodes", "/dev/full"}, "not a regular file"},
        UsageCase{"SeriesFolderIsAFile", {"@", "--vtu-series", "%out.txt"}, "the series"},
        UsageCase{"SeriesUnderAFile", {"@", "--vtu-series", "%out.txt/s"}, "is not a folder"}),
    [](const auto& row) { return std::string(row.param.name); });

// An output that names the model file, also through a link or another name, is refused
// before any work and the model stays as it was; --save may write over it.
struct ModelClashCase {
    const char* name;
    std::vector<std::string> args;  // "$" stands for the model's other name
};

class ModelClashTest : public BatchTest, public ::testing::WithParamInterface<ModelClashCase> {};

TEST_P(ModelClashTest, OutputOverTheModelIsRefused) {
    const std::string model = Path("m.png");  // a name every output's extension check accepts
    fs::copy_file(Data("worked-example.model"), model);
    fs::create_symlink(model, Path("link.svg"));
    const std::string before = Slurp(model);
    std::vector<std::string> args{model};
    for (const auto& a : GetParam().args) {
        args.push_back(a == "$" ? Path("link.svg") : a == "@" ? model : a);
    }
    const RunResult run = Batch(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("would write over the model file"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Slurp(model), before);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, ModelClashTest,
    ::testing::Values(
        ModelClashCase{"Vtu", {"--vtu", "@"}}, ModelClashCase{"History", {"--history", "@"}},
        ModelClashCase{"Nodes", {"--nodes", "@"}}, ModelClashCase{"Cells", {"--cells", "@"}},
        ModelClashCase{"Image", {"--image", "@"}},
        ModelClashCase{"Colorbar", {"--image", "x.svg", "--colorbar", "@"}},
        ModelClashCase{"Plot", {"--plot", "@"}}, ModelClashCase{"Dxf", {"--dxf", "@"}},
        ModelClashCase{"Svg", {"--svg", "@"}}, ModelClashCase{"SvgThroughALink", {"--svg", "$"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The core's messages follow the locale as POSIX orders its variables, and --lang overrides it.
TEST_F(BatchTest, MessagesFollowTheLocaleAndLangOverridesIt) {
    struct Case {
        const char* locale;
        const char* lang;  // --lang, or nullptr
        bool japanese;
    };
    const Case cases[] = {
        {"LANG=C", nullptr, false},
        {"LANG=ja_JP.UTF-8", nullptr, true},
        {"LANG=ja_JP.UTF-8 LC_MESSAGES=en_US.UTF-8", nullptr, false},
        {"LANG=C LC_MESSAGES=ja_JP.UTF-8", nullptr, true},
        {"LC_ALL=C LC_MESSAGES=ja_JP.UTF-8 LANG=ja_JP.UTF-8", nullptr, false},
        {"LANG=C", "ja", true},
        {"LC_ALL=ja_JP.UTF-8", "en", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{Data("no-load.model")};
        if (c.lang != nullptr) {
            args.insert(args.end(), {"--lang", c.lang});
        }
        const RunResult run = Batch(args, {}, c.locale);
        ASSERT_EQ(run.status, 1) << run.err;
        const bool japanese =
            run.err.find("解析できません。拘束されていない節点方向に荷重がありません。") !=
            std::string::npos;
        const bool english =
            run.err.find("Cannot analyse: there is no load on a free node direction.") !=
            std::string::npos;
        EXPECT_EQ(japanese, c.japanese) << c.locale << "\n" << run.err;
        EXPECT_EQ(english, !c.japanese) << c.locale << "\n" << run.err;
    }
}

TEST_F(BatchTest, SaveMayWriteOverTheModel) {
    const std::string model = Path("m.model");
    fs::copy_file(Example("cantilever.model"), model);
    const RunResult run = Batch({model, "--steps", "3", "--save", model});
    ASSERT_EQ(run.status, 0) << run.err;
    ModelState saved;
    EXPECT_FALSE(ReadModelFile(saved, model).has_value());
    EXPECT_NE(Slurp(model), Slurp(Example("cantilever.model")));
}

// A write that fails after the run (here at a file size limit of one block) exits with 2
// and the system's reason, and the old file stays as it was.
struct WriteFailureCase {
    const char* name;
    std::vector<std::string> args;  // the file that fails is "%old" + extension
    const char* file;
};

class WriteFailureTest : public BatchTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFailureTest, KeepsTheOldFileAndSaysWhy) {
    const std::string old = std::string(300, 'o');  // within the limit
    std::ofstream(Path(GetParam().file), std::ios::binary) << old;
    std::vector<std::string> args{Example("cantilever.model")};
    for (const auto& a : GetParam().args) {
        args.push_back(!a.empty() && a[0] == '%' ? Path(a.substr(1)) : a);
    }
    const RunResult run = Batch(args, "1");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Path(GetParam().file)), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ファイルを選んでください"), std::string::npos)  // the window's advice
        << run.err;
    EXPECT_EQ(Slurp(Path(GetParam().file)), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
        << "the old file and the run's two logs, no temporary file";
}

INSTANTIATE_TEST_SUITE_P(
    Batch, WriteFailureTest,
    ::testing::Values(WriteFailureCase{"Nodes", {"--nodes", "%old.csv"}, "old.csv"},
                      WriteFailureCase{"Cells", {"--cells", "%old.csv"}, "old.csv"},
                      WriteFailureCase{"Save", {"--save", "%old.model"}, "old.model"},
                      WriteFailureCase{"Vtu", {"--vtu", "%old.vtu"}, "old.vtu"},
                      WriteFailureCase{"Dxf", {"--dxf", "%old.dxf"}, "old.dxf"},
                      WriteFailureCase{"PngImage", {"--image", "%old.png"}, "old.png"},
                      WriteFailureCase{"JpegImage", {"--image", "%old.jpg"}, "old.jpg"},
                      WriteFailureCase{"SvgImage", {"--image", "%old.svg"}, "old.svg"},
                      WriteFailureCase{"PlotPng", {"--plot", "%old.png"}, "old.png"},
                      WriteFailureCase{"PlotSvg", {"--plot", "%old.svg"}, "old.svg"}),
    [](const auto& row) { return std::string(row.param.name); });

// The map is written in the format its extension names.
TEST_F(BatchTest, ImageFormatFollowsTheExtension) {
    const RunResult run = Batch(
        {Example("cantilever.model"), "--image", Path("map.JPG"), "--colorbar", Path("bar.bmp")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(Path("map.JPG")).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(Slurp(Path("bar.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(QImage(QString::fromStdString(Path("map.JPG"))).size(), QSize(442, 372));
}

// --until-stable K ends the run once K steps in a row switched no cell: exit 0. Ended any other
// way (the budget of --steps) it is exit 3. The closing line names the rule and the step.
struct StableCase {
    const char* name;
    const char* file;
    std::vector<std::string> args;
    int status;
    const char* closing;
};

class UntilStableTest : public BatchTest, public ::testing::WithParamInterface<StableCase> {};

TEST_P(UntilStableTest, ExitStatusAndClosingLineTellHowTheRunEnded) {
    std::vector<std::string> args{GetParam().file};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const RunResult run = Batch(args);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), GetParam().closing);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, UntilStableTest,
    ::testing::Values(
        // Lambda 1: the first step sets every potential to 2 n, from the second on nothing moves.
        StableCase{"ReachesAFixedPoint",
                   VOST_TEST_DATA "/fixed-point.model",
                   {"--until-stable", "4"},
                   0,
                   "end=stable step=3 unchanged=4 fixed-point=1"},
        StableCase{"BudgetComesFirst",
                   VOST_TEST_DATA "/fixed-point.model",
                   {"--until-stable", "4", "--steps", "2"},
                   3,
                   "end=steps step=1 unchanged=2 fixed-point=1"},
        // The cantilever never settles: after the fading of the first steps it switches cells
        // every few steps, in a cycle of a few states, and never reaches a fixed point.
        StableCase{"CycleNeverSettles",
                   VOST_EXAMPLES "/cantilever.model",
                   {"--until-stable", "6", "--steps", "300"},
                   3,
                   "end=steps step=299 unchanged=0"},
        // While the potentials fade from 10 the first steps switch nothing.
        StableCase{"FadingStepsCountAsUnchanged",
                   VOST_EXAMPLES "/cantilever.model",
                   {"--until-stable", "5"},
                   0,
                   "end=stable step=4 unchanged=5"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BatchTest, PlotDrawsTheRunsChartAsPngOrSvg) {
    const RunResult run = Batch({Example("cantilever.model"), "--steps", "20", "--plot",
                                 Path("chart.png"), "--image", Path("map.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(Path("chart.png")), std::make_pair(800, 500));
    EXPECT_EQ(PngSize(Path("map.png")), std::make_pair(442, 372));
    EXPECT_EQ(MarkPixels(Path("map.png")), 0);  // a reliable map has no mark

    ASSERT_EQ(
        Batch({Example("cantilever.model"), "--steps", "20", "--plot", Path("chart.SVG")}).status,
        0);
    const std::string svg = Slurp(Path("chart.SVG"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("volume (mm^3)"), std::string::npos);
    EXPECT_NE(svg.find("max stress"), std::string::npos);
}

// Past the 16-bit mesh: 200 x 200 cells of 1 mm (40 401 nodes, 80 400 equations, so the
// large solver), every output of a two-step run.
ModelState LargeCantilever() {
    ModelState m = examples::Plate(200, 200, 1, 400, 0.8F, 0.68F);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(examples::Node(m, j, 1), 1) = 1;
        m.nodeFix(examples::Node(m, j, 1), 2) = 1;
    }
    m.nodeLoad(examples::Node(m, m.rowCount / 2 + 1, m.colCount + 1), 2) = -1000;
    m.stressTarget = 10;
    m.epsilon = 5;
    m.lambda = 1;
    return m;
}

TEST_F(BatchTest, LargeModelWritesEveryOutput) {
    const ModelState model = LargeCantilever();
    ASSERT_GT(model.nodeCount, 32767);
    ASSERT_FALSE(WriteModelFile(model, Path("large.model")).has_value());
    const RunResult run = Batch({Path("large.model"),
                                 "--steps",
                                 "2",
                                 "--history",
                                 Path("h.txt"),
                                 "--nodes",
                                 Path("n.csv"),
                                 "--cells",
                                 Path("c.csv"),
                                 "--image",
                                 Path("map.png"),
                                 "--colorbar",
                                 Path("bar.png"),
                                 "--save",
                                 Path("s.model"),
                                 "--plot",
                                 Path("chart.png"),
                                 "--vtu",
                                 Path("last.vtu"),
                                 "--vtu-series",
                                 Path("series"),
                                 "--dxf",
                                 Path("outline.dxf"),
                                 "--svg",
                                 Path("outline.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto out = Lines(run.out);
    ASSERT_EQ(out.size(), 4u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NE(out[k].find(" iterations=0 converged=yes unheld=0"), std::string::npos)
            << out[k];  // the direct solver, trusted
    }
    EXPECT_EQ(Lines(Slurp(Path("h.txt"))).size(), 4u);
    EXPECT_EQ(Lines(Slurp(Path("n.csv"))).size(), static_cast<std::size_t>(model.nodeCount + 1));
    const auto cells = Lines(Slurp(Path("c.csv")));
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(model.elementCount + 1));
    EXPECT_EQ(PngSize(Path("map.png")), std::make_pair(442, 372));
    EXPECT_EQ(PngSize(Path("bar.png")), std::make_pair(97, 372));
    EXPECT_EQ(PngSize(Path("chart.png")), std::make_pair(800, 500));

    ModelState saved;
    ASSERT_FALSE(ReadModelFile(saved, Path("s.model")).has_value());
    EXPECT_EQ(saved.nodeCount, model.nodeCount);
    int material = 0;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        int row = 0, col = 0, state = 0;
        ASSERT_EQ(std::sscanf(cells[k].c_str(), "%d,%d,%d", &row, &col, &state), 3);
        ASSERT_EQ(saved.cellState(row, col), state) << cells[k];
        material += state > 0 ? 1 : 0;
    }
    EXPECT_LT(material, model.elementCount);  // the steps took material away

    // Compressed as VTK's writer compresses, to under a quarter of the raw arrays: 80 bytes a
    // point (coordinates, displacement, load, fixity), 65 a cell (corners, offset, type,
    // state, stress, potential, unheld).
    const std::string vtu = Slurp(Path("last.vtu"));
    EXPECT_NE(vtu.find(R"(compressor="vtkZLibDataCompressor")"), std::string::npos);
    EXPECT_NE(vtu.find(R"(NumberOfCells=")" + std::to_string(material) + "\""),
              std::string::npos);
    const auto raw = static_cast<std::size_t>(model.nodeCount * 80 + material * 65);
    EXPECT_LT(vtu.size(), raw / 4);
    EXPECT_TRUE(fs::exists(Path("series/series.pvd")));
    EXPECT_EQ(Slurp(Path("series/step-00002.vtu")), vtu);
    EXPECT_NE(Slurp(Path("outline.dxf")).find("LWPOLYLINE"), std::string::npos);
    EXPECT_NE(Slurp(Path("outline.svg")).find("<path"), std::string::npos);
}

// The series holds the analysis, every K-th step and the last one, listed in its collection.
TEST_F(BatchTest, SeriesHasTheAnalysisEveryKthAndTheLastStep) {
    const RunResult run = Batch({Example("cantilever.model"), "--steps", "5", "--vtu-series",
                                 Path("series"), "--every", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Path("series"))) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"series.pvd", "step-00000.vtu", "step-00002.vtu",
                                               "step-00004.vtu", "step-00005.vtu"}));
    const std::string pvd = Slurp(Path("series/series.pvd"));
    EXPECT_NE(pvd.find(R"(timestep="5" group="" part="0" file="step-00005.vtu")"),
              std::string::npos)
        << pvd;
}

// The map goes to SVG by the file name's extension, with its colour bar beside the canvas;
// --colorbar stays a PNG.
TEST_F(BatchTest, ImageEndingInSvgIsTheVectorMap) {
    const RunResult run = Batch(
        {Example("cantilever.model"), "--image", Path("map.Svg"), "--colorbar", Path("bar.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = Slurp(Path("map.Svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find(R"(viewBox="0 0 539 372")"), std::string::npos);
    EXPECT_NE(svg.find("stress(MPa)"), std::string::npos);
    EXPECT_EQ(PngSize(Path("bar.png")), std::make_pair(97, 372));
}

}  // namespace
}  // namespace vost
