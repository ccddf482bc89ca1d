#pragma once
// The one loop of an automatic run, for the window, vost-batch and the Python module alike:
// optimisation steps until a stopping rule is met (the budget, "stable for K steps"), the
// step counter has reached its end, a step cannot be completed, or the caller stops it. It
// counts the run's unreliable steps and names the rule that ended the run.
//
// The window steps it from its timer one slice at a time (Step, then EndAfterStep); the
// others run it whole (Run), with a callback after every completed step.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/ModelState.h"
#include "optimize/AnalysisReuse.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "optimize/StoppingRules.h"

namespace vost {

// What ended a run.
enum class RunStop {
    None,        // not ended (yet), or ended by the caller
    StepBudget,  // the rules' budget of steps
    Stable,      // no cell switched in the rules' number of steps in a row
    CounterEnd,  // the step counter is at 32767: no step may follow
    StepFailed,  // a step could not be completed
};

// The name vost-batch's closing line and the Python module give the end: "steps", "stable",
// "limit" (the step counter), "failed", "none".
std::string_view RunStopName(RunStop stop);

struct RunSummary {
    RunStop end = RunStop::None;
    int stepsRun = 0;        // completed steps of this run
    Integer lastStep = 0;    // the number of the last completed step
    int unchangedSteps = 0;  // completed steps in a row, up to the end, that switched no cell
    std::optional<Integer> fixedPointSince;  // the first step of the exact fixed point reached
    int unreliableSteps = 0;                 // completed steps whose analysis is not to be trusted
    Integer firstUnreliable = 0;             // the first of them, and what was wrong with it
    Message firstUnreliableMessage;
    std::optional<StepOutcome> failedStep;  // the step that could not be completed
};

class RunDriver {
  public:
    explicit RunDriver(StoppingRules rules = {});

    // A run begins: its budget, its unchanged steps and its unreliable steps count from zero.
    void Begin();
    // Rules set during a run count from the next step on, as if the run began there.
    void SetRules(const StoppingRules& rules);
    const StoppingRules& rules() const { return rules_; }
    // The model or a parameter was changed between steps: what was seen of unchanged steps and
    // of the fixed point no longer holds. The budget keeps counting.
    void ModelChanged();

    // One step (RunOptimizationStep), recorded when it completed. Exceptions of the step pass
    // through, and the step is then not recorded.
    StepOutcome Step(ModelState& model, HistoryFile& history, AnalysisReuse* reuse);
    // The stopping rule the steps so far have met, if any (the budget first).
    RunStop RuleEnd() const;
    // Before the next step: a rule met, the counter at its end, or None.
    RunStop End(const ModelState& model) const;

    // Steps until End says so, or `afterStep` (called after every completed step) returns
    // false; a step that cannot be completed ends the run as StepFailed. `beforeStep`, when
    // given, sees the model before each step.
    using AfterStep = std::function<bool(const StepOutcome&)>;
    using BeforeStep = std::function<void(const ModelState&)>;
    RunSummary Run(ModelState& model, HistoryFile& history, AnalysisReuse* reuse,
                   const AfterStep& afterStep, const BeforeStep& beforeStep = {});

    // The run so far, ended by `end`.
    RunSummary Summary(RunStop end) const;
    const RunWatch& watch() const { return watch_; }
    int unreliableSteps() const { return unreliableSteps_; }

  private:
    StoppingRules rules_;
    RunWatch watch_;
    int unreliableSteps_ = 0;
    Integer firstUnreliable_ = 0;
    Message firstUnreliableMessage_;
    std::optional<StepOutcome> failedStep_;
};

}  // namespace vost
