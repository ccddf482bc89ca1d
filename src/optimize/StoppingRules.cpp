/*
 * Counts the completed steps of a run, compares the counts with the rules and words the result for
 * the status line. Record feeds the counts that End reads, so a step must be recorded before End
 * is asked about it.
 */
#include "optimize/StoppingRules.h"

namespace vost {

void RunWatch::BeginRun() {
    stepsRun_ = 0;
    unchangedSteps_ = 0;
}

void RunWatch::ModelChanged() {
    unchangedSteps_ = 0;
    fixedSince_.reset();
}

void RunWatch::Record(const StepOutcome& step) {
    ++stepsRun_;
    lastStep_ = step.step;
    // Steps that switch 0, 0, 3 and 0 cells give the counts 1, 2, 0 and 1.
    unchangedSteps_ = step.changedCells == 0 ? unchangedSteps_ + 1 : 0;
    // Fixed points at steps 41, 42 and 43 keep 41; a step without one clears it, and the next
    // stretch sets its own start.
    if (!step.fixedPoint) {
        fixedSince_.reset();
    } else if (!fixedSince_) {
        fixedSince_ = step.step;
    }
}

RunEnd RunWatch::End(const StoppingRules& rules) const {
    if (rules.stepBudget && stepsRun_ >= *rules.stepBudget) {
        return RunEnd::StepBudget;
    }
    if (rules.stableSteps && unchangedSteps_ >= *rules.stableSteps) {
        return RunEnd::Stable;
    }
    return RunEnd::None;
}

std::string RunEndStatusText(RunEnd end, const StoppingRules& rules) {
    switch (end) {
        case RunEnd::None:
            return {};
        case RunEnd::StepBudget:
            return "  上限" + std::to_string(rules.stepBudget.value_or(0)) + "で停止";
        case RunEnd::Stable:
            return "  " + std::to_string(rules.stableSteps.value_or(0)) + "回不変で停止";
    }
    return {};
}

std::string FixedPointStatusText(Integer since) {
    return "  不動点(" + std::to_string(since) + "～)";
}

}  // namespace vost
