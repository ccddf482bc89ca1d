#pragma once
// Giving a rectangle of cells a new state, by the rows and columns of its corner cells.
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

}  // namespace vost
