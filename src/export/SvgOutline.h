#pragma once
// The material outline as an SVG picture sized in millimetres: the view box is the design
// domain in model millimetres (y up in the model, so y is negated), one path per part of
// the structure holding its outer loop and its holes, filled with fill-rule="evenodd".
#include <optional>
#include <string>

#include "export/Outline.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

std::string FormatSvgOutline(const Outline& outline, const ModelState& model);

// Traces the outline and writes it safely. Refuses a model without results.
std::optional<Message> WriteSvgOutline(const ModelState& model, bool hasResults,
                                       const std::string& path);

}  // namespace vost
