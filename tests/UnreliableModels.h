#pragma once
// Structures whose analysis completes but cannot be trusted, built as the window builds them
// (a generated grid, cells, supports, loads, then ActivateNodes), shared by the analysis,
// batch and window tests.
#include <initializer_list>
#include <string>
#include <vector>

#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost::unreliable {

// Cells from a picture whose first line is the top row: '1' design, '2' non-design, '.'
// empty, on a grid of 100 mm from the origin.
inline ModelState Picture(std::initializer_list<const char*> rowsTopDown) {
    const std::vector<std::string> rows(rowsTopDown.begin(), rowsTopDown.end());
    ModelState m;
    m.domainXMin = 0;
    m.domainYMin = 0;
    GenerateMesh(m, static_cast<Single>(100 * rows.front().size()),
                 static_cast<Single>(100 * rows.size()));
    for (int r = 1; r <= m.rowCount; ++r) {
        const std::string& line = rows[rows.size() - static_cast<std::size_t>(r)];
        for (int c = 1; c <= m.colCount; ++c) {
            const char ch = line[static_cast<std::size_t>(c - 1)];
            m.cellState(r, c) = ch == '1' ? cell::kDesign : ch == '2' ? cell::kNonDesign : 0;
        }
    }
    return m;
}

// Node of grid point (i, j), both from 1.
inline int GridNode(const ModelState& m, int i, int j) {
    return NodeOfGridPoint(m.colCount, j, i);
}

inline void FixBoth(ModelState& m, int node) {
    m.nodeFix(node, 1) = 1;
    m.nodeFix(node, 2) = 1;
}

// One cell pinned at its lower-left node and loaded at the opposite corner: it turns freely.
inline ModelState PinnedAtOneNode() {
    ModelState m = Picture({"1"});
    FixBoth(m, GridNode(m, 1, 1));
    m.nodeLoad(GridNode(m, 2, 2), 1) = 100;
    m.nodeLoad(GridNode(m, 2, 2), 2) = -100;
    ActivateNodes(m);
    return m;
}

// A supported block and a loaded block that touch only at one corner node (a hinge): the
// loaded block's 4 cells are loose.
inline ModelState HingedBlocks() {
    ModelState m = Picture({"..11", "..11", "11..", "11.."});
    for (int i = 1; i <= 3; ++i) {
        FixBoth(m, GridNode(m, i, 1));
    }
    m.nodeLoad(GridNode(m, 5, 5), 1) = 100;
    m.nodeLoad(GridNode(m, 5, 5), 2) = 30;
    ActivateNodes(m);
    return m;
}

// A held, loaded cantilever and, apart from it, an unloaded block of 2 cells that no support
// holds: the solve converges, the 2 loose cells alone make the result unreliable.
inline ModelState HeldBeamWithALooseBlock() {
    ModelState m = Picture({"....11", "......", "1111..", "1111.."});
    for (int j = 1; j <= 3; ++j) {
        FixBoth(m, GridNode(m, 1, j));
    }
    m.nodeLoad(GridNode(m, 5, 3), 2) = -1000;
    ActivateNodes(m);
    return m;
}

inline constexpr int kHingedLooseCells = 4;
inline constexpr int kLooseBlockCells = 2;

}  // namespace vost::unreliable
