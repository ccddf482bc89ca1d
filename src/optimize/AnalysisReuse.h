#pragma once
// Exact reuse of an unchanged analysis. The analysis is a function of the mesh, the cells,
// the node activity, supports, loads, material and element size alone, so a step whose rule
// left all of these as they were at the last completed analysis gets that analysis's results
// bit for bit: displacements, equation numbers, stresses, loose-cell flags, extremes, volume,
// the system arrays and the outcome (iterations, convergence, residual, unheld cells).
//
// What is kept is compared with the model at every use, so a change that was not announced
// can only cost a solve, never give a wrong result. Forget() drops it all the same: every
// edit, parameter change, file read, Clear Model, undo and redo calls it.
#include <cstdint>
#include <memory>
#include <optional>

#include "fea/Analysis.h"
#include "model/ModelState.h"

namespace vost {

class AnalysisReuse {
  public:
    // Drops what is kept; the next step solves.
    void Forget();
    bool holds() const { return kept_.has_value(); }

    // Off: nothing is kept and every step solves (the reference runs of tests and benchmarks).
    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }

    // After a completed analysis of `model` (the FEA command, or a step that solved).
    void Keep(ModelState& model, const AnalysisOutcome& outcome);

    // When the model's analysis inputs are those of the kept analysis: its results put back
    // into the model and its outcome; otherwise nothing, and the model is untouched.
    std::optional<AnalysisOutcome> Reuse(ModelState& model);

    // The solver choice and what the solver keeps between the analyses of a run (its order
    // and symbolic factorisation); kept whether or not results are, and shared by copies.
    SolverContext& solver() { return *solver_; }

  private:
    // The analysis reads the design, the mesh and the node activity.
    struct Inputs {
        ModelDesign design;
        ModelMesh mesh;
        Array1<Integer> nodeActive;
    };
    struct Results {
        ModelNumbering numbering;
        AnalysisResults results;
        std::uint64_t systemStamp = 0;
        AnalysisOutcome outcome;
    };
    struct Kept {
        Inputs inputs;
        Results results;
    };

    static Inputs InputsOf(const ModelState& model);
    static bool SameInputs(const Inputs& kept, const ModelState& model);

    bool enabled_ = true;
    std::optional<Kept> kept_;
    std::shared_ptr<SolverContext> solver_ = std::make_shared<SolverContext>();
};

// RunAnalysis, or the kept results when `reuse` holds those of the model's inputs; a completed
// solve is then kept. `reused` tells which it was.
AnalysisOutcome AnalyseOrReuse(ModelState& model, AnalysisReuse* reuse, bool& reused);

}  // namespace vost
