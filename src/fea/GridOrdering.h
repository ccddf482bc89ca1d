#pragma once
// A fill-reducing elimination order for the equations of a grid mesh: nested dissection of the
// graph of the grid's nodes (two nodes being neighbours when they share a cell) along grid
// lines, the small blocks that are left in approximate minimum degree order (AMD). The order
// depends on the grid alone: not on the cores, the threads or the run.
// The order is computed once for the whole grid and then serves every analysis of that grid:
// restricted to the nodes that carry equations, the separators of the whole grid still
// separate, so an optimisation that removes cells keeps a good order without ordering anew.
#include <vector>

#include "model/ModelState.h"

namespace vost {

// The nodes 1..(rows + 1) (cols + 1) of a rows x cols grid, numbered row by row as the mesh
// generation numbers them, in elimination order. Empty when the library fails or no thread
// can be started.
std::vector<Index> GridNodeOrder(Index rows, Index cols);

// The equations 1..dofCount in the order of their nodes in `nodeOrder`, x before y; empty when
// the model's node numbering does not fit `nodeOrder` or leaves an equation out.
std::vector<Index> EquationOrder(const ModelState& model, const std::vector<Index>& nodeOrder,
                                 Index dofCount);

}  // namespace vost
