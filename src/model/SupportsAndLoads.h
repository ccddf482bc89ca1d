#pragma once
// Supports and loads on a node by its number.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr MessageCode kNodeNotInDomain = MessageCode::NodeNotInDomain;

// A node's support: 1 fixes the direction, 0 frees it.
struct Support {
    Integer fixX = 0, fixY = 0;
};

// nodeFix of `node` becomes the support, both directions; nodeLoad of `node` becomes (fx, fy).
// A node outside 1..nodeCount (or the arrays) is refused and nothing changes.
std::optional<Message> SetNodeSupport(ModelState& model, int node, Support support);
std::optional<Message> SetNodeLoad(ModelState& model, int node, Double fx, Double fy);

}  // namespace vost
