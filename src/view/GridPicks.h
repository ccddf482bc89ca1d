#pragma once
// A click in model millimetres to the grid item under it: the nearest grid corner (domain
// setup), the cell whose square holds it (cell tools, read-outs) and the nearest node
// (supports, loads, read-outs). Each checks its result against the domain and the arrays.
#include <optional>

#include "model/DomainSetup.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// Index of the nearest grid line, floor(coordinate / elementSize + 0.5) in single precision
// (a half goes to the larger coordinate); nullopt when it does not fit an Integer or the
// element size is not positive.
std::optional<Integer> NearestGridIndex(Single coordinate, Single elementSize);

// The grid corner nearest to (x, y) (NearestGridIndex of each), or the refusal of a corner
// 32767 or more grid lines from the origin.
struct CornerPick {
    GridCorner corner;
    std::optional<Message> refusal;
};
CornerPick NearestCorner(const ModelState& model, Single x, Single y);

// The cell whose grid square contains (x, y), the left and lower edges included; nullopt
// outside the domain or the cell array.
struct CellIndex {
    Integer row = 0, col = 0;
};
std::optional<CellIndex> CellAt(const ModelState& model, Single x, Single y);

// The node nearest to (x, y), or the refusal when its grid point lies outside the domain
// rectangle or its number falls outside 1..nodeCount (a stale domain edge or element size).
struct NodePick {
    int node = 0;
    std::optional<Message> refusal;
};
NodePick PickNode(const ModelState& model, Single x, Single y);

}  // namespace vost
