#pragma once
// The analysed structure as a VTK XML unstructured grid (.vtu): the material cells (state 1
// and 2) as quadrilaterals in model millimetres over the mesh nodes they use.
//   field data: TimeValue (the optimisation steps taken), volume (mm^3),
//               max_von_mises_stress (MPa), and the units as strings: length_unit "mm",
//               force_unit "N", stress_unit "MPa", volume_unit "mm^3"
//   cell data:  state (Int32), von_mises_stress (MPa), potential, unheld (Int32: 1 for a
//               cell of a part that no support held, whose results mean nothing)
//   point data: displacement (u, v, 0) in mm, fixity (x, y: 1 fixed, 0 free), load (Fx, Fy, 0)
//               in N
// Cells follow the element numbers, points the node numbers. By default the arrays are
// binary, appended after the XML and zlib-compressed (ZlibBlocks), the layout VTK's own
// writer uses by default; as text, every real is the shortest text that reads back to the
// same double. Either way a reader gets back exactly the doubles of the model.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

enum class VtuEncoding { kCompressed, kAscii };

struct VtuOptions {
    VtuEncoding encoding = VtuEncoding::kCompressed;
    std::optional<int> step;  // the TimeValue; the model's step counter when not given
};

// The file's bytes. Throws IndexError when the arrays do not match the counts
// (CheckExportable refuses such a model first).
std::string FormatVtu(const ModelState& model, const VtuOptions& options = {});

// Writes the file safely (no partial file on failure). Refuses a model without results.
std::optional<Message> WriteVtu(const ModelState& model, bool hasResults, const std::string& path,
                                const VtuOptions& options);
inline std::optional<Message> WriteVtu(const ModelState& model, bool hasResults,
                                       const std::string& path) {
    return WriteVtu(model, hasResults, path, VtuOptions{});
}

}  // namespace vost
