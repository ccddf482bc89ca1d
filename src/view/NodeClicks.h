#pragma once
// The support and load tools: one click on the canvas sets the nearest node's support or load.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "model/SupportsAndLoads.h"

namespace vost {

// The support a freedom tool (mouseMode 11..14: fix x, fix y, fix both, free) sets; nullopt
// for any other mode.
std::optional<Support> SupportOfMode(Integer mouseMode);

// mouseMode 11..14: fix x / fix y / fix both / free both on the picked node.
ClickResult FreedomSet(ModelState& model, Single x, Single y);
// mouseMode 4: nodeLoad = (loadX, loadY) on the picked node, with a beep.
ClickResult LoadSet(ModelState& model, Single x, Single y);

}  // namespace vost
