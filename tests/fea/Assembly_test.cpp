/*
 * Checks how a grid model's stiffness matrix and load vector are assembled into sparse row lists,
 * largely against the same result formed another way: a dense matrix, a model without the cell in
 * question, or the serial routine. A shared helper numbers the equations, sizes the arrays by
 * their count, assembles and then compresses; the tests of refusal and of the assembly on cores
 * run the steps themselves, since the helper expects success and compresses. Equations, columns
 * and slots count from 1, and equation number 0 marks a direction outside the system. Values are
 * compared exactly, without tolerances.
 */
#include "fea/Assembly.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fea/ElementStiffness.h"
#include "fea/FeaModels.h"
#include "fea/Numbering.h"
#include "model/GridIndex.h"

namespace vost {
namespace {

using testing::Domain;
using testing::FillCells;
using testing::FromPicture;
using testing::Node;
using testing::PerforatedBeam;

// Numbering, assembly and compression of a model, as an analysis runs them.
SolverArrays Assembled(ModelState& m) {
    // The assertions here are EXPECTs because gtest's ASSERT macros need a void function. A failed
    // numbering therefore does not stop the helper, and value_or(0) keeps it from reading an empty
    // result.
    const auto count = NumberEquations(m);
    EXPECT_TRUE(count.has_value());
    SolverArrays sys;
    sys.allocate(count.value_or(0));
    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    EXPECT_TRUE(AssembleStiffness(m, ke, sys));
    EXPECT_TRUE(AssembleLoads(m, sys));
    CompressMatrix(sys);
    return sys;
}

// Comparing the bit patterns tells -0.0 from 0.0, which == takes as equal.
std::uint64_t Bits(Double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The parameter is the Poisson ratio.
class RowListAssembly : public ::testing::TestWithParam<Double> {};

// The straightforward way: add every element entry into a dense (n + 1)^2 matrix, then scan
// its upper triangle for the entries that are not exactly 0.
TEST_P(RowListAssembly, EqualsDenseAssemblyAndCompressionBitForBit) {
    ModelState m = PerforatedBeam();
    m.poissonRatio = GetParam();
    // Neither 70000.3 nor 1.7 is exact in binary, so the sums round and a changed order of
    // additions can show in the last bits.
    m.youngModulus = 70000.3;
    m.thickness = 1.7;
    const SolverArrays sys = Assembled(m);
    const int n = sys.n;
    ASSERT_GT(n, 0);

    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    // Row and column 0 stay unused, so that equation numbers index the matrix directly. The model
    // has 7 x 5 nodes, hence at most 70 equations and 71 x 71 values.
    std::vector<Double> dense(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0);
    auto at = [&](int i, int j) -> Double& {
        return dense[static_cast<std::size_t>(i * (n + 1) + j)];
    };
    // The order of the cells matters: floating-point addition is not associative, so visiting them
    // in another order could give other bits for the same entry.
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (m.cellState(r, c) <= 0) {
                continue;
            }
            const int e = ElementOfCell(m.colCount, r, c);
            for (std::size_t a = 0; a < 8; ++a) {
                const int i = m.elementDof(e, static_cast<Index>(a + 1));
                // A row number of 0 ends the inner loop at once, and a column number of 0 is
                // skipped below: fixed directions add nothing.
                for (std::size_t b = 0; b < 8 && i != 0; ++b) {
                    const int j = m.elementDof(e, static_cast<Index>(b + 1));
                    if (j != 0) {
                        at(i, j) = at(i, j) + ke[a][b];
                    }
                }
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        int s = 0;
        for (int j = i + 1; j <= n; ++j) {
            // An entry whose contributions cancel to exactly 0 takes no slot, so s is the slot the
            // next kept column must occupy. The capacity is asserted before s is used as an index.
            if (at(i, j) != 0.0) {
                ++s;
                ASSERT_LE(s, kRowCapacity);
                EXPECT_EQ(sys.upperCol[Slot(s, i)], j);
                EXPECT_EQ(Bits(sys.upperVal[Slot(s, i)]), Bits(at(i, j)));
            }
        }
        EXPECT_EQ(sys.upperCount[static_cast<std::size_t>(i)], s);
        // Slots past the count must be cleared, the value to +0.0, so nothing left from before
        // compression passes.
        for (int t = s + 1; t <= kRowCapacity; ++t) {
            EXPECT_EQ(sys.upperCol[Slot(t, i)], 0);
            EXPECT_EQ(Bits(sys.upperVal[Slot(t, i)]), Bits(0.0));
        }
        EXPECT_EQ(Bits(sys.diagVal[static_cast<std::size_t>(i)]), Bits(at(i, i)));
        EXPECT_EQ(sys.dispVector[static_cast<std::size_t>(i)], 0.0);
    }
}

// 0 and 1/3 make coefficients vanish exactly or nearly; 0.3 is the default material.
INSTANTIATE_TEST_SUITE_P(PoissonRatios, RowListAssembly,
                         ::testing::Values(0.3, 1.0 / 3.0, 0.0, 0.25, -0.4));

// An interior x row has 9 later directions: its own y, and both directions of the right node and
// of the three nodes above. The couplings to its own y, the right node's y and the y straight
// above cancel between neighbouring cells, leaving 6. The y row starts with 8 and loses 2. At the
// corner only one cell contributes, so nothing cancels and all 7 remain.
TEST(CompressMatrix, FullMeshKeepsSixEntriesInTheInteriorAndSevenAtTheFreeCorner) {
    ModelState m = Domain(4, 3);
    FillCells(m, cell::kDesign);
    ActivateNodes(m);
    const SolverArrays sys = Assembled(m);
    const int interior = Node(m, 2, 2);
    const int xRow = m.nodeDof(interior, 1);
    const int yRow = m.nodeDof(interior, 2);
    EXPECT_EQ(sys.upperCount[static_cast<std::size_t>(xRow)], 6);
    EXPECT_EQ(sys.upperCount[static_cast<std::size_t>(yRow)], 6);
    EXPECT_EQ(sys.upperCount[static_cast<std::size_t>(m.nodeDof(1, 1))], 7);
    for (int i = 1; i <= sys.n; ++i) {
        const int count = sys.upperCount[static_cast<std::size_t>(i)];
        EXPECT_LE(count, kRowCapacity);
        for (int s = 1; s <= count; ++s) {
            EXPECT_NE(sys.upperVal[Slot(s, i)], 0.0);
            // Columns must rise strictly, and the first must lie right of the diagonal.
            EXPECT_GT(sys.upperCol[Slot(s, i)], s > 1 ? sys.upperCol[Slot(s - 1, i)] : i);
        }
    }
}

TEST(AssembleStiffness, AFullyFixedCellContributesNothing) {
    ModelState both = FromPicture({"11"});
    ModelState rightOnly = FromPicture({".1"});
    for (ModelState* m : {&both, &rightOnly}) {
        // Nodes 1, 2, 4 and 5 are the left cell's corners. With them fixed, only nodes 3 and 6
        // stay free, which gives the same 4 equations whether or not the left cell is there.
        for (int n : {1, 2, 4, 5}) {
            testing::Fix(*m, n, true, true);
        }
        ActivateNodes(*m);
    }
    const SolverArrays a = Assembled(both);
    const SolverArrays b = Assembled(rightOnly);
    ASSERT_EQ(a.n, 4);
    EXPECT_EQ(a.diagVal, b.diagVal);
    EXPECT_EQ(a.upperCount, b.upperCount);
    EXPECT_EQ(a.upperCol, b.upperCol);
    EXPECT_EQ(a.upperVal, b.upperVal);
}

TEST(AssembleLoads, LoadsOnFixedDirectionsAndInactiveNodesStayOutside) {
    ModelState m = FromPicture({"..", "1."});
    testing::Fix(m, 1, true, true);
    testing::Load(m, 1, 111, 222);              // fixed
    testing::Load(m, Node(m, 3, 3), 333, 444);  // no active cell around it
    testing::Load(m, Node(m, 2, 2), -5, 7);
    ActivateNodes(m);
    const SolverArrays sys = Assembled(m);
    ASSERT_EQ(sys.n, 6);
    // Index 0 is unused. Nodes 2, 4 and 5 take equations 1 to 6, so the load on node 5, the grid's
    // middle, lands at 5 and 6.
    const std::vector<Double> expected = {0, 0, 0, 0, 0, -5, 7};
    EXPECT_EQ(sys.loadVector, expected);
    EXPECT_EQ(m.nodeLoad(1, 1), 111);  // kept in the model
}

TEST(AssembleStiffness, RefusesARowBeyondItsCapacity) {
    // Element tables that do not follow the grid: element 2 reuses a node far away.
    ModelState m = Domain(3, 3);
    FillCells(m, cell::kDesign);
    ActivateNodes(m);
    ASSERT_TRUE(NumberEquations(m).has_value());
    for (int e = 2; e <= m.elementCount; ++e) {
        // The step of 5 shares no factor with 32, so each element gets eight different equations
        // within 1 to 32, the range of the 16 unsupported nodes. Element 2, for instance, starts
        // at (6 + 5) % 32 + 1 = 12.
        for (int k = 1; k <= 8; ++k) {
            m.elementDof(e, k) = static_cast<Integer>((e * 3 + k * 5) % 32 + 1);
        }
    }
    SolverArrays sys;
    sys.allocate(32);
    EXPECT_FALSE(AssembleStiffness(m, BuildElementStiffness(1, 1, 0.3), sys));
}

// The assembly in bands of rows over the cores forms every sum in the same order: the same
// lists, the same bits; and it refuses what the serial one refuses.
TEST(AssembleStiffnessOnCores, GivesTheSerialAssemblyBitForBit) {
    ModelState m = PerforatedBeam();
    m.poissonRatio = 1.0 / 3.0;
    const auto count = NumberEquations(m);
    ASSERT_TRUE(count.has_value());
    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    SolverArrays serial, banded;
    // Neither matrix is compressed, so the raw lists are compared, including slots whose sum came
    // to 0.
    serial.allocateUpperMatrix(*count);
    banded.allocateUpperMatrix(*count);
    ASSERT_TRUE(AssembleStiffness(m, ke, serial));
    ASSERT_TRUE(AssembleStiffnessOnCores(m, ke, banded));
    EXPECT_EQ(banded.upperCount, serial.upperCount);
    EXPECT_EQ(banded.upperCol, serial.upperCol);
    ASSERT_EQ(banded.upperVal.size(), serial.upperVal.size());
    for (std::size_t k = 0; k < serial.upperVal.size(); ++k) {
        ASSERT_EQ(Bits(banded.upperVal[k]), Bits(serial.upperVal[k])) << "slot " << k;
    }
    for (std::size_t k = 0; k < serial.diagVal.size(); ++k) {
        ASSERT_EQ(Bits(banded.diagVal[k]), Bits(serial.diagVal[k])) << "equation " << k;
    }

    // The beam has 67 equations (35 nodes, 3 fixed directions), so the numbers 1 to 32 stay inside
    // the arrays. These still hold the earlier result, so the refusal is also tested on arrays
    // already used.
    for (int e = 2; e <= m.elementCount; ++e) {  // a row beyond its capacity, as above
        for (int k = 1; k <= 8; ++k) {
            m.elementDof(e, k) = static_cast<Integer>((e * 3 + k * 5) % 32 + 1);
        }
    }
    EXPECT_FALSE(AssembleStiffnessOnCores(m, ke, banded));
}

}  // namespace
}  // namespace vost
