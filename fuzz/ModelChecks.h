#pragma once
// Checks shared by the fuzz targets and the corpus replay test: what a model must look like
// after ReadModelFile accepted a file, that a refused file left the model untouched, and that
// the analysis of an accepted model either completes with finite results or fails with its
// warning and the old results kept. Each check returns an empty string when it holds,
// otherwise what was wrong.
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "model/Feedback.h"
#include "model/ModelFile.h"
#include "model/ModelState.h"

namespace vost::checks {

inline std::string Fail(std::string_view what) {
    return std::string(what);
}

template <class A>
bool HasRange1(const A& a, int lo, int hi) {
    if (hi < lo) {
        return a.empty();
    }
    return a.lo() == lo && a.hi() == hi && a.size() == static_cast<std::size_t>(hi - lo + 1);
}

template <class A>
bool HasRange2(const A& a, int lo1, int hi1, int lo2, int hi2) {
    if (hi1 < lo1 || hi2 < lo2) {
        return a.empty();
    }
    return a.lo1() == lo1 && a.hi1() == hi1 && a.lo2() == lo2 && a.hi2() == hi2;
}

template <class T>
bool AllFinite(const Array2<T>& a) {
    for (int i = a.lo1(); i <= a.hi1(); ++i) {
        for (int j = a.lo2(); j <= a.hi2(); ++j) {
            if (!std::isfinite(static_cast<double>(a(i, j)))) {
                return false;
            }
        }
    }
    return true;
}

template <class T>
bool AllZero(const Array2<T>& a) {
    for (int i = a.lo1(); i <= a.hi1(); ++i) {
        for (int j = a.lo2(); j <= a.hi2(); ++j) {
            if (a(i, j) != T{}) {
                return false;
            }
        }
    }
    return true;
}

// Counts on the grid rules (or all 0), every array sized for them, connectivity within
// 1..nodeCount, known cell states, finite reals, positive width and element size.
inline std::string CheckConsistentModel(const ModelState& m) {
    const int rows = m.rowCount, cols = m.colCount, nodes = m.nodeCount, elements = m.elementCount;
    const bool empty = rows == 0 && cols == 0 && nodes == 0 && elements == 0;
    const bool grid =
        rows >= 1 && cols >= 1 && nodes == (cols + 1) * (rows + 1) && elements == rows * cols;
    if (!empty && !grid) {
        std::ostringstream s;
        s << "counts off the grid rules: rows " << rows << " cols " << cols << " nodes " << nodes
          << " elements " << elements;
        return s.str();
    }
    if (!HasRange2(m.cellState, 1, rows, 1, cols) || !HasRange2(m.cellPotential, 1, rows, 1, cols))
        return Fail("cell arrays not sized 1..rowCount x 1..colCount");
    if (!HasRange2(m.cellStress, 0, rows + 1, 0, cols + 1))
        return Fail("cellStress not sized 0..rowCount+1 x 0..colCount+1");
    if (!HasRange2(m.nodeXY, 0, nodes, 1, 2) || !HasRange2(m.nodeFix, 0, nodes, 1, 2) ||
        !HasRange2(m.nodeLoad, 0, nodes, 1, 2) || !HasRange2(m.nodeDof, 0, nodes, 1, 2) ||
        !HasRange2(m.nodeDisp, 0, nodes, 1, 2) || !HasRange1(m.nodeActive, 0, nodes))
        return Fail("node arrays not sized 0..nodeCount");
    if (!HasRange2(m.elementNode, 0, elements, 1, 4) || !HasRange2(m.elementDof, 0, elements, 1, 8))
        return Fail("element arrays not sized 0..elementCount");
    for (int e = 1; e <= elements; ++e) {
        for (int k = 1; k <= 4; ++k) {
            const int n = m.elementNode(e, k);
            if (n < 1 || n > nodes) {
                return "element " + std::to_string(e) + " names node " + std::to_string(n) +
                       " outside 1.." + std::to_string(nodes);
            }
        }
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const int s = m.cellState(r, c);
            if (s != cell::kEmpty && s != cell::kDesign && s != cell::kNonDesign &&
                s != cell::kRemoved) {
                return "unknown cell state " + std::to_string(s);
            }
        }
    }
    if (!AllFinite(m.nodeXY) || !AllFinite(m.nodeLoad))
        return Fail("non-finite node coordinate or load");
    for (const double v : {double(m.areaWidth), double(m.elementSize), double(m.originRatioX),
                           double(m.originRatioY), double(m.domainXMin), double(m.domainXMax),
                           double(m.domainYMin), double(m.domainYMax), m.youngModulus,
                           m.poissonRatio, m.thickness, double(m.stressTarget), double(m.lambda)}) {
        if (!std::isfinite(v)) {
            return Fail("non-finite scalar field");
        }
    }
    if (!(m.areaWidth > 0) || !(m.elementSize > 0))
        return Fail("width or element size not positive");
    return {};
}

#define VOST_SAME(field)                     \
    do {                                     \
        if (!(a.field == b.field)) {         \
            return "field changed: " #field; \
        }                                    \
    } while (false)

// Every field of the record, the solver arrays included; empty when all are equal.
inline std::string DescribeDifference(const ModelState& a, const ModelState& b) {
    VOST_SAME(areaWidth);
    VOST_SAME(areaHeight);
    VOST_SAME(elementSize);
    VOST_SAME(originX);
    VOST_SAME(originY);
    VOST_SAME(originRatioX);
    VOST_SAME(originRatioY);
    VOST_SAME(mouseMode);
    VOST_SAME(clickStage);
    VOST_SAME(pickCol1);
    VOST_SAME(pickRow1);
    VOST_SAME(pickCol2);
    VOST_SAME(pickRow2);
    VOST_SAME(domainDefined);
    VOST_SAME(imageMode);
    VOST_SAME(domainXMin);
    VOST_SAME(domainXMax);
    VOST_SAME(domainYMin);
    VOST_SAME(domainYMax);
    VOST_SAME(rowCount);
    VOST_SAME(colCount);
    VOST_SAME(nodeCount);
    VOST_SAME(elementCount);
    VOST_SAME(cellState);
    VOST_SAME(cellPotential);
    VOST_SAME(cellStress);
    VOST_SAME(nodeXY);
    VOST_SAME(elementNode);
    VOST_SAME(nodeFix);
    VOST_SAME(nodeLoad);
    VOST_SAME(nodeActive);
    VOST_SAME(nodeDof);
    VOST_SAME(elementDof);
    VOST_SAME(dofCount);
    VOST_SAME(nodeDisp);
    VOST_SAME(youngModulus);
    VOST_SAME(thickness);
    VOST_SAME(poissonRatio);
    VOST_SAME(loadX);
    VOST_SAME(loadY);
    VOST_SAME(stressTarget);
    VOST_SAME(epsilon);
    VOST_SAME(lambda);
    VOST_SAME(potentialIncrement);
    VOST_SAME(autoRun);
    VOST_SAME(stepCount);
    VOST_SAME(historyOn);
    VOST_SAME(stressMax);
    VOST_SAME(stressMin);
    VOST_SAME(stressAvg);
    VOST_SAME(volume);
    VOST_SAME(modelFilePath);
    VOST_SAME(elementStiffness);
    VOST_SAME(system.n);
    VOST_SAME(system.loadVector);
    VOST_SAME(system.dispVector);
    VOST_SAME(system.diagVal);
    VOST_SAME(system.upperCount);
    VOST_SAME(system.lowerCount);
    VOST_SAME(system.upperCol);
    VOST_SAME(system.lowerCol);
    VOST_SAME(system.upperVal);
    VOST_SAME(system.lowerVal);
    VOST_SAME(system.factorUpper);
    VOST_SAME(system.factorLower);
    VOST_SAME(system.pivotInverse);
    VOST_SAME(system.residual);
    VOST_SAME(system.direction);
    VOST_SAME(system.precondResidual);
    VOST_SAME(system.productVector);
    VOST_SAME(system.rowFill);
    return {};
}

// The fields a model file stores, compared between two models.
inline std::string DescribeStoredDifference(const ModelState& a, const ModelState& b) {
    VOST_SAME(areaWidth);
    VOST_SAME(elementSize);
    VOST_SAME(originRatioX);
    VOST_SAME(originRatioY);
    VOST_SAME(rowCount);
    VOST_SAME(colCount);
    VOST_SAME(domainXMin);
    VOST_SAME(domainYMin);
    VOST_SAME(domainXMax);
    VOST_SAME(domainYMax);
    VOST_SAME(youngModulus);
    VOST_SAME(poissonRatio);
    VOST_SAME(thickness);
    VOST_SAME(nodeCount);
    VOST_SAME(elementCount);
    VOST_SAME(cellState);
    VOST_SAME(nodeXY);
    VOST_SAME(elementNode);
    VOST_SAME(nodeFix);
    VOST_SAME(nodeLoad);
    VOST_SAME(stressTarget);
    VOST_SAME(epsilon);
    VOST_SAME(lambda);
    return {};
}

#undef VOST_SAME

inline constexpr std::string_view kReadFailureText =
    "ファイルを開くときにエラーが発生しました。\nファイルを選んでください。";

// What a read must leave: on refusal the file message and `after` identical to `before`; on
// success a consistent model, no potentials or results, the fields a file does not store
// untouched, and a file that writes and reads back to the same stored fields.
inline std::string CheckReadOutcome(const ModelState& before, const ModelState& after,
                                    const std::optional<Message>& failure,
                                    const std::string& path) {
    if (failure) {
        if (failure->title != kModelFileTitle) {
            return "refusal with title " + failure->title;
        }
        if (failure->text.compare(0, kReadFailureText.size(), kReadFailureText) != 0) {
            return "refusal with text " + failure->text;
        }
        const std::string changed = DescribeDifference(before, after);
        return changed.empty() ? std::string{} : "refused read changed the model: " + changed;
    }
    if (auto wrong = CheckConsistentModel(after); !wrong.empty()) {
        return "accepted an inconsistent model: " + wrong;
    }
    if (!AllZero(after.cellPotential) || !AllZero(after.cellStress) || !AllZero(after.nodeDisp))
        return Fail("potentials or results survived the read");
    if (!AllZero(after.nodeDof) || !AllZero(after.elementDof))
        return Fail("equation numbers survived the read");
    if (after.domainDefined != kTrue)
        return Fail("domainDefined not -1 after a read");
    if (after.modelFilePath != path)
        return Fail("modelFilePath not the path read");
    // Put back what a read replaces: the design, the mesh, and (emptied) the numbering,
    // results and potentials; of the view the origin; the file path. Everything else must be
    // as before.
    ModelState unstored = after;
    Part<ModelDesign>(unstored) = Part<ModelDesign>(before);
    Part<ModelMesh>(unstored) = Part<ModelMesh>(before);
    Part<ModelNumbering>(unstored) = Part<ModelNumbering>(before);
    Part<AnalysisResults>(unstored) = Part<AnalysisResults>(before);
    Part<OptimizationProgress>(unstored) = Part<OptimizationProgress>(before);
    unstored.originRatioX = before.originRatioX;
    unstored.originRatioY = before.originRatioY;
    unstored.modelFilePath = before.modelFilePath;
    if (auto changed = DescribeDifference(before, unstored); !changed.empty()) {
        return "read changed a field the file does not store: " + changed;
    }

    std::string text;
    if (auto refused = FormatModelFile(after, text)) {
        return "an accepted model cannot be written: " + refused->text;
    }
    ModelState again = before;
    if (auto refused = ParseModelFile(again, text, path)) {
        return "a written model cannot be read back: " + refused->text;
    }
    if (auto changed = DescribeStoredDifference(after, again); !changed.empty()) {
        return "write and read back is not the identity: " + changed;
    }
    return {};
}

// A model with a domain, material, cells of every state, supports, loads, potentials and
// results, so that a read that touches what it must not shows up.
inline ModelState LivedInModel() {
    ModelState m;
    m.areaWidth = 1500;
    m.elementSize = 50;
    m.originRatioX = 0.25F;
    m.originRatioY = 0.75F;
    m.areaHeight = 1111;
    m.originX = 1125;
    m.originY = 277;
    m.rowCount = 2;
    m.colCount = 3;
    m.nodeCount = 12;
    m.elementCount = 6;
    m.domainXMin = -50;
    m.domainXMax = 100;
    m.domainYMin = 0;
    m.domainYMax = 100;
    m.AllocateMeshArrays();
    int n = 0;
    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= 4; ++i) {
            ++n;
            m.nodeXY(n, 1) = -50 + 50 * (i - 1);
            m.nodeXY(n, 2) = 50 * (j - 1);
        }
    }
    int e = 0;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            ++e;
            const int n1 = 4 * (r - 1) + c;
            m.elementNode(e, 1) = static_cast<Integer>(n1);
            m.elementNode(e, 2) = static_cast<Integer>(n1 + 1);
            m.elementNode(e, 3) = static_cast<Integer>(n1 + 5);
            m.elementNode(e, 4) = static_cast<Integer>(n1 + 4);
            m.cellPotential(r, c) = 0.5 * e;
            m.cellStress(r, c) = 3.0 * e;
        }
    }
    const Integer states[] = {1, 2, -3, 0, 1, 1};
    for (int k = 0; k < 6; ++k) {
        m.cellState(k / 3 + 1, k % 3 + 1) = states[k];
    }
    m.nodeFix(1, 1) = m.nodeFix(1, 2) = m.nodeFix(5, 1) = 1;
    m.nodeLoad(8, 2) = -250;
    m.nodeDisp(8, 2) = -0.01;
    m.nodeActive(1) = 1;
    m.nodeDof(2, 1) = 1;
    m.elementDof(1, 3) = 1;
    m.dofCount = 17;
    m.domainDefined = kTrue;
    m.mouseMode = mode::kLoad;
    m.clickStage = 1;
    m.imageMode = 2;
    m.youngModulus = 70000;
    m.poissonRatio = 0.25;
    m.thickness = 2;
    m.loadX = 10;
    m.loadY = -20;
    m.stressTarget = 5;
    m.epsilon = 3;
    m.lambda = 0.1F;
    m.potentialIncrement = 0.2F;
    m.stepCount = 42;
    m.stressMax = 12;
    m.stressMin = 1;
    m.stressAvg = 6;
    m.volume = 30000;
    m.modelFilePath = "before.model";
    m.elementStiffness[0][0] = 1;
    m.system.allocate(3);
    m.system.diagVal[1] = 7;
    return m;
}

// The analysis the window runs after opening a file (the redraw's ActivateNodes, then the
// FEA command's RunAnalysis), on arbitrary stored connectivity.
inline std::string CheckAnalysis(ModelState& model) {
    try {
        ActivateNodes(model);
    } catch (const IndexError& e) {
        return std::string("ActivateNodes on an accepted model: ") + e.what();
    }
    const ModelState before = model;
    const AnalysisOutcome outcome = RunAnalysis(model);
    if (!outcome.completed()) {
        const Message message = outcome.message();
        if (message.title != kWarningTitle || message.text.empty())
            return Fail("analysis failure without its warning");
        if (model.nodeDisp != before.nodeDisp || model.cellStress != before.cellStress ||
            model.volume != before.volume || model.stressMax != before.stressMax ||
            model.stressMin != before.stressMin || model.stressAvg != before.stressAvg ||
            model.dofCount != before.dofCount)
            return Fail("a failed analysis changed the results");
        return {};
    }
    if (!AllFinite(model.nodeDisp) || !AllFinite(model.cellStress))
        return Fail("completed analysis with a non-finite displacement or stress");
    if (!std::isfinite(model.volume) || !(model.stressMin <= model.stressMax))
        return Fail("completed analysis with inconsistent statistics");
    return {};
}

// The dense matrix of the assembly grows with the square of the equations; beyond this many
// nodes a fuzzer would measure memory, not find faults.
inline constexpr int kAnalysedNodes = 400;

// Everything for one file text: read it into a lived-in model, check the outcome, and
// analyse what was accepted when it is small enough.
inline std::string CheckModelFileText(const std::string& text) {
    static const ModelState lived = LivedInModel();
    ModelState model = lived;
    const auto failure = ParseModelFile(model, text, "checked.model");
    if (auto wrong = CheckReadOutcome(lived, model, failure, "checked.model"); !wrong.empty()) {
        return wrong;
    }
    if (!failure && model.nodeCount <= kAnalysedNodes) {
        return CheckAnalysis(model);
    }
    return {};
}

}  // namespace vost::checks
