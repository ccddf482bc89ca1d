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

// The first levels of that dissection, as a tree: the blocks they leave are the parts, the
// middle lines that cut them off are the lines. Parts and lines are numbered as the order
// meets them, so each part's nodes come together, a line after the two halves it separates,
// and no node of one part is a neighbour of a node of another.
inline constexpr int kSeparator = -1;
struct GridParts {
    std::vector<int> part;  // by node (0-based): its part, kSeparator on a line
    std::vector<int> line;  // by node: its line, kSeparator in a part
    int count = 0;          // parts
    // The line that cut off each part and each line, kSeparator for the whole grid's.
    std::vector<int> partParent, lineParent;
};
GridParts GridNodeParts(Index rows, Index cols, int levels);

// The label of each equation 1..dofCount (0-based) from that of its node.
std::vector<int> EquationLabels(const ModelState& model, const std::vector<int>& nodeLabel,
                                Index dofCount);

// The equations 1..dofCount in the order of their nodes in `nodeOrder`, x before y; empty when
// the model's node numbering does not fit `nodeOrder` or leaves an equation out.
std::vector<Index> EquationOrder(const ModelState& model, const std::vector<Index>& nodeOrder,
                                 Index dofCount);

}  // namespace vost
