#include "optimize/AnalysisReuse.h"

#include <atomic>

#include "optimize/SameBits.h"

namespace vost {

namespace {

// A stamp no other kept analysis of the process carries.
std::uint64_t NewStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

void AnalysisReuse::Forget() {
    kept_.reset();
}

void AnalysisReuse::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        Forget();
    }
}

AnalysisReuse::Inputs AnalysisReuse::InputsOf(const ModelState& m) {
    return Inputs{m.rowCount,     m.colCount,  m.nodeCount,    m.elementCount, m.elementSize,
                  m.youngModulus, m.thickness, m.poissonRatio, m.cellState,    m.nodeActive,
                  m.nodeFix,      m.nodeLoad,  m.elementNode,  m.nodeXY};
}

bool AnalysisReuse::SameInputs(const Inputs& k, const ModelState& m) {
    return k.rowCount == m.rowCount && k.colCount == m.colCount && k.nodeCount == m.nodeCount &&
           k.elementCount == m.elementCount && SameBits(k.elementSize, m.elementSize) &&
           SameBits(k.youngModulus, m.youngModulus) && SameBits(k.thickness, m.thickness) &&
           SameBits(k.poissonRatio, m.poissonRatio) && SameBits(k.cellState, m.cellState) &&
           SameBits(k.nodeActive, m.nodeActive) && SameBits(k.nodeFix, m.nodeFix) &&
           SameBits(k.nodeLoad, m.nodeLoad) && SameBits(k.elementNode, m.elementNode) &&
           SameBits(k.nodeXY, m.nodeXY);
}

void AnalysisReuse::Keep(ModelState& m, const AnalysisOutcome& outcome) {
    if (!enabled_ || !outcome.completed()) {
        return;
    }
    // The system arrays are the largest result and only an analysis writes them: they stay in
    // the model, named by the stamp, instead of being copied at every solve.
    m.system.stamp = NewStamp();
    kept_ = Kept{InputsOf(m), Results{m.elementStiffness, m.dofCount, m.nodeDof, m.elementDof,
                                      m.nodeDisp, m.cellStress, m.cellUnheld, m.stressMax,
                                      m.stressMin, m.stressAvg, m.volume, m.system.stamp, outcome}};
}

std::optional<AnalysisOutcome> AnalysisReuse::Reuse(ModelState& m) {
    if (!enabled_ || !kept_ || m.system.stamp != kept_->results.systemStamp ||
        !SameInputs(kept_->inputs, m)) {
        return std::nullopt;
    }
    const Results& r = kept_->results;
    m.elementStiffness = r.elementStiffness;
    m.dofCount = r.dofCount;
    m.nodeDof = r.nodeDof;
    m.elementDof = r.elementDof;
    m.nodeDisp = r.nodeDisp;
    m.cellStress = r.cellStress;
    m.cellUnheld = r.cellUnheld;
    m.stressMax = r.stressMax;
    m.stressMin = r.stressMin;
    m.stressAvg = r.stressAvg;
    m.volume = r.volume;
    return r.outcome;
}

AnalysisOutcome AnalyseOrReuse(ModelState& model, AnalysisReuse* reuse, bool& reused) {
    reused = false;
    if (reuse != nullptr) {
        if (auto kept = reuse->Reuse(model)) {
            reused = true;
            return *kept;
        }
    }
    const AnalysisOutcome outcome =
        RunAnalysis(model, reuse != nullptr ? &reuse->solver() : nullptr);
    if (reuse != nullptr) {
        reuse->Keep(model, outcome);
    }
    return outcome;
}

}  // namespace vost
