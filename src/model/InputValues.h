#pragma once
// The values that the dialogs store into the model (view width and element size, material,
// load components), checked as the dialogs check them. The window and the Python module
// both store them through these functions, so both refuse the same values with the same text.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// The tools that act on the domain need one first.
inline constexpr MessageCode kDomainFirst = MessageCode::DomainFirst;
inline constexpr MessageCode kBadWidth = MessageCode::InputBadWidth;
inline constexpr MessageCode kBadElementSize = MessageCode::InputBadElementSize;
inline constexpr MessageCode kMaterialNotFinite = MessageCode::InputMaterialNotFinite;
inline constexpr MessageCode kLoadNotFinite = MessageCode::InputLoadNotFinite;

// Which of the given values was refused (0 for the first argument after the model) and why.
struct InputRefusal {
    int index = 0;
    Message message;
};

// A positive length that a Single holds, or nullopt.
std::optional<Single> PositiveLength(double value);

// areaWidth and elementSize; both must be positive lengths. The caller refreshes the view.
std::optional<InputRefusal> SetViewLengths(ModelState& model, double width, double elementSize);
// youngModulus, thickness, poissonRatio: any finite values (the analysis refuses unusable ones).
std::optional<InputRefusal> SetMaterial(ModelState& model, double youngModulus, double thickness,
                                        double poissonRatio);
// loadX, loadY: any finite values.
std::optional<InputRefusal> SetLoadValues(ModelState& model, double loadX, double loadY);

}  // namespace vost
