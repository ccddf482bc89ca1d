/*
 * Builds the element matrix in closed form, without numerical integration: eight coefficients
 * depending only on nu are scaled by d0 and placed through a table of coefficient numbers.
 */
#include "fea/ElementStiffness.h"

namespace vost {

std::array<Double, 8> StiffnessCoefficients(Double nu) {
    // For nu = 0.3, k1 = 0.45, k3 = -0.275, k5 = -0.225 and k7 = 0.05; they sum to 0, so a rigid
    // shift along u causes no force.
    const Double k1 = (1.0 - nu) / 6.0 + 1.0 / 3.0;
    const Double k2 = (1.0 - nu) / 8.0 + nu / 4.0;
    const Double k3 = (1.0 - nu) / 12.0 + (-1.0) / 3.0;
    const Double k4 = nu / 4.0 - (1.0 - nu) / 8.0;
    const Double k5 = -k1 / 2.0;
    const Double k6 = -k2;
    const Double k7 = 1.0 / 6.0 - (1.0 - nu) / 6.0;
    const Double k8 = -k4;
    return {k1, k2, k3, k4, k5, k6, k7, k8};
}

ElementMatrix BuildElementStiffness(Double youngModulus, Double thickness, Double nu) {
    const Double d0 = youngModulus * thickness / (1.0 - nu * nu);
    const auto k = StiffnessCoefficients(nu);
    // Lower triangle of the pattern, as coefficient numbers 1..8 (0 above the diagonal).
    static constexpr int kPattern[8][8] = {
        {1, 0, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0}, {3, 8, 1, 0, 0, 0, 0, 0},
        {4, 7, 6, 1, 0, 0, 0, 0}, {5, 6, 7, 8, 1, 0, 0, 0}, {6, 5, 4, 3, 2, 1, 0, 0},
        {7, 4, 5, 2, 3, 8, 1, 0}, {8, 3, 2, 5, 4, 7, 6, 1},
    };
    ElementMatrix ke{};
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t b = 0; b <= a; ++b) {
            // Table numbers start at 1, hence the -1; b <= a never reaches a 0 entry, which would
            // index before the array.
            ke[a][b] = d0 * k[static_cast<std::size_t>(kPattern[a][b] - 1)];
        }
    }
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t b = a + 1; b < 8; ++b) {
            ke[a][b] = ke[b][a];
        }
    }
    return ke;
}

}  // namespace vost
