#pragma once
// What every export refuses and how its failures read: the messages of the export commands.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// "warning" box: the results that an export writes do not exist yet.
Message NoResultsMessage();
// "warning" box: the file could not be written; `reason` says why.
Message ExportWriteFailure(Phrase reason);

// Refuses the export when there are no results of a completed analysis (`hasResults`
// false), or when the model's cell, node and element arrays do not match its counts.
std::optional<Message> CheckExportable(const ModelState& model, bool hasResults);

}  // namespace vost
