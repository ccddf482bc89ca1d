#pragma once
// Setting up the design domain with two clicks on the canvas.
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// One click of the domain setup tool (mouseMode 1): the first click takes and marks the
// first corner, the second builds the mesh, sets mouseMode 0 and asks for a redraw. A refused
// second corner keeps the first one and waits for another second corner.
ClickResult DesignDomainSet(ModelState& model, Single x, Single y);

}  // namespace vost
