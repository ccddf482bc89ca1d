/*
 * Works out afresh from the cell states which nodes belong to the structure, and voids the
 * equation numbers of the previous state.
 */
#include "fea/ActiveMesh.h"
#include "model/GridIndex.h"

namespace vost {

// All flags are cleared before any is set because neighbouring cells share corners: writing 0 for
// an empty cell in the second loop would wipe out the mark of an active neighbour.
void ActivateNodes(ModelState& m) {
    for (int n = 1; n <= m.nodeCount; ++n) {
        m.nodeActive(n) = 0;
        m.nodeDof(n, 1) = 0;
        m.nodeDof(n, 2) = 0;
    }
    for (int e = 1; e <= m.elementCount; ++e) {
        for (int k = 1; k <= 8; ++k) {
            m.elementDof(e, k) = 0;
        }
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = ElementOfCell(m.colCount, r, c);
            for (int k = 1; k <= 4; ++k) {
                m.nodeActive(m.elementNode(e, k)) = 1;
            }
        }
    }
}

}  // namespace vost
