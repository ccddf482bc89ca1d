#pragma once
// What vost-batch checks of its output files before it starts the run, so that nothing
// fails after minutes of steps and no output overwrites the model or another output: every
// file's folder exists and may be written, an existing file is a regular file that may be
// written, no two outputs (nor an output and a file of the series) name the same file, and
// none names the model file except --save.
#include <optional>
#include <string>

#include "BatchOptions.h"
#include "model/MessageCatalog.h"

namespace vost::batch {

// The one line that says which output cannot be written and why; nullopt when all can.
std::optional<Phrase> CheckDestinations(const Options& o);

}  // namespace vost::batch
