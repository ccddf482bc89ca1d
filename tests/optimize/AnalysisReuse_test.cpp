/*
 * Checks that skipping a solve leaves the results as they would have been. Two copies of a model
 * go through the same analysis and steps, one with reuse switched off and one with it on, and are
 * compared bit by bit after each step. Further tests change something between steps, or drop what
 * is kept, and expect the next step to solve again. One AnalysisReuse object has to go to the
 * analysis and to the steps after it, since the analysis fills it and the steps draw on it.
 */
#include "optimize/AnalysisReuse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "model/SameBits.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

ModelState Read(const std::string& path) {
    ModelState m;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_FALSE(ReadModelFile(m, path).has_value()) << path;
    ActivateNodes(m);
    return m;
}

// Every number a step leaves in the model, compared to the last bit.
void ExpectSameModel(const ModelState& a, const ModelState& b, int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_TRUE(SameBits(a.cellState, b.cellState));
    EXPECT_TRUE(SameBits(a.cellPotential, b.cellPotential));
    EXPECT_TRUE(SameBits(a.cellStress, b.cellStress));
    EXPECT_TRUE(SameBits(a.cellUnheld, b.cellUnheld));
    EXPECT_TRUE(SameBits(a.nodeDisp, b.nodeDisp));
    EXPECT_TRUE(SameBits(a.nodeDof, b.nodeDof));
    EXPECT_TRUE(SameBits(a.elementDof, b.elementDof));
    EXPECT_TRUE(SameBits(a.nodeActive, b.nodeActive));
    EXPECT_TRUE(SameBits(a.elementStiffness, b.elementStiffness));
    EXPECT_EQ(a.dofCount, b.dofCount);
    // Floating values go through SameBits, since == takes 0.0 and -0.0 for equal and a NaN for
    // unequal to itself. For the whole-number counts EXPECT_EQ is enough.
    EXPECT_TRUE(SameBits(a.stressMax, b.stressMax));
    EXPECT_TRUE(SameBits(a.stressAvg, b.stressAvg));
    EXPECT_TRUE(SameBits(a.stressMin, b.stressMin));
    EXPECT_TRUE(SameBits(a.volume, b.volume));
    EXPECT_TRUE(SameBits(a.potentialIncrement, b.potentialIncrement));
    EXPECT_EQ(a.stepCount, b.stepCount);
    const SolverArrays& s = a.system;
    const SolverArrays& t = b.system;
    EXPECT_EQ(s.n, t.n);
    // The solver's working arrays count as well: a step that reuses must leave the matrix, its
    // factors and the iteration vectors just as a solve would.
    EXPECT_TRUE(s.loadVector == t.loadVector && s.dispVector == t.dispVector &&
                s.diagVal == t.diagVal && s.upperCount == t.upperCount &&
                s.lowerCount == t.lowerCount && s.upperCol == t.upperCol &&
                s.lowerCol == t.lowerCol && s.upperVal == t.upperVal && s.lowerVal == t.lowerVal &&
                s.factorUpper == t.factorUpper && s.factorLower == t.factorLower &&
                s.pivotInverse == t.pivotInverse && s.residual == t.residual &&
                s.direction == t.direction && s.precondResidual == t.precondResidual &&
                s.productVector == t.productVector && s.rowFill == t.rowFill);
}

// The reused flag is not compared, since the two runs are meant to differ in it. Iterations and
// residual are, so a step without a solve has to report the figures of the solve it stands for.
void ExpectSameOutcome(const StepOutcome& a, const StepOutcome& b) {
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.completed(), b.completed());
    EXPECT_EQ(a.analysis.iterations, b.analysis.iterations);
    EXPECT_EQ(a.analysis.converged, b.analysis.converged);
    EXPECT_TRUE(SameBits(a.analysis.residual, b.analysis.residual));
    EXPECT_EQ(a.analysis.unheldCells, b.analysis.unheldCells);
    EXPECT_EQ(a.changedCells, b.changedCells);
    EXPECT_EQ(a.fixedPoint, b.fixedPoint);
}

class ReuseTest : public ::testing::TestWithParam<std::string> {};

// The same steps solved every time and with reuse: the same numbers at every step.
TEST_P(ReuseTest, StepsWithAndWithoutReuseAgreeToTheLastBit) {
    ModelState solved = Read(GetParam());
    // Copied before either model is analysed, so that both runs start from the same bits.
    ModelState reusing = solved;
    AnalysisReuse off;
    // The reference run passes an object too, so both runs make the same calls and only the switch
    // differs.
    off.SetEnabled(false);
    AnalysisReuse on;
    // Not opened in this test; it only fills the parameter that a step requires.
    HistoryFile noHistory;
    ASSERT_TRUE(RunAnalysisCommand(solved, &off).completed());
    ASSERT_TRUE(RunAnalysisCommand(reusing, &on).completed());
    ExpectSameModel(solved, reusing, -1);
    int reused = 0;
    for (int k = 0; k < 120; ++k) {
        const StepOutcome a = RunOptimizationStep(solved, noHistory, &off);
        const StepOutcome b = RunOptimizationStep(reusing, noHistory, &on);
        EXPECT_FALSE(a.reused);
        ExpectSameOutcome(a, b);
        ExpectSameModel(solved, reusing, k);
        reused += b.reused ? 1 : 0;
        // A step reuses exactly when no cell switched: nothing else changes during a run.
        EXPECT_EQ(b.reused, b.changedCells == 0) << "step " << k;
        // Each step starts from the result of the one before, so after a first difference the
        // later steps would only repeat the failure.
        if (testing::Test::HasFailure()) {
            break;
        }
    }
    // The fading steps after the analysis switch nothing, so every model reuses some.
    EXPECT_GT(reused, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, ReuseTest,
                         ::testing::Values(VOST_EXAMPLES "/cantilever.model",
                                           VOST_EXAMPLES "/plate-with-hole.model",
                                           VOST_EXAMPLES "/simply-supported-beam.model",
                                           VOST_TEST_DATA "/fixed-point.model"),
                         [](const auto& row) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the directory is cut off and the other characters are
                             // dropped: "plate-with-hole.model" becomes "platewithholemodel".
                             // Names must still be distinct afterwards.
                             std::string name = row.param.substr(row.param.rfind('/') + 1);
                             std::erase_if(name, [](char c) { return !std::isalnum(c); });
                             return name;
                         });

// What is kept is compared with the model at every use: a change that nobody announced costs a
// solve, never a wrong result.
TEST(AnalysisReuse, AnyChangedInputOrTouchedSystemSolvesAgain) {
    const ModelState start = Read(VOST_TEST_DATA "/fixed-point.model");
    struct Change {
        const char* name;
        void (*apply)(ModelState&);
    };
    // Each row touches one thing. Writing -0.0 over a zero changes only the sign bit, which a
    // comparison with == would miss. The last row leaves the inputs alone and clears the solver
    // arrays, which a reused step would otherwise leave in place as its result.
    const Change changes[] = {
        {"load", [](ModelState& m) { m.nodeLoad(6, 2) = -400; }},
        {"load sign of zero", [](ModelState& m) { m.nodeLoad(1, 1) = -0.0; }},
        {"support", [](ModelState& m) { m.nodeFix(3, 1) = 1; }},
        {"modulus", [](ModelState& m) { m.youngModulus = 200000; }},
        {"thickness", [](ModelState& m) { m.thickness = 2; }},
        {"poisson", [](ModelState& m) { m.poissonRatio = 0.25; }},
        {"element size", [](ModelState& m) { m.elementSize = 50; }},
        {"node position", [](ModelState& m) { m.nodeXY(2, 1) = 101; }},
        {"system zeroed", [](ModelState& m) { m.system.zeroSystem(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh copy and a fresh reuse object for each row, so no change carries over into the
        // next.
        ModelState m = start;
        AnalysisReuse reuse;
        HistoryFile noHistory;
        ASSERT_TRUE(RunAnalysisCommand(m, &reuse).completed());
        // Shows that the untouched model does reuse its solve. Without this, the check after the
        // change would also pass for a model that solves at every step.
        ASSERT_TRUE(RunOptimizationStep(m, noHistory, &reuse).reused);
        change.apply(m);
        const StepOutcome step = RunOptimizationStep(m, noHistory, &reuse);
        EXPECT_FALSE(step.reused);
        EXPECT_TRUE(reuse.holds());  // the new solve is kept
    }
}

TEST(AnalysisReuse, ForgetDropsWhatIsKeptAndTheNextStepSolves) {
    ModelState m = Read(VOST_TEST_DATA "/fixed-point.model");
    AnalysisReuse reuse;
    HistoryFile noHistory;
    EXPECT_FALSE(reuse.holds());
    ASSERT_TRUE(RunAnalysisCommand(m, &reuse).completed());
    EXPECT_TRUE(reuse.holds());
    reuse.Forget();
    EXPECT_FALSE(reuse.holds());
    // The first step after Forget has to solve, and that solve is kept at once, so the second step
    // can reuse it. This relies on a model whose cells do not switch in these steps.
    EXPECT_FALSE(RunOptimizationStep(m, noHistory, &reuse).reused);
    EXPECT_TRUE(RunOptimizationStep(m, noHistory, &reuse).reused);
}

}  // namespace
}  // namespace vost
