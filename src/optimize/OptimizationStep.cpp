/*
 * Runs the FEA command and the single optimisation step on the model, and words their status
 * texts. Both check lambda, activate the nodes for the current cells and then analyse or reuse
 * kept results. The command resets the potentials after its analysis, while a step updates them
 * before it, so each step's rule works on the stresses of the analysis before. Refusals and failed
 * analyses come back in the outcome.
 */
#include "optimize/OptimizationStep.h"

#include "fea/ActiveMesh.h"
#include "model/NumberText.h"
#include "model/SameBits.h"
#include "model/VectorState.h"
#include "optimize/PotentialRule.h"

namespace vost {

std::string AnalysisStatusText(Double volume) {
    return "  Volume = " + FormatScientific(volume) + "mm^3";
}

std::string StepStatusText(Double volume, Integer step) {
    return AnalysisStatusText(volume) + "     " + FormatWhole(step) + "step";
}

std::string UnreliableStepsSuffix(int count) {
    return "  不信頼 " + std::to_string(count) + "回";
}

namespace {

// What to tell the user of a command that was refused or whose analysis failed.
std::optional<Message> FailureMessage(const std::optional<Message>& refusal,
                                      const AnalysisOutcome& analysis) {
    if (refusal) {
        return refusal;
    }
    if (!analysis.completed()) {
        return analysis.message();
    }
    return std::nullopt;
}

// The values one step starts from, to tell afterwards what it changed.
struct StepStart {
    Array2<Integer> states;
    Array2<Double> potentials;
    Array2<Double> stresses;
};

int ChangedCells(const Array2<Integer>& before, const Array2<Integer>& after) {
    if (!SameShape(before, after)) {
        // Without a common shape no cell can be paired with its old state, so the cells of both
        // arrays count as changed.
        return static_cast<int>(before.size() + after.size());
    }
    int changed = 0;
    for (std::size_t k = 0; k < before.size(); ++k) {
        changed += before.data()[k] != after.data()[k] ? 1 : 0;
    }
    return changed;
}

}  // namespace

std::optional<Message> AnalysisCommandOutcome::message() const {
    return FailureMessage(refusal, analysis);
}

std::optional<Message> StepOutcome::message() const {
    return FailureMessage(refusal, analysis);
}

AnalysisCommandOutcome RunAnalysisCommand(ModelState& model, AnalysisReuse* reuse) {
    AnalysisCommandOutcome outcome;
    model.mouseMode = mode::kNothing;
    // The reset divides by lambda; refusing first keeps NaN out of the potentials.
    if (auto refusal = CheckLambda(model.lambda)) {
        outcome.refusal = refusal;
        return outcome;
    }
    model.stepCount = 0;
    // With nothing kept, AnalyseOrReuse has to solve, so the command gives a fresh analysis even
    // on an unchanged model.
    if (reuse != nullptr) {
        reuse->Forget();
    }
    // The analysis makes the mesh it needs from the cells, whatever was drawn before.
    try {
        ActivateNodes(model);
    } catch (const IndexError&) {
        outcome.analysis.failure = AnalysisFailure::InconsistentModel;
        return outcome;
    }
    bool reused = false;
    outcome.analysis = AnalyseOrReuse(model, reuse, reused);
    if (outcome.analysis.completed()) {
        // Active cells get increment * 5 / lambda; with the increment at 2 * lambda that is 10 for
        // every valid lambda, apart from rounding.
        ResetPotentials(model);
    }
    return outcome;
}

StepOutcome RunOptimizationStep(ModelState& model, HistoryFile& history, AnalysisReuse* reuse) {
    ClearUpperVectorState();
    StepOutcome outcome;
    model.mouseMode = mode::kNothing;
    if (auto refusal = CheckLambda(model.lambda)) {
        outcome.refusal = refusal;
        return outcome;
    }
    if (model.stepCount >= kIntegerMax) {
        outcome.refusal = Warning(MessageCode::StepLimitReached);
        return outcome;
    }
    outcome.step = model.stepCount;
    // Copied now because the rule overwrites states and potentials in place and the analysis
    // replaces the stresses.
    const StepStart start{model.cellState, model.cellPotential, model.cellStress};
    try {
        UpdatePotential(model);
        ActivateNodes(model);
    } catch (const IndexError&) {
        outcome.refusal = Warning(
            {Phrase{MessageCode::ModelArraysDamaged, {}}, Phrase{MessageCode::ReviewModel, {}}});
        return outcome;
    }
    // Counted before the analysis, so a step whose analysis fails still reports the cells it
    // switched.
    outcome.changedCells = ChangedCells(start.states, model.cellState);
    outcome.analysis = AnalyseOrReuse(model, reuse, outcome.reused);
    if (!outcome.analysis.completed()) {
        return outcome;
    }
    // Potentials can stand still although the rule ran: at lambda 0.5 a cell at 10 with all five
    // positions over the target gets 0.5 * 10 + 5 * 1 = 10 again.
    outcome.fixedPoint = outcome.changedCells == 0 &&
                         SameBits(start.potentials, model.cellPotential) &&
                         SameBits(start.stresses, model.cellStress);
    // The line is written before stepCount rises, so it carries the same number as outcome.step. A
    // failed write ends the recording but not the step, which still counts.
    if (model.historyOn == kTrue) {
        if (auto failure = WriteHistoryLine(model, history)) {
            outcome.historyFailure = failure;
            StopRecording(model, history);
        }
    }
    // The limit check above keeps this in range: the highest count that gets here is kIntegerMax -
    // 1.
    model.stepCount = static_cast<Integer>(model.stepCount + 1);
    return outcome;
}

}  // namespace vost
