#pragma once
// Parts of the structure that no support holds. Material cells (state > 0) form parts
// through shared edges only: two cells that meet at a corner node alone do not hold each
// other, since a single node is a hinge for plane elements. A part is held when at least one
// node of one of its cells has a fixed direction. The cells of every part that is not held
// carry rigid-body motion, so their displacements and stresses mean nothing.
#include "model/IndexedArray.h"
#include "model/ModelState.h"

namespace vost {

struct UnheldCells {
    Array2<Flag> flags;  // (1..rowCount, 1..colCount): kTrue for a cell of a part not held
    int count = 0;       // cells flagged
};

// Reads cellState, elementNode and nodeFix; throws IndexError when they do not fit the
// counts. Linear in the number of cells.
UnheldCells FindUnheldCells(const ModelState& model);

// Whether `flags` has the shape of the model's cell arrays and flags at least one cell: what
// a map draws marks from (a stale or never-computed table marks nothing).
bool HasUnheldCells(const ModelState& model, const Array2<Flag>& flags);

}  // namespace vost
