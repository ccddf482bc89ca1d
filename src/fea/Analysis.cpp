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
    // A subnormal size has no exact half, and the strain matrix is formed at a / 2.
    if (!(m.elementSize > 0) || !std::isnormal(m.elementSize)) {
        return Failed(AnalysisFailure::BadElementSize);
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
        return Failed(AnalysisFailure::NoLoad);
    }
    if (!std::isfinite(loadNorm)) {
        return Failed(AnalysisFailure::BadLoad);
    }

    const SolverOutcome solved = SolveICCG(sys, kSolverTolerance);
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
    res.unheld = FindUnheldCells(m);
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
            return "解析できません。方程式の数が32757を超えます。"
                   "要素を減らすか、拘束する節点方向を増やしてください。";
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
