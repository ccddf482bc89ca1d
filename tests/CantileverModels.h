#pragma once
// A small cantilever of design cells built as the window builds it: a generated grid of
// 10 mm cells, every cell design material, the left edge fixed in x and y, 100 N downwards
// at the upper right corner and a target of 5 MPa, with the nodes activated as the redraw
// after editing leaves them.
#include <gtest/gtest.h>

#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost::testing {

inline ModelState DesignCantilever(int columns, int rows) {
    ModelState m;
    m.elementSize = 10;
    EXPECT_FALSE(GenerateMesh(m, static_cast<Single>(10 * columns), static_cast<Single>(10 * rows))
                     .has_value());
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellState(r, c) = cell::kDesign;
        }
    }
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        const int n = NodeOfGridPoint(m.colCount, j, 1);
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
    }
    m.nodeLoad(m.nodeCount, 2) = -100;
    m.stressTarget = 5;
    ActivateNodes(m);
    return m;
}

}  // namespace vost::testing
