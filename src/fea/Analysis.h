#pragma once
// The analysis pipeline: element stiffness and numbering, assembly into row lists, ICCG
// solve, displacements, stresses and volume, in that fixed order.
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr Double kSolverTolerance = 1e-6;

// Why an analysis could not be completed. Each has its own Japanese text (FailureText) so
// that the window can tell the user what to mend.
enum class AnalysisFailure {
    None,
    NoEquations,        // no free direction of an active node (e.g. no material at all)
    NoLoad,             // the load vector has norm 0: no load on a free direction
    BadMaterial,        // E <= 0, t <= 0, |nu| >= 1 or a non-finite material value
    BadElementSize,     // element size <= 0, subnormal or non-finite
    TooManyEquations,   // more than 32767 equations, or dofCount + 10 above 32767
    SolverBreakdown,    // a zero or non-finite alpha, rho or beta in the iteration
    NonFiniteResult,    // a non-finite displacement or stress
    BadLoad,            // a load so large (or not a number) that |F|^2 is not finite
    InconsistentModel,  // node, element or cell tables that do not fit together
};

struct AnalysisOutcome {
    AnalysisFailure failure = AnalysisFailure::None;
    bool converged = false;  // the iteration met its test
    int iterations = 0;      // iterations run

    bool completed() const { return failure == AnalysisFailure::None; }
    // Title "警告". For a failure, its reason; for a completed analysis whose iteration did
    // not converge, a warning that the results are unreliable; otherwise empty.
    Message message() const;
};

// Japanese text of a failure reason (empty for None).
std::string FailureText(AnalysisFailure failure);
// Japanese text for a completed analysis whose iteration did not meet its test.
std::string NotConvergedText();

// Runs one analysis on the node activity left by the last ActivateNodes: element stiffness,
// numbering (nodeDof, elementDof), assembly, loads, compression, ICCG, displacements,
// stresses, volume. On success it sets elementStiffness, system, dofCount, nodeDisp,
// cellStress, stressMax/Min/Avg and volume. On failure those are left exactly as they were
// (only nodeDof and elementDof may have been renumbered).
AnalysisOutcome RunAnalysis(ModelState& model);

}  // namespace vost
