#pragma once
// The design domain between two grid corners and its grid mesh.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// "The design domain cannot be set up" followed by the reason, as a warning.
Message DomainSetupRefusal(MessageCode reason);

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

// The mesh of the rectangle between two grid corners, in any order, as GenerateMesh builds it.
// A refused rectangle leaves the model unchanged.
std::optional<Message> SetDomainCorners(ModelState& model, GridCorner first, GridCorner second);

}  // namespace vost
