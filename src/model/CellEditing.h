#pragma once
// Giving rectangles of cells a new state: by their row and column, and with two clicks (the
// first and the last cell) on top of that.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr MessageCode kCellNotInDomain = MessageCode::CellNotInDomain;

// A rectangle of cells by two corner cells in any order; rows and columns from 1.
struct CellRect {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
};

// Writes newState into every cell of the rectangle. A rectangle that reaches outside
// 1..rowCount, 1..colCount (or the cell array) is refused and no cell changes.
std::optional<Message> SetCellRectangle(ModelState& model, CellRect cells, Integer newState);

// The state a cell tool (mouseMode 2, 3, -1, -2) writes; nullopt for any other mode.
std::optional<Integer> CellStateOfMode(Integer mouseMode);

// The cell whose grid square contains (x, y), the left and lower edges included; nullopt
// outside the domain or the cell array.
struct CellIndex {
    Integer row = 0, col = 0;
};
std::optional<CellIndex> CellAt(const ModelState& model, Single x, Single y);

// One click of a rectangle pick that writes newState into every cell of the rectangle.
// The first click highlights the cell; the last applies the rectangle and asks for a redraw.
ClickResult PickCellRectangle(ModelState& model, Single x, Single y, Integer newState);

ClickResult AddDesignElements(ModelState& model, Single x, Single y);     // state 1
ClickResult AddNonDesignElements(ModelState& model, Single x, Single y);  // state 2
ClickResult RemoveElements(ModelState& model, Single x, Single y);        // state 0
ClickResult DeleteDesignDomain(ModelState& model, Single x, Single y);    // state -3

}  // namespace vost
