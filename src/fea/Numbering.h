#pragma once
// Equation numbering: the free directions of the active nodes, in ascending node order and
// x before y, so every row couples to at most kRowCapacity higher-numbered equations.
#include <optional>

#include "model/ModelState.h"

namespace vost {

// Number of equations the current node activity and supports give (free directions of
// nodes whose nodeActive is exactly 1).
long CountEquations(const ModelState& model);

// Writes nodeDof (0 for fixed directions and inactive nodes) and the elementDof of every
// element, and returns the number of equations. Returns nullopt and writes nothing when the
// count exceeds the Index range. dofCount is left to the caller, which sets it only once
// the analysis has succeeded.
std::optional<Index> NumberEquations(ModelState& model);

}  // namespace vost
