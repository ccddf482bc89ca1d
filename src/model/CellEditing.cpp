#include "model/CellEditing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "model/FailureText.h"
#include "model/GridIndex.h"
#include "model/GridSnap.h"

namespace vost {

namespace {

// The cell whose grid square contains the click. Besides the domain rectangle the indices are
// checked against the arrays: an abandoned domain setup or a changed element size leaves
// edges that no longer match the mesh, and such a pick must not reach outside the arrays.
struct CellPick {
    Integer row = 0, col = 0;
    bool accepted = false;
};

CellPick CellUnderClick(const ModelState& m, Single x, Single y) {
    const auto cell = CellAt(m, x, y);
    return cell ? CellPick{cell->row, cell->col, true} : CellPick{};
}

Marker CellHighlight(const ModelState& m, Integer row, Integer col) {
    const int e = ElementOfCell(m.colCount, row, col);
    const int lowerLeft = m.elementNode(e, 1);
    const int upperRight = m.elementNode(e, 3);
    Marker marker;
    marker.kind = Marker::Kind::CellHighlight;
    marker.x1 = static_cast<Single>(m.nodeXY(lowerLeft, 1));
    marker.y1 = static_cast<Single>(m.nodeXY(lowerLeft, 2));
    marker.x2 = static_cast<Single>(m.nodeXY(upperRight, 1));
    marker.y2 = static_cast<Single>(m.nodeXY(upperRight, 2));
    return marker;
}

void FirstCell(ModelState& m, Single x, Single y, ClickResult& result) {
    const CellPick pick = CellUnderClick(m, x, y);
    if (!pick.accepted) {
        result.message = Warning(kCellNotInDomain);
        m.clickStage = 0;
        return;
    }
    m.pickCol1 = pick.col;
    m.pickRow1 = pick.row;
    result.marker = CellHighlight(m, pick.row, pick.col);
}

void LastCell(ModelState& m, Single x, Single y, Integer newState, ClickResult& result) {
    const CellPick pick = CellUnderClick(m, x, y);
    if (!pick.accepted) {
        result.message = Warning(kCellNotInDomain);
        m.clickStage = 1;  // the first cell stays chosen
        return;
    }
    m.pickCol2 = pick.col;
    m.pickRow2 = pick.row;
    if (m.pickCol1 > m.pickCol2) {
        std::swap(m.pickCol1, m.pickCol2);
    }
    if (m.pickRow1 > m.pickRow2) {
        std::swap(m.pickRow1, m.pickRow2);
    }
    // A rectangle outside the cell array (a damaged model) is the index failure that
    // PickWithFailureText reports; no cell has changed.
    if (SetCellRectangle(m, CellRect{m.pickRow1, m.pickCol1, m.pickRow2, m.pickCol2}, newState)) {
        throw IndexError("cell rectangle outside the cell array");
    }
    m.clickStage = 0;
    result.redraw = true;
}

ClickResult PickWithFailureText(ModelState& m, Single x, Single y, Integer newState,
                                bool describeFailure) {
    const Integer stageBefore = m.clickStage;
    try {
        return PickCellRectangle(m, x, y, newState);
    } catch (const std::exception& failure) {
        // Only a damaged model gets here (the pick checks its indices); the stage is kept.
        m.clickStage = static_cast<Integer>(stageBefore < 2 ? stageBefore + 1 : stageBefore);
        ClickResult result;
        result.message =
            describeFailure
                ? Warning({FailurePhrase(failure), Phrase{MessageCode::ReviewModel, {}}})
                : Warning(kCellNotInDomain);
        return result;
    }
}

}  // namespace

std::optional<CellIndex> CellAt(const ModelState& m, Single x, Single y) {
    if (!(m.elementSize > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    const Single gx = SnapDown(x, m.elementSize);
    if (!(m.domainXMin <= gx && gx < m.domainXMax)) {
        return std::nullopt;
    }
    const Single gy = SnapDown(y, m.elementSize);
    if (!(m.domainYMin <= gy && gy < m.domainYMax)) {
        return std::nullopt;
    }
    const auto col = GridIndexFrom(gx, m.domainXMin, m.elementSize);
    const auto row = GridIndexFrom(gy, m.domainYMin, m.elementSize);
    if (!col || !row || *col < 1 || *col > m.colCount || *row < 1 || *row > m.rowCount) {
        return std::nullopt;
    }
    return CellIndex{*row, *col};
}

std::optional<Message> SetCellRectangle(ModelState& m, CellRect cells, Integer newState) {
    const auto [rowLow, rowHigh] = std::minmax(cells.row1, cells.row2);
    const auto [colLow, colHigh] = std::minmax(cells.col1, cells.col2);
    if (rowLow < 1 || colLow < 1 || rowHigh > m.rowCount || colHigh > m.colCount ||
        !m.cellState.contains(rowLow, colLow) || !m.cellState.contains(rowHigh, colHigh)) {
        return Warning(kCellNotInDomain);
    }
    for (int r = rowLow; r <= rowHigh; ++r) {
        for (int c = colLow; c <= colHigh; ++c) {
            m.cellState(r, c) = newState;
        }
    }
    return std::nullopt;
}

std::optional<Integer> CellStateOfMode(Integer mouseMode) {
    switch (mouseMode) {
        case mode::kAddDesign:
            return cell::kDesign;
        case mode::kAddNonDesign:
            return cell::kNonDesign;
        case mode::kRemoveElements:
            return cell::kEmpty;
        case mode::kDeleteDomain:
            return cell::kRemoved;
        default:
            return std::nullopt;
    }
}

ClickResult PickCellRectangle(ModelState& m, Single x, Single y, Integer newState) {
    ClickResult result;
    if (m.clickStage >= 2) {
        return result;  // a pick that failed at its last cell waits for a new tool
    }
    m.clickStage = static_cast<Integer>(m.clickStage + 1);
    if (m.clickStage == 1) {
        FirstCell(m, x, y, result);
    } else {
        LastCell(m, x, y, newState, result);
    }
    return result;
}

ClickResult AddDesignElements(ModelState& m, Single x, Single y) {
    return PickWithFailureText(m, x, y, cell::kDesign, false);
}

ClickResult AddNonDesignElements(ModelState& m, Single x, Single y) {
    return PickWithFailureText(m, x, y, cell::kNonDesign, false);
}

ClickResult RemoveElements(ModelState& m, Single x, Single y) {
    return PickWithFailureText(m, x, y, cell::kEmpty, true);
}

ClickResult DeleteDesignDomain(ModelState& m, Single x, Single y) {
    return PickWithFailureText(m, x, y, cell::kRemoved, false);
}

}  // namespace vost
