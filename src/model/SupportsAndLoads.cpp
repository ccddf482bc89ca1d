/*
 * Writes supports and loads into the node arrays after one shared check, so a refused node leaves
 * both directions untouched.
 */
#include "model/SupportsAndLoads.h"

namespace vost {

namespace {

// Node 0 has a place in the arrays but is refused. Testing column 2 as well guards against arrays
// not sized for the current nodeCount.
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

}  // namespace vost
