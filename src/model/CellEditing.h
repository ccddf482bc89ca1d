#pragma once
// Giving rectangles of cells a new state with two clicks: the first and the last cell.
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr MessageCode kCellNotInDomain = MessageCode::CellNotInDomain;

// One click of a rectangle pick that writes newState into every cell of the rectangle.
// The first click highlights the cell; the last applies the rectangle and asks for a redraw.
ClickResult PickCellRectangle(ModelState& model, Single x, Single y, Integer newState);

ClickResult AddDesignElements(ModelState& model, Single x, Single y);     // state 1
ClickResult AddNonDesignElements(ModelState& model, Single x, Single y);  // state 2
ClickResult RemoveElements(ModelState& model, Single x, Single y);        // state 0
ClickResult DeleteDesignDomain(ModelState& model, Single x, Single y);    // state -3

}  // namespace vost
