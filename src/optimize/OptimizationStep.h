#pragma once
// The two commands that drive the optimisation, as plain functions of the model: the FEA
// command (analysis, then the reset of the rule) and one optimisation step (rule, active
// mesh, analysis, history line, step counter). The window adds the busy pointer, the map
// and the status text; vost-batch calls the same functions.
#include <optional>
#include <string>

#include "fea/Analysis.h"
#include "model/Feedback.h"
#include "model/ModelState.h"
#include "optimize/AnalysisReuse.h"
#include "optimize/HistoryFile.h"

namespace vost {

// "  Volume = " 0.00E+00 "mm^3": the status text after the FEA command.
std::string AnalysisStatusText(Double volume);
// "  Volume = " 0.00E+00 "mm^3     " step "step": the status text after a step.
std::string StepStatusText(Double volume, Integer step);
// "  不信頼 " count "回": appended to the step's status text during an automatic run from its
// first unreliable step on, so that the user sees it at once without a box holding up the
// run. Short enough that the longest step text with it fits the status line.
std::string UnreliableStepsSuffix(int count);

struct AnalysisCommandOutcome {
    std::optional<Message> refusal;  // refused before the analysis; nothing but mouseMode set
    AnalysisOutcome analysis;        // meaningful when there is no refusal

    bool completed() const { return !refusal && analysis.completed(); }
    // What to show when !completed().
    std::optional<Message> message() const;
};

// What the FEA command does to the model: mouseMode 0; an invalid lambda is refused here,
// before anything else changes; stepCount 0; ActivateNodes (a corner outside the node
// arrays fails as InconsistentModel); RunAnalysis; on success ResetPotentials.
// With `reuse`, what is kept is dropped first and the completed analysis is kept.
AnalysisCommandOutcome RunAnalysisCommand(ModelState& model, AnalysisReuse* reuse = nullptr);

struct StepOutcome {
    std::optional<Message> refusal;         // refused before the rule ran (lambda, step limit)
    AnalysisOutcome analysis;               // the step's analysis, when it ran
    Integer step = 0;                       // the number shown and recorded: stepCount before it
    std::optional<Message> historyFailure;  // the history line could not be written
    int changedCells = 0;                   // cells whose state the rule switched
    // No cell switched, every potential and every stress came out bit for bit as they went
    // in: the next step starts from exactly the same values, so no later step changes
    // anything (until the model or a parameter is edited).
    bool fixedPoint = false;
    bool reused = false;  // the analysis was the kept one, not solved again

    bool completed() const { return !refusal && analysis.completed(); }
    // What to show when !completed().
    std::optional<Message> message() const;
};

// One optimisation step: mouseMode 0; refused when lambda is invalid or stepCount is
// already 32767; UpdatePotential, ActivateNodes, RunAnalysis. When the analysis cannot be
// completed the step ends there (the switched cells stay, the last good results stay,
// stepCount is not counted). Otherwise, while historyOn, one history line with the current
// stepCount (a failed write closes the file and clears historyOn), then stepCount + 1.
// The outcome counts the switched cells and tells whether the step was an exact fixed point.
// With `reuse`, a step whose analysis inputs are those of the kept analysis takes its results
// (bit for bit what solving would give) and a step that solves keeps its own.
StepOutcome RunOptimizationStep(ModelState& model, HistoryFile& history,
                                AnalysisReuse* reuse = nullptr);

}  // namespace vost
