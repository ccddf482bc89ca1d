/*
 * Finds the material cells whose part of the structure touches no fixed node. One sweep over the
 * grid marks a part as held once any of its cells has such a node, and a second flags the cells of
 * the parts left unmarked; the sweeps can't be merged, because the cell that holds a part may come
 * last. A separate check tells whether a flag table fits the model and marks anything.
 */
#include "fea/LooseParts.h"

#include <vector>

#include "model/CellParts.h"
#include "model/GridIndex.h"

namespace vost {

namespace {

// One fixed direction at one corner is enough, x or y alone.
bool CellHasFixedNode(const ModelState& m, int r, int c) {
    const int e = ElementOfCell(m.colCount, r, c);
    for (int k = 1; k <= 4; ++k) {
        const int node = m.elementNode(e, k);
        if (m.nodeFix(node, 1) != 0 || m.nodeFix(node, 2) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

UnheldCells FindUnheldCells(const ModelState& m) {
    UnheldCells out;
    out.flags.resize(1, m.rowCount, 1, m.colCount);
    const CellParts parts(m);
    std::vector<char> held(static_cast<std::size_t>(parts.count()), 0);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            const int part = parts.of(r, c);
            // Every material cell's nodes are read, so a damaged table is refused whatever
            // the order of the cells.
            if (part >= 0 && CellHasFixedNode(m, r, c)) {
                held[static_cast<std::size_t>(part)] = 1;
            }
        }
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            const int part = parts.of(r, c);
            // A cell in no part has a negative index, so that test must come before the cast to an
            // unsigned subscript.
            if (part >= 0 && held[static_cast<std::size_t>(part)] == 0) {
                out.flags(r, c) = kTrue;
                ++out.count;
            }
        }
    }
    return out;
}

bool HasUnheldCells(const ModelState& m, const Array2<Flag>& flags) {
    // Comparing the bounds first keeps a table sized for another grid from being indexed outside
    // its range.
    if (flags.lo1() != 1 || flags.hi1() != m.rowCount || flags.lo2() != 1 ||
        flags.hi2() != m.colCount) {
        return false;
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (flags(r, c) != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace vost
