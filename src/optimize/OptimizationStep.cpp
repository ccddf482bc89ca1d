#include "optimize/OptimizationStep.h"

#include "fea/ActiveMesh.h"
#include "model/NumberText.h"
#include "model/VectorState.h"
#include "optimize/PotentialRule.h"

namespace vost {

std::string AnalysisStatusText(Double volume) {
    return "  Volume = " + FormatScientific(volume) + "mm^3";
}

std::string StepStatusText(Double volume, Integer step) {
    return AnalysisStatusText(volume) + "     " + FormatWhole(step) + "step";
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

}  // namespace

std::optional<Message> AnalysisCommandOutcome::message() const {
    return FailureMessage(refusal, analysis);
}

std::optional<Message> StepOutcome::message() const {
    return FailureMessage(refusal, analysis);
}

AnalysisCommandOutcome RunAnalysisCommand(ModelState& model) {
    AnalysisCommandOutcome outcome;
    model.mouseMode = mode::kNothing;
    // The reset divides by lambda; refusing first keeps NaN out of the potentials.
    if (auto refusal = CheckLambda(model.lambda)) {
        outcome.refusal = refusal;
        return outcome;
    }
    model.stepCount = 0;
    outcome.analysis = RunAnalysis(model);
    if (outcome.analysis.completed()) {
        ResetPotentials(model);
    }
    return outcome;
}

StepOutcome RunOptimizationStep(ModelState& model, HistoryFile& history) {
    ClearUpperVectorState();
    StepOutcome outcome;
    model.mouseMode = mode::kNothing;
    if (auto refusal = CheckLambda(model.lambda)) {
        outcome.refusal = refusal;
        return outcome;
    }
    if (model.stepCount >= kIntegerMax) {
        outcome.refusal = Warning(
            "最適化のステップ数が上限の32767に達しました。\n"
            "続けるには解析 (FEA) をやり直してください。");
        return outcome;
    }
    outcome.step = model.stepCount;
    try {
        UpdatePotential(model);
        ActivateNodes(model);
    } catch (const IndexError&) {
        outcome.refusal = Warning("モデルの配列が壊れています。\n" + std::string(kReviewModel));
        return outcome;
    }
    outcome.analysis = RunAnalysis(model);
    if (!outcome.analysis.completed()) {
        return outcome;
    }
    if (model.historyOn == kTrue) {
        if (auto failure = WriteHistoryLine(model, history)) {
            outcome.historyFailure = failure;
            StopRecording(model, history);
        }
    }
    model.stepCount = static_cast<Integer>(model.stepCount + 1);
    return outcome;
}

}  // namespace vost
