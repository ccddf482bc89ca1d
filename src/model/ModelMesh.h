#pragma once
// The mesh of the grid and its numbering. Index 0 of every node and element array exists and
// holds no node or element.
#include <tuple>

#include "model/IndexedArray.h"
#include "model/Types.h"

namespace vost {

// Nodes and elements, as the model file stores them.
struct ModelMesh {
    Index nodeCount = 0, elementCount = 0;
    Array2<Double> nodeXY;      // (0..nodeCount, 1..2), mm
    Array2<Index> elementNode;  // (0..elementCount, 1..4), counter-clockwise from lower-left

    static constexpr auto Arrays() {
        return std::tuple{&ModelMesh::nodeXY, &ModelMesh::elementNode};
    }
    bool operator==(const ModelMesh&) const = default;
};

// Which nodes take part in the analysis (ActivateNodes, from the cells) and the equation
// numbers of the last analysis.
struct ModelNumbering {
    Array1<Integer> nodeActive;  // (0..nodeCount)
    Array2<Index> nodeDof;       // (0..nodeCount, 1..2)
    Array2<Index> elementDof;    // (0..elementCount, 1..8)
    Index dofCount = 0;

    static constexpr auto Arrays() {
        return std::tuple{&ModelNumbering::nodeActive, &ModelNumbering::nodeDof,
                          &ModelNumbering::elementDof};
    }
    bool operator==(const ModelNumbering&) const = default;
};

}  // namespace vost
