/*
 * Turns two clicks on the canvas into a rectangle of cells and writes one state into it. The four
 * tool functions differ only in that state and in how a failure is worded; each goes through
 * PickWithFailureText to PickCellRectangle. There the model's clickStage chooses between FirstCell
 * and LastCell, and pickRow1 and pickCol1 carry the first corner from one click to the next.
 * Warnings, the highlight and the redraw request travel back in the ClickResult.
 */
#include "view/CellClicks.h"

#include <exception>
#include <utility>

#include "model/CellEditing.h"
#include "model/FailureText.h"
#include "model/GridIndex.h"
#include "view/GridPicks.h"

namespace vost {

namespace {

// Nodes 1 and 3 of an element are opposite corners, so these two are enough to span the box. The
// second index of nodeXY is 1 for x and 2 for y.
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
    const auto cell = CellAt(m, x, y);
    if (!cell) {
        result.message = Warning(kCellNotInDomain);
        // PickCellRectangle has already advanced the stage; going back to 0 makes the next click a
        // first click again.
        m.clickStage = 0;
        return;
    }
    m.pickCol1 = cell->col;
    m.pickRow1 = cell->row;
    result.marker = CellHighlight(m, cell->row, cell->col);
}

void LastCell(ModelState& m, Single x, Single y, Integer newState, ClickResult& result) {
    const auto cell = CellAt(m, x, y);
    if (!cell) {
        result.message = Warning(kCellNotInDomain);
        m.clickStage = 1;  // the first cell stays chosen
        return;
    }
    m.pickCol2 = cell->col;
    m.pickRow2 = cell->row;
    // The two clicks may come in any direction, so columns and rows are ordered separately: first
    // cell (row 5, column 2) and last cell (row 3, column 7) give rows 3 to 5, columns 2 to 7.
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
    // Reached only when the rectangle was written; the next click then starts a new one.
    m.clickStage = 0;
    result.redraw = true;
}

ClickResult PickWithFailureText(ModelState& m, Single x, Single y, Integer newState,
                                bool describeFailure) {
    // Saved before the call because PickCellRectangle changes clickStage before it does anything
    // that can throw.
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

// The empty optional keeps "not a cell tool" apart from kEmpty, which is state 0 and a valid
// answer.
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
    // Advanced before the dispatch, so that FirstCell and LastCell can overwrite it when a click
    // misses the mesh or completes the rectangle.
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
