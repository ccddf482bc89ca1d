#pragma once
// The material outline as a DXF drawing (text format of version AC1015): one closed
// LWPOLYLINE per ring of the outline, outer boundaries on layer OUTLINE and holes on layer
// HOLES, so that a reader tells material from hole, in millimetres ($INSUNITS 4). The
// file carries the header, the standard tables, the model and paper space blocks and the
// root dictionary with their handles, the layout that CAD programs expect of this version.
#include <optional>
#include <string>

#include "export/Outline.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// The drawing of these loops; the extents are those of the design domain.
std::string FormatDxf(const Outline& outline, const ModelState& model);

// Traces the outline and writes it safely. Refuses a model without results.
std::optional<Message> WriteDxf(const ModelState& model, bool hasResults, const std::string& path);

}  // namespace vost
