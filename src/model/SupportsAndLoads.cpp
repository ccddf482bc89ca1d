#include "model/SupportsAndLoads.h"

#include <cmath>

#include "model/GridIndex.h"
#include "model/GridSnap.h"

namespace vost {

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

namespace {

// The pick both tools start with: a refused click resets the pick and changes nothing.
NodePick PickForTool(ModelState& m, Single x, Single y, ClickResult& result) {
    NodePick pick = PickNode(m, x, y);
    if (pick.refusal) {
        m.clickStage = 0;
        result.message = pick.refusal;
    }
    return pick;
}

}  // namespace

ClickResult FreedomSet(ModelState& m, Single x, Single y) {
    ClickResult result;
    const NodePick pick = PickForTool(m, x, y, result);
    if (pick.refusal) {
        return result;
    }
    // Both directions are written: the tool's support replaces the node's old one.
    struct Support {
        Integer mode, fixX, fixY;
    };
    constexpr Support kSupports[] = {
        {mode::kFixX, 1, 0}, {mode::kFixY, 0, 1}, {mode::kFixXY, 1, 1}, {mode::kFree, 0, 0}};
    for (const Support& support : kSupports) {
        if (support.mode == m.mouseMode) {
            m.nodeFix(pick.node, 1) = support.fixX;
            m.nodeFix(pick.node, 2) = support.fixY;
        }
    }
    result.redraw = true;
    return result;
}

ClickResult LoadSet(ModelState& m, Single x, Single y) {
    ClickResult result;
    const NodePick pick = PickForTool(m, x, y, result);
    if (pick.refusal) {
        return result;
    }
    m.nodeLoad(pick.node, 1) = m.loadX;
    m.nodeLoad(pick.node, 2) = m.loadY;
    result.beep = true;
    result.redraw = true;
    return result;
}

}  // namespace vost
