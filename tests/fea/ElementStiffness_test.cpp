/*
 * Checks the 8 x 8 stiffness of a square element against known coefficients, then against
 * properties it must have for other materials: exact symmetry, no force under rigid motion, and
 * proportionality to modulus times thickness. Directions alternate x, y over the four corners.
 */
#include "fea/ElementStiffness.h"

#include <cstddef>

#include <gtest/gtest.h>

namespace vost {
namespace {

TEST(BuildElementStiffness, CoefficientsAtPoissonRatio03) {
    const auto k = StiffnessCoefficients(0.3);
    const Double expected[] = {0.45, 0.1625, -0.275, -0.0125, -0.225, -0.1625, 0.05, 0.0125};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(k[i], expected[i], 1e-15) << "k" << i + 1;
    }
    const ElementMatrix ke = BuildElementStiffness(1, 1, 0.3);
    // Row u1 is k1..k8 in order, each divided by 1 - 0.09.
    for (std::size_t m = 0; m < 8; ++m) {
        // With modulus and thickness 1, the only factor left is 1 / (1 - 0.3 * 0.3), so the first
        // entry is 0.45 / 0.91, about 0.4945.
        EXPECT_NEAR(ke[0][m], expected[m] / 0.91, 1e-14) << "column " << m;
    }
}

TEST(BuildElementStiffness, ExactlySymmetricWithRigidBodyModesInItsNullSpace) {
    const ElementMatrix ke = BuildElementStiffness(210000, 2.5, 0.27);
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t b = 0; b < 8; ++b) {
            EXPECT_EQ(ke[a][b], ke[b][a]);
        }
    }
    // Translations in x and y and a rotation about the centre strain nothing.
    const Double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Double modes[3][8];
    for (int k = 0; k < 4; ++k) {
        modes[0][2 * k] = 1;
        modes[0][2 * k + 1] = 0;
        modes[1][2 * k] = 0;
        modes[1][2 * k + 1] = 1;
        // A small rotation moves corner (x, y) by (-y, x): corner (1, -1) moves by (1, 1). The
        // corners run counter-clockwise from the lower left, matching the matrix's node order.
        modes[2][2 * k] = -corners[k][1];
        modes[2][2 * k + 1] = corners[k][0];
    }
    for (const auto& mode : modes) {
        for (std::size_t a = 0; a < 8; ++a) {
            Double force = 0;
            for (std::size_t b = 0; b < 8; ++b) {
                force += ke[a][b] * mode[b];
            }
            // The bound is relative to the stiffness, since the rounding left in the cancelling
            // sums grows with it.
            EXPECT_NEAR(force, 0, 1e-9 * ke[0][0]);
        }
    }
}

TEST(BuildElementStiffness, ScalesWithModulusTimesThickness) {
    const ElementMatrix unit = BuildElementStiffness(1, 1, 0.2);
    const ElementMatrix ke = BuildElementStiffness(200000, 3, 0.2);
    for (std::size_t a = 0; a < 8; ++a) {
        EXPECT_NEAR(ke[a][a], 600000 * unit[a][a], 1e-9 * ke[a][a]);
    }
}

}  // namespace
}  // namespace vost
