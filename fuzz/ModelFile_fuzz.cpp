// Fuzz target for the model file reader. Whatever the text: the read either refuses it with
// the file message and the model untouched, or yields a consistent model that writes and
// reads back to itself. A small accepted model is then analysed, as the window would after
// opening it, which takes arbitrary stored connectivity through numbering, assembly and the
// solver.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ModelChecks.h"
#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "model/IndexedArray.h"
#include "model/ModelFile.h"

namespace {

// The dense matrix of the assembly grows with the square of the equations; beyond this the
// fuzzer would measure memory, not find faults.
constexpr int kAnalysedNodes = 400;

[[noreturn]] void Violation(const std::string& what) {
    std::fprintf(stderr, "model file fuzz: %s\n", what.c_str());
    std::abort();
}

void CheckAnalysis(vost::ModelState& model) {
    try {
        vost::ActivateNodes(model);
    } catch (const vost::IndexError& e) {
        Violation(std::string("ActivateNodes on an accepted model: ") + e.what());
    }
    const vost::ModelState before = model;
    const vost::AnalysisOutcome outcome = vost::RunAnalysis(model);
    if (!outcome.completed()) {
        const vost::Message message = outcome.message();
        if (message.title != vost::kWarningTitle || message.text.empty()) {
            Violation("analysis failure without its warning");
        }
        if (model.nodeDisp != before.nodeDisp || model.cellStress != before.cellStress ||
            model.volume != before.volume || model.stressMax != before.stressMax ||
            model.dofCount != before.dofCount) {
            Violation("a failed analysis changed the results");
        }
        return;
    }
    for (int n = 1; n <= model.nodeCount; ++n) {
        if (!std::isfinite(model.nodeDisp(n, 1)) || !std::isfinite(model.nodeDisp(n, 2))) {
            Violation("completed analysis with a non-finite displacement");
        }
    }
    for (int r = 1; r <= model.rowCount; ++r) {
        for (int c = 1; c <= model.colCount; ++c) {
            if (!std::isfinite(model.cellStress(r, c))) {
                Violation("completed analysis with a non-finite stress");
            }
        }
    }
    if (!std::isfinite(model.volume) || !(model.stressMin <= model.stressMax)) {
        Violation("completed analysis with inconsistent statistics");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const vost::ModelState lived = vost::checks::LivedInModel();
    vost::ModelState model = lived;
    const auto failure = vost::ParseModelFile(model, text, "fuzz.model");
    if (auto wrong = vost::checks::CheckReadOutcome(lived, model, failure, "fuzz.model");
        !wrong.empty()) {
        Violation(wrong);
    }
    if (!failure && model.nodeCount <= kAnalysedNodes) {
        CheckAnalysis(model);
    }
    return 0;
}
