/*
 * Turns two corners into a mesh of four-node elements in the model. SetDomainCorners scales grid
 * indices to coordinates and hands them to GenerateMesh, which orders the corners and derives the
 * counts in local variables, storing them only after its checks pass. The arrays are allocated
 * once the counts are stored, then filled, and domainDefined is set last.
 */
#include "model/DomainSetup.h"

#include <cmath>
#include <utility>

#include "model/GridIndex.h"
#include "model/MessageCatalog.h"
#include "model/NumberText.h"

namespace vost {

namespace {

void FillNodeCoordinates(ModelState& m) {
    int n = 0;
    Single y = m.domainYMin;
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        Single x = m.domainXMin;
        for (int i = 1; i <= m.colCount + 1; ++i) {
            ++n;
            m.nodeXY(n, 1) = x;
            m.nodeXY(n, 2) = y;
            x = x + m.elementSize;
        }
        y = y + m.elementSize;
    }
}

void FillConnectivity(ModelState& m) {
    int e = 0;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            ++e;
            // A row holds colCount + 1 points, so the node above n1 is n1 + colCount + 1. With
            // colCount 3, cell (1, 1) gets nodes 1, 2, 6, 5.
            const Index n1 = NodeOfGridPoint(m.colCount, r, c);
            m.elementNode(e, 1) = n1;
            m.elementNode(e, 2) = n1 + 1;
            m.elementNode(e, 3) = m.colCount + n1 + 2;
            m.elementNode(e, 4) = m.colCount + n1 + 1;
        }
    }
}

}  // namespace

Message DomainSetupRefusal(MessageCode reason) {
    return Warning({Phrase{MessageCode::DomainSetupRefused, {}}, Phrase{reason, {}}});
}

std::optional<Message> GenerateMesh(ModelState& m, Single xMax, Single yMax) {
    // The negated test refuses a NaN size as well as zero and negative ones.
    if (!(m.elementSize > 0)) {
        return DomainSetupRefusal(MessageCode::DomainElementSizeNotPositive);
    }
    Single xMin = m.domainXMin;
    Single yMin = m.domainYMin;
    if (xMin > xMax) {
        std::swap(xMin, xMax);
    }
    if (yMin > yMax) {
        std::swap(yMin, yMax);
    }
    const double rows = RoundHalfEven((yMax - yMin) / m.elementSize);
    const double cols = RoundHalfEven((xMax - xMin) / m.elementSize);
    if (rows == 0 || cols == 0) {
        return DomainSetupRefusal(MessageCode::DomainCornersOnOneLine);
    }
    // Compared in double before the casts to Index, so a huge product cannot overflow; the
    // negation also refuses NaN.
    if (!(rows * cols <= static_cast<double>(kMaxCells))) {
        return DomainSetupRefusal(MessageCode::DomainTooManyCells);
    }
    const auto rowCount = static_cast<Index>(rows);
    const auto colCount = static_cast<Index>(cols);
    m.domainXMin = xMin;
    m.domainXMax = xMax;
    m.domainYMin = yMin;
    m.domainYMax = yMax;
    m.rowCount = rowCount;
    m.colCount = colCount;
    m.elementCount = colCount * rowCount;
    m.nodeCount = (colCount + 1) * (rowCount + 1);
    m.AllocateMeshArrays();
    FillNodeCoordinates(m);
    FillConnectivity(m);
    m.domainDefined = kTrue;
    return std::nullopt;
}

std::optional<Message> SetDomainCorners(ModelState& m, GridCorner first, GridCorner second) {
    const Single oldXMin = m.domainXMin;
    const Single oldYMin = m.domainYMin;
    // GenerateMesh reads the first corner from the model, so it is stored before the call and put
    // back on refusal.
    m.domainXMin = static_cast<Single>(first.i) * m.elementSize;
    m.domainYMin = static_cast<Single>(first.j) * m.elementSize;
    auto refusal = GenerateMesh(m, static_cast<Single>(second.i) * m.elementSize,
                                static_cast<Single>(second.j) * m.elementSize);
    if (refusal) {
        m.domainXMin = oldXMin;
        m.domainYMin = oldYMin;
    }
    return refusal;
}

}  // namespace vost
