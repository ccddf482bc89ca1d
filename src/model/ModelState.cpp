/*
 * Resets, sizes and empties the shared model record. AllocateMeshArrays takes its ranges from the
 * row, column, node and element counts, so these must be set first; ClearModelData zeroes the
 * counts but leaves the array ranges standing.
 */
#include "model/ModelState.h"

namespace vost {

void ModelState::SetStartValues() {
    *this = ModelState{};
}

void ModelState::AllocateMeshArrays() {
    cellState.resize(1, rowCount, 1, colCount);
    cellPotential.resize(1, rowCount, 1, colCount);
    // One cell wider on each side than the other cell arrays: 3 rows by 4 columns give 0..4 by
    // 0..5.
    cellStress.resize(0, rowCount + 1, 0, colCount + 1);
    cellUnheld.resize(1, rowCount, 1, colCount);
    nodeXY.resize(0, nodeCount, 1, 2);
    elementNode.resize(0, elementCount, 1, 4);
    nodeFix.resize(0, nodeCount, 1, 2);
    nodeLoad.resize(0, nodeCount, 1, 2);
    nodeActive.resize(0, nodeCount);
    nodeDof.resize(0, nodeCount, 1, 2);
    elementDof.resize(0, elementCount, 1, 8);
    nodeDisp.resize(0, nodeCount, 1, 2);
}

void ModelState::ClearModelData() {
    clickStage = 0;
    domainXMin = domainXMax = domainYMin = domainYMax = 0;
    cellState.fill(0);
    cellStress.fill(0.0);
    cellUnheld.fill(0);
    for (auto* a : {&nodeXY, &nodeLoad, &nodeDisp}) {
        a->fill(0.0);
    }
    nodeFix.fill(0);
    for (auto* a : {&nodeDof, &elementNode, &elementDof}) {
        a->fill(0);
    }
    nodeActive.fill(0);
    system.zeroSystem();
    rowCount = colCount = nodeCount = elementCount = dofCount = 0;
}

}  // namespace vost
