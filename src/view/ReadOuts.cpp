#include "view/ReadOuts.h"

#include <cmath>
#include <string>

#include "model/CellEditing.h"
#include "model/NumberText.h"
#include "model/SupportsAndLoads.h"
#include "view/GridPicks.h"
#include "view/GridSnap.h"

namespace vost {

namespace {

// The node nearest to the click (rule of the load and support tools), also checked against
// the table that is read.
ClickResult NodeReadout(const ModelState& m, Single x, Single y, const Array2<Double>& table,
                        const char* first, const char* second, const char* unit) {
    ClickResult result;
    const NodePick pick = PickNode(m, x, y);
    if (pick.refusal || !table.contains(pick.node, 1) || !table.contains(pick.node, 2)) {
        result.message = Warning(kNodeNotInDomain);
        return result;
    }
    const auto a = static_cast<Single>(table(pick.node, 1));
    const auto b = static_cast<Single>(table(pick.node, 2));
    result.readout = std::string(first) + FormatSingle(a) + unit + second + FormatSingle(b) + unit;
    return result;
}

// The cell whose grid square contains the click; the upper domain edges belong to the
// cells outside. Row and column must also address the table that is read.
ClickResult CellReadout(const ModelState& m, Single x, Single y, const Array2<Double>& table,
                        const char* label, const char* unit) {
    ClickResult result;
    result.message = Warning(kCellNotInDomain);
    if (!(m.elementSize > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        return result;
    }
    const Single xs = SnapDown(x, m.elementSize);
    const Single ys = SnapDown(y, m.elementSize);
    if (!(m.domainXMin <= xs && xs < m.domainXMax && m.domainYMin <= ys && ys < m.domainYMax)) {
        return result;
    }
    const auto c = GridIndexFrom(xs, m.domainXMin, m.elementSize);
    const auto r = GridIndexFrom(ys, m.domainYMin, m.elementSize);
    if (!c || !r || *c < 1 || *c > m.colCount || *r < 1 || *r > m.rowCount ||
        !table.contains(*r, *c)) {
        return result;
    }
    const auto value = static_cast<Single>(table(*r, *c));
    result.message.reset();
    result.readout = std::to_string(*r) + "," + std::to_string(*c) + "   " + label + " = " +
                     FormatSingle(value) + unit;
    return result;
}

}  // namespace

ClickResult loadValue(const ModelState& m, Single x, Single y) {
    return NodeReadout(m, x, y, m.nodeLoad, "Px = ", "  Py = ", "N");
}

ClickResult dispValue(const ModelState& m, Single x, Single y) {
    return NodeReadout(m, x, y, m.nodeDisp, "u = ", "  v = ", "mm");
}

ClickResult stressValue(const ModelState& m, Single x, Single y) {
    return CellReadout(m, x, y, m.cellStress, "stress", "MPa");
}

ClickResult neuronValue(const ModelState& m, Single x, Single y) {
    return CellReadout(m, x, y, m.cellPotential, "Potential", "");
}

}  // namespace vost
