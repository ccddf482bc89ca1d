#include "view/GridPicks.h"

#include <cmath>

#include "model/GridIndex.h"
#include "model/NumberText.h"
#include "model/SupportsAndLoads.h"
#include "view/GridSnap.h"

namespace vost {

std::optional<Integer> NearestGridIndex(Single coordinate, Single elementSize) {
    if (!(elementSize > 0) || !std::isfinite(coordinate)) {
        return std::nullopt;
    }
    const Single q = coordinate / elementSize + 0.5F;
    return ToInteger(std::floor(static_cast<double>(q)));
}

CornerPick NearestCorner(const ModelState& m, Single x, Single y) {
    const auto i = NearestGridIndex(x, m.elementSize);
    const auto j = NearestGridIndex(y, m.elementSize);
    if (!i || !j) {
        return CornerPick{{}, DomainSetupRefusal(MessageCode::DomainCornerTooFar)};
    }
    return CornerPick{GridCorner{*i, *j}, std::nullopt};
}

// Besides the domain rectangle the indices are checked against the arrays: an abandoned
// domain setup or a changed element size leaves edges that no longer match the mesh, and
// such a pick must not reach outside the arrays.
std::optional<CellIndex> CellAt(const ModelState& m, Single x, Single y) {
    if (!(m.elementSize > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    const Single gx = SnapDown(x, m.elementSize);
    if (!(m.domainXMin <= gx && gx < m.domainXMax)) {
        return std::nullopt;
    }
    const Single gy = SnapDown(y, m.elementSize);
    if (!(m.domainYMin <= gy && gy < m.domainYMax)) {
        return std::nullopt;
    }
    const auto col = GridIndexFrom(gx, m.domainXMin, m.elementSize);
    const auto row = GridIndexFrom(gy, m.domainYMin, m.elementSize);
    if (!col || !row || *col < 1 || *col > m.colCount || *row < 1 || *row > m.rowCount) {
        return std::nullopt;
    }
    return CellIndex{*row, *col};
}

NodePick PickNode(const ModelState& m, Single x, Single y) {
    NodePick pick;
    pick.refusal = Warning(kNodeNotInDomain);
    if (!(m.elementSize > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        return pick;
    }
    const Single gx = SnapToNearestLine(x, m.elementSize);
    const Single gy = SnapToNearestLine(y, m.elementSize);
    if (gx < m.domainXMin || gx > m.domainXMax || gy < m.domainYMin || gy > m.domainYMax) {
        return pick;
    }
    const auto i = GridIndexFrom(gx, m.domainXMin, m.elementSize);
    const auto j = GridIndexFrom(gy, m.domainYMin, m.elementSize);
    // Edges or an element size that no longer match the mesh can give a node outside it.
    if (!i || !j || *i < 1 || *i > m.colCount + 1 || *j < 1 || *j > m.rowCount + 1) {
        return pick;
    }
    const int n = NodeOfGridPoint(m.colCount, *j, *i);
    if (n < 1 || n > m.nodeCount || !m.nodeFix.contains(n, 2) || !m.nodeLoad.contains(n, 2)) {
        return pick;
    }
    pick.node = n;
    pick.refusal.reset();
    return pick;
}

}  // namespace vost
