#pragma once
// Models drawn as pictures of their cells, for the outline and the export tests: one string
// per cell row, the top row first; '#' a design cell, 'N' a non-design cell, '.' an empty
// cell, 'x' a cell taken out of the domain. Cells are 10 mm, the domain's lower-left corner
// at (-40, 20) mm so that no coordinate is its grid index.
#include <cstdint>
#include <string>
#include <vector>

#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost::testing {

inline constexpr Single kPatternCell = 10;
inline constexpr Single kPatternX0 = -40, kPatternY0 = 20;

inline ModelState PatternModel(const std::vector<std::string>& picture) {
    ModelState m;
    m.elementSize = kPatternCell;
    m.domainXMin = kPatternX0;
    m.domainYMin = kPatternY0;
    const int rows = static_cast<int>(picture.size());
    const int cols = static_cast<int>(picture.at(0).size());
    GenerateMesh(m, kPatternX0 + static_cast<Single>(cols) * kPatternCell,
                 kPatternY0 + static_cast<Single>(rows) * kPatternCell);
    for (int r = 1; r <= rows; ++r) {
        const std::string& line = picture.at(static_cast<std::size_t>(rows - r));
        for (int c = 1; c <= cols; ++c) {
            const char ch = line.at(static_cast<std::size_t>(c - 1));
            m.cellState(r, c) = ch == '#'   ? cell::kDesign
                                : ch == 'N' ? cell::kNonDesign
                                : ch == 'x' ? cell::kRemoved
                                            : cell::kEmpty;
        }
    }
    return m;
}

// Results that no two cells or nodes share, in place of an analysis (a loose part could not
// be analysed): stress, potential, displacement, some supports and one load.
inline void FillPatternResults(ModelState& m) {
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellStress(r, c) = IsActiveCell(m.cellState(r, c)) ? r * 1.5 + c / 7.0 : 0.0;
            m.cellPotential(r, c) = c * 0.25 - r;
        }
    }
    for (int n = 1; n <= m.nodeCount; ++n) {
        m.nodeDisp(n, 1) = n * 1e-3;
        m.nodeDisp(n, 2) = -n / 3.0e3;
        m.nodeFix(n, 1) = n % 5 == 1 ? 1 : 0;
        m.nodeFix(n, 2) = n % 7 == 1 ? 1 : 0;
    }
    m.nodeLoad(m.nodeCount, 2) = -250.5;
}

// Supports and a load for a real analysis: every node of the domain's left edge fixed in x
// and y, 100 N downwards at the upper-right corner of the last material cell. Parts that do
// not reach the left edge are loose.
inline void HoldAndLoad(ModelState& m) {
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        const int n = NodeOfGridPoint(m.colCount, j, 1);
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
    }
    for (int e = m.elementCount; e >= 1; --e) {
        if (IsActiveCell(m.cellState((e - 1) / m.colCount + 1, (e - 1) % m.colCount + 1))) {
            m.nodeLoad(m.elementNode(e, 3), 2) = -100;
            return;
        }
    }
}

struct Pattern {
    const char* name;
    std::vector<std::string> picture;
};

// A picture of cols x rows cells, each material with probability 3/5, from a fixed
// generator: many pinch points of every kind at once.
inline std::vector<std::string> SpeckledPicture(int cols, int rows, std::uint32_t seed) {
    std::vector<std::string> picture(static_cast<std::size_t>(rows),
                                     std::string(static_cast<std::size_t>(cols), '.'));
    for (std::string& line : picture) {
        for (char& ch : line) {
            seed = seed * 1664525U + 1013904223U;
            ch = (seed >> 16) % 5 < 3 ? '#' : '.';
        }
    }
    return picture;
}

// Holes, parts inside holes, corner contacts of cells and of holes (pinch points), loose
// parts.
inline std::vector<Pattern> ExportPatterns() {
    return {
        {"single", {"#"}},
        {"block", {"###", "###"}},
        {"island-in-ring", {"#####", "#...#", "#.N.#", "#...#", "#####"}},
        {"corner-contacts", {"#.#.", ".#.#", "#.#."}},
        {"holes-touching-at-a-corner", {"######", "#.####", "##.###", "######"}},
        {"hole-touching-the-outside", {".###", "#.##", "####"}},
        {"loose-part", {"########..", "#x.....#..", "########.N", ".........N"}},
        {"staircase", {"#...", "##..", ".##.", "..##"}},
        {"island-touching-its-hole", {"######", "#....#", "#.#..#", "##...#", "######"}},
        {"diagonal-hole-chain", {"#####", "#.###", "##.##", "###.#", "#####"}},
        {"speckled", SpeckledPicture(16, 12, 7)},
    };
}

}  // namespace vost::testing
