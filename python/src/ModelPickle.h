#pragma once
// A model as bytes, for pickling: the stored model (the model file's text), the potentials,
// the results of the last analysis, the node activity and the step count, so that the model
// made from them analyses and steps bit for bit as the original would. Not a file format:
// only the same build reads what it wrote (the bytes start with a version and the sizes of
// the number types).
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost::python {

struct PickledModel {
    ModelState state;
    bool hasResults = false;
    bool reuse = true;
};

// Refuses (the model file's message) a model whose file text cannot be made.
std::optional<Message> PickleModel(const ModelState& state, bool hasResults, bool reuse,
                                   std::string& bytes);

// nullopt when the bytes are not what PickleModel of this build wrote.
std::optional<PickledModel> UnpickleModel(const std::string& bytes);

}  // namespace vost::python
