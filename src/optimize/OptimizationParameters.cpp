/*
 * Checks the three optimisation parameters and stores them in the model as a unit. Each value is
 * first converted to the type of its field, and the first one that fails ends the check with its
 * own message. An input therefore holds either all three values or a refusal.
 */
#include "optimize/OptimizationParameters.h"

#include <cmath>

#include "model/NumberText.h"
#include "optimize/PotentialRule.h"

namespace vost {

namespace {

// A real that a Single field can hold: finite and within the float range. Values that
// round to a float infinity are refused rather than stored as infinite.
std::optional<Single> ToSingle(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const auto single = static_cast<Single>(value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

}  // namespace

ControllerInput CheckControllerValues(double stress, double epsilon, double lambda) {
    ControllerInput input;
    const auto stressValue = ToSingle(stress);
    if (!stressValue) {
        input.refusal = Warning(MessageCode::TargetStressTooLarge);
        return input;
    }
    const auto epsilonValue = ToInteger(epsilon);
    if (!epsilonValue) {
        input.refusal = Warning(MessageCode::EpsilonRange);
        return input;
    }
    const auto lambdaValue = ToSingle(lambda);
    if (!lambdaValue) {
        input.refusal = Warning(MessageCode::LambdaInput);
        return input;
    }
    // The range is tested on the rounded Single, the value the rule will use: 1.00000001 rounds to
    // 1 and passes, while 1e-50 rounds to 0 and is refused.
    if (auto refusal = CheckLambda(*lambdaValue)) {
        input.refusal = std::move(refusal);
        return input;
    }
    input.values = ControllerValues{*stressValue, *epsilonValue, *lambdaValue};
    return input;
}

std::optional<Message> SetOptimizationParameters(ModelState& model, double stress, double epsilon,
                                                 double lambda) {
    // All three are checked before the first assignment, so a bad lambda cannot leave a new stress
    // target behind.
    const ControllerInput input = CheckControllerValues(stress, epsilon, lambda);
    if (!input.values) {
        return input.refusal;
    }
    model.stressTarget = input.values->stressTarget;
    model.epsilon = input.values->epsilon;
    model.lambda = input.values->lambda;
    return std::nullopt;
}

}  // namespace vost
