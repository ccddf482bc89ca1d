#include "fea/Analysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fea/Assembly.h"
#include "fea/ConjugateGradient.h"
#include "fea/Displacements.h"
#include "fea/ElementStiffness.h"
#include "fea/LooseParts.h"
#include "fea/MatrixProducts.h"
#include "fea/Numbering.h"
#include "fea/Stresses.h"
#include "model/VectorState.h"

namespace vost {

namespace {

// The iteration counter runs to n + 10 and must stay a 16-bit value.
constexpr int kMaxEquations = kIntegerMax - 10;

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
    Integer dofCount = 0;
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

AnalysisOutcome Analyse(ModelState& m) {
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
    if (!count || *count > kMaxEquations) {
        return Failed(AnalysisFailure::TooManyEquations);
    }
    if (*count == 0) {
        return Failed(AnalysisFailure::NoEquations);
    }
    res.dofCount = *count;

    SolverArrays& sys = res.system;
    sys.allocate(res.dofCount);
    if (!AssembleStiffness(m, res.ke, sys) || !AssembleLoads(m, sys)) {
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

    const SolverOutcome solved = SolveICCG(sys, kSolverTolerance);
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
    outcome.residual = TrueRelativeResidual(sys, product);
    outcome.converged =
        solved.status == SolverOutcome::Status::Converged && outcome.residual <= kResidualBound;
    outcome.iterations = solved.iterations;
    res.unheld = FindUnheldCells(m);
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

AnalysisOutcome RunAnalysis(ModelState& model) {
    ClearUpperVectorState();
    try {
        return Analyse(model);
    } catch (const std::logic_error&) {
        // IndexError and the row-list checks: tables of a damaged model that do not agree.
        return Failed(AnalysisFailure::InconsistentModel);
    }
}

}  // namespace vost
