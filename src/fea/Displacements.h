#pragma once
// From equation values back to node displacements.
#include <vector>

#include "model/IndexedArray.h"
#include "model/ModelState.h"

namespace vost {

// nodeDisp (0..nodeCount, 1..2), re-created: dispVector(nodeDof(n, d)) for numbered node
// directions, 0 for fixed directions and nodes outside the structure. An equation number
// outside dispVector throws IndexError.
void StoreDisplacements(const ModelState& model, const std::vector<Double>& dispVector,
                        Array2<Double>& nodeDisp);

}  // namespace vost
