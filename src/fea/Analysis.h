#pragma once
// The analysis pipeline: element stiffness and numbering, assembly into row lists, ICCG
// solve, displacements, stresses and volume, in that fixed order.
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

// Why an analysis could not be completed. Each has its own Japanese text (FailureText) so
// that the window can tell the user what to mend.
enum class AnalysisFailure {
    None,
    NoEquations,       // no free direction of an active node (e.g. no material at all)
    NoLoad,            // the load vector has norm 0: no load on a free direction
    BadMaterial,       // E <= 0, t <= 0, |nu| >= 1 or a non-finite material value
    BadElementSize,    // element size <= 0 or non-finite
    TooManyEquations,  // more than 32767 equations, or dofCount + 10 above 32767
    SolverBreakdown,   // a zero or non-finite alpha, rho or beta in the iteration
    NonFiniteResult,   // a non-finite displacement or stress
};

struct AnalysisOutcome {
    AnalysisFailure failure = AnalysisFailure::None;
    bool converged = false;  // the iteration met its test
    int iterations = 0;      // iterations run

    bool completed() const { return failure == AnalysisFailure::None; }
    // Title "警告" and the reason; meaningful only when !completed().
    Message message() const;
};

// Japanese text of a failure reason.
std::string FailureText(AnalysisFailure failure);

// Runs the nine steps of one analysis on the node activity left by the last ActivateNodes.
// On failure the results of the last good analysis (nodeDisp, cellStress, the statistics,
// volume, dofCount) are left as they were.
AnalysisOutcome RunAnalysis(ModelState& model);

}  // namespace vost
