#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <vector>

#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "fea/ConjugateGradient.h"
#include "fea/ElementStiffness.h"
#include "fea/FeaModels.h"
#include "fea/GridOrdering.h"
#include "fea/LinearSolver.h"

namespace vost {
namespace {

using testing::Domain;
using testing::FillCells;
using testing::Fix;
using testing::Load;
using testing::Node;

// cols x rows design cells of 10 mm, clamped along the left edge, 1000 N downwards at the
// middle of the right edge and 300 N along it at its top.
ModelState Cantilever(int cols, int rows) {
    ModelState m = Domain(cols, rows, 10);
    FillCells(m, cell::kDesign);
    for (int j = 1; j <= rows + 1; ++j) {
        Fix(m, Node(m, 1, j), true, true);
    }
    Load(m, Node(m, cols + 1, rows / 2 + 1), 0, -1000);
    Load(m, Node(m, cols + 1, rows + 1), 300, 0);
    ActivateNodes(m);
    return m;
}

AnalysisOutcome Analyse(ModelState& m, SolverKind kind, SolverContext* kept = nullptr) {
    SolverContext once;
    SolverContext& context = kept != nullptr ? *kept : once;
    context.requested = kind;
    return RunAnalysis(m, &context);
}

double LargestDifference(const Array2<Double>& a, const Array2<Double>& b) {
    double largest = 0.0;
    for (int n = a.lo1(); n <= a.hi1(); ++n) {
        for (int d = 1; d <= 2; ++d) {
            largest = std::max(largest, std::fabs(a(n, d) - b(n, d)));
        }
    }
    return largest;
}

double LargestMagnitude(const Array2<Double>& a) {
    double largest = 0.0;
    for (int n = a.lo1(); n <= a.hi1(); ++n) {
        for (int d = 1; d <= 2; ++d) {
            largest = std::max(largest, std::fabs(a(n, d)));
        }
    }
    return largest;
}

TEST(SolverFor, TheAutomaticChoiceFollowsTheSizeAndAnExplicitOneHolds) {
    EXPECT_EQ(SolverFor(SolverKind::Automatic, 32757), SolverKind::Iccg);
    EXPECT_EQ(SolverFor(SolverKind::Automatic, 32758), SolverKind::Large);
    EXPECT_EQ(SolverFor(SolverKind::Large, 8), SolverKind::Large);
    EXPECT_EQ(SolverFor(SolverKind::Iccg, 100000), SolverKind::Iccg);
    for (const SolverKind kind : {SolverKind::Automatic, SolverKind::Iccg, SolverKind::Large}) {
        EXPECT_EQ(SolverFromName(SolverName(kind)), kind);
    }
    EXPECT_FALSE(SolverFromName("cholmod").has_value());
}

TEST(GridNodeOrder, ListsEveryNodeOnceAndTheSameOrderEveryTime) {
    for (const auto& [rows, cols] : {std::pair{1, 1}, {3, 200}, {130, 70}, {257, 129}}) {
        std::vector<Index> order = GridNodeOrder(rows, cols);
        // The parts are ordered on threads; the order must not depend on how they ran.
        EXPECT_EQ(GridNodeOrder(rows, cols), order) << rows << " x " << cols;
        ASSERT_EQ(order.size(), static_cast<std::size_t>((rows + 1) * (cols + 1)));
        std::sort(order.begin(), order.end());
        for (std::size_t k = 0; k < order.size(); ++k) {
            ASSERT_EQ(order[k], static_cast<Index>(k + 1)) << rows << " x " << cols;
        }
    }
}

// The library's random generator is shared by the whole process: orders of blocks computed at
// once on several threads used to differ from call to call, and with them the last bits of
// every large analysis.
TEST(GridNodeOrder, IsTheSameOnEveryCall) {
    const std::vector<Index> first = GridNodeOrder(300, 300);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(GridNodeOrder(300, 300), first);
    }
}

TEST(LargeSolver, AgreesWithTheIccgOnAFewThousandEquations) {
    ModelState iccg = Cantilever(60, 30);
    ModelState direct = iccg;
    const AnalysisOutcome byIccg = Analyse(iccg, SolverKind::Iccg);
    const AnalysisOutcome byDirect = Analyse(direct, SolverKind::Large);
    ASSERT_TRUE(byIccg.reliable()) << byIccg.message().text;
    ASSERT_TRUE(byDirect.reliable()) << byDirect.message().text;
    EXPECT_EQ(direct.dofCount, 3720);
    EXPECT_EQ(byDirect.solver, SolverKind::Large);
    EXPECT_EQ(byDirect.iterations, 0);
    EXPECT_GT(byIccg.iterations, 0);
    EXPECT_LT(byDirect.residual, 1e-12);
    EXPECT_EQ(direct.volume, iccg.volume);
    // The analysis stops its iteration at 1e-6; carried on to 1e-12 on the same system, the
    // ICCG meets the direct solution to 1e-8.
    EXPECT_LE(LargestDifference(direct.nodeDisp, iccg.nodeDisp),
              1e-7 * LargestMagnitude(iccg.nodeDisp));
    SolverArrays& system = iccg.system;
    ASSERT_EQ(SolveICCG(system, 1e-12).status, SolverOutcome::Status::Converged);
    double largest = 0.0;
    double difference = 0.0;
    for (int k = 1; k <= system.n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        largest = std::max(largest, std::fabs(system.dispVector[i]));
        difference =
            std::max(difference, std::fabs(system.dispVector[i] - direct.system.dispVector[i]));
    }
    EXPECT_LE(difference, 1e-8 * largest);
}

TEST(LargeSolver, AKeptContextReusesItsFactorPatternAndGivesTheSameBits) {
    ModelState first = Cantilever(40, 20);
    ModelState second = first;
    SolverContext context;
    ASSERT_TRUE(Analyse(first, SolverKind::Large, &context).completed());
    EXPECT_FALSE(context.reusedAnalysis());
    ASSERT_TRUE(Analyse(second, SolverKind::Large, &context).completed());
    EXPECT_TRUE(context.reusedAnalysis());
    EXPECT_EQ(first.nodeDisp, second.nodeDisp);

    // Another pattern (a cell taken away) is analysed anew with the same order.
    second.cellState(10, 20) = cell::kEmpty;
    ActivateNodes(second);
    const AnalysisOutcome changed = Analyse(second, SolverKind::Large, &context);
    ASSERT_TRUE(changed.reliable()) << changed.message().text;
    EXPECT_FALSE(context.reusedAnalysis());
    ModelState reference = second;
    ASSERT_TRUE(Analyse(reference, SolverKind::Iccg).reliable());
    EXPECT_LE(LargestDifference(second.nodeDisp, reference.nodeDisp),
              1e-7 * LargestMagnitude(reference.nodeDisp));
}

TEST(LargeSolver, ALoosePartIsHeldForTheFactorisationAndReported) {
    ModelState m = Cantilever(30, 10);
    // Column 20 emptied: the cells right of it are loose and carry the loads.
    for (int r = 1; r <= m.rowCount; ++r) {
        m.cellState(r, 20) = cell::kEmpty;
    }
    ActivateNodes(m);
    const AnalysisOutcome outcome = Analyse(m, SolverKind::Large);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    EXPECT_EQ(outcome.unheldCells, 100);
    EXPECT_FALSE(outcome.reliable());
    // The springs hold the loose part against its loads, so the solution does not balance
    // the original matrix; the check on the true residual tells.
    EXPECT_FALSE(outcome.converged);
}

TEST(LargeSolver, AMechanismInAHeldPartFailsTheTrueResidualCheck) {
    ModelState m = Cantilever(12, 6);
    // Held in x only: the structure can slide in y. Rounding leaves the factorisation a tiny
    // positive pivot, and the displacements it gives do not balance the loads.
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        Fix(m, Node(m, 1, j), true, false);
    }
    ActivateNodes(m);
    const AnalysisOutcome outcome = Analyse(m, SolverKind::Large);
    if (outcome.completed()) {
        EXPECT_FALSE(outcome.converged);
        EXPECT_GT(outcome.residual, kResidualBound);
    } else {
        EXPECT_EQ(outcome.failure, AnalysisFailure::SolverBreakdown);
    }
    EXPECT_FALSE(outcome.reliable());
}

// Levels of parts, 0 for one factorisation of the whole system.
AnalysisOutcome AnalyseInParts(ModelState& m, int levels, SolverContext* kept = nullptr) {
    SolverContext once;
    SolverContext& context = kept != nullptr ? *kept : once;
    context.partLevels = levels;
    return Analyse(m, SolverKind::Large, &context);
}

TEST(SubdomainLevels, GiveAFewThousandNodesAPartAndNoneToSmallGrids) {
    EXPECT_EQ(SubdomainLevels(40, 60), 0);
    EXPECT_EQ(SubdomainLevels(200, 200), 4);
    EXPECT_EQ(SubdomainLevels(200, 600), 5);
    EXPECT_EQ(SubdomainLevels(512, 512), 6);
    EXPECT_EQ(SubdomainLevels(1024, 1024), 8);
    EXPECT_EQ(SubdomainLevels(4096, 256), 8);
}

TEST(GridNodeParts, EveryNodeInOnePartOrOnOneLineAndNoPartTouchesAnother) {
    for (const auto& [rows, cols, levels] :
         {std::tuple{20, 20, 0}, {20, 20, 1}, {40, 60, 3}, {3, 200, 4}, {90, 70, 6}}) {
        const GridParts parts = GridNodeParts(rows, cols, levels);
        const std::vector<Index> order = GridNodeOrder(rows, cols);
        const auto nodes = static_cast<std::size_t>((rows + 1) * (cols + 1));
        ASSERT_EQ(parts.part.size(), nodes);
        std::vector<int> lastPlace(parts.lineParent.size(), -1);
        std::vector<int> firstPartPlace(static_cast<std::size_t>(parts.count), -1);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const auto n = static_cast<std::size_t>(order[k] - 1);
            ASSERT_NE(parts.part[n] == kSeparator, parts.line[n] == kSeparator) << n;
            if (parts.line[n] != kSeparator) {
                lastPlace[static_cast<std::size_t>(parts.line[n])] = static_cast<int>(k);
            } else if (firstPartPlace[static_cast<std::size_t>(parts.part[n])] < 0) {
                firstPartPlace[static_cast<std::size_t>(parts.part[n])] = static_cast<int>(k);
            }
        }
        // Neighbours (sharing a cell) in two different parts would couple them.
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= cols; ++i) {
                const int a = parts.part[static_cast<std::size_t>(j * (cols + 1) + i)];
                for (const auto& [di, dj] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
                    if (i + di < 0 || i + di > cols || j + dj > rows) {
                        continue;
                    }
                    const int b =
                        parts.part[static_cast<std::size_t>((j + dj) * (cols + 1) + i + di)];
                    EXPECT_TRUE(a == b || a == kSeparator || b == kSeparator)
                        << rows << " x " << cols << " at " << i << ", " << j;
                }
            }
        }
        // A line is eliminated after the lines and parts it cuts off.
        for (std::size_t l = 0; l < parts.lineParent.size(); ++l) {
            const int parent = parts.lineParent[l];
            if (parent != kSeparator) {
                EXPECT_GT(parent, static_cast<int>(l));
                EXPECT_GT(lastPlace[static_cast<std::size_t>(parent)], lastPlace[l]);
            }
        }
        for (std::size_t p = 0; p < parts.partParent.size(); ++p) {
            const int parent = parts.partParent[p];
            if (parent != kSeparator) {
                EXPECT_GT(lastPlace[static_cast<std::size_t>(parent)], firstPartPlace[p]);
            }
        }
        EXPECT_EQ(parts.count == 1, parts.lineParent.empty()) << rows << " x " << cols;
    }
}

// A cantilever with a hole that empties whole parts and cuts lines, and a strip too thin to
// be cut along its length.
ModelState Holed(int cols, int rows) {
    ModelState m = Cantilever(cols, rows);
    for (int r = rows / 4; r <= rows / 2; ++r) {
        for (int c = cols / 4; c <= cols / 2 + 3; ++c) {
            m.cellState(r, c) = cell::kEmpty;
        }
    }
    ActivateNodes(m);
    return m;
}

TEST(PartSolver, AgreesWithOneFactorisationAtEveryDepth) {
    // The strip, 100 times longer than high, is ill-conditioned: two direct solutions in
    // different orders agree to only about 1e-8 there.
    const struct {
        ModelState model;
        double tolerance, residual;
    } cases[] = {{Cantilever(60, 40), 1e-11, 1e-12},
                 {Holed(64, 48), 1e-11, 1e-12},
                 {Cantilever(300, 3), 1e-7, 1e-7},
                 // lines of more than one dense tile (192 equations), alone and side by side
                 {Holed(130, 120), 1e-11, 1e-12}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        ModelState whole = cases[k].model;
        ASSERT_TRUE(AnalyseInParts(whole, 0).reliable());
        for (const int levels : {1, 2, 3, 5, 8}) {
            ModelState parted = cases[k].model;
            const AnalysisOutcome outcome = AnalyseInParts(parted, levels);
            ASSERT_TRUE(outcome.reliable())
                << k << ", " << levels << ": " << outcome.message().text;
            EXPECT_EQ(outcome.iterations, 0);
            EXPECT_LT(outcome.residual, cases[k].residual) << k << ", " << levels;
            EXPECT_LE(LargestDifference(parted.nodeDisp, whole.nodeDisp),
                      cases[k].tolerance * LargestMagnitude(whole.nodeDisp))
                << k << ", " << levels;
        }
    }
}

TEST(PartSolver, GivesTheSameBitsOnOneCoreAsOnAllAndWhenItReusesItsPlan) {
    ModelState all = Holed(200, 120);  // its first lines span two dense tiles
    SolverContext context;
    ASSERT_TRUE(AnalyseInParts(all, 4, &context).reliable());
    ModelState again = all;
    ASSERT_TRUE(AnalyseInParts(again, 4, &context).reliable());
    EXPECT_TRUE(context.reusedAnalysis());
    EXPECT_EQ(again.nodeDisp, all.nodeDisp);

    // The parts run on the cores of the calling thread's mask.
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    std::size_t core = 0;
    while (!CPU_ISSET(core, &saved)) {
        ++core;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    ModelState single = all;
    const AnalysisOutcome outcome = AnalyseInParts(single, 4);
    sched_setaffinity(0, sizeof(saved), &saved);
    ASSERT_TRUE(outcome.reliable());
    EXPECT_EQ(single.nodeDisp, all.nodeDisp);
}

TEST(PartSolver, AContextKeepsTheFactorsOfTheSolverItLastTookOnly) {
    SolverContext context;
    ModelState m = Cantilever(60, 40);
    ASSERT_TRUE(AnalyseInParts(m, 3, &context).reliable());
    EXPECT_GT(context.subdomains().factorEntries(), 0.0);
    ASSERT_TRUE(AnalyseInParts(m, 0, &context).reliable());
    EXPECT_GT(context.cholesky().factorEntries(), 0.0);
    EXPECT_EQ(context.subdomains().factorEntries(), 0.0);  // gigabytes, on a large model
    ASSERT_TRUE(AnalyseInParts(m, 3, &context).reliable());
    EXPECT_EQ(context.cholesky().factorEntries(), 0.0);
    EXPECT_FALSE(context.reusedAnalysis());  // the parts' plan went with the other solve
}

TEST(PartSolver, AMechanismIsNotTakenForASolution) {
    ModelState m = Cantilever(60, 30);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        Fix(m, Node(m, 1, j), true, false);  // free to slide in y
    }
    ActivateNodes(m);
    const AnalysisOutcome outcome = AnalyseInParts(m, 3);
    EXPECT_FALSE(outcome.reliable());
    if (outcome.completed()) {
        EXPECT_GT(outcome.residual, kResidualBound);
    } else {
        EXPECT_EQ(outcome.failure, AnalysisFailure::SolverBreakdown);
    }
}

// Nodal forces of the element stiffness times the displacements, summed over the cells:
// at a free direction they balance the load, at a fixed one they are the support's reaction.
Array2<Double> InternalForces(const ModelState& m) {
    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    Array2<Double> forces(0, m.nodeCount, 1, 2);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = (r - 1) * m.colCount + c;
            double ue[8];
            for (int k = 0; k < 4; ++k) {
                ue[2 * k] = m.nodeDisp(m.elementNode(e, k + 1), 1);
                ue[2 * k + 1] = m.nodeDisp(m.elementNode(e, k + 1), 2);
            }
            for (int a = 0; a < 8; ++a) {
                double f = 0.0;
                for (int b = 0; b < 8; ++b) {
                    f += ke[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] * ue[b];
                }
                forces(m.elementNode(e, a / 2 + 1), a % 2 + 1) += f;
            }
        }
    }
    return forces;
}

TEST(LargeSolver, On400By200CellsTheReactionsBalanceTheLoads) {
    ModelState m = Cantilever(400, 200);
    const AnalysisOutcome outcome = Analyse(m, SolverKind::Automatic);
    ASSERT_TRUE(outcome.reliable()) << outcome.message().text;
    EXPECT_EQ(outcome.solver, SolverKind::Large);
    EXPECT_EQ(m.dofCount, 160800);
    EXPECT_LT(outcome.residual, 1e-10);

    const Array2<Double> forces = InternalForces(m);
    double reaction[3] = {0, 0, 0};
    double load[3] = {0, 0, 0};
    double worstFree = 0.0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            load[d] += m.nodeLoad(n, d);
            if (m.nodeFix(n, d) != 0) {
                reaction[d] += forces(n, d);
            } else {
                worstFree = std::max(worstFree, std::fabs(forces(n, d) - m.nodeLoad(n, d)));
            }
        }
    }
    EXPECT_NEAR(reaction[1], -load[1], 1e-6 * 1000);
    EXPECT_NEAR(reaction[2], -load[2], 1e-6 * 1000);
    EXPECT_LT(worstFree, 1e-6 * 1000);
}

}  // namespace
}  // namespace vost
