#pragma once
// The model file (*.model): view settings, design domain, the complete mesh, cell states,
// supports, loads, material and optimisation parameters as comma-separated text records,
// the k-th value of a record at column 10 * k, each record ended by CR LF. Results and
// potentials are not stored.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// Title of every message about a model file, for saving and for opening alike.
inline constexpr const char* kModelFileTitle = "データ読込";

// The directory joined with the file name by the platform's separator; no second separator
// when the directory already ends in one. Nothing else is added (no extension). A file name
// typed as an absolute path is taken as it is.
std::string BuildModelFilePath(const std::string& directory, const std::string& fileName);

// The text of the file WriteModelFile writes. Real numbers are written in the shortest text
// that reads back to the same value (Single fields as float). Refuses a model that holds a
// non-finite number or whose arrays do not match its counts.
std::optional<Message> FormatModelFile(const ModelState& model, std::string& text);

// Builds the whole text, then writes it over `path` as ReplaceFileContents does: through a
// symbolic link to the file it names, keeping an existing file's permissions and owner, by
// a temporary file renamed over it (a failed save leaves the old file as it was), or in
// place when the folder refuses the temporary file. A write-protected file is refused.
std::optional<Message> WriteModelFile(const ModelState& model, const std::string& path);

// Reads the file into a new model aside and replaces the mesh, cell states, supports, loads,
// view settings, material and parameters of `model` only when the whole file was read and
// is consistent (counts on the grid rules or all 0, node numbers in range, known cell
// states, Integers in range, finite reals, positive width and element size). Then every
// potential is 0, nodeDisp and cellStress are 0, domainDefined is -1 and modelFilePath is
// `path`; every other field keeps its value. On failure the message and `model` unchanged.
// The caller refreshes the view, redraws, and closes the history.
std::optional<Message> ReadModelFile(ModelState& model, const std::string& path);

// ReadModelFile on text already in memory; `path` is only stored as modelFilePath.
std::optional<Message> ParseModelFile(ModelState& model, const std::string& text,
                                      const std::string& path);

}  // namespace vost
