#include "fea/LooseParts.h"

#include <vector>

namespace vost {

namespace {

bool CellHasFixedNode(const ModelState& m, int r, int c) {
    const int e = (r - 1) * m.colCount + c;
    for (int k = 1; k <= 4; ++k) {
        const int node = m.elementNode(e, k);
        if (m.nodeFix(node, 1) != 0 || m.nodeFix(node, 2) != 0) {
            return true;
        }
    }
    return false;
}

struct Cell {
    int r, c;
};

}  // namespace

UnheldCells FindUnheldCells(const ModelState& m) {
    UnheldCells out;
    out.flags.resize(1, m.rowCount, 1, m.colCount);
    // 0 not reached yet, 1 reached from a held cell. Flood from every held cell at once: what
    // stays unreached among the material cells is loose.
    Array2<Integer> reached(1, m.rowCount, 1, m.colCount);
    std::vector<Cell> pending;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c)) && CellHasFixedNode(m, r, c)) {
                reached(r, c) = 1;
                pending.push_back({r, c});
            }
        }
    }
    const auto visit = [&](int r, int c) {
        if (r >= 1 && r <= m.rowCount && c >= 1 && c <= m.colCount && reached(r, c) == 0 &&
            IsActiveCell(m.cellState(r, c))) {
            reached(r, c) = 1;
            pending.push_back({r, c});
        }
    };
    while (!pending.empty()) {
        const Cell cell = pending.back();
        pending.pop_back();
        visit(cell.r - 1, cell.c);
        visit(cell.r + 1, cell.c);
        visit(cell.r, cell.c - 1);
        visit(cell.r, cell.c + 1);
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c)) && reached(r, c) == 0) {
                out.flags(r, c) = kTrue;
                ++out.count;
            }
        }
    }
    return out;
}

bool HasUnheldCells(const ModelState& m, const Array2<Flag>& flags) {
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
