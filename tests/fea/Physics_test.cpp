// Physical properties of the analysis on random structures: the solution satisfies K x = F,
// the support reactions balance the loads, the stresses follow from the displacements, and
// the results move, mirror and scale with the model. The stiffness used for checking is
// integrated here from the bilinear shape functions, independently of the element matrix of
// the analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"

namespace vost {
namespace {

using Matrix8 = std::array<std::array<double, 8>, 8>;

// B at (x, y) of a square of side a, x and y from its lower-left corner; rows eps_x, eps_y,
// gamma_xy, columns u1, v1, ..., u4, v4 (corners counter-clockwise from the lower left).
std::array<std::array<double, 8>, 3> StrainMatrix(double a, double x, double y) {
    // s and t run from 0 to 1 across the square. The shape functions behind the derivatives are (1
    // - s)(1 - t), s(1 - t), st and (1 - s)t.
    const double s = x / a, t = y / a;
    // The four entries sum to zero, as do those of dy, so shifting the whole element causes no
    // strain. At the centre of a square of side 10 each is plus or minus 0.05.
    const double dx[4] = {-(1 - t) / a, (1 - t) / a, t / a, -t / a};
    const double dy[4] = {-(1 - s) / a, -s / a, s / a, (1 - s) / a};
    // The zero start matters: the two normal strain rows fill only every other column.
    std::array<std::array<double, 8>, 3> b{};
    for (std::size_t k = 0; k < 4; ++k) {
        b[0][2 * k] = dx[k];
        b[1][2 * k + 1] = dy[k];
        // Shear is du/dy + dv/dx, so the derivatives swap columns compared with the rows above.
        b[2][2 * k] = dy[k];
        b[2][2 * k + 1] = dx[k];
    }
    return b;
}

// Plane stress law. The last entry equals the shear modulus e / (2(1 + nu)), and nu must stay away
// from 1, where the divisor becomes zero.
std::array<std::array<double, 3>, 3> Elasticity(double e, double nu) {
    const double d1 = e / (1 - nu * nu);
    return {{{d1, d1 * nu, 0}, {d1 * nu, d1, 0}, {0, 0, d1 * (1 - nu) / 2}}};
}

// t * integral of B^T D B over the square, by 2 x 2 Gauss points (exact for this element).
Matrix8 IntegratedStiffness(double a, double e, double nu, double thickness) {
    const auto d = Elasticity(e, nu);
    // Distance of the Gauss points from the centre line: for a = 10, g is about 2.89 and the
    // points lie at about 2.11 and 7.89.
    const double g = a / (2 * std::sqrt(3.0));
    Matrix8 k{};
    for (const double x : {a / 2 - g, a / 2 + g}) {
        for (const double y : {a / 2 - g, a / 2 + g}) {
            const auto b = StrainMatrix(a, x, y);
            for (std::size_t i = 0; i < 8; ++i) {
                for (std::size_t j = 0; j < 8; ++j) {
                    double sum = 0;
                    for (std::size_t p = 0; p < 3; ++p) {
                        for (std::size_t q = 0; q < 3; ++q) {
                            sum += b[p][i] * d[p][q] * b[q][j];
                        }
                    }
                    // Each of the four points stands for a quarter of the area, hence a * a / 4.
                    k[i][j] += thickness * sum * a * a / 4;
                }
            }
        }
    }
    return k;
}

// Collects the displacements in the column order of StrainMatrix, which relies on elementNode
// listing the corners counter-clockwise from the lower left.
std::array<double, 8> ElementDisplacements(const ModelState& m, int e) {
    std::array<double, 8> u{};
    for (Index k = 1; k <= 4; ++k) {
        const Index n = m.elementNode(e, k);
        // Corner k fills the zero-based entries 2k - 2 and 2k - 1, so corner 3 fills 4 and 5.
        const auto x = static_cast<std::size_t>(2 * k - 2);
        u[x] = m.nodeDisp(n, 1);
        u[x + 1] = m.nodeDisp(n, 2);
    }
    return u;
}

// K x per node direction, summed element by element over the active cells.
std::vector<std::array<double, 2>> InternalForces(const ModelState& m) {
    // One matrix serves all active cells, since they share size, material and thickness. Design
    // and non-design cells are equally stiff here.
    const Matrix8 k =
        IntegratedStiffness(m.elementSize, m.youngModulus, m.poissonRatio, m.thickness);
    // Node numbers start at 1, so slot 0 stays unused.
    std::vector<std::array<double, 2>> f(static_cast<std::size_t>(m.nodeCount) + 1, {0, 0});
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (m.cellState(r, c) <= 0)
                continue;
            const int e = ElementOfCell(m.colCount, r, c);
            const auto u = ElementDisplacements(m, e);
            for (std::size_t i = 0; i < 8; ++i) {
                double sum = 0;
                for (std::size_t j = 0; j < 8; ++j)
                    sum += k[i][j] * u[j];
                // Entry i belongs to corner i / 2 + 1 and direction i % 2: i = 5 is the y
                // direction of corner 3. Adding into the node's slot joins the contributions of
                // neighbouring cells.
                const Index node = m.elementNode(e, static_cast<Index>(i / 2 + 1));
                f[static_cast<std::size_t>(node)][i % 2] += sum;
            }
        }
    }
    return f;
}

// Recomputes the stress from nodal displacements with this file's own strain and elasticity
// matrices, so it needs a solved model.
double VonMisesAtCentre(const ModelState& m, int r, int c) {
    const double a = m.elementSize;
    const auto b = StrainMatrix(a, a / 2, a / 2);
    const auto d = Elasticity(m.youngModulus, m.poissonRatio);
    const auto u = ElementDisplacements(m, ElementOfCell(m.colCount, r, c));
    double strain[3] = {0, 0, 0}, stress[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 8; ++j)
            strain[i] += b[i][j] * u[j];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            stress[i] += d[i][j] * strain[j];
    // Von Mises stress for plane stress: a single normal stress of 100 gives 100, a pure shear of
    // 100 gives about 173.
    return std::sqrt(stress[0] * stress[0] + stress[1] * stress[1] - stress[0] * stress[1] +
                     3 * stress[2] * stress[2]);
}

// Takes the column first and the row second, the reverse of NodeOfGridPoint.
int NodeOf(const ModelState& m, int i, int j) {
    return NodeOfGridPoint(m.colCount, j, i);
}

// A random structure: an edge-connected set of design and non-design cells (so no part
// hangs on a corner node), empty and removed cells around it, random material, one active
// node pinned and another held in the direction that stops the rotation about it, loads on
// free directions of active nodes, and decoys the analysis must ignore: supports and loads on
// nodes of no active cell and a load on a fixed direction.
ModelState RandomStructure(unsigned seed) {
    // All choices come from this one generator in sequence, so adding, removing or moving a draw
    // changes the structure behind each seed. The standard distributions may also give other
    // values with another standard library.
    std::mt19937 rng(seed);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    const auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution(lo, hi)(rng);
    };
    ModelState m;
    // These sizes and their small multiples are exact in binary, so the node coordinates and the
    // shifts in the translation test carry no rounding.
    const Single sizes[] = {10, 25, 100, 12.5F};
    m.elementSize = sizes[uniform(0, 3)];
    m.domainXMin = static_cast<Single>(uniform(-5, 5)) * m.elementSize;
    m.domainYMin = static_cast<Single>(uniform(-5, 5)) * m.elementSize;
    const int cols = uniform(2, 10), rows = uniform(2, 8);
    // A true result would mean that no mesh was made. This comes before the cells and supports,
    // which are addressed through the new grid.
    EXPECT_FALSE(GenerateMesh(m, m.domainXMin + static_cast<Single>(cols) * m.elementSize,
                              m.domainYMin + static_cast<Single>(rows) * m.elementSize));
    m.youngModulus = real(1e3, 3e5);
    // The upper limit keeps 1 - nu * nu in Elasticity well above zero.
    m.poissonRatio = real(0, 0.45);
    m.thickness = real(0.5, 5);

    // About a quarter of the background is removed and the rest empty. Both values are not
    // positive, so neither counts as active.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            m.cellState(r, c) = uniform(0, 3) == 0 ? -3 : 0;
    // At least two cells give six nodes to choose supports from. At most 90 percent of the grid
    // leaves room to grow: a 2 by 2 grid gets no more than 3 cells.
    const int target = std::max(2, rows * cols * uniform(30, 90) / 100);
    std::vector<std::pair<int, int>> grown{{uniform(1, rows), uniform(1, cols)}};
    m.cellState(grown[0].first, grown[0].second) = 1;
    // Grows from a random cell already in the set to one of its four edge neighbours, which keeps
    // the set edge-connected. Rejected steps are simply drawn again, and below the target there is
    // still a free neighbour somewhere.
    while (static_cast<int>(grown.size()) < target) {
        // The pair is copied, so r and c stay valid when emplace_back moves the vector's storage.
        const auto [r, c] = grown[static_cast<std::size_t>(uniform(0, int(grown.size()) - 1))];
        const int step = uniform(0, 3);
        // Steps 0 and 1 go one row up or down, steps 2 and 3 one column right or left.
        const int nr = r + (step == 0) - (step == 1), nc = c + (step == 2) - (step == 3);
        if (nr < 1 || nr > rows || nc < 1 || nc > cols || m.cellState(nr, nc) > 0)
            continue;
        m.cellState(nr, nc) = uniform(0, 4) == 0 ? cell::kNonDesign : cell::kDesign;
        grown.emplace_back(nr, nc);
    }

    // Nodes on the border between active and other cells land in both sets, and the loop after
    // this one takes them out of inactive.
    std::set<int> active, inactive;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            for (const int n : {NodeOf(m, c, r), NodeOf(m, c + 1, r), NodeOf(m, c + 1, r + 1),
                                NodeOf(m, c, r + 1)}) {
                (m.cellState(r, c) > 0 ? active : inactive).insert(n);
            }
        }
    }
    for (const int n : active)
        inactive.erase(n);
    // The set is sorted, so an index drawn by pick means the same node on each run with that seed.
    const std::vector<int> nodes(active.begin(), active.end());
    const auto pick = [&] {
        return nodes[static_cast<std::size_t>(uniform(0, int(nodes.size()) - 1))];
    };

    const int pinned = pick();
    int held = pick();
    // The two supports need different nodes, otherwise nothing would stop the rotation. With six
    // or more active nodes the loop finds another one.
    while (held == pinned)
        held = pick();
    m.nodeFix(pinned, 1) = m.nodeFix(pinned, 2) = 1;
    // Rotation about the pinned node moves the held node across the line joining them.
    const bool sameRow = m.nodeXY(held, 2) == m.nodeXY(pinned, 2);
    // With the pinned node at (0, 0) and the held one at (50, 0), a small rotation moves the
    // latter in y, so y is held. When the rows differ, the rotation has an x part and x is held.
    m.nodeFix(held, sameRow ? 2 : 1) =
        static_cast<Integer>(uniform(1, 3));  // any non-zero value holds
    // These may fall on a direction that is already fixed, which then just stays fixed.
    for (int extra = uniform(0, 2); extra > 0; --extra)
        m.nodeFix(pick(), uniform(1, 2)) = 1;

    bool loaded = false;
    // Draws on fixed directions use up the count too, and rounding can give a zero load, so the
    // loop continues until a non-zero load has been written. Without one, the residual test would
    // divide by a zero LoadNorm.
    for (int count = uniform(1, 5); count > 0 || !loaded; --count) {
        const int n = pick();
        const int d = uniform(1, 2);
        if (m.nodeFix(n, d) != 0)
            continue;
        m.nodeLoad(n, d) = std::round(real(-1000, 1000));
        loaded = loaded || m.nodeLoad(n, d) != 0;
    }
    // If the analysis used this load, the residual and reaction checks would show it, since both
    // leave it out.
    m.nodeLoad(pinned, 1) = 777;  // on a fixed direction
    // The set is empty when active cells touch every node. Otherwise the lowest such node gets
    // loads in both directions but a support only in x, so its y load can be ignored only because
    // the node is inactive.
    if (!inactive.empty()) {
        const int n = *inactive.begin();
        m.nodeLoad(n, 1) = -555;
        m.nodeLoad(n, 2) = 333;
        m.nodeFix(n, 1) = 1;
    }
    // Node activity follows from the cells, so this has to come after the last cell edit.
    ActivateNodes(m);
    return m;
}

// Norm of the loads that enter the equations. The decoys are left out, as they would enlarge the
// divisor and hide a poor residual.
double LoadNorm(const ModelState& m) {
    double sum = 0;
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int d = 1; d <= 2; ++d)
            if (m.nodeActive(n) == 1 && m.nodeFix(n, d) == 0)
                sum += m.nodeLoad(n, d) * m.nodeLoad(n, d);
    return std::sqrt(sum);
}

// Gives the displacement tolerances their scale, so they hold for stiff and soft materials alike.
double MaxDisplacement(const ModelState& m) {
    double largest = 0;
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int d = 1; d <= 2; ++d)
            largest = std::max(largest, std::fabs(m.nodeDisp(n, d)));
    return largest;
}

// GoogleTest creates a new fixture for each test and seed, so each test starts from its own
// freshly solved model and may change it.
class RandomStructureTest : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        model = RandomStructure(GetParam());
        outcome = RunAnalysis(model);
        // A fatal failure in SetUp skips the test body, so the tests never read results of an
        // analysis that did not complete.
        ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    }
    ModelState model;
    AnalysisOutcome outcome;
};

TEST_P(RandomStructureTest, ConvergedSolutionHasASmallRecomputedResidual) {
    // SetUp asks only for completion. The residual bound makes sense only for a converged
    // iteration, so that is required separately.
    ASSERT_TRUE(outcome.converged) << "after " << outcome.iterations << " iterations";
    const auto f = InternalForces(model);
    double residual = 0;
    for (int n = 1; n <= model.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            if (model.nodeActive(n) == 1 && model.nodeFix(n, d) == 0) {
                const double r = model.nodeLoad(n, d) - f[std::size_t(n)][std::size_t(d - 1)];
                residual += r * r;
            } else {
                // Compared exactly: fixed directions and nodes outside the structure have no
                // equation and must hold a plain zero.
                EXPECT_EQ(model.nodeDisp(n, d), 0) << "node " << n << " direction " << d;
            }
        }
    }
    // The bound is relative: for a load norm of 1000 the remaining force must stay below 0.01.
    EXPECT_LT(std::sqrt(residual) / LoadNorm(model), 1e-5);
}

TEST_P(RandomStructureTest, ReactionsBalanceTheLoadsInForceAndMoment) {
    const auto f = InternalForces(model);
    // Loads act on free directions of active nodes; a support reacts with K x on its fixed
    // direction. Anything else (decoy loads) is not part of the structure.
    double sum[2] = {0, 0}, moment = 0, scale = 0, arm = 0;
    for (int n = 1; n <= model.nodeCount; ++n) {
        if (model.nodeActive(n) != 1)
            continue;
        const double x = model.nodeXY(n, 1), y = model.nodeXY(n, 2);
        // The moment is taken about the origin, so its rounding grows with the distance of the
        // structure from there, and arm brings that into the tolerance.
        arm = std::max({arm, std::fabs(x), std::fabs(y)});
        double force[2];
        for (int d = 1; d <= 2; ++d) {
            // On a fixed direction K x is the reaction, and a load given there is dropped, as with
            // the 777 on the pinned node.
            force[d - 1] = model.nodeFix(n, d) == 0 ? model.nodeLoad(n, d)
                                                    : f[std::size_t(n)][std::size_t(d - 1)];
            sum[d - 1] += force[d - 1];
            scale += std::fabs(force[d - 1]);
        }
        // Counter-clockwise moment about the origin. Once the forces balance, any other point
        // would give the same sum.
        moment += x * force[1] - y * force[0];
    }
    EXPECT_LT(std::fabs(sum[0]), 1e-5 * scale);
    EXPECT_LT(std::fabs(sum[1]), 1e-5 * scale);
    EXPECT_LT(std::fabs(moment), 1e-5 * scale * arm);
}

TEST_P(RandomStructureTest, StressesFollowFromTheDisplacements) {
    double largest = 0, smallest = 1e300, sum = 0;
    int count = 0;
    // Runs one ring beyond the grid, because cellStress also has border entries and these must
    // stay zero like those of inactive cells.
    for (int r = 0; r <= model.rowCount + 1; ++r) {
        for (int c = 0; c <= model.colCount + 1; ++c) {
            const bool inside = r >= 1 && r <= model.rowCount && c >= 1 && c <= model.colCount;
            if (!inside || model.cellState(r, c) <= 0) {
                EXPECT_EQ(model.cellStress(r, c), 0) << "cell " << r << ", " << c;
                continue;
            }
            const double expected = VonMisesAtCentre(model, r, c);
            // The small absolute part keeps the comparison meaningful where the expected stress is
            // close to zero.
            EXPECT_NEAR(model.cellStress(r, c), expected, 1e-9 * expected + 1e-12);
            largest = std::max(largest, expected);
            smallest = std::min(smallest, expected);
            sum += expected;
            ++count;
        }
    }
    EXPECT_NEAR(model.stressMax, largest, 1e-9 * largest);
    // Measured against the largest stress, since the smallest may be near zero and would leave no
    // room for rounding.
    EXPECT_NEAR(model.stressMin, smallest, 1e-9 * largest);
    EXPECT_NEAR(model.stressAvg, sum / count, 1e-9 * largest);
    // Volume counts active cells only: 10 cells of side 10 and thickness 2 give 2000.
    EXPECT_DOUBLE_EQ(model.volume,
                     count * double(model.elementSize * model.elementSize) * model.thickness);
}

TEST_P(RandomStructureTest, TranslatedModelMovesItsResultsUnchanged) {
    ModelState moved = model;
    // Whole multiples of the element size: for size 10 the model moves by -70 and 30.
    const Single dx = -7 * moved.elementSize, dy = 3 * moved.elementSize;
    moved.domainXMin += dx;
    moved.domainXMax += dx;
    moved.domainYMin += dy;
    moved.domainYMax += dy;
    // The mesh is not generated again, so the node coordinates have to follow the domain limits by
    // hand.
    for (int n = 1; n <= moved.nodeCount; ++n) {
        moved.nodeXY(n, 1) += dx;
        moved.nodeXY(n, 2) += dy;
    }
    ActivateNodes(moved);
    ASSERT_TRUE(RunAnalysis(moved).completed());
    // Much tighter than in the mirror test: node order and equation numbers stay the same, so the
    // solver meets practically the same system.
    const double tolerance = 1e-12 * MaxDisplacement(model);
    for (int n = 1; n <= model.nodeCount; ++n)
        for (int d = 1; d <= 2; ++d)
            EXPECT_NEAR(moved.nodeDisp(n, d), model.nodeDisp(n, d), tolerance);
    for (int r = 1; r <= model.rowCount; ++r)
        for (int c = 1; c <= model.colCount; ++c)
            EXPECT_NEAR(moved.cellStress(r, c), model.cellStress(r, c), 1e-12 * model.stressMax);
    EXPECT_EQ(moved.volume, model.volume);
}

// The model mirrored about a vertical (flipX) or horizontal line through the domain centre,
// meshed and numbered anew as the program would.
ModelState Mirrored(const ModelState& m, bool flipX) {
    // The copy brings along material, thickness, element size and the lower domain limits. Cells,
    // supports and loads are all overwritten below, as each source position maps to exactly one
    // target.
    ModelState out = m;
    EXPECT_FALSE(GenerateMesh(out, m.domainXMax, m.domainYMax));
    const int cols = m.colCount, rows = m.rowCount;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            out.cellState(flipX ? r : rows + 1 - r, flipX ? cols + 1 - c : c) = m.cellState(r, c);
    // There is one more node than cells in each direction, hence cols + 2 - i here against cols +
    // 1 - c for cells: with 4 columns, cell 1 goes to 4 and node 1 to 5.
    for (int j = 1; j <= rows + 1; ++j) {
        for (int i = 1; i <= cols + 1; ++i) {
            const int from = NodeOf(m, i, j);
            const int to = NodeOf(m, flipX ? cols + 2 - i : i, flipX ? j : rows + 2 - j);
            for (int d = 1; d <= 2; ++d) {
                // True for the direction that crosses the mirror line: x when flipX is set, y
                // otherwise. Loads change sign there, while a support holds both ways and is
                // copied as it is.
                const bool across = (d == 1) == flipX;
                out.nodeFix(to, d) = m.nodeFix(from, d);
                out.nodeLoad(to, d) = across ? -m.nodeLoad(from, d) : m.nodeLoad(from, d);
            }
        }
    }
    ActivateNodes(out);
    return out;
}

// The parameters are the seed and flipX. This is not built on RandomStructureTest because it needs
// a pair of them.
class MirrorTest : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};

TEST_P(MirrorTest, MirroredModelMirrorsItsResults) {
    const auto [seed, flipX] = GetParam();
    ModelState model = RandomStructure(seed);
    ASSERT_TRUE(RunAnalysis(model).completed());
    ModelState mirror = Mirrored(model, flipX);
    const AnalysisOutcome outcome = RunAnalysis(mirror);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    const int cols = model.colCount, rows = model.rowCount;
    // Both are solved to the solver's tolerance on differently numbered systems.
    const double tolerance = 1e-4 * MaxDisplacement(model);
    for (int j = 1; j <= rows + 1; ++j) {
        for (int i = 1; i <= cols + 1; ++i) {
            const int from = NodeOf(model, i, j);
            const int to = NodeOf(model, flipX ? cols + 2 - i : i, flipX ? j : rows + 2 - j);
            for (int d = 1; d <= 2; ++d) {
                // Has to follow the same sign rule as the loads in Mirrored.
                const double sign = (d == 1) == flipX ? -1 : 1;
                EXPECT_NEAR(mirror.nodeDisp(to, d), sign * model.nodeDisp(from, d), tolerance)
                    << "node " << from << " direction " << d;
            }
        }
    }
    // Von Mises stress has no direction, so only the cell position is mirrored and no sign is
    // applied.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            EXPECT_NEAR(mirror.cellStress(flipX ? r : rows + 1 - r, flipX ? cols + 1 - c : c),
                        model.cellStress(r, c), 1e-4 * model.stressMax);
    // Exact, because both models have the same number of equal active cells.
    EXPECT_EQ(mirror.volume, model.volume);
}

TEST_P(RandomStructureTest, TwiceTheLoadGivesTwiceTheDisplacementAndStress) {
    ModelState doubled = model;
    // The decoy loads are doubled too, which must make no difference. Loads do not affect node
    // activity, so ActivateNodes is not called again.
    for (int n = 1; n <= doubled.nodeCount; ++n)
        for (int d = 1; d <= 2; ++d)
            doubled.nodeLoad(n, d) *= 2;
    ASSERT_TRUE(RunAnalysis(doubled).completed());
    // Scaling by two is exact in binary arithmetic, so every step of the iteration scales.
    for (int n = 1; n <= model.nodeCount; ++n)
        for (int d = 1; d <= 2; ++d)
            EXPECT_NEAR(doubled.nodeDisp(n, d), 2 * model.nodeDisp(n, d),
                        1e-12 * MaxDisplacement(model));
    for (int r = 1; r <= model.rowCount; ++r)
        for (int c = 1; c <= model.colCount; ++c)
            EXPECT_NEAR(doubled.cellStress(r, c), 2 * model.cellStress(r, c),
                        1e-12 * model.stressMax);
    EXPECT_NEAR(doubled.stressMax, 2 * model.stressMax, 1e-12 * model.stressMax);
    // Volume depends on the cells alone, so it must not follow the load.
    EXPECT_EQ(doubled.volume, model.volume);
}

// The end of the range is excluded, so seeds 1 to 40 run. The u suffix gives the values the
// fixture's unsigned parameter type.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomStructureTest, ::testing::Range(1u, 41u));

// Seeds 101 to 120, apart from those above, each with both mirror lines: 40 cases per test.
INSTANTIATE_TEST_SUITE_P(Seeds, MirrorTest,
                         ::testing::Combine(::testing::Range(101u, 121u), ::testing::Bool()),
                         [](const auto& row) {
                             // Seed 101 with flipX set is named 101_AboutVertical. The name must
                             // differ for each pair and may contain only letters, digits and
                             // underscores.
                             return std::to_string(std::get<0>(row.param)) +
                                    (std::get<1>(row.param) ? "_AboutVertical"
                                                            : "_AboutHorizontal");
                         });

}  // namespace
}  // namespace vost
