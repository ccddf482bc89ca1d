/*
 * Runs optimisation steps until a stopping rule, the end of the step counter, a failed step or the
 * caller ends them. Completed steps are recorded in watch_, whose counts the rules are checked
 * against, while the driver tallies unreliable steps itself. Begin must be called before a new
 * run, also before Run, which does not call it; otherwise the counts go on from the run before.
 */
#include "optimize/RunDriver.h"

#include <utility>

namespace vost {

std::string_view RunStopName(RunStop stop) {
    switch (stop) {
        case RunStop::StepBudget:
            return "steps";
        case RunStop::Stable:
            return "stable";
        case RunStop::CounterEnd:
            return "limit";
        case RunStop::StepFailed:
            return "failed";
        case RunStop::None:
            break;
    }
    return "none";
}

RunDriver::RunDriver(StoppingRules rules) : rules_(std::move(rules)) {}

void RunDriver::Begin() {
    watch_.BeginRun();
    unreliableSteps_ = 0;
    firstUnreliable_ = 0;
    firstUnreliableMessage_ = {};
    failedStep_.reset();
}

void RunDriver::SetRules(const StoppingRules& rules) {
    rules_ = rules;
    watch_.BeginRun();
}

void RunDriver::ModelChanged() {
    watch_.ModelChanged();
}

StepOutcome RunDriver::Step(ModelState& model, HistoryFile& history, AnalysisReuse* reuse) {
    StepOutcome outcome = RunOptimizationStep(model, history, reuse);
    if (!outcome.completed()) {
        failedStep_ = outcome;
        return outcome;
    }
    watch_.Record(outcome);
    // The short circuit lets ++ count unreliable steps only, and the old value 0 picks out the
    // first: after unreliable steps 5 and 8 the count is 2 and firstUnreliable_ is still 5.
    if (!outcome.analysis.reliable() && unreliableSteps_++ == 0) {
        firstUnreliable_ = outcome.step;
        firstUnreliableMessage_ = outcome.analysis.message();
    }
    return outcome;
}

RunStop RunDriver::RuleEnd() const {
    switch (watch_.End(rules_)) {
        case RunEnd::StepBudget:
            return RunStop::StepBudget;
        case RunEnd::Stable:
            return RunStop::Stable;
        case RunEnd::None:
            break;
    }
    return RunStop::None;
}

RunStop RunDriver::End(const ModelState& model) const {
    const RunStop rule = RuleEnd();
    if (rule != RunStop::None) {
        return rule;
    }
    return model.stepCount >= kIntegerMax ? RunStop::CounterEnd : RunStop::None;
}

RunSummary RunDriver::Run(ModelState& model, HistoryFile& history, AnalysisReuse* reuse,
                          const AfterStep& afterStep, const BeforeStep& beforeStep) {
    while (true) {
        // Asked before the first step too: a budget of 3 lets steps start at counts 0, 1 and 2 and
        // ends the run at 3, and a counter already at its end lets none start.
        const RunStop end = End(model);
        if (end != RunStop::None) {
            return Summary(end);
        }
        if (beforeStep) {
            beforeStep(model);
        }
        const StepOutcome outcome = Step(model, history, reuse);
        if (!outcome.completed()) {
            return Summary(RunStop::StepFailed);
        }
        // The caller's stop wins over a rule met by this same step, since End is not asked again.
        if (afterStep && !afterStep(outcome)) {
            return Summary(RunStop::None);
        }
    }
}

RunSummary RunDriver::Summary(RunStop end) const {
    RunSummary summary;
    summary.end = end;
    summary.stepsRun = watch_.stepsRun();
    summary.lastStep = watch_.lastStep();
    summary.unchangedSteps = watch_.unchangedSteps();
    summary.fixedPointSince = watch_.fixedPointSince();
    summary.unreliableSteps = unreliableSteps_;
    summary.firstUnreliable = firstUnreliable_;
    summary.firstUnreliableMessage = firstUnreliableMessage_;
    // failedStep_ is kept until the next Begin, so it is handed out for this end only.
    if (end == RunStop::StepFailed) {
        summary.failedStep = failedStep_;
    }
    return summary;
}

}  // namespace vost
