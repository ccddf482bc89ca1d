#pragma once
// The cellular rule of the optimisation: every cell carries a potential that fades by lambda
// and grows by 2 * lambda per over-stressed cell of its five-cell neighbourhood; a switchable
// cell (state 0 or 1) holds material exactly when its potential has reached epsilon.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// A lambda outside 0 < lambda <= 1 (or not finite) cannot drive the rule: 0 makes the reset
// 0 / 0, above 1 the potentials alternate in sign. Returns the refusal, or nullopt when valid.
std::optional<Message> CheckLambda(Single lambda);

// potentialIncrement = lambda * 10 / 5; every active cell's potential = 10. Precondition:
// CheckLambda(lambda) passed.
void ResetPotentials(ModelState& model);

// Fade, deposit and switch, with the stresses of the previous analysis.
// Both throw IndexError, before changing anything, when the cell arrays (and for the update
// the stress grid with its border) do not match rowCount and colCount.
void UpdatePotential(ModelState& model);

}  // namespace vost
