/*
 * Numbers the unknowns of the model and copies the numbers to the elements. Counting and numbering
 * share one test for a free direction, so the limit checked beforehand applies to exactly the
 * numbers handed out.
 */
#include "fea/Numbering.h"

#include <limits>

namespace vost {

namespace {

bool Numbered(const ModelState& m, int n, int d) {
    return m.nodeActive(n) == 1 && m.nodeFix(n, d) == 0;
}

}  // namespace

long CountEquations(const ModelState& m) {
    long count = 0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            if (Numbered(m, n, d)) {
                ++count;
            }
        }
    }
    return count;
}

std::optional<Index> NumberEquations(ModelState& m) {
    // This must come before the first write, so that a refused model keeps its previous numbering.
    if (CountEquations(m) > std::numeric_limits<Index>::max()) {
        return std::nullopt;
    }
    Index counter = 0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            // Writing the 0 as well keeps a stale number from surviving a skipped redraw.
            if (Numbered(m, n, d)) {
                ++counter;
                m.nodeDof(n, d) = counter;
            } else {
                m.nodeDof(n, d) = 0;
            }
        }
    }
    for (int e = 1; e <= m.elementCount; ++e) {
        for (int k = 1; k <= 4; ++k) {
            const int node = m.elementNode(e, k);
            for (int d = 1; d <= 2; ++d) {
                // Corner k fills slots 2k - 1 and 2k: the y direction of corner 3 goes to slot 6.
                // Fixed directions carry their 0 along.
                m.elementDof(e, 2 * (k - 1) + d) = m.nodeDof(node, d);
            }
        }
    }
    return counter;
}

}  // namespace vost
