#pragma once
// The example models of examples/, built in code. The committed files are what these
// builders save (Examples_test checks that; VOST_WRITE_EXAMPLES=1 writes them afresh).
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost::examples {

inline void FillCells(ModelState& m, int r1, int r2, int c1, int c2, Integer state) {
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            m.cellState(r, c) = state;
        }
    }
}

inline int Node(const ModelState& m, int gridRow, int gridCol) {
    return NodeOfGridPoint(m.colCount, gridRow, gridCol);
}

// The domain (0, 0)..(width, height) on a grid of `size` mm, filled with design cells.
inline ModelState Plate(Single width, Single height, Single size, Single areaWidth, Single ratioX,
                        Single ratioY) {
    ModelState m;
    m.elementSize = size;
    m.areaWidth = areaWidth;
    m.originRatioX = ratioX;
    m.originRatioY = ratioY;
    GenerateMesh(m, width, height);
    FillCells(m, 1, m.rowCount, 1, m.colCount, cell::kDesign);
    return m;
}

// 240 x 120 mm, the left edge clamped, 1000 N downwards at the middle of the right edge.
inline ModelState Cantilever() {
    ModelState m = Plate(240, 120, 10, 400, 0.8F, 0.68F);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(Node(m, j, 1), 1) = 1;
        m.nodeFix(Node(m, j, 1), 2) = 1;
    }
    m.nodeLoad(Node(m, m.rowCount / 2 + 1, m.colCount + 1), 2) = -1000;
    m.stressTarget = 20;
    m.epsilon = 3;
    m.lambda = 0.2F;
    return m;
}

// 400 x 100 mm on two supports at the lower corners, 2000 N downwards at the middle of the
// upper edge on a pad of non-design cells that the optimisation keeps.
inline ModelState SimplySupportedBeam() {
    ModelState m = Plate(400, 100, 10, 600, 0.83F, 0.6F);
    const int mid = m.colCount / 2;
    FillCells(m, m.rowCount, m.rowCount, mid - 1, mid + 2, cell::kNonDesign);
    m.nodeFix(Node(m, 1, 1), 1) = 1;
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    m.nodeFix(Node(m, 1, m.colCount + 1), 2) = 1;
    m.nodeLoad(Node(m, m.rowCount + 1, mid + 1), 2) = -2000;
    m.stressTarget = 30;
    m.epsilon = 3;
    m.lambda = 0.2F;
    return m;
}

// 300 x 150 mm in tension with a 60 x 50 mm hole taken out of the design domain: the left
// edge held in x (and one corner in y), 1500 N to the right spread over the right edge.
inline ModelState PlateWithHole() {
    ModelState m = Plate(300, 150, 10, 500, 0.8F, 0.68F);
    FillCells(m, 6, 10, 13, 18, cell::kRemoved);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(Node(m, j, 1), 1) = 1;
        const bool end = j == 1 || j == m.rowCount + 1;
        m.nodeLoad(Node(m, j, m.colCount + 1), 1) = end ? 50 : 100;
    }
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    m.stressTarget = 8;
    m.epsilon = 3;
    m.lambda = 0.2F;
    return m;
}

// The gallery of classic problems. Each run settles: --until-stable 20 ends it in one held,
// edge-connected structure (GalleryExpectations in Gallery_test and the README give where).

// Half of a simply supported beam under a central load: 300 x 100 mm, the left edge the
// symmetry line (held in x), a roller under the right end, half the load (1000 N) downwards
// at the top of the symmetry line on a small non-design pad.
inline ModelState HalfBeam() {
    ModelState m = Plate(300, 100, 10, 500, 0.8F, 0.68F);
    FillCells(m, m.rowCount, m.rowCount, 1, 2, cell::kNonDesign);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(Node(m, j, 1), 1) = 1;
    }
    m.nodeFix(Node(m, 1, m.colCount + 1), 2) = 1;
    m.nodeLoad(Node(m, m.rowCount + 1, 1), 2) = -1000;
    m.stressTarget = 35;
    m.epsilon = 5;
    m.lambda = 0.2F;
    return m;
}

// The half beam on a fine mesh, 600 x 200 cells of 0.5 mm, the large example of the gallery.
// A load or a roller on one node would put its stress peak into a few cells a fraction of a
// millimetre wide; so the load is spread evenly over the top of a 20 x 10 mm non-design pad
// (the coarse model's two cells) and the roller over the bottom of a 10 x 5 mm one.
inline ModelState LargeHalfBeam() {
    constexpr Single kSize = 0.5F;
    ModelState m = Plate(300, 100, kSize, 500, 0.8F, 0.68F);
    const int loadCols = 40, loadRows = 20, rollerCols = 20, rollerRows = 10;
    FillCells(m, m.rowCount - loadRows + 1, m.rowCount, 1, loadCols, cell::kNonDesign);
    FillCells(m, 1, rollerRows, m.colCount - rollerCols + 1, m.colCount, cell::kNonDesign);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(Node(m, j, 1), 1) = 1;
    }
    for (int c = m.colCount + 1 - rollerCols; c <= m.colCount + 1; ++c) {
        m.nodeFix(Node(m, 1, c), 2) = 1;
    }
    const Double share = 1000.0 / loadCols;
    for (int c = 1; c <= loadCols + 1; ++c) {
        const bool end = c == 1 || c == loadCols + 1;
        m.nodeLoad(Node(m, m.rowCount + 1, c), 2) = end ? -share / 2 : -share;
    }
    // Lower than the coarse model's target, under the shear stress at the end of the beam, so
    // that a path to the roller stays; Epsilon 4 lets slanting edges hold (README).
    m.stressTarget = 26;
    m.epsilon = 4;
    m.lambda = 0.25F;
    return m;
}

// A 2:1 cantilever, 200 x 100 mm, the left edge clamped, 1000 N downwards at mid-height of
// the free end on a non-design pad.
inline ModelState TipLoadedCantilever() {
    ModelState m = Plate(200, 100, 10, 340, 0.8F, 0.68F);
    const int mid = m.rowCount / 2;
    FillCells(m, mid, mid + 1, m.colCount, m.colCount, cell::kNonDesign);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        m.nodeFix(Node(m, j, 1), 1) = 1;
        m.nodeFix(Node(m, j, 1), 2) = 1;
    }
    m.nodeLoad(Node(m, mid + 1, m.colCount + 1), 2) = -1000;
    m.stressTarget = 22.5F;
    m.epsilon = 5;
    m.lambda = 0.5F;
    return m;
}

// An L-shaped bracket, 200 x 200 mm with the upper right 120 x 120 mm taken out of the domain:
// the top of the upright arm clamped, 500 N downwards at the end of the lower arm.
inline ModelState LBracket() {
    ModelState m = Plate(200, 200, 10, 440, 0.75F, 0.8F);
    FillCells(m, 9, m.rowCount, 9, m.colCount, cell::kRemoved);
    for (int c = 1; c <= 9; ++c) {
        m.nodeFix(Node(m, m.rowCount + 1, c), 1) = 1;
        m.nodeFix(Node(m, m.rowCount + 1, c), 2) = 1;
    }
    FillCells(m, 4, 5, m.colCount, m.colCount, cell::kNonDesign);
    m.nodeLoad(Node(m, 5, m.colCount + 1), 2) = -500;
    m.stressTarget = 14;
    m.epsilon = 5;
    m.lambda = 0.5F;
    return m;
}

// A bridge, 400 x 150 mm on a pin and a roller at the lower corners; the top row is a
// non-design deck carrying 100 N downwards at each of its nodes (half at the two ends).
inline ModelState Bridge() {
    ModelState m = Plate(400, 150, 10, 640, 0.8F, 0.68F);
    FillCells(m, m.rowCount, m.rowCount, 1, m.colCount, cell::kNonDesign);
    m.nodeFix(Node(m, 1, 1), 1) = 1;
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    m.nodeFix(Node(m, 1, m.colCount + 1), 2) = 1;
    for (int c = 1; c <= m.colCount + 1; ++c) {
        const bool end = c == 1 || c == m.colCount + 1;
        m.nodeLoad(Node(m, m.rowCount + 1, c), 2) = end ? -50 : -100;
    }
    m.stressTarget = 20;
    m.epsilon = 5;
    m.lambda = 1;
    return m;
}

struct Example {
    std::string file;
    std::function<ModelState()> build;
};

inline std::vector<Example> Gallery() {
    return {{"half-beam.model", HalfBeam},
            {"tip-loaded-cantilever.model", TipLoadedCantilever},
            {"l-bracket.model", LBracket},
            {"bridge.model", Bridge}};
}

// The gallery's large example: its file is checked as the others are, but its run belongs to
// scripts/gallery.sh.
inline Example Large() {
    return {"large-half-beam.model", LargeHalfBeam};
}

// The first three, whose trajectories are recorded, then the gallery.
inline std::vector<Example> All() {
    std::vector<Example> all{{"cantilever.model", Cantilever},
                             {"simply-supported-beam.model", SimplySupportedBeam},
                             {"plate-with-hole.model", PlateWithHole}};
    for (Example& e : Gallery()) {
        all.push_back(std::move(e));
    }
    return all;
}

// Every committed example file.
inline std::vector<Example> Files() {
    std::vector<Example> files = All();
    files.push_back(Large());
    return files;
}

// The name of a parameterised test on the example: the letters and digits of its file name.
inline std::string TestName(const Example& example) {
    std::string name;
    for (char c : example.file) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name;
}

}  // namespace vost::examples
