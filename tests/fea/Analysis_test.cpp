/*
 * Runs whole analyses on small models and checks what comes back in two places: the results stored
 * in the model, and the AnalysisOutcome with its failure, convergence, residual, unheld cells and
 * message. Three kinds of ending are kept apart. A sound structure is completed and reliable, one
 * that can still move is completed but reported unreliable, and a model that cannot be analysed
 * fails with a reason. In the last case the results of the earlier run must stay, which Snapshot
 * compares. A test that changes cell states has to call ActivateNodes before RunAnalysis.
 */
#include "fea/Analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "fea/FeaModels.h"
#include "fea/LooseParts.h"

namespace vost {
namespace {

using testing::Domain;
using testing::FillCells;
using testing::Fix;
using testing::FromPicture;
using testing::Load;
using testing::Node;
using testing::SingleCell;
using testing::TensionPlate;

TEST(RunAnalysis, SingleCellMatchesTheClosedFormAndConvergesInOneStep) {
    ModelState m = SingleCell();
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    EXPECT_TRUE(outcome.converged);
    EXPECT_EQ(outcome.iterations, 1);  // every coupling stored: the factor is complete
    // Four nodes have 8 directions; nodes 1 and 3 are held in both, which leaves 4 equations.
    EXPECT_EQ(m.dofCount, 4);
    EXPECT_NEAR(m.nodeDisp(2, 1), 0.0046201, 5e-8);
    EXPECT_NEAR(m.nodeDisp(4, 1), 0.0046201, 5e-8);
    EXPECT_NEAR(m.nodeDisp(2, 2), 0.00095588, 5e-9);
    EXPECT_NEAR(m.nodeDisp(4, 2), -0.00095588, 5e-9);
    for (int d = 1; d <= 2; ++d) {
        EXPECT_EQ(m.nodeDisp(1, d), 0.0);
        EXPECT_EQ(m.nodeDisp(3, d), 0.0);
    }
    EXPECT_NEAR(m.cellStress(1, 1), 9.5425, 5e-5);
    // With a single cell the largest, smallest and average stress are the same number, so equality
    // is exact.
    EXPECT_EQ(m.stressMax, m.cellStress(1, 1));
    EXPECT_EQ(m.stressMin, m.cellStress(1, 1));
    EXPECT_EQ(m.stressAvg, m.cellStress(1, 1));
    EXPECT_EQ(m.volume, 10000.0);
    EXPECT_EQ(outcome.message(), Message{});
}

TEST(RunAnalysis, UniformTensionGivesTenMegapascalsInEveryCell) {
    ModelState m = TensionPlate();
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    // The plate is 8 x 6 cells of 100 mm, so 9 x 7 = 63 nodes with 126 directions, of which 8 are
    // held.
    EXPECT_EQ(m.dofCount, 118);
    EXPECT_TRUE(outcome.converged);
    // In exact arithmetic conjugate gradients need at most as many steps as there are equations;
    // needing half or more would point to a preconditioner that does not help.
    EXPECT_LT(outcome.iterations, 118 / 2);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            EXPECT_NEAR(m.cellStress(r, c), 10.0, 1e-4) << r << ", " << c;
        }
    }
    EXPECT_NEAR(m.stressMax, 10.0, 1e-4);
    EXPECT_NEAR(m.stressMin, 10.0, 1e-4);
    EXPECT_NEAR(m.stressAvg, 10.0, 1e-4);
    // The right edge stretches by s L / E.
    EXPECT_NEAR(m.nodeDisp(Node(m, 9, 4), 1), 10.0 * 800 / 210000, 1e-9);
    EXPECT_NEAR(m.volume, 480000.0, 0);

    // A second run rebuilds everything from the model and gives the same bits.
    const auto disp = m.nodeDisp;
    // Copies, because the second run overwrites the model's arrays. Equality without tolerance
    // then shows that nothing left from the first run enters the second.
    const auto stress = m.cellStress;
    ASSERT_TRUE(RunAnalysis(m).completed());
    EXPECT_EQ(m.nodeDisp, disp);
    EXPECT_EQ(m.cellStress, stress);
}

struct LooseCase {
    const char* name;
    std::function<ModelState()> build;
    // Counts the cells of parts that no support holds. It can be 0 for a structure that still
    // moves, as with the cell pinned at one node.
    int unheldCells;
};

class LooselyHeld : public ::testing::TestWithParam<LooseCase> {};

// A structure that can still move completes, but its result is not to be trusted: whether
// the iteration ran out or its recursive residual "converged" on a solution that does not
// carry the load, the true residual gives it away, and loose parts are counted.
TEST_P(LooselyHeld, CompletesButIsReportedUnreliable) {
    ModelState m = GetParam().build();
    ActivateNodes(m);
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    // The flag must be false even where the solver's own test was met, so it cannot come from the
    // recursive residual alone.
    EXPECT_FALSE(outcome.converged) << "residual " << outcome.residual;
    EXPECT_FALSE(outcome.reliable());
    EXPECT_EQ(outcome.unheldCells, GetParam().unheldCells);
    EXPECT_EQ(outcome.message().title, "警告");
    EXPECT_EQ(outcome.message().text, UnreliableText(outcome));
    // Searching backwards from position 0 finds a match only at the very start, so this checks
    // that the text begins with the warning about convergence.
    EXPECT_EQ(outcome.message().text.rfind(NotConvergedText(), 0), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Structures, LooselyHeld,
    ::testing::Values(
        // The upper block touches the lower one only at a corner node and turns about it.
        LooseCase{"HingedOnACornerNode",
                  [] {
                      ModelState m = FromPicture({"..11", "..11", "11..", "11.."});
                      // The 4 x 4 cells have 5 x 5 nodes. Nodes 1 to 3 are the bottom edge of the
                      // lower left block, node 25 is the far corner of the upper right one, and
                      // the two blocks share the centre node 13. The 4 unheld cells are the upper
                      // block.
                      for (int n = 1; n <= 3; ++n) {
                          Fix(m, n, true, true);
                      }
                      Load(m, 25, 100, 30);
                      return m;
                  },
                  4},
        // One cell pinned at one node and loaded at the opposite corner: the pivot floor
        // lets the recursive residual meet its test on displacements of about 1e10 mm.
        LooseCase{"PinnedAtASingleNode",
                  [] {
                      ModelState m = Domain(1, 1);
                      FillCells(m, cell::kDesign);
                      Fix(m, 1, true, true);
                      // The force is at right angles to the diagonal from node 1 to node 4, so it
                      // does nothing but turn the cell about its pin. The cell counts as held, and
                      // the residual has to reveal the movement.
                      Load(m, 4, 100, -100);
                      return m;
                  },
                  0},
        LooseCase{"NoSupportAtAll",
                  [] {
                      ModelState m = TensionPlate();
                      m.nodeFix.fill(0);
                      return m;
                  },
                  48}),
    [](const auto& row) { return std::string(row.param.name); });

// An unloaded part that hangs by a corner: the system is singular but consistent, so the
// iteration converges and the true residual is small; the loose cells alone make the result
// unreliable, and they are stored with the results.
TEST(RunAnalysis, ConvergedWithALooseUnloadedPartIsUnreliable) {
    // Cell (3, 4) shares just one node with the block of 3 x 2 cells whose left edge is fixed. The
    // load acts on that block, so the loose cell gets no force that the system could not balance.
    ModelState m = FromPicture({"...1", "111.", "111."});
    for (int j = 1; j <= 4; ++j) {
        Fix(m, Node(m, 1, j), true, true);
    }
    Load(m, Node(m, 4, 2), 0, -100);
    ActivateNodes(m);
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    EXPECT_TRUE(outcome.converged) << "residual " << outcome.residual;
    EXPECT_EQ(outcome.unheldCells, 1);
    EXPECT_FALSE(outcome.reliable());
    // The whole message is the phrase about unheld cells; the text about missing convergence must
    // not appear when the iteration did converge.
    EXPECT_EQ(outcome.message(), Warning(UnheldCellsPhrase(1)));
    EXPECT_EQ(m.cellUnheld(3, 4), kTrue);
    EXPECT_EQ(m.cellUnheld(2, 3), kFalse);
}

TEST(RunAnalysis, AHeldStructureIsReliableWithATrueResidualNearTheTolerance) {
    ModelState m = TensionPlate();
    const AnalysisOutcome outcome = RunAnalysis(m);
    EXPECT_TRUE(outcome.reliable());
    // The true residual is computed from the solution and may lie somewhat above what the
    // iteration tracked by its own updates, hence the factor of 10.
    EXPECT_LE(outcome.residual, 10 * kSolverTolerance);
    EXPECT_EQ(outcome.unheldCells, 0);
    EXPECT_FALSE(HasUnheldCells(m, m.cellUnheld));
}

// Everything a failed analysis must leave as the last good one left it.
struct Snapshot {
    // Held by value, so that a later run on the model cannot change what is compared. Of the
    // equation system just the size is kept, not its contents.
    Array2<Double> nodeDisp, cellStress;
    Double stressMax, stressMin, stressAvg, volume;
    Index dofCount;
    int systemSize;
    explicit Snapshot(const ModelState& m)
        : nodeDisp(m.nodeDisp),
          cellStress(m.cellStress),
          stressMax(m.stressMax),
          stressMin(m.stressMin),
          stressAvg(m.stressAvg),
          volume(m.volume),
          dofCount(m.dofCount),
          systemSize(m.system.n) {}
    void ExpectSame(const ModelState& m) const {
        EXPECT_EQ(m.nodeDisp, nodeDisp);
        EXPECT_EQ(m.cellStress, cellStress);
        EXPECT_EQ(m.stressMax, stressMax);
        EXPECT_EQ(m.stressMin, stressMin);
        EXPECT_EQ(m.stressAvg, stressAvg);
        EXPECT_EQ(m.volume, volume);
        EXPECT_EQ(m.dofCount, dofCount);
        EXPECT_EQ(m.system.n, systemSize);
    }
};

struct FailureCase {
    const char* name;
    // Changes a model that has already been solved. It may touch inputs only: altering a field
    // held in Snapshot would make the comparison fail by itself.
    std::function<void(ModelState&)> spoil;
    AnalysisFailure expected;
};

class FailedAnalysis : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailedAnalysis, ReportsItsReasonAndKeepsTheLastGoodResults) {
    ModelState m = TensionPlate();
    ASSERT_TRUE(RunAnalysis(m).completed());
    // Taken after a good run and before the damage, so there are real results that a failing run
    // could overwrite.
    const Snapshot before(m);
    GetParam().spoil(m);
    const AnalysisOutcome outcome = RunAnalysis(m);
    EXPECT_FALSE(outcome.completed());
    EXPECT_EQ(outcome.failure, GetParam().expected);
    EXPECT_FALSE(outcome.converged);
    EXPECT_EQ(outcome.message().title, "警告");
    EXPECT_EQ(outcome.message().text, FailureText(GetParam().expected));
    before.ExpectSame(m);
}

void SetAll(ModelState& m, Integer state) {
    FillCells(m, state);
    // Which nodes take part depends on the cell states, so this has to follow the filling.
    ActivateNodes(m);
}

void FixEverything(ModelState& m) {
    for (int n = 1; n <= m.nodeCount; ++n) {
        Fix(m, n, true, true);
    }
}

void ClearLoads(ModelState& m) {
    m.nodeLoad.fill(0.0);
}

// Both loads are stored in the model but act where a support holds the node, so no equation
// receives them. The outcome must be the same as with no load at all.
void LoadOnlyFixedDirections(ModelState& m) {
    ClearLoads(m);
    Load(m, Node(m, 1, 3), 1000, 0);  // fixed in x
    Load(m, Node(m, 1, 1), 0, 500);   // fixed in y
}

// Comparisons with NaN are false, so a check that merely looks for values outside a range would
// let it through; infinity passes a check for positive values.
constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
constexpr Double kInf = std::numeric_limits<Double>::infinity();

// The values sit just past different limits. 1e200 is finite but its square overflows, 1.7e308 is
// close to the largest double, and 1e-38 is below the smallest normal Single, about 1.18e-38. The
// plate has 63 nodes, so corner number 9999 lies outside its table.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FailedAnalysis,
    ::testing::Values(
        FailureCase{"AllCellsEmpty", [](ModelState& m) { SetAll(m, cell::kEmpty); },
                    AnalysisFailure::NoEquations},
        FailureCase{"AllCellsRemoved", [](ModelState& m) { SetAll(m, cell::kRemoved); },
                    AnalysisFailure::NoEquations},
        FailureCase{"EveryNodeFixed", FixEverything, AnalysisFailure::NoEquations},
        FailureCase{"NoLoad", ClearLoads, AnalysisFailure::NoLoad},
        FailureCase{"LoadsOnFixedDirectionsOnly", LoadOnlyFixedDirections, AnalysisFailure::NoLoad},
        FailureCase{"LoadTooSmallToSquare",
                    [](ModelState& m) {
                        // The plate's own loads have to go first, or they would outweigh the tiny
                        // one and the analysis would run normally.
                        ClearLoads(m);
                        Load(m, Node(m, 9, 2), 1e-300, 0);  // squares to 0
                    },
                    AnalysisFailure::LoadOutOfRange},
        FailureCase{"LoadTooSmallForTheIteration",
                    [](ModelState& m) {
                        ClearLoads(m);
                        // Unlike 1e-300, this has a square that is not 0: 1e-320 is still
                        // representable, but as a subnormal number with few digits left.
                        Load(m, Node(m, 9, 2), 1e-160, 0);
                    },
                    AnalysisFailure::LoadOutOfRange},
        FailureCase{"ModulusTooLargeForTheIteration", [](ModelState& m) { m.youngModulus = 1e300; },
                    AnalysisFailure::MaterialOutOfRange},
        FailureCase{"HugeLoad", [](ModelState& m) { Load(m, Node(m, 9, 2), 1e200, 0); },
                    AnalysisFailure::BadLoad},
        FailureCase{"LoadNotANumber", [](ModelState& m) { Load(m, Node(m, 9, 2), kNaN, 0); },
                    AnalysisFailure::BadLoad},
        FailureCase{"ZeroModulus", [](ModelState& m) { m.youngModulus = 0; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"NegativeModulus", [](ModelState& m) { m.youngModulus = -210000; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"ModulusOverflows", [](ModelState& m) { m.youngModulus = 1.7e308; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"ZeroThickness", [](ModelState& m) { m.thickness = 0; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"InfiniteThickness", [](ModelState& m) { m.thickness = kInf; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"PoissonRatioOne", [](ModelState& m) { m.poissonRatio = 1; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"PoissonRatioMinusOne", [](ModelState& m) { m.poissonRatio = -1; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"PoissonRatioAboveOne", [](ModelState& m) { m.poissonRatio = 1.5; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"PoissonRatioNotANumber", [](ModelState& m) { m.poissonRatio = kNaN; },
                    AnalysisFailure::BadMaterial},
        FailureCase{"ZeroElementSize", [](ModelState& m) { m.elementSize = 0; },
                    AnalysisFailure::BadElementSize},
        FailureCase{"NegativeElementSize", [](ModelState& m) { m.elementSize = -100; },
                    AnalysisFailure::BadElementSize},
        FailureCase{"ElementSizeNotANumber",
                    [](ModelState& m) { m.elementSize = std::numeric_limits<Single>::quiet_NaN(); },
                    AnalysisFailure::BadElementSize},
        FailureCase{"SubnormalElementSize", [](ModelState& m) { m.elementSize = 1e-38F; },
                    AnalysisFailure::ElementSizeTooSmall},
        FailureCase{"StressesOverflow",  // huge displacements over a tiny cell
                    [](ModelState& m) {
                        // Both values are positive and normal numbers, so the input checks accept
                        // them and the failure shows up only in the computed results, which must
                        // then not be stored.
                        m.thickness = 1e-300;
                        m.elementSize = 1e-30F;
                    },
                    AnalysisFailure::NonFiniteResult},
        FailureCase{"CornerOutsideTheNodeTable", [](ModelState& m) { m.elementNode(5, 3) = 9999; },
                    AnalysisFailure::InconsistentModel}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunAnalysis, PastTheIccgIterationCounterTheDirectSolverRuns) {
    // One row of 8190 cells clamped at its left end: 32760 equations, more than the ICCG's
    // counter allows (n + 10 <= 32767).
    ModelState m = Domain(8190, 1, 1);
    FillCells(m, cell::kDesign);
    Fix(m, 1, true, true);
    Fix(m, Node(m, 1, 2), true, true);
    Load(m, m.nodeCount, 1, 0);
    ActivateNodes(m);
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.reliable()) << outcome.message().text;
    // Two rows of 8191 nodes have 32764 directions, less 4 for the two fixed nodes. With the 10
    // added that is 32770, just over the limit of 32767.
    EXPECT_EQ(m.dofCount, 32760);
    EXPECT_EQ(outcome.solver, SolverKind::Large);
    // The direct solver does not iterate, so the count stays 0.
    EXPECT_EQ(outcome.iterations, 0);
}

TEST(FailureText, EveryReasonHasItsOwnText) {
    std::set<std::string> texts;
    // The list is kept by hand: a new failure reason has to be added here, or its text goes
    // unchecked.
    for (auto f :
         {AnalysisFailure::NoEquations, AnalysisFailure::NoLoad, AnalysisFailure::BadMaterial,
          AnalysisFailure::BadElementSize, AnalysisFailure::TooManyEquations,
          AnalysisFailure::SolverBreakdown, AnalysisFailure::NonFiniteResult,
          AnalysisFailure::BadLoad, AnalysisFailure::InconsistentModel,
          AnalysisFailure::ElementSizeTooSmall, AnalysisFailure::MaterialOutOfRange,
          AnalysisFailure::LoadOutOfRange, AnalysisFailure::OutOfMemory}) {
        const std::string text = FailureText(f);
        EXPECT_FALSE(text.empty());
        // Inserting into the set reports false if the text is already there, so two reasons
        // sharing a text fail here.
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
    EXPECT_TRUE(FailureText(AnalysisFailure::None).empty());
}

}  // namespace
}  // namespace vost
