/*
 * Scatters the solution vector back to nodes through nodeDof, the reverse of how the loads were
 * gathered.
 */
#include "fea/Displacements.h"

#include <string>

namespace vost {

void StoreDisplacements(const ModelState& m, const std::vector<Double>& dispVector,
                        Array2<Double>& nodeDisp) {
    nodeDisp.resize(0, m.nodeCount, 1, 2);
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            const int k = m.nodeDof(n, d);
            if (k == 0) {
                continue;
            }
            // Equations count from 1, so a vector of size 11 accepts numbers 1 to 10.
            if (k < 0 || static_cast<std::size_t>(k) >= dispVector.size()) {
                throw IndexError("equation " + std::to_string(k) + " outside the solution");
            }
            nodeDisp(n, d) = dispVector[static_cast<std::size_t>(k)];
        }
    }
}

}  // namespace vost
