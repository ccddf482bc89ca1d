#pragma once
// The material outline as a DXF drawing (AutoCAD 2000 text format, AC1015): one closed
// LWPOLYLINE per loop of the outline on layer OUTLINE, in millimetres ($INSUNITS 4). The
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
