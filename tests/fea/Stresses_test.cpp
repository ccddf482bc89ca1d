#include "fea/Stresses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fea/FeaModels.h"

namespace vost {
namespace {

using testing::FromPicture;

constexpr Double kE = 210000;
constexpr Double kNu = 0.3;

struct FieldCase {
    const char* name;
    std::function<void(Double x, Double y, Double& u, Double& v)> displacement;
    Double expected;  // von Mises stress, MPa
};

class CentreStress : public ::testing::TestWithParam<FieldCase> {};

// Displacement fields that are exact for the bilinear element, on a cell of 50 mm beside an
// empty one: the active cell shows the field's stress, the empty one 0 and counts for nothing.
TEST_P(CentreStress, HomogeneousFields) {
    ModelState m = FromPicture({"1."}, 50);
    Array2<Double> disp(0, m.nodeCount, 1, 2);
    for (int n = 1; n <= m.nodeCount; ++n) {
        GetParam().displacement(m.nodeXY(n, 1), m.nodeXY(n, 2), disp(n, 1), disp(n, 2));
    }
    const StressField field = ComputeStresses(m, disp, m.elementSize, kE, kNu);
    EXPECT_NEAR(field.cellStress(1, 1), GetParam().expected, 1e-9 * (1 + GetParam().expected));
    EXPECT_EQ(field.cellStress(1, 2), 0.0);
    EXPECT_EQ(field.activeCells, 1);
    EXPECT_EQ(field.stressMax, field.cellStress(1, 1) > 0 ? field.cellStress(1, 1) : 0.0);
    EXPECT_EQ(field.stressMin, field.cellStress(1, 1));
    EXPECT_EQ(field.stressAvg, field.cellStress(1, 1));
    for (int c = 0; c <= 3; ++c) {
        EXPECT_EQ(field.cellStress(0, c), 0.0);
        EXPECT_EQ(field.cellStress(2, c), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CentreStress,
    ::testing::Values(
        // 10 MPa uniaxial in x: eps_x = s / E, eps_y = -nu s / E.
        FieldCase{"UniaxialTension",
                  [](Double x, Double y, Double& u, Double& v) {
                      u = 10 / kE * x;
                      v = -kNu * 10 / kE * y;
                  },
                  10.0},
        // Pure shear tau = 7 MPa: gamma = tau / G, von Mises sqrt(3) tau.
        FieldCase{"PureShear",
                  [](Double, Double y, Double& u, Double& v) {
                      u = 7 / (kE / (2 * (1 + kNu))) * y;
                      v = 0;
                  },
                  std::sqrt(3.0) * 7},
        // A rigid translation and rotation strain nothing.
        FieldCase{"RigidMotion",
                  [](Double x, Double y, Double& u, Double& v) {
                      u = 0.3 - 1e-3 * y;
                      v = -0.2 + 1e-3 * x;
                  },
                  0.0},
        FieldCase{"AtRest", [](Double, Double, Double& u, Double& v) { u = v = 0; }, 0.0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ComputeStresses, ExtremesAndMeanOverActiveCellsOnly) {
    ModelState m = FromPicture({"1x2."}, 100);
    Array2<Double> disp(0, m.nodeCount, 1, 2);
    // Stretch only the right edge of the first cell (nodes 2 and 7), and move the third
    // cell's right edge (nodes 4 and 9) twice as far.
    disp(2, 1) = disp(7, 1) = 0.001;
    disp(4, 1) = disp(9, 1) = 0.002;
    disp(3, 1) = disp(8, 1) = 0.0;
    const StressField field = ComputeStresses(m, disp, m.elementSize, kE, kNu);
    EXPECT_EQ(field.activeCells, 2);
    EXPECT_EQ(field.cellStress(1, 2), 0.0);  // removed from the domain
    EXPECT_EQ(field.cellStress(1, 4), 0.0);  // empty
    EXPECT_NEAR(field.cellStress(1, 3), 2 * field.cellStress(1, 1), 1e-9);
    EXPECT_EQ(field.stressMax, field.cellStress(1, 3));
    EXPECT_EQ(field.stressMin, field.cellStress(1, 1));
    EXPECT_EQ(field.stressAvg, (field.cellStress(1, 1) + field.cellStress(1, 3)) / 2);
}

TEST(ComputeVolume, CountsDesignAndNonDesignCells) {
    ModelState m = FromPicture({"2211..", "111x11", "xx111."});
    m.thickness = 2;
    EXPECT_EQ(ComputeVolume(m), 240000.0);
}

}  // namespace
}  // namespace vost
