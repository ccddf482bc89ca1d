#pragma once
// Single values read by a click: the load or displacement of the nearest node, the stress or
// potential of the clicked cell. Each returns the read-out text or the refusal.
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

ClickResult loadValue(const ModelState& model, Single x, Single y);
ClickResult dispValue(const ModelState& model, Single x, Single y);
ClickResult stressValue(const ModelState& model, Single x, Single y);
ClickResult neuronValue(const ModelState& model, Single x, Single y);

}  // namespace vost
