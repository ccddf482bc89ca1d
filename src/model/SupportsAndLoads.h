#pragma once
// Supports and loads on a node by its number, and on the grid node nearest to a click.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr MessageCode kNodeNotInDomain = MessageCode::NodeNotInDomain;

// The node nearest to (x, y), or the refusal when its grid point lies outside the domain
// rectangle or its number falls outside 1..nodeCount (a stale domain edge or element size).
struct NodePick {
    int node = 0;
    std::optional<Message> refusal;
};
NodePick PickNode(const ModelState& model, Single x, Single y);

// A node's support: 1 fixes the direction, 0 frees it.
struct Support {
    Integer fixX = 0, fixY = 0;
};
// The support a freedom tool (mouseMode 11..14: fix x, fix y, fix both, free) sets; nullopt
// for any other mode.
std::optional<Support> SupportOfMode(Integer mouseMode);

// nodeFix of `node` becomes the support, both directions; nodeLoad of `node` becomes (fx, fy).
// A node outside 1..nodeCount (or the arrays) is refused and nothing changes.
std::optional<Message> SetNodeSupport(ModelState& model, int node, Support support);
std::optional<Message> SetNodeLoad(ModelState& model, int node, Double fx, Double fy);

// mouseMode 11..14: fix x / fix y / fix both / free both on the picked node.
ClickResult FreedomSet(ModelState& model, Single x, Single y);
// mouseMode 4: nodeLoad = (loadX, loadY) on the picked node, with a beep.
ClickResult LoadSet(ModelState& model, Single x, Single y);

}  // namespace vost
