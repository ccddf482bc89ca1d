#pragma once
// Stiffness of one square bilinear plane-stress element, local order u1 v1 u2 v2 u3 v3 u4 v4
// (corners counter-clockwise from the lower left). It is independent of the square's size,
// so one matrix serves every element.
#include <array>

#include "model/Types.h"

namespace vost {

using ElementMatrix = std::array<std::array<Double, 8>, 8>;

// The eight distinct coefficients k1..k8 (index 0..7) before the factor
// D0 = E t / (1 - nu^2).
std::array<Double, 8> StiffnessCoefficients(Double poissonRatio);

// D0 * k, placed by the fixed pattern of the square element; exactly symmetric (the upper
// triangle is copied from the lower). Precondition: |nu| != 1, or the entries are not finite.
ElementMatrix BuildElementStiffness(Double youngModulus, Double thickness, Double poissonRatio);

}  // namespace vost
