#pragma once
// The optimisation parameters as the Optimization Parameter dialog stores them: target stress,
// threshold Epsilon and forget coefficient Lambda. Values that would break the rule or do not
// fit their field are refused with a message and nothing is stored.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// The three values as they would be stored, or the reason they cannot be.
struct ControllerValues {
    Single stressTarget = 0;
    Integer epsilon = 0;
    Single lambda = 0;
};
struct ControllerInput {
    std::optional<ControllerValues> values;
    std::optional<Message> refusal;
};

// The target stress and Lambda must fit a Single, Epsilon an Integer (rounded half to even),
// and Lambda must pass CheckLambda; checked in that order.
ControllerInput CheckControllerValues(double stress, double epsilon, double lambda);

// CheckControllerValues, then the values are stored; the model is unchanged on a refusal.
std::optional<Message> SetOptimizationParameters(ModelState& model, double stress, double epsilon,
                                                 double lambda);

}  // namespace vost
