/*
 * Tests the linear solver from the stored matrix to the displacements. A system comes either from
 * AssembledBeam, which assembles a perforated beam, or from FromDense, which stores a small matrix
 * given in full. Rows and unknowns count from 1, and the diagonal is kept apart from the upper and
 * lower row lists, which TransposeRows turns into one another. On top of this the tests check the
 * transposition, the incomplete factor, the preconditioner and the conjugate gradient loop, with a
 * dense direct solution as the reference for the beam.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "fea/Assembly.h"
#include "fea/ConjugateGradient.h"
#include "fea/ElementStiffness.h"
#include "fea/FeaModels.h"
#include "fea/IncompleteFactor.h"
#include "fea/MatrixProducts.h"
#include "fea/Numbering.h"
#include "fea/TransposeRows.h"

namespace vost {
namespace {

using testing::PerforatedBeam;

// Numbering comes first because its count sizes the arrays; the matrix is compressed once the
// stiffness is assembled. The checks are EXPECT, as ASSERT needs a function that returns void.
SolverArrays AssembledBeam(ModelState& m) {
    SolverArrays sys;
    sys.allocate(NumberEquations(m).value_or(0));
    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    EXPECT_TRUE(AssembleStiffness(m, ke, sys));
    EXPECT_TRUE(AssembleLoads(m, sys));
    CompressMatrix(sys);
    return sys;
}

// A small system given by its full symmetric matrix, stored as the analysis stores it.
SolverArrays FromDense(const std::vector<std::vector<Double>>& k) {
    SolverArrays sys;
    const std::size_t n = k.size();
    sys.allocate(static_cast<Index>(n));
    for (std::size_t i = 1; i <= n; ++i) {
        sys.diagVal[i] = k[i - 1][i - 1];
        int s = 0;
        for (std::size_t j = i + 1; j <= n; ++j) {
            // Zeros take no slot, and j rises, so each list holds its columns in ascending order:
            // for {{2, 1}, {1, 2}} row 1 gets one entry, column 2 with value 1, and row 2 none.
            if (k[i - 1][j - 1] != 0.0) {
                ++s;
                const std::size_t slot = Slot(s, static_cast<Index>(i));
                sys.upperCol[slot] = static_cast<Index>(j);
                sys.upperVal[slot] = k[i - 1][j - 1];
            }
        }
        sys.upperCount[i] = static_cast<Integer>(s);
    }
    // Only the upper triangle of k is read; the lower lists follow from it.
    TransposeRows(sys.n, kRowCapacity, sys.upperCount, sys.lowerCount, sys.upperCol, sys.lowerCol,
                  sys.upperVal, sys.lowerVal, sys.rowFill);
    return sys;
}

TEST(TransposeRows, TwiceGivesBackTheInputAndOnceTheMirrorImage) {
    ModelState m = PerforatedBeam();
    SolverArrays sys = AssembledBeam(m);
    const int n = sys.n;
    TransposeRows(n, kRowCapacity, sys.upperCount, sys.lowerCount, sys.upperCol, sys.lowerCol,
                  sys.upperVal, sys.lowerVal, sys.rowFill);
    for (int i = 1; i <= n; ++i) {
        const int count = sys.lowerCount[static_cast<std::size_t>(i)];
        for (int s = 1; s <= count; ++s) {
            const int j = sys.lowerCol[Slot(s, i)];
            ASSERT_LT(j, i);
            if (s > 1) {
                EXPECT_GT(j, sys.lowerCol[Slot(s - 1, i)]);
            }
            // K(i, j) stored in row j's upper list.
            bool found = false;
            for (int t = 1; t <= sys.upperCount[static_cast<std::size_t>(j)]; ++t) {
                if (sys.upperCol[Slot(t, j)] == i) {
                    found = true;
                    EXPECT_EQ(sys.upperVal[Slot(t, j)], sys.lowerVal[Slot(s, i)]);
                }
            }
            EXPECT_TRUE(found) << "row " << i << " column " << j;
        }
    }
    // The outputs start full of fives, so comparing whole arrays also checks the unused slots: a
    // five left behind by TransposeRows would show.
    std::vector<Integer> count(sys.upperCount.size(), 5);
    std::vector<Index> cols(sys.upperCol.size(), 5);
    std::vector<Double> vals(sys.upperVal.size(), 5.0);
    TransposeRows(n, kRowCapacity, sys.lowerCount, count, sys.lowerCol, cols, sys.lowerVal, vals,
                  sys.rowFill);
    count[0] = 0;
    for (int s = 0; s < kRowCapacity; ++s) {
        cols[static_cast<std::size_t>(s)] = 0;  // row 0 is never written
        vals[static_cast<std::size_t>(s)] = 0.0;
    }
    EXPECT_EQ(count, sys.upperCount);
    EXPECT_EQ(cols, sys.upperCol);
    EXPECT_EQ(vals, sys.upperVal);
}

TEST(TransposeRows, RefusesAnOutputRowBeyondItsCapacity) {
    // Three rows all listing column 4, into rows of two slots.
    const int n = 4;
    const int capacity = 2;
    // Row i starts at i * capacity and row 0 is padding, so rows 1, 2 and 3 put their column 4 at
    // positions 2, 4 and 6. Transposed, row 4 would need three slots and has two.
    std::vector<Integer> countIn = {0, 1, 1, 1, 0};
    std::vector<Index> colIn = {0, 0, 4, 0, 4, 0, 4, 0, 0, 0};
    std::vector<Double> valIn(10, 1.0);
    std::vector<Integer> countOut(5), fill(5);
    std::vector<Index> colOut(10);
    std::vector<Double> valOut(10);
    EXPECT_THROW(TransposeRows(n, capacity, countIn, countOut, colIn, colOut, valIn, valOut, fill),
                 std::length_error);
    // Row 1 now names column 9 of 4. The other two entries fit row 4's two slots, so the capacity
    // cannot be what is refused.
    colIn[2] = 9;
    EXPECT_THROW(TransposeRows(n, capacity, countIn, countOut, colIn, colOut, valIn, valOut, fill),
                 std::out_of_range);
}

struct PivotCase {
    const char* name;
    Double k22;  // with K11 = 1 and K21 = 1 the modified pivot is k22 - 1
    Double expectedInverse;
};

class PivotFloor : public ::testing::TestWithParam<PivotCase> {};

TEST_P(PivotFloor, SmallPivotsAreRaisedToTheTolerance) {
    SolverArrays sys = FromDense({{1, 1}, {1, GetParam().k22}});
    IncompleteFactor(sys, 1e-6);
    EXPECT_EQ(sys.pivotInverse[1], 1.0);
    EXPECT_EQ(sys.factorLower[Slot(1, 2)], 1.0);
    EXPECT_DOUBLE_EQ(sys.pivotInverse[2], GetParam().expectedInverse);
}

// A pivot of 0 or about -1e-7 is smaller in magnitude than 1e-6 and becomes +1e-6, inverse 1e6.
// For k22 = -2 the pivot is -3, large enough to keep its sign, inverse -1/3; for k22 = 3 it is 2,
// inverse 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, PivotFloor,
                         ::testing::Values(PivotCase{"Zero", 1.0, 1e6},
                                           PivotCase{"TinyNegative", 1.0 - 1e-7, 1e6},
                                           PivotCase{"LargeNegativeKept", -2.0, -1.0 / 3.0},
                                           PivotCase{"Positive", 3.0, 0.5}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(IncompleteFactor, TridiagonalFactorIsCompleteAndInvertsExactly) {
    // No fill-in arises for a tridiagonal matrix, so M = K and one step solves the system.
    SolverArrays sys = FromDense({{4, -1, 0, 0}, {-1, 4, -1, 0}, {0, -1, 4, -1}, {0, 0, -1, 4}});
    IncompleteFactor(sys, 1e-6);
    // The factor is left in factorLower; factorUpper is its transpose and is filled here before
    // ApplyPreconditioner runs.
    TransposeRows(sys.n, kRowCapacity, sys.lowerCount, sys.upperCount, sys.lowerCol, sys.upperCol,
                  sys.factorLower, sys.factorUpper, sys.rowFill);
    const std::vector<Double> x = {0, 1, -2, 3, 0.5};
    std::vector<Double> kx(5), back(5);
    MultiplyMatrix(sys, x.data(), kx.data());
    // Row 1 gives 4 * 1 - 1 * -2 = 6 and row 4 gives -1 * 3 + 4 * 0.5 = -1; x[0] is padding for
    // the count from 1.
    EXPECT_EQ(kx[1], 6.0);
    EXPECT_EQ(kx[4], -1.0);
    ApplyPreconditioner(sys, kx.data(), back.data());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(back[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-14);
    }
}

// Gaussian elimination with partial pivoting on the full matrix rebuilt from the row lists.
std::vector<Double> DenseSolve(const SolverArrays& sys) {
    const auto n = static_cast<std::size_t>(sys.n);
    // Dense rows and columns count from 0, the stored ones from 1. The extra column n carries the
    // load, so row swaps and eliminations apply to it as well.
    std::vector<std::vector<Double>> a(n, std::vector<Double>(n + 1, 0.0));
    for (std::size_t i = 1; i <= n; ++i) {
        a[i - 1][i - 1] = sys.diagVal[i];
        for (int s = 1; s <= sys.upperCount[i]; ++s) {
            const std::size_t slot = Slot(s, static_cast<Index>(i));
            const auto j = static_cast<std::size_t>(sys.upperCol[slot]);
            a[i - 1][j - 1] = sys.upperVal[slot];
            a[j - 1][i - 1] = sys.upperVal[slot];
        }
        a[i - 1][n] = sys.loadVector[i];
    }
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        // Choosing the largest entry in column c keeps each factor f at most 1 in magnitude, which
        // limits the growth of rounding errors.
        for (std::size_t r = c + 1; r < n; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        std::swap(a[c], a[pivot]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const Double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k <= n; ++k) {
                a[r][k] -= f * a[c][k];
            }
        }
    }
    std::vector<Double> x(n + 1, 0.0);
    // Back substitution from the last row up, so x[k + 1] is known for each k > r. The comparison
    // uses r before the decrement: the body runs for n - 1 down to 0 and stops there although r is
    // unsigned.
    for (std::size_t r = n; r-- > 0;) {
        Double sum = a[r][n];
        for (std::size_t k = r + 1; k < n; ++k) {
            sum -= a[r][k] * x[k + 1];
        }
        x[r + 1] = sum / a[r][r];
    }
    return x;
}

TEST(SolveICCG, AgreesWithADenseDirectSolveOnAPerforatedBeam) {
    ModelState m = PerforatedBeam();
    SolverArrays sys = AssembledBeam(m);
    ASSERT_GT(sys.n, 40);
    const std::vector<Double> reference = DenseSolve(sys);
    const SolverOutcome outcome = SolveICCG(sys, 1e-6);
    ASSERT_EQ(outcome.status, SolverOutcome::Status::Converged);
    // The iteration gives up at n + 10 steps, so convergence must come earlier.
    EXPECT_LT(outcome.iterations, sys.n + 10);

    Double errorNorm = 0;
    Double referenceNorm = 0;
    for (int i = 1; i <= sys.n; ++i) {
        const Double d =
            sys.dispVector[static_cast<std::size_t>(i)] - reference[static_cast<std::size_t>(i)];
        errorNorm += d * d;
        referenceNorm +=
            reference[static_cast<std::size_t>(i)] * reference[static_cast<std::size_t>(i)];
    }
    EXPECT_LT(std::sqrt(errorNorm / referenceNorm), 1e-5);

    // The true residual F - K x, not only the recursively updated one, is small.
    std::vector<Double> kx(static_cast<std::size_t>(sys.n + 1));
    MultiplyMatrix(sys, sys.dispVector.data(), kx.data());
    Double residual = 0;
    Double load = 0;
    for (int i = 1; i <= sys.n; ++i) {
        const Double r =
            sys.loadVector[static_cast<std::size_t>(i)] - kx[static_cast<std::size_t>(i)];
        residual += r * r;
        load += sys.loadVector[static_cast<std::size_t>(i)] *
                sys.loadVector[static_cast<std::size_t>(i)];
    }
    EXPECT_LT(std::sqrt(residual / load), 1e-5);
}

TEST(SolveICCG, KeepsTheUpperStructureWhileAddingTheFactor) {
    ModelState m = PerforatedBeam();
    SolverArrays sys = AssembledBeam(m);
    // Plain auto makes copies, so the comparison is against the state before SolveICCG, not
    // against the arrays it works on.
    const auto counts = sys.upperCount;
    const auto cols = sys.upperCol;
    const auto vals = sys.upperVal;
    SolveICCG(sys, 1e-6);
    EXPECT_EQ(sys.upperCount, counts);
    EXPECT_EQ(sys.upperCol, cols);
    EXPECT_EQ(sys.upperVal, vals);
}

TEST(PreconditionedCG, AnIndefiniteSystemBreaksDown) {
    // K = diag(1, -1), F = (1, 1), M = I: the first direction has p.Kp = 0.
    SolverArrays sys = FromDense({{1, 0}, {0, -1}});
    sys.pivotInverse = {0, 1, 1};
    sys.loadVector = {0, 1, 1};
    const SolverOutcome outcome = PreconditionedCG(sys, 1e-6);
    EXPECT_EQ(outcome.status, SolverOutcome::Status::Breakdown);
    // p = F = (1, 1) gives Kp = (1, -1) and p.Kp = 1 - 1 = 0, so no step length exists; the failed
    // step still counts as iteration 1.
    EXPECT_EQ(outcome.iterations, 1);
}

TEST(PreconditionedCG, AZeroLoadBreaksDownBeforeTheFirstStep) {
    SolverArrays sys = FromDense({{2, 1}, {1, 2}});
    IncompleteFactor(sys, 1e-6);
    // FromDense leaves the load as allocated. The count of 0, against 1 for the indefinite system,
    // shows that the breakdown is found before a direction is tried.
    const SolverOutcome outcome = PreconditionedCG(sys, 1e-6);
    EXPECT_EQ(outcome.status, SolverOutcome::Status::Breakdown);
    EXPECT_EQ(outcome.iterations, 0);
}

TEST(PreconditionedCG, ARatioEqualToTheBoundStops) {
    // With M = I and K = 2 I one step gives r = 0 exactly, and with tolerance 0 the test
    // 0 / |F|^2 <= 0 must still stop the iteration.
    SolverArrays sys = FromDense({{2, 0}, {0, 2}});
    sys.pivotInverse = {0, 1, 1};
    sys.loadVector = {0, 4, 6};
    const SolverOutcome outcome = PreconditionedCG(sys, 0.0);
    EXPECT_EQ(outcome.status, SolverOutcome::Status::Converged);
    EXPECT_EQ(outcome.iterations, 1);
    // The one step: r = p = (4, 6), r.r = 52, Kp = (8, 12), p.Kp = 104, so the step length is 0.5
    // and x = (2, 3). These values are exact in binary, hence EXPECT_EQ.
    EXPECT_EQ(sys.dispVector[1], 2.0);
    EXPECT_EQ(sys.dispVector[2], 3.0);
}

TEST(PreconditionedCG, WithoutConvergenceItStopsAfterNPlusTenIterations) {
    // Unpreconditioned, 30 eigenvalues spread over 12 decades: in floating point the
    // iteration needs far more than n + 10 steps, each of them well defined.
    const int n = 30;
    std::vector<std::vector<Double>> k(n, std::vector<Double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        // The exponent falls evenly from 0 at i = 0 to -12 at i = 29, so the eigenvalues run from
        // 1 to 1e-12.
        k[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] =
            std::pow(10.0, -12.0 * i / (n - 1));
    }
    SolverArrays sys = FromDense(k);
    std::fill(sys.pivotInverse.begin(), sys.pivotInverse.end(), 1.0);
    std::fill(sys.loadVector.begin() + 1, sys.loadVector.end(), 1.0);
    const SolverOutcome outcome = PreconditionedCG(sys, 1e-6);
    EXPECT_EQ(outcome.status, SolverOutcome::Status::NotConverged);
    EXPECT_EQ(outcome.iterations, n + 10);
}

}  // namespace
}  // namespace vost
