#include "BatchCommand.h"
#include "PrivateRuntimeFolder.h"

#include "BatchPlot.h"

#include <QGuiApplication>
#include <QString>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "export/DxfFile.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "export/VtuSeries.h"
#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "optimize/StoppingRules.h"
#include "view/MapImage.h"
#include "view/ModelDrawing.h"
#include "view/QImageSurface.h"
#include "view/ViewGeometry.h"

namespace vost::batch {

namespace {

struct Options {
    std::string model;
    std::optional<int> steps;
    std::optional<int> untilStable;
    std::string history, nodes, cells, image, colorbar, save, plot;
    bool potentialMap = false;
    std::string vtu, vtuSeries, dxf, svg;
    std::optional<int> every;
    bool reuse = true;
    bool help = false;
};

struct UsageError {
    std::string reason;
};

int ParseCount(const std::string& option, const std::string& text, long least) {
    std::size_t used = 0;
    long value = -1;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '+' || value < least ||
        value > kIntegerMax) {
        // The step counter is 16-bit: at most 32767 steps follow one analysis.
        throw UsageError{option + " needs a whole number " + std::to_string(least) +
                         "..32767, not '" + text + "'"};
    }
    return static_cast<int>(value);
}

bool EndsWith(std::string text, const std::string& end) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Options Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError{a + " needs a value"};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--steps") {
            o.steps = ParseCount(a, value(), 0);
        } else if (a == "--no-reuse") {
            o.reuse = false;
        } else if (a == "--until-stable") {
            o.untilStable = ParseCount(a, value(), 1);
        } else if (a == "--plot") {
            o.plot = value();
            if (!EndsWith(o.plot, ".png") && !EndsWith(o.plot, ".svg")) {
                throw UsageError{"--plot writes FILE.png or FILE.svg, not '" + o.plot + "'"};
            }
        } else if (a == "--history") {
            o.history = value();
        } else if (a == "--nodes") {
            o.nodes = value();
        } else if (a == "--cells") {
            o.cells = value();
        } else if (a == "--image") {
            o.image = value();
        } else if (a == "--colorbar") {
            o.colorbar = value();
        } else if (a == "--save") {
            o.save = value();
        } else if (a == "--vtu") {
            o.vtu = value();
        } else if (a == "--vtu-series") {
            o.vtuSeries = value();
        } else if (a == "--every") {
            o.every = ParseCount(a, value(), 1);
        } else if (a == "--dxf") {
            o.dxf = value();
        } else if (a == "--svg") {
            o.svg = value();
        } else if (a == "--map") {
            const std::string& map = value();
            if (map != "stress" && map != "potential") {
                throw UsageError{"--map is stress or potential, not '" + map + "'"};
            }
            o.potentialMap = map == "potential";
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (o.model.empty()) {
            o.model = a;
        } else {
            throw UsageError{"only one model file, got '" + o.model + "' and '" + a + "'"};
        }
    }
    if (!o.help && o.model.empty()) {
        throw UsageError{"no model file given"};
    }
    if (!o.colorbar.empty() && o.image.empty()) {
        throw UsageError{"--colorbar goes with --image"};
    }
    if (o.every && o.vtuSeries.empty()) {
        throw UsageError{"--every goes with --vtu-series"};
    }
    return o;
}

std::string Yes(bool b) {
    return b ? "yes" : "no";
}

// One line per analysis, with the number its history line carries.
std::string ResultLine(const ModelState& m, Integer step, const AnalysisOutcome& a) {
    return "step=" + std::to_string(step) + " volume=" + ShortestText(m.volume) +
           " max=" + ShortestText(m.stressMax) + " avg=" + ShortestText(m.stressAvg) +
           " min=" + ShortestText(m.stressMin) + " iterations=" + std::to_string(a.iterations) +
           " converged=" + Yes(a.converged) + " unheld=" + std::to_string(a.unheldCells);
}

// The last line: which rule ended the run, at which step, how many steps in a row before it
// switched no cell, and where an exact fixed point began, if the steps reached one.
std::string ClosingLine(const RunWatch& watch, RunEnd end) {
    const char* rule = end == RunEnd::Stable       ? "stable"
                       : end == RunEnd::StepBudget ? "steps"
                                                   : "limit";
    std::string line = std::string("end=") + rule + " step=" + std::to_string(watch.lastStep()) +
                       " unchanged=" + std::to_string(watch.unchangedSteps());
    if (const auto since = watch.fixedPointSince()) {
        line += " fixed-point=" + std::to_string(*since);
    }
    return line;
}

class ProgressBar {
  public:
    ProgressBar(std::ostream& err, bool on, int total)
        : err_(err), on_(on && total > 0), total_(total) {}

    void Show(int done) {
        if (!on_) {
            return;
        }
        constexpr int kWidth = 30;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const int filled = done * kWidth / total_;
        std::ostringstream line;
        line << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/"
             << total_ << " steps";
        if (done > 0 && seconds > 0) {
            line.setf(std::ios::fixed);
            line.precision(1);
            line << "  " << done / seconds << " steps/s";
        }
        err_ << line.str() << "\x1b[K" << std::flush;
        shown_ = true;
    }
    // Takes the bar off the line before other output.
    void Hide() {
        if (shown_) {
            err_ << "\r\x1b[K" << std::flush;
            shown_ = false;
        }
    }

  private:
    std::ostream& err_;
    bool on_;
    int total_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

std::string NodesCsv(const ModelState& m) {
    std::string s = "node,x,y,u,v\n";
    for (int n = 1; n <= m.nodeCount; ++n) {
        s += std::to_string(n) + "," + ShortestText(m.nodeXY(n, 1)) + "," +
             ShortestText(m.nodeXY(n, 2)) + "," + ShortestText(m.nodeDisp(n, 1)) + "," +
             ShortestText(m.nodeDisp(n, 2)) + "\n";
    }
    return s;
}

std::string CellsCsv(const ModelState& m) {
    std::string s = "row,col,state,stress,potential\n";
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            s += std::to_string(r) + "," + std::to_string(c) + "," +
                 std::to_string(m.cellState(r, c)) + "," + ShortestText(m.cellStress(r, c)) + "," +
                 ShortestText(m.cellPotential(r, c)) + "\n";
        }
    }
    return s;
}

int Pixels(int units) {
    return static_cast<int>(RoundHalfEven(units / kUnitsPerPixel));
}

// The chosen map on a canvas of the main window's first layout, as PNG or, when the file
// name ends in .svg, as SVG with its colour bar (the --colorbar file is PNG either way).
// Needs the application object (GuiApplication) for its fonts.
std::optional<std::string> WriteImages(ModelState& m, const Options& o) {
    return WriteMapImage(m, o.potentialMap ? MapKind::Potential : MapKind::Stress, o.image,
                         o.colorbar);
}

// The model file the window would save after reading the model, drawing it at its first
// size and running the same steps: the drawn grid gives the origin ratios that the file
// stores, so they are taken from a drawing of that size (on a copy, so that the image
// written later is drawn from the ratios as read).
std::optional<Message> SaveAsTheWindowDoes(const ModelState& m, const std::string& path) {
    ModelState shown = m;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    QImageSurface canvas(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
    RefreshView(shown, canvas, layout.canvasWidth, layout.canvasHeight);
    if (DrawCanvas(shown, canvas)) {
        shown.originRatioX = m.originRatioX;  // not drawable: the window keeps them too
        shown.originRatioY = m.originRatioY;
    }
    return WriteModelFile(shown, path);
}

}  // namespace

std::string Usage() {
    return "usage: vost-batch MODEL.model [--steps N] [--until-stable K] [--history FILE]\n"
           "                  [--nodes FILE.csv] [--cells FILE.csv] [--image FILE.png|.svg]\n"
           "                  [--map stress|potential] [--colorbar FILE.png]\n"
           "                  [--save FILE.model] [--plot FILE.png|FILE.svg] [--no-reuse]\n"
           "                  [--vtu FILE.vtu] [--vtu-series DIR [--every K]]\n"
           "                  [--dxf FILE.dxf] [--svg FILE.svg]\n"
           "\n"
           "Reads the model, analyses it as the FEA command does (step counter 0, potentials\n"
           "reset), then runs N optimisation steps (default 0). Prints one line per analysis:\n"
           "  step=K volume=V max=A avg=B min=C iterations=I converged=yes|no unheld=U\n"
           "converged=no: the iteration did not meet its test, or the true residual\n"
           "|F - K x| / |F| of its solution is above 1e-3 (a structure that can move).\n"
           "unheld=U: material cells of parts that no support holds (joined to a support\n"
           "only through corner nodes, or not at all); their results mean nothing, and\n"
           "the image marks them with a cross. A line is reliable when converged=yes and\n"
           "unheld=0.\n"
           "After the steps a closing line:\n"
           "  end=steps|stable|limit step=S unchanged=U [fixed-point=F]\n"
           "(the rule that ended the run, its last step, the steps in a row that switched no\n"
           "cell, and the first step of an exact fixed point if the run reached one).\n"
           "\n"
           "  --until-stable K stop once K steps in a row switched no cell (without --steps:\n"
           "                   at most as many steps as the step counter allows)\n"
           "  --history FILE   the iteration history (header, the analysis, one line a step)\n"
           "  --nodes FILE     node,x,y,u,v after the last step\n"
           "  --cells FILE     row,col,state,stress,potential after the last step\n"
           "  --image FILE     the stress map (or --map potential) as PNG; as SVG with its\n"
           "                   colour scale when FILE ends in .svg\n"
           "  --colorbar FILE  its colour scale as PNG\n"
           "  --save FILE      the model after the last step, as the window saves it\n"
           "  --plot FILE      the convergence chart of the run, PNG or SVG by the extension\n"
           "  --vtu FILE       the structure after the last step as a VTK unstructured grid\n"
           "                   (cells: state, stress, potential; points: displacement,\n"
           "                   fixity, load)\n"
           "  --vtu-series DIR the analysis, every K-th step (--every K, default 1) and the\n"
           "                   last one as DIR/step-NNNNN.vtu, listed in DIR/series.pvd\n"
           "  --dxf FILE       the outline of the material after the last step as DXF (mm)\n"
           "  --svg FILE       the same outline as SVG (mm)\n"
           "  --no-reuse       solve every step, also one whose cells did not change (the\n"
           "                   results are the same to the last bit; only slower)\n"
           "\n"
           "Standard error stays empty when all goes well (a progress bar runs there only on a\n"
           "terminal).\n"
           "\n"
           "Exit status: 0 done, 1 an analysis could not be completed, 2 bad arguments or a\n"
           "file that could not be read or written, 3 --until-stable and the run ended\n"
           "otherwise.\n";
}

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool progress) {
    Options o;
    try {
        o = Parse(args);
    } catch (const UsageError& e) {
        err << "vost-batch: " << e.reason << "\n\n" << Usage();
        return kExitUsage;
    }
    if (o.help) {
        out << Usage();
        return kExitSuccess;
    }

    ModelState m;
    if (auto failure = ReadModelFile(m, o.model)) {
        err << "vost-batch: cannot read the model file " << o.model << "\n"
            << failure->text << "\n";
        return kExitUsage;
    }
    try {
        ActivateNodes(m);  // what the redraw after reading a model does in the window
    } catch (const IndexError&) {
        err << "vost-batch: the model's node numbers do not match its arrays\n";
        return kExitUsage;
    }

    AnalysisReuse reuse;
    reuse.SetEnabled(o.reuse);
    const auto command = RunAnalysisCommand(m, &reuse);
    if (!command.completed()) {
        err << (command.refusal ? "vost-batch: the analysis (step 0) was refused\n"
                                : "vost-batch: the analysis (step 0) could not be completed\n")
            << command.message()->text << "\n";
        return kExitAnalysisFailed;
    }
    out << ResultLine(m, m.stepCount, command.analysis) << "\n" << std::flush;

    HistoryFile history;
    if (!o.history.empty()) {
        if (auto failure = StartRecordingFile(m, history, o.history)) {
            err << "vost-batch: cannot write the history " << o.history << "\n"
                << failure->text << "\n";
            return kExitUsage;
        }
    }

    StoppingRules rules;
    // Without --steps, --until-stable runs as long as the step counter allows.
    rules.stepBudget = o.steps.value_or(o.untilStable ? kMaxRuleSteps : 0);
    rules.stableSteps = o.untilStable;
    RunWatch watch;
    watch.BeginRun();
    ConvergenceHistory chart;
    chart.AddAnalysis(m, command.analysis);

    std::optional<VtuSeries> series;
    if (!o.vtuSeries.empty()) {
        series.emplace(o.vtuSeries);
        auto failure = series->Start();
        if (!failure) {
            failure = series->Add(m, 0);
        }
        if (failure) {
            err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                << failure->text << "\n";
            return kExitUsage;
        }
    }
    const int every = o.every.value_or(1);

    ProgressBar bar(err, progress, *rules.stepBudget);
    bar.Show(0);
    bool counterFull = false;
    while (watch.End(rules) == RunEnd::None) {
        if (m.stepCount >= kIntegerMax) {
            counterFull = true;
            break;
        }
        const Integer number = m.stepCount;
        const auto step = RunOptimizationStep(m, history, &reuse);
        if (!step.completed()) {
            bar.Hide();
            err << "vost-batch: optimisation step " << number << " could not be completed\n"
                << step.message()->text << "\n";
            return kExitAnalysisFailed;
        }
        bar.Hide();
        out << ResultLine(m, step.step, step.analysis) << "\n" << std::flush;
        if (step.historyFailure) {
            err << "vost-batch: cannot write the history " << o.history << "\n"
                << step.historyFailure->text << "\n";
            return kExitUsage;
        }
        watch.Record(step);
        chart.AddStep(m, step.step, step.analysis);
        if (series && watch.stepsRun() % every == 0) {
            if (auto failure = series->Add(m, watch.stepsRun())) {
                err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                    << failure->text << "\n";
                return kExitUsage;
            }
        }
        bar.Show(watch.stepsRun());
    }
    bar.Hide();
    // The series ends with the last step, wherever the run stopped.
    if (series && watch.stepsRun() % every != 0) {
        if (auto failure = series->Add(m, watch.stepsRun())) {
            err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                << failure->text << "\n";
            return kExitUsage;
        }
    }
    const RunEnd end = counterFull ? RunEnd::None : watch.End(rules);
    if (watch.stepsRun() > 0 || o.untilStable) {
        out << ClosingLine(watch, end) << "\n" << std::flush;
    }
    history.Close();

    if (!o.nodes.empty() && !WriteText(o.nodes, NodesCsv(m))) {
        err << "vost-batch: cannot write " << o.nodes << "\n";
        return kExitUsage;
    }
    if (!o.cells.empty() && !WriteText(o.cells, CellsCsv(m))) {
        err << "vost-batch: cannot write " << o.cells << "\n";
        return kExitUsage;
    }
    if (!o.save.empty()) {
        if (auto failure = SaveAsTheWindowDoes(m, o.save)) {
            err << "vost-batch: cannot save the model " << o.save << "\n" << failure->text << "\n";
            return kExitUsage;
        }
    }
    const std::pair<const std::string*,
                    std::optional<Message> (*)(const ModelState&, bool, const std::string&)>
        exports[] = {{&o.vtu, &WriteVtu}, {&o.dxf, &WriteDxf}, {&o.svg, &WriteSvgOutline}};
    for (const auto& [path, write] : exports) {
        if (path->empty()) {
            continue;
        }
        if (auto failure = write(m, true, *path)) {
            err << "vost-batch: cannot write " << *path << "\n" << failure->text << "\n";
            return kExitUsage;
        }
    }
    // QtGui needs an application object for its fonts, the chart one of Qt Widgets; made on
    // the offscreen platform unless one is chosen, with a runtime folder of its own when the
    // session has none. The folder outlives the application.
    const bool pictures = !o.image.empty() || !o.plot.empty();
    std::optional<PrivateRuntimeFolder> runtime;
    if (pictures) {
        runtime.emplace();
    }
    const auto app = GuiApplication(pictures, !o.plot.empty());
    if (!o.image.empty()) {
        if (auto failure = WriteImages(m, o)) {
            err << "vost-batch: " << *failure << "\n";
            return kExitUsage;
        }
    }
    if (!o.plot.empty()) {
        if (auto failure = WritePlot(chart, o.plot)) {
            err << "vost-batch: " << *failure << "\n";
            return kExitUsage;
        }
    }
    return o.untilStable && end != RunEnd::Stable ? kExitNotStable : kExitSuccess;
}

}  // namespace vost::batch
