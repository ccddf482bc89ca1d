#pragma once
// The analysed structure as a VTK XML unstructured grid (.vtu, ASCII): the material cells
// (state 1 and 2) as quadrilaterals in model millimetres over the mesh nodes they use.
//   cell data:  state (Int32), stress (von Mises, MPa), potential, unheld (Int32: 1 for a
//               cell of a part that no support held, whose results mean nothing)
//   point data: displacement (u, v, 0) in mm, fixity (x, y: 1 fixed, 0 free), load (Fx, Fy, 0)
//               in N
// Cells follow the element numbers, points the node numbers; every real is written in the
// shortest text that reads back to the same double.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// The file text. Throws IndexError when the arrays do not match the counts (CheckExportable
// refuses such a model first).
std::string FormatVtu(const ModelState& model);

// Writes the file safely (no partial file on failure). Refuses a model without results.
std::optional<Message> WriteVtu(const ModelState& model, bool hasResults, const std::string& path);

}  // namespace vost
