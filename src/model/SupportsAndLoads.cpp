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

std::optional<Support> SupportOfMode(Integer mouseMode) {
    switch (mouseMode) {
        case mode::kFixX:
            return Support{1, 0};
        case mode::kFixY:
            return Support{0, 1};
        case mode::kFixXY:
            return Support{1, 1};
        case mode::kFree:
            return Support{0, 0};
        default:
            return std::nullopt;
    }
}

namespace {

bool HasNode(const ModelState& m, int node) {
    return node >= 1 && node <= m.nodeCount && m.nodeFix.contains(node, 2) &&
           m.nodeLoad.contains(node, 2);
}

}  // namespace

std::optional<Message> SetNodeSupport(ModelState& m, int node, Support support) {
    if (!HasNode(m, node)) {
        return Warning(kNodeNotInDomain);
    }
    m.nodeFix(node, 1) = support.fixX;
    m.nodeFix(node, 2) = support.fixY;
    return std::nullopt;
}

std::optional<Message> SetNodeLoad(ModelState& m, int node, Double fx, Double fy) {
    if (!HasNode(m, node)) {
        return Warning(kNodeNotInDomain);
    }
    m.nodeLoad(node, 1) = fx;
    m.nodeLoad(node, 2) = fy;
    return std::nullopt;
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
    if (const auto support = SupportOfMode(m.mouseMode)) {
        result.message = SetNodeSupport(m, pick.node, *support);
    }
    result.redraw = !result.message;
    return result;
}

ClickResult LoadSet(ModelState& m, Single x, Single y) {
    ClickResult result;
    const NodePick pick = PickForTool(m, x, y, result);
    if (pick.refusal) {
        return result;
    }
    result.message = SetNodeLoad(m, pick.node, m.loadX, m.loadY);
    result.beep = !result.message;
    result.redraw = !result.message;
    return result;
}

}  // namespace vost
