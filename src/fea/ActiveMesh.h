#pragma once
// Which nodes take part in the structure: the corners of the active cells (state > 0).
#include "model/ModelState.h"

namespace vost {

// nodeActive(n) = 1 for every corner of an active cell, else 0; clears nodeDof and
// elementDof, so equation numbers exist only between a numbering and the next change.
// A corner number outside the node arrays throws IndexError.
void ActivateNodes(ModelState& model);

}  // namespace vost
