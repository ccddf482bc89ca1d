#include "fea/Analysis.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fea/Assembly.h"
#include "fea/ConjugateGradient.h"
#include "fea/Displacements.h"
#include "fea/ElementStiffness.h"
#include "fea/GridOrdering.h"
#include "fea/LooseParts.h"
#include "fea/MatrixProducts.h"
#include "fea/Numbering.h"
#include "fea/Stresses.h"
#include "model/VectorState.h"

namespace vost {

namespace {

// Relative stiffness of the springs that hold the nodes of loose parts for the direct
// solver: far below any stiffness of the structure, far above the rounding of a pivot.
constexpr Double kLooseSpring = 1e-8;

AnalysisOutcome Failed(AnalysisFailure failure, int iterations = 0) {
    AnalysisOutcome outcome;
    outcome.failure = failure;
    outcome.iterations = iterations;
    return outcome;
}

bool UsableMaterial(Double e, Double t, Double nu) {
    if (!(e > 0) || !(t > 0) || !(std::fabs(nu) < 1) || !std::isfinite(e) || !std::isfinite(t)) {
        return false;
    }
    // E / (1 - nu^2) enters the stresses; it overflows for E near the top of the range.
    return std::isfinite(e / (1.0 - nu * nu));
}

bool AllFinite(const ElementMatrix& ke) {
    for (const auto& row : ke) {
        for (Double v : row) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return true;
}

bool AllFinite(const std::vector<Double>& values) {
    for (Double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

bool AllFinite(const StressField& field) {
    for (int r = 1; r <= field.cellStress.hi1() - 1; ++r) {
        for (int c = 1; c <= field.cellStress.hi2() - 1; ++c) {
            if (!std::isfinite(field.cellStress(r, c))) {
                return false;
            }
        }
    }
    return std::isfinite(field.stressAvg);
}

Double LoadNormSquared(const SolverArrays& sys) {
    Double sum = 0.0;
    for (int i = 1; i <= sys.n; ++i) {
        sum += sys.loadVector[static_cast<std::size_t>(i)] *
               sys.loadVector[static_cast<std::size_t>(i)];
    }
    return sum;
}

bool AnyLoad(const SolverArrays& sys) {
    for (int i = 1; i <= sys.n; ++i) {
        if (sys.loadVector[static_cast<std::size_t>(i)] != 0.0) {
            return true;
        }
    }
    return false;
}

// The iteration works with r.z ~ |F|^2 / (E t) and its products with K ~ E t: far from 1, the
// scales underflow or overflow long before the numbers do, and the iteration breaks down
// though the structure is held. Then the value out of range is the cause, not the supports.
// The bounds keep a wide margin on either side of every model whose iteration works.
AnalysisFailure BreakdownCause(const ModelState& m, const SolverArrays& sys) {
    constexpr Double kScaleBound = 1e100;
    const Double stiffness = m.youngModulus * m.thickness;
    if (!(stiffness < kScaleBound && stiffness > 1 / kScaleBound)) {
        return AnalysisFailure::MaterialOutOfRange;
    }
    Double largest = 0.0;
    for (int i = 1; i <= sys.n; ++i) {
        largest = std::max(largest, std::fabs(sys.loadVector[static_cast<std::size_t>(i)]));
    }
    if (!(largest < kScaleBound && largest > 1 / kScaleBound)) {
        return AnalysisFailure::LoadOutOfRange;
    }
    return AnalysisFailure::SolverBreakdown;
}

AnalysisFailure FromSolver(SolverOutcome::Status status) {
    switch (status) {
        case SolverOutcome::Status::Breakdown:
            return AnalysisFailure::SolverBreakdown;
        case SolverOutcome::Status::NonFinite:
            return AnalysisFailure::NonFiniteResult;
        case SolverOutcome::Status::Converged:
        case SolverOutcome::Status::NotConverged:
            break;
    }
    return AnalysisFailure::None;
}

// Everything an analysis produces, held apart from the model until it has all succeeded.
struct Results {
    ElementMatrix ke{};
    Index dofCount = 0;
    SolverArrays system;
    Array2<Double> nodeDisp;
    StressField stresses;
    Double volume = 0;
    UnheldCells unheld;
};

// The results are copied into the model's part rather than moved: an array whose ranges are
// the same keeps its storage from one analysis to the next (the Python module hands out views
// onto it); only a new mesh gets new storage.
void Commit(ModelState& m, Results& res) {
    const AnalysisResults results{res.ke,
                                  std::move(res.nodeDisp),
                                  std::move(res.stresses.cellStress),
                                  std::move(res.unheld.flags),
                                  res.stresses.stressMax,
                                  res.stresses.stressMin,
                                  res.stresses.stressAvg,
                                  res.volume};
    Part<AnalysisResults>(m) = results;
    m.dofCount = res.dofCount;
    m.system = std::move(res.system);
}

// Springs on the equations of nodes that only loose cells (FindUnheldCells) touch, so that
// the direct factorisation of a system with loose parts goes through: those parts then stay
// near where their loads put them instead of making the matrix singular. Their results are
// flagged as unreliable all the same. Returns the diagonal values the springs replaced.
std::vector<std::pair<Index, Double>> HoldLooseNodes(const ModelState& m, const UnheldCells& loose,
                                                     SolverArrays& sys) {
    std::vector<std::pair<Index, Double>> replaced;
    if (loose.count == 0) {
        return replaced;
    }
    std::vector<char> held(static_cast<std::size_t>(m.nodeCount) + 1, 0);
    for (Index r = 1; r <= m.rowCount; ++r) {
        for (Index c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c)) && loose.flags(r, c) != kTrue) {
                const Index e = (r - 1) * m.colCount + c;
                for (int k = 1; k <= 4; ++k) {
                    held[static_cast<std::size_t>(m.elementNode(e, k))] = 1;
                }
            }
        }
    }
    for (Index node = 1; node <= m.nodeCount; ++node) {
        if (held[static_cast<std::size_t>(node)] != 0) {
            continue;
        }
        for (int d = 1; d <= 2; ++d) {
            const Index k = m.nodeDof(node, d);
            if (k > 0) {
                Double& diag = sys.diagVal[static_cast<std::size_t>(k)];
                replaced.emplace_back(k, diag);
                diag += kLooseSpring * diag;
            }
        }
    }
    return replaced;
}

SolverOutcome SolveDirect(ModelState& m, SolverArrays& sys, const UnheldCells& loose,
                          SolverContext& context) {
    const auto order = EquationOrder(m, context.NodeOrder(m.rowCount, m.colCount), sys.n);
    if (order.empty()) {
        throw std::logic_error("node numbering does not fit the grid");
    }
    const auto replaced = HoldLooseNodes(m, loose, sys);
    const int levels = context.partLevels.value_or(SubdomainLevels(m.rowCount, m.colCount));
    SparseCholesky::Result result;
    context.UseDirectSolver(levels > 0);
    if (levels > 0) {
        const GridParts& parts = context.NodeParts(m.rowCount, m.colCount, levels);
        EquationParts tree{EquationLabels(m, parts.part, sys.n),
                           EquationLabels(m, parts.line, sys.n), parts.partParent,
                           parts.lineParent};
        result = context.subdomains().Solve(sys, order, tree);
    } else {
        result = context.cholesky().Solve(sys, order);
    }
    for (const auto& [k, diag] : replaced) {
        sys.diagVal[static_cast<std::size_t>(k)] = diag;
    }
    switch (result) {
        case SparseCholesky::Result::Solved:
            return {SolverOutcome::Status::Converged, 0};
        case SparseCholesky::Result::NotPositiveDefinite:
            return {SolverOutcome::Status::Breakdown, 0};
        case SparseCholesky::Result::OutOfMemory:
            throw std::bad_alloc();
    }
    return {SolverOutcome::Status::Breakdown, 0};
}

AnalysisOutcome Analyse(ModelState& m, SolverContext& context) {
    Results res;
    if (!UsableMaterial(m.youngModulus, m.thickness, m.poissonRatio)) {
        return Failed(AnalysisFailure::BadMaterial);
    }
    res.ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    if (!AllFinite(res.ke)) {
        return Failed(AnalysisFailure::BadMaterial);
    }
    if (!(m.elementSize > 0) || !std::isfinite(m.elementSize)) {
        return Failed(AnalysisFailure::BadElementSize);
    }
    // A subnormal size has no exact half, and the strain matrix is formed at a / 2.
    if (!std::isnormal(m.elementSize)) {
        return Failed(AnalysisFailure::ElementSizeTooSmall);
    }

    const auto count = NumberEquations(m);
    if (!count) {
        return Failed(AnalysisFailure::TooManyEquations);
    }
    if (*count == 0) {
        return Failed(AnalysisFailure::NoEquations);
    }
    res.dofCount = *count;
    const SolverKind solver = SolverFor(context.requested, res.dofCount);

    SolverArrays& sys = res.system;
    if (solver == SolverKind::Large) {
        sys.allocateUpperMatrix(res.dofCount);
    } else {
        sys.allocate(res.dofCount);
    }
    const bool assembled = solver == SolverKind::Large ? AssembleStiffnessOnCores(m, res.ke, sys)
                                                       : AssembleStiffness(m, res.ke, sys);
    if (!assembled || !AssembleLoads(m, sys)) {
        return Failed(AnalysisFailure::InconsistentModel);
    }
    CompressMatrix(sys);
    const Double loadNorm = LoadNormSquared(sys);
    if (loadNorm == 0.0) {
        return Failed(AnyLoad(sys) ? AnalysisFailure::LoadOutOfRange : AnalysisFailure::NoLoad);
    }
    if (!std::isfinite(loadNorm)) {
        return Failed(AnalysisFailure::BadLoad);
    }

    res.unheld = FindUnheldCells(m);
    const SolverOutcome solved = solver == SolverKind::Large
                                     ? SolveDirect(m, sys, res.unheld, context)
                                     : SolveICCG(sys, kSolverTolerance);
    if (const auto failure = FromSolver(solved.status); failure != AnalysisFailure::None) {
        return Failed(
            failure == AnalysisFailure::SolverBreakdown ? BreakdownCause(m, sys) : failure,
            solved.iterations);
    }
    if (!AllFinite(sys.dispVector)) {
        return Failed(AnalysisFailure::NonFiniteResult, solved.iterations);
    }

    StoreDisplacements(m, sys.dispVector, res.nodeDisp);
    res.stresses = ComputeStresses(m, res.nodeDisp, m.elementSize, m.youngModulus, m.poissonRatio);
    res.volume = ComputeVolume(m);
    if (res.stresses.activeCells == 0) {
        return Failed(AnalysisFailure::NoEquations, solved.iterations);
    }
    if (!AllFinite(res.stresses) || !std::isfinite(res.volume)) {
        return Failed(AnalysisFailure::NonFiniteResult, solved.iterations);
    }

    AnalysisOutcome outcome;
    std::vector<Double> product;
    // The direct solver forms no lower lists; the ICCG's product is the one it iterates with.
    outcome.residual = solver == SolverKind::Large ? TrueRelativeResidualFromUpper(sys, product)
                                                   : TrueRelativeResidual(sys, product);
    outcome.converged =
        solved.status == SolverOutcome::Status::Converged && outcome.residual <= kResidualBound;
    outcome.iterations = solved.iterations;
    outcome.solver = solver;
    outcome.unheldCells = res.unheld.count;
    Commit(m, res);
    return outcome;
}

}  // namespace

MessageCode FailureCode(AnalysisFailure failure) {
    switch (failure) {
        case AnalysisFailure::None:
            break;
        case AnalysisFailure::NoEquations:
            return MessageCode::AnalysisNoEquations;
        case AnalysisFailure::NoLoad:
            return MessageCode::AnalysisNoLoad;
        case AnalysisFailure::BadMaterial:
            return MessageCode::AnalysisBadMaterial;
        case AnalysisFailure::BadElementSize:
            return MessageCode::AnalysisBadElementSize;
        case AnalysisFailure::TooManyEquations:
            return MessageCode::AnalysisTooManyEquations;
        case AnalysisFailure::OutOfMemory:
            return MessageCode::AnalysisOutOfMemory;
        case AnalysisFailure::SolverBreakdown:
            return MessageCode::AnalysisSolverBreakdown;
        case AnalysisFailure::NonFiniteResult:
            return MessageCode::AnalysisNonFiniteResult;
        case AnalysisFailure::BadLoad:
            return MessageCode::AnalysisBadLoad;
        case AnalysisFailure::InconsistentModel:
            return MessageCode::AnalysisInconsistentModel;
        case AnalysisFailure::ElementSizeTooSmall:
            return MessageCode::AnalysisElementSizeTooSmall;
        case AnalysisFailure::MaterialOutOfRange:
            return MessageCode::AnalysisMaterialOutOfRange;
        case AnalysisFailure::LoadOutOfRange:
            return MessageCode::AnalysisLoadOutOfRange;
    }
    return MessageCode::Verbatim;
}

std::string FailureText(AnalysisFailure failure) {
    if (failure == AnalysisFailure::None) {
        return {};
    }
    return Render(Phrase{FailureCode(failure), {}}, Language::Japanese);
}

std::string NotConvergedText() {
    return Render(Phrase{MessageCode::AnalysisNotConverged, {}}, Language::Japanese);
}

std::string UnheldCellsText(int count) {
    return Render(UnheldCellsPhrase(count), Language::Japanese);
}

Phrase UnheldCellsPhrase(int count) {
    return Phrase{MessageCode::AnalysisUnheldCells, {std::to_string(count)}};
}

std::vector<Phrase> UnreliablePhrases(const AnalysisOutcome& outcome) {
    std::vector<Phrase> lines;
    if (!outcome.converged) {
        lines.push_back(Phrase{MessageCode::AnalysisNotConverged, {}});
    }
    if (outcome.unheldCells > 0) {
        lines.push_back(UnheldCellsPhrase(outcome.unheldCells));
    }
    return lines;
}

std::string UnreliableText(const AnalysisOutcome& outcome) {
    return Warning(UnreliablePhrases(outcome)).text;
}

Message AnalysisOutcome::message() const {
    if (!completed()) {
        return Warning(Phrase{FailureCode(failure), {}});
    }
    if (!reliable()) {
        return Warning(UnreliablePhrases(*this));
    }
    return {};
}

AnalysisOutcome RunAnalysis(ModelState& model, SolverContext* context) {
    ClearUpperVectorState();
    try {
        if (context != nullptr) {
            return Analyse(model, *context);
        }
        SolverContext once;
        return Analyse(model, once);
    } catch (const std::bad_alloc&) {
        return Failed(AnalysisFailure::OutOfMemory);
    } catch (const std::logic_error&) {
        // IndexError and the row-list checks: tables of a damaged model that do not agree.
        return Failed(AnalysisFailure::InconsistentModel);
    }
}

}  // namespace vost
