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
#include "fea/TransposeRows.h"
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

// A result goes into the array the model already has when the ranges match, so that its
// storage stays where it is from one analysis to the next (the Python module hands out views
// onto it); only a new mesh gets new storage.
template <class T>
void Keep(Array2<T>& into, Array2<T>&& result) {
    if (into.lo1() == result.lo1() && into.hi1() == result.hi1() && into.lo2() == result.lo2() &&
        into.hi2() == result.hi2()) {
        const auto count = static_cast<std::size_t>(result.hi1() - result.lo1() + 1) *
                           static_cast<std::size_t>(result.hi2() - result.lo2() + 1);
        std::copy(result.data(), result.data() + count, into.data());
    } else {
        into = std::move(result);
    }
}

void Commit(ModelState& m, Results& res) {
    m.elementStiffness = res.ke;
    m.dofCount = res.dofCount;
    m.system = std::move(res.system);
    Keep(m.nodeDisp, std::move(res.nodeDisp));
    Keep(m.cellStress, std::move(res.stresses.cellStress));
    Keep(m.cellUnheld, std::move(res.unheld.flags));
    m.stressMax = res.stresses.stressMax;
    m.stressMin = res.stresses.stressMin;
    m.stressAvg = res.stresses.stressAvg;
    m.volume = res.volume;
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
    TransposeRows(sys.n, kRowCapacity, sys.upperCount, sys.lowerCount, sys.upperCol, sys.lowerCol,
                  sys.upperVal, sys.lowerVal, sys.rowFill);
    const auto order = EquationOrder(m, context.NodeOrder(m.rowCount, m.colCount), sys.n);
    if (order.empty()) {
        throw std::logic_error("node numbering does not fit the grid");
    }
    const auto replaced = HoldLooseNodes(m, loose, sys);
    const auto result = context.cholesky().Solve(sys, order);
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
    // A subnormal size has no exact half, and the strain matrix is formed at a / 2.
    if (!(m.elementSize > 0) || !std::isnormal(m.elementSize)) {
        return Failed(AnalysisFailure::BadElementSize);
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
        sys.allocateMatrix(res.dofCount);
    } else {
        sys.allocate(res.dofCount);
    }
    if (!AssembleStiffness(m, res.ke, sys) || !AssembleLoads(m, sys)) {
        return Failed(AnalysisFailure::InconsistentModel);
    }
    CompressMatrix(sys);
    const Double loadNorm = LoadNormSquared(sys);
    if (loadNorm == 0.0) {
        return Failed(AnalysisFailure::NoLoad);
    }
    if (!std::isfinite(loadNorm)) {
        return Failed(AnalysisFailure::BadLoad);
    }

    res.unheld = FindUnheldCells(m);
    const SolverOutcome solved = solver == SolverKind::Large
                                     ? SolveDirect(m, sys, res.unheld, context)
                                     : SolveICCG(sys, kSolverTolerance);
    if (const auto failure = FromSolver(solved.status); failure != AnalysisFailure::None) {
        return Failed(failure, solved.iterations);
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
    outcome.solver = solver;
    outcome.unheldCells = res.unheld.count;
    Commit(m, res);
    return outcome;
}

}  // namespace

std::string FailureText(AnalysisFailure failure) {
    switch (failure) {
        case AnalysisFailure::None:
            return {};
        case AnalysisFailure::NoEquations:
            return "解析できません。材料のある要素に、拘束されていない節点方向がありません。"
                   "要素を追加するか、拘束を見直してください。";
        case AnalysisFailure::NoLoad:
            return "解析できません。拘束されていない節点方向に荷重がありません。"
                   "材料のある要素の節点に荷重を設定してください。";
        case AnalysisFailure::BadMaterial:
            return "解析できません。材料定数が使えない値です。"
                   "ヤング率と板厚は正の値、ポアソン比は-1より大きく1より小さい値にしてください。";
        case AnalysisFailure::BadElementSize:
            return "解析できません。要素サイズが正の値ではありません。"
                   "要素サイズを正の値にしてください。";
        case AnalysisFailure::TooManyEquations:
            return "解析できません。方程式の数が扱える範囲を超えます。"
                   "要素を減らすか、拘束する節点方向を増やしてください。";
        case AnalysisFailure::OutOfMemory:
            return "解析できません。連立方程式を解くためのメモリが足りません。"
                   "要素を減らしてください。";
        case AnalysisFailure::SolverBreakdown:
            return "解析できません。連立方程式の反復計算が破綻しました。"
                   "構造が剛体移動しないように拘束されているか確認してください。";
        case AnalysisFailure::NonFiniteResult:
            return "解析できません。変位または応力が有限の値になりませんでした。"
                   "拘束と荷重の値を見直してください。";
        case AnalysisFailure::BadLoad:
            return "解析できません。荷重の値が大きすぎるか、数値ではありません。"
                   "荷重の値を見直してください。";
        case AnalysisFailure::InconsistentModel:
            return "解析できません。モデルの節点・要素のデータが整合していません。"
                   "設計領域を作り直すか、モデルを読み込み直してください。";
    }
    return {};
}

std::string NotConvergedText() {
    return "解析の反復計算が収束しませんでした。結果は信頼できません。\n"
           "構造が剛体移動しないように拘束されているか、"
           "角の節点だけでつながった部分がないか確認してください。";
}

std::string UnheldCellsText(int count) {
    return "どの拘束にもつながっていない要素が " + std::to_string(count) +
           " 個あります (図に×印で示します)。角の節点だけでつながった部分も、"
           "つながっていないものとして数えます。これらの要素の結果は信頼できません。";
}

std::string UnreliableText(const AnalysisOutcome& outcome) {
    std::string text;
    if (!outcome.converged) {
        text = NotConvergedText();
    }
    if (outcome.unheldCells > 0) {
        text += (text.empty() ? "" : "\n") + UnheldCellsText(outcome.unheldCells);
    }
    return text;
}

Message AnalysisOutcome::message() const {
    if (!completed()) {
        return Warning(FailureText(failure));
    }
    if (!reliable()) {
        return Warning(UnreliableText(*this));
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
