#pragma once
// The models the benchmarks share.
#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"

namespace vost::bench {

// The largest 2:1 cantilever within the 16-bit equation counter: 179 x 90 cells give 32578
// equations, and dofCount + 10 must stay within 32767.
inline constexpr int kLargestCols = 179;
inline constexpr int kLargestRows = 90;

// cols x rows design cells of 10 mm, the left edge fixed in x and y, 1000 N downwards at the
// middle of the right edge; the active nodes marked as the redraw after editing leaves them.
// An empty model (rowCount 0) when the mesh cannot be built.
inline ModelState Cantilever(int cols, int rows) {
    ModelState m;
    m.elementSize = 10;
    if (GenerateMesh(m, static_cast<Single>(cols) * 10, static_cast<Single>(rows) * 10)) {
        return m;
    }
    m.cellState.fill(cell::kDesign);
    for (int j = 1; j <= rows + 1; ++j) {
        const int left = (j - 1) * (cols + 1) + 1;
        m.nodeFix(left, 1) = 1;
        m.nodeFix(left, 2) = 1;
    }
    m.nodeLoad((rows / 2) * (cols + 1) + cols + 1, 2) = -1000;
    ActivateNodes(m);
    return m;
}

// A half MBB beam of cols x rows design cells of 10 mm: the symmetry edge (left) held in x,
// the lower right corner held in y, 1000 N downwards at the upper left corner, with square
// non-design pads of rows / 10 cells under the load and over the support; target stress,
// Epsilon and Lambda as in the gallery's half beam.
inline ModelState HalfBeam(int cols, int rows) {
    ModelState m;
    m.elementSize = 10;
    if (GenerateMesh(m, static_cast<Single>(cols) * 10, static_cast<Single>(rows) * 10)) {
        return m;
    }
    m.cellState.fill(cell::kDesign);
    const int pad = rows / 10 > 1 ? rows / 10 : 1;
    for (int r = 1; r <= pad; ++r) {
        for (int c = 1; c <= pad; ++c) {
            m.cellState(rows + 1 - r, c) = cell::kNonDesign;
            m.cellState(r, cols + 1 - c) = cell::kNonDesign;
        }
    }
    for (int j = 1; j <= rows + 1; ++j) {
        m.nodeFix((j - 1) * (cols + 1) + 1, 1) = 1;
    }
    m.nodeFix(cols + 1, 2) = 1;
    m.nodeLoad(rows * (cols + 1) + 1, 2) = -1000;
    m.stressTarget = 35;
    m.epsilon = 5;
    m.lambda = 0.2F;
    ActivateNodes(m);
    return m;
}

}  // namespace vost::bench
