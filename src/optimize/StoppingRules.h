#pragma once
// When an automatic run stops by itself: after a budget of steps, or once no cell has
// switched for a number of steps in a row. The watch also remembers where the steps reached
// an exact fixed point, which is reported whether or not a rule is set.
#include <optional>
#include <string>

#include "model/Types.h"
#include "optimize/OptimizationStep.h"

namespace vost {

struct StoppingRules {
    std::optional<int> stepBudget;   // stop after this many steps of the run (1..32767)
    std::optional<int> stableSteps;  // stop when no cell switched in this many steps in a row

    bool operator==(const StoppingRules&) const = default;
};

// The largest budget or stable count: the step counter's range.
inline constexpr int kMaxRuleSteps = kIntegerMax;

enum class RunEnd { None, StepBudget, Stable };

class RunWatch {
  public:
    // A run begins: its budget and its count of unchanged steps start from zero.
    void BeginRun();
    // The model or a parameter was changed between steps: the unchanged steps and the fixed
    // point seen so far no longer say anything about the next step. The budget keeps counting.
    void ModelChanged();

    // A step that completed.
    void Record(const StepOutcome& step);

    // The rule that ends the run after the steps recorded so far, if any; the budget is
    // looked at first, so a run that meets both reports the budget.
    RunEnd End(const StoppingRules& rules) const;

    int stepsRun() const { return stepsRun_; }
    int unchangedSteps() const { return unchangedSteps_; }
    Integer lastStep() const { return lastStep_; }
    // The first step of the present stretch of exact fixed points.
    std::optional<Integer> fixedPointSince() const { return fixedSince_; }

  private:
    int stepsRun_ = 0;
    int unchangedSteps_ = 0;
    Integer lastStep_ = 0;
    std::optional<Integer> fixedSince_;
};

// Status-line suffixes, each beginning with two blanks and short enough to follow the step
// text: the rule that ended the run ("  上限400で停止", "  20回不変で停止"), and the exact
// fixed point with its first step ("  不動点(41～)").
std::string RunEndStatusText(RunEnd end, const StoppingRules& rules);
std::string FixedPointStatusText(Integer since);

}  // namespace vost
