#pragma once
// Assembly of the global stiffness and load vector straight into the row lists.
//
// Every entry K(i, j) (j >= i) is accumulated from 0.0 by adding the element entries in the
// order cells row-major, then local row, then local column, which is the order a dense
// assembly adds them in; so every stored value is the same, bit for bit, as a dense assembly
// followed by compression, without ever holding an n x n array.
#include "fea/ElementStiffness.h"
#include "model/ModelState.h"
#include "model/SolverArrays.h"

namespace vost {

// Adds the element matrix of every active cell into diagVal and the upper row lists of
// `system` (sized for the model's numbering, zero-filled). The upper lists then hold every
// coupling that was formed, including sums that came out as exactly 0; CompressMatrix drops
// those. Returns false, leaving `system` partly filled, when an equation number lies outside
// 1..n or a row would need more than kRowCapacity upper entries: both mean the mesh does not
// follow the grid numbering.
bool AssembleStiffness(const ModelState& model, const ElementMatrix& ke, SolverArrays& system);

// The same, bit for bit, in bands of rows over the cores: for the largest systems, whose
// assembly would otherwise take a good part of an analysis on one core.
bool AssembleStiffnessOnCores(const ModelState& model, const ElementMatrix& ke,
                              SolverArrays& system);

// loadVector(nodeDof(n, d)) = nodeLoad(n, d) for every numbered node direction. Returns false
// when an equation number lies outside 1..n.
bool AssembleLoads(const ModelState& model, SolverArrays& system);

// Drops off-diagonal entries that are exactly 0.0, closing up each row (columns stay
// ascending, freed slots hold 0), and sets the start iterate dispVector to 0.
void CompressMatrix(SolverArrays& system);

}  // namespace vost
