#include "BatchCommand.h"

#include "BatchOptions.h"
#include "BatchOutputs.h"
#include "BatchPlot.h"
#include "PrivateRuntimeFolder.h"
#include "ProgressBar.h"

#include <optional>

#include "export/DxfFile.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "export/VtuSeries.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "optimize/StoppingRules.h"

namespace vost::batch {

namespace {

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
}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool progress) {
    Options o;
    try {
        o = ParseOptions(args);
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
