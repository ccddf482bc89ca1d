/*
 * Carries a batch run from arguments to exit code. Arguments and destinations are checked before
 * the model is read and analysed, so a bad path does not cost a long calculation. The driver then
 * runs the steps and calls back before each one, to keep a copy of the design, and after it, to
 * print a line and feed the chart and the series. The final results are written last, from the
 * model as the last completed step left it. Result lines go to out; errors and the progress bar
 * share err.
 */
#include "BatchCommand.h"

#include "BatchDestinations.h"
#include "BatchOptions.h"
#include "BatchOutputs.h"
#include "ProgressBar.h"

#include <optional>

#include "export/VtuSeries.h"
#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "optimize/RunDriver.h"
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
std::string ClosingLine(const RunSummary& run) {
    std::string line = "end=" + std::string(RunStopName(run.end)) +
                       " step=" + std::to_string(run.lastStep) +
                       " unchanged=" + std::to_string(run.unchangedSteps);
    // The field is left out when there is no fixed point, so a reader of the line must treat it as
    // optional.
    if (run.fixedPointSince) {
        line += " fixed-point=" + std::to_string(*run.fixedPointSince);
    }
    return line;
}

// The cells as they were before a step: a step that cannot be completed has switched them
// already, and the outputs are to show the last step that was completed.
struct DesignBeforeStep {
    Array2<Integer> states;
    Array2<Double> potentials;

    void Restore(ModelState& m) const {
        m.cellState = states;
        m.cellPotential = potentials;
        ActivateNodes(m);  // as they were for that step: it succeeded with these cells
    }
};

Phrase LastCompleted(int stepsRun) {
    if (stepsRun == 0) {
        return {MessageCode::RunOutputsHoldAnalysis, {}};
    }
    return {MessageCode::RunOutputsHoldStep, {std::to_string(stepsRun - 1)}};
}

// A model file message as the window shows it begins with advice for its file dialog; the
// command line gives only the reason.
std::string WithoutFileDialogAdvice(const Message& message, Language language) {
    // Without separate phrases there is nothing to leave out, and the ready text is used.
    if (message.lines.empty()) {
        return message.text;
    }
    std::string text;
    for (const Phrase& line : message.lines) {
        if (line.code != MessageCode::FileOpenError) {
            // The line break goes before a phrase only when text is already there, so dropping the
            // first phrase leaves no blank line at the top.
            text += (text.empty() ? "" : "\n") + Render(line, language);
        }
    }
    return text;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool progress) {
    // Taken from the raw arguments, before parsing, so that a parsing error can already be
    // reported in the chosen language.
    const Language language = ChosenLanguage(args);
    Options o;
    try {
        o = ParseOptions(args);
    } catch (const UsageError& e) {
        err << "vost-batch: "
            << Render({MessageCode::ArgumentSeeHelp, {Render(e.reason, language)}}, language)
            << "\n";
        return kExitUsage;
    }
    // Handled before the checks below, so help and version need neither a model nor usable
    // destinations. Help wins when both are given.
    if (o.help || o.version) {
        out << (o.help ? Usage() : VersionText());
        return kExitSuccess;
    }
    if (auto refusal = CheckDestinations(o)) {
        err << "vost-batch: " << Render(*refusal, language) << "\n";
        return kExitUsage;
    }

    ModelState m;
    if (auto failure = ReadModelFile(m, o.model)) {
        err << "vost-batch: cannot read the model file " << o.model << "\n"
            << WithoutFileDialogAdvice(*failure, language) << "\n";
        return kExitUsage;
    }
    // One object serves the analysis here and all steps of the driver, so it must live until the
    // run has ended.
    AnalysisReuse reuse;
    reuse.SetEnabled(o.reuse);
    const auto command = RunAnalysisCommand(m, &reuse);
    // A refused analysis and one that broke off get different headings but the same exit code.
    if (!command.completed()) {
        err << (command.refusal ? "vost-batch: the analysis (step 0) was refused\n"
                                : "vost-batch: the analysis (step 0) could not be completed\n")
            << command.message()->Text(language) << "\n";
        return kExitAnalysisFailed;
    }
    // Flushed so that a reader of a pipe sees each result as soon as it exists.
    out << ResultLine(m, m.stepCount, command.analysis) << "\n" << std::flush;

    // Without a history path this stays unopened and is still handed to the driver.
    HistoryFile history;
    if (!o.history.empty()) {
        if (auto failure = StartRecordingFile(m, history, o.history)) {
            err << "vost-batch: cannot write the history " << o.history << "\n"
                << failure->Text(language) << "\n";
            return kExitUsage;
        }
    }

    // With neither option the budget is 0 and only the analysis is done. With --until-stable alone
    // it is kMaxRuleSteps, and an explicit --steps wins over both. It is set in every case, which
    // lets the progress bar dereference it.
    StoppingRules rules;
    // Without --steps, --until-stable runs as long as the step counter allows.
    rules.stepBudget = o.steps.value_or(o.untilStable ? kMaxRuleSteps : 0);
    rules.stableSteps = o.untilStable;
    RunDriver driver(rules);
    driver.Begin();
    ConvergenceHistory chart;
    chart.AddAnalysis(m, command.analysis);

    std::optional<VtuSeries> series;
    if (!o.vtuSeries.empty()) {
        series.emplace(o.vtuSeries, o.vtuAscii ? VtuEncoding::kAscii : VtuEncoding::kCompressed);
        auto failure = series->Start();
        if (!failure) {
            // The analysis goes in as entry 0, but only after the folder was started; one report
            // below serves both failures.
            failure = series->Add(m, 0);
        }
        if (failure) {
            err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                << failure->Text(language) << "\n";
            return kExitUsage;
        }
    }
    // Used as a divisor below, so it must not be 0.
    const int every = o.every.value_or(1);

    ProgressBar bar(err, progress, *rules.stepBudget);
    bar.Show(0);
    Integer number = 0;
    std::optional<DesignBeforeStep> before;
    bool outputFailed = false;
    // The result tells the driver whether to go on. The lambda holds references to locals of this
    // function, which all outlive the run. The bar is hidden first so that the printed lines do
    // not run into it.
    const auto afterStep = [&](const StepOutcome& step) {
        bar.Hide();
        out << ResultLine(m, step.step, step.analysis) << "\n" << std::flush;
        // The step itself succeeded, so its result line is already out when the failed history
        // write ends the run.
        if (step.historyFailure) {
            err << "vost-batch: cannot write the history " << o.history << "\n"
                << step.historyFailure->Text(language) << "\n";
            outputFailed = true;
            return false;
        }
        chart.AddStep(m, step.step, step.analysis);
        const int done = driver.watch().stepsRun();
        if (series && done % every == 0) {
            if (auto failure = series->Add(m, done)) {
                err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                    << failure->Text(language) << "\n";
                outputFailed = true;
                return false;
            }
        }
        bar.Show(done);
        return true;
    };
    const auto beforeStep = [&](const ModelState& model) {
        number = model.stepCount;
        // Replaces the copy of the step before, so only one earlier design is held at a time.
        before = DesignBeforeStep{model.cellState, model.cellPotential};
    };
    const RunSummary run = driver.Run(m, history, &reuse, afterStep, beforeStep);
    // The callback has already reported the reason; the final results are not written in this
    // case.
    if (outputFailed) {
        return kExitUsage;
    }
    const bool stepFailed = run.end == RunStop::StepFailed;
    bar.Hide();
    if (stepFailed) {
        err << "vost-batch: optimisation step " << number << " could not be completed\n"
            << run.failedStep->message()->Text(language) << "\n";
        // A step that failed had been started, so beforeStep has filled this copy. It must be put
        // back before the series and the results are written below.
        before->Restore(m);
    }
    // The series ends with the last step, wherever the run stopped.
    if (series && run.stepsRun % every != 0) {
        if (auto failure = series->Add(m, run.stepsRun)) {
            err << "vost-batch: cannot write the series in " << o.vtuSeries << "\n"
                << failure->Text(language) << "\n";
            return kExitUsage;
        }
    }
    // Files that could not be removed are only reported; they do not change the exit code.
    for (const std::string& file : series ? series->notRemoved() : std::vector<std::string>{}) {
        err << "vost-batch: " << Render({MessageCode::SeriesCannotRemove, {file}}, language)
            << "\n";
    }
    if (!stepFailed && (run.stepsRun > 0 || o.untilStable)) {
        out << ClosingLine(run) << "\n" << std::flush;
    }
    history.Close();
    if (stepFailed) {
        err << "vost-batch: " << Render(LastCompleted(run.stepsRun), language) << "\n";
    }
    // Written after a failed step too, so exit code 1 can come with usable results. A failure to
    // write them takes precedence and gives kExitUsage.
    if (auto failure = WriteResults(m, o, chart, language)) {
        err << "vost-batch: " << *failure << "\n";
        return kExitUsage;
    }
    if (stepFailed) {
        return kExitAnalysisFailed;
    }

    return o.untilStable && run.end != RunStop::Stable ? kExitNotStable : kExitSuccess;
}

}  // namespace vost::batch
