#pragma once
// Small models for the analysis tests, built the way the program builds them: a generated
// grid mesh, cells, supports and loads set directly, then ActivateNodes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost::testing {

// A domain of cols x rows empty cells of `size` mm with its lower-left corner at the origin.
inline ModelState Domain(int cols, int rows, Single size = 100) {
    ModelState m;
    m.elementSize = size;
    m.domainXMin = 0;
    m.domainYMin = 0;
    const auto refusal =
        GenerateMesh(m, static_cast<Single>(cols) * size, static_cast<Single>(rows) * size);
    EXPECT_FALSE(refusal.has_value()) << (refusal ? refusal->text : std::string());
    return m;
}

// Node number of grid point (i, j), both from 1.
inline int Node(const ModelState& m, int i, int j) {
    return NodeOfGridPoint(m.colCount, j, i);
}

inline void FillCells(ModelState& m, Integer state) {
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellState(r, c) = state;
        }
    }
}

// Cell states from a picture whose first line is the top row: '1' design, '2' non-design,
// '.' empty, 'x' taken out of the domain.
inline ModelState FromPicture(std::initializer_list<const char*> rowsTopDown, Single size = 100) {
    const std::vector<std::string> rows(rowsTopDown.begin(), rowsTopDown.end());
    ModelState m =
        Domain(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), size);
    for (int r = 1; r <= m.rowCount; ++r) {
        const std::string& line = rows[rows.size() - static_cast<std::size_t>(r)];
        for (int c = 1; c <= m.colCount; ++c) {
            const char ch = line[static_cast<std::size_t>(c - 1)];
            m.cellState(r, c) = ch == '1'   ? cell::kDesign
                                : ch == '2' ? cell::kNonDesign
                                : ch == 'x' ? cell::kRemoved
                                            : cell::kEmpty;
        }
    }
    return m;
}

inline void Fix(ModelState& m, int node, bool x, bool y) {
    m.nodeFix(node, 1) = x ? 1 : 0;
    m.nodeFix(node, 2) = y ? 1 : 0;
}

inline void Load(ModelState& m, int node, Double fx, Double fy) {
    m.nodeLoad(node, 1) = fx;
    m.nodeLoad(node, 2) = fy;
}

// One design cell of 100 mm held at its left nodes and pulled by 500 N at each right node.
inline ModelState SingleCell() {
    ModelState m = Domain(1, 1);
    FillCells(m, cell::kDesign);
    Fix(m, 1, true, true);
    Fix(m, 3, true, true);
    Load(m, 2, 500, 0);
    Load(m, 4, 500, 0);
    ActivateNodes(m);
    return m;
}

// A full plate of 8 x 6 cells of 100 mm, fixed in x along its left edge and in y at its
// lower-left node, pulled in x by 1000 N per right-edge node (500 N at the corners): 10 MPa
// uniaxial tension everywhere.
inline ModelState TensionPlate() {
    ModelState m = Domain(8, 6);
    FillCells(m, cell::kDesign);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        Fix(m, Node(m, 1, j), true, j == 1);
        const bool corner = j == 1 || j == m.rowCount + 1;
        Load(m, Node(m, m.colCount + 1, j), corner ? 500 : 1000, 0);
    }
    ActivateNodes(m);
    return m;
}

// An irregular structure with holes, a removed cell and a non-design cell, simply supported
// (pinned at the lower-left node, on a roller at the lower-right node) and loaded at several
// nodes, one of the loads on a fixed direction.
inline ModelState PerforatedBeam() {
    ModelState m = FromPicture({
        "111111",
        "1.12.1",
        "11x111",
        "1111.1",
    });
    Fix(m, Node(m, 1, 1), true, true);
    Fix(m, Node(m, 7, 1), false, true);
    Load(m, Node(m, 4, 5), 0, -1000);
    Load(m, Node(m, 2, 5), 150, -200);
    Load(m, Node(m, 7, 3), 300, 0);
    Load(m, Node(m, 5, 1), 0, -400);
    Load(m, Node(m, 1, 1), 999, 0);  // on a fixed direction: never enters the system
    ActivateNodes(m);
    return m;
}

}  // namespace vost::testing
