#include "view/DomainClicks.h"

#include <utility>

#include "model/DomainSetup.h"
#include "view/GridPicks.h"

namespace vost {

ClickResult DesignDomainSet(ModelState& m, Single x, Single y) {
    ClickResult result;
    const Single markerRadius = m.areaWidth / 200;
    const CornerPick pick = NearestCorner(m, x, y);
    m.clickStage = static_cast<Integer>(m.clickStage + 1);
    if (m.clickStage != 1 && m.clickStage != 2) {
        if (m.clickStage > 2) {
            m.clickStage = 2;  // stays put instead of counting towards a wrap
        }
        return result;
    }
    // A refused second corner keeps the first one, as a refused last cell of a rectangle
    // does: its marker stays valid and the next click is taken as the second corner again.
    if (pick.refusal) {
        m.clickStage = static_cast<Integer>(m.clickStage - 1);
        result.message = pick.refusal;
        return result;
    }
    const Single gx = static_cast<Single>(pick.corner.i) * m.elementSize;
    const Single gy = static_cast<Single>(pick.corner.j) * m.elementSize;
    if (m.clickStage == 1) {
        m.setupPreviousXMin = m.domainXMin;
        m.setupPreviousYMin = m.domainYMin;
        m.domainXMin = gx;
        m.domainYMin = gy;
        result.marker = Marker{Marker::Kind::DomainCorner, gx, gy, 0, 0, markerRadius};
        return result;
    }
    if (auto refusal = GenerateMesh(m, gx, gy)) {
        m.clickStage = 1;
        result.message = std::move(refusal);
        return result;
    }
    m.mouseMode = mode::kNothing;  // a tool has to be chosen again
    result.redraw = true;
    return result;
}

}  // namespace vost
