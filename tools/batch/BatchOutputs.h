#pragma once
// The result files of vost-batch after the run: the node and cell tables, the model as the
// window saves it, the exports, the map and the chart. Each is written whole over its file
// (ReplaceFileContents), so a failed write keeps the old file.
#include <optional>
#include <string>

#include "model/MessageCatalog.h"
#include "model/ModelState.h"
#include "optimize/ConvergenceHistory.h"

namespace vost::batch {

struct Options;

std::string NodesCsv(const ModelState& m);
std::string CellsCsv(const ModelState& m);

// Writes `text` as the whole file; the line that says why it could not.
std::optional<Phrase> WriteOutputFile(const std::string& path, const std::string& text);

// Writes every file the options ask for from the model's present results and the run's
// chart; stops at the first that cannot be written and says which and why, in `language`.
std::optional<std::string> WriteResults(ModelState& m, const Options& o,
                                        const ConvergenceHistory& chart, Language language);

}  // namespace vost::batch
