#pragma once
// Setting up the design domain with two clicks and generating its grid mesh.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// Index of the nearest grid line, floor(coordinate / elementSize + 0.5) in single precision
// (a half goes to the larger coordinate); nullopt when it does not fit an Integer or the
// element size is not positive.
std::optional<Integer> NearestGridIndex(Single coordinate, Single elementSize);

// Builds the mesh of the rectangle between the first corner already in domainXMin/domainYMin
// and (xMax, yMax): ordered corners, counts, fresh zero-filled arrays, node coordinates as
// single-precision running sums, counter-clockwise connectivity, domainDefined. Refuses, with
// the model unchanged, a rectangle without rows or columns and one of more than kMaxCells
// cells.
std::optional<Message> GenerateMesh(ModelState& model, Single xMax, Single yMax);

// A grid point by its line indices from the origin: at (i * elementSize, j * elementSize).
struct GridCorner {
    Integer i = 0, j = 0;
};

// The grid corner nearest to (x, y) (NearestGridIndex of each), or the refusal of a corner
// 32767 or more grid lines from the origin.
struct CornerPick {
    GridCorner corner;
    std::optional<Message> refusal;
};
CornerPick NearestCorner(const ModelState& model, Single x, Single y);

// The mesh of the rectangle between two grid corners, in any order, as GenerateMesh builds it.
// A refused rectangle leaves the model unchanged.
std::optional<Message> SetDomainCorners(ModelState& model, GridCorner first, GridCorner second);

// One click of the domain setup tool (mouseMode 1): the first click takes and marks the
// first corner, the second builds the mesh, sets mouseMode 0 and asks for a redraw. A refused
// second corner restores the lower-left edge of the old domain and starts the pick again.
ClickResult DesignDomainSet(ModelState& model, Single x, Single y);

}  // namespace vost
