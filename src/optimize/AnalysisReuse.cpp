#include "optimize/AnalysisReuse.h"

#include <atomic>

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
    return Inputs{Part<ModelDesign>(m), Part<ModelMesh>(m), m.nodeActive};
}

// Whole parts, the arrays bit for bit. The design holds more than the analysis reads (the
// parameters, the domain's corners, the drawing's width): a change there costs a solve, and
// every edit of them drops what is kept anyway.
bool AnalysisReuse::SameInputs(const Inputs& k, const ModelState& m) {
    return k.design == Part<ModelDesign>(m) && k.mesh == Part<ModelMesh>(m) &&
           k.nodeActive == m.nodeActive;
}

void AnalysisReuse::Keep(ModelState& m, const AnalysisOutcome& outcome) {
    if (!enabled_ || !outcome.completed()) {
        return;
    }
    // The system arrays are the largest result and only an analysis writes them: they stay in
    // the model, named by the stamp, instead of being copied at every solve.
    m.system.stamp = NewStamp();
    kept_ = Kept{InputsOf(m), Results{Part<ModelNumbering>(m), Part<AnalysisResults>(m),
                                      m.system.stamp, outcome}};
}

std::optional<AnalysisOutcome> AnalysisReuse::Reuse(ModelState& m) {
    if (!enabled_ || !kept_ || m.system.stamp != kept_->results.systemStamp ||
        !SameInputs(kept_->inputs, m)) {
        return std::nullopt;
    }
    const Results& r = kept_->results;
    Part<ModelNumbering>(m) = r.numbering;
    Part<AnalysisResults>(m) = r.results;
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
