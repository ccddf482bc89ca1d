/*
 * Turns one canvas click into a support or a load on the picked node. Both tools pick through the
 * same helper, which settles a refused click itself, and then hand the node to the model's setter.
 * A message from either step suppresses the redraw.
 */
#include "view/NodeClicks.h"

#include "view/GridPicks.h"

namespace vost {

std::optional<Support> SupportOfMode(Integer mouseMode) {
    switch (mouseMode) {
        case mode::kFixX:
            return Support{1, 0};
        case mode::kFixY:
            return Support{0, 1};
        case mode::kFixXY:
            return Support{1, 1};
        // Free is a value to be written, which releases both directions; the nullopt of other
        // modes means that no support is set at all.
        case mode::kFree:
            return Support{0, 0};
        default:
            return std::nullopt;
    }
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
