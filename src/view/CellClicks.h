#pragma once
// The cell tools: a rectangle of cells picked with two clicks on the canvas, the first and
// the last cell, given the tool's new state.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// The state a cell tool (mouseMode 2, 3, -1, -2) writes; nullopt for any other mode.
std::optional<Integer> CellStateOfMode(Integer mouseMode);

// One click of a rectangle pick that writes newState into every cell of the rectangle.
// The first click highlights the cell; the last applies the rectangle and asks for a redraw.
ClickResult PickCellRectangle(ModelState& model, Single x, Single y, Integer newState);

ClickResult AddDesignElements(ModelState& model, Single x, Single y);     // state 1
ClickResult AddNonDesignElements(ModelState& model, Single x, Single y);  // state 2
ClickResult RemoveElements(ModelState& model, Single x, Single y);        // state 0
ClickResult DeleteDesignDomain(ModelState& model, Single x, Single y);    // state -3

}  // namespace vost
