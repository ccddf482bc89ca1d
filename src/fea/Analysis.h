#pragma once
// The analysis pipeline: element stiffness and numbering, assembly into row lists, ICCG
// solve, displacements, stresses and volume, in that fixed order.
#include <string>
#include <vector>

#include "fea/LinearSolver.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr Double kSolverTolerance = 1e-6;
// Bound on the true relative residual |F - K x| / |F| of a solution that counts as converged.
// The iteration stops at 1e-6 on its recursively updated residual; for a structure that is
// held, the true one stays within a few times that (rounding of the recursion), while a
// mechanism that the pivot floor let "converge" leaves values near 1 or far above. Three
// orders of magnitude above the tolerance keeps every sound result on the right side with a
// wide margin and still flags any solution that does not carry its load.
inline constexpr Double kResidualBound = 1e-3;

// Why an analysis could not be completed. Each has its own text (FailureCode) so
// that the window can tell the user what to mend.
enum class AnalysisFailure {
    None,
    NoEquations,          // no free direction of an active node (e.g. no material at all)
    NoLoad,               // the load vector has norm 0: no load on a free direction
    BadMaterial,          // E <= 0, t <= 0, |nu| >= 1 or a non-finite material value
    BadElementSize,       // element size <= 0 or non-finite
    ElementSizeTooSmall,  // element size positive but subnormal: it has no exact half
    TooManyEquations,     // more equations than an Index holds
    SolverBreakdown,      // a zero or non-finite alpha, rho or beta in the iteration
    NonFiniteResult,      // a non-finite displacement or stress
    BadLoad,              // a load so large (or not a number) that |F|^2 is not finite
    InconsistentModel,    // node, element or cell tables that do not fit together
    MaterialOutOfRange,   // the iteration broke down on a stiffness scale E t far from 1
    LoadOutOfRange,       // loads so small that |F|^2 underflows, or that break the iteration
    OutOfMemory,          // the solver's arrays or factor do not fit into memory
};

struct AnalysisOutcome {
    AnalysisFailure failure = AnalysisFailure::None;
    // The iteration met its test and the solution's true residual is within kResidualBound.
    bool converged = false;
    int iterations = 0;                    // iterations run; 0 for the direct solver
    SolverKind solver = SolverKind::Iccg;  // the solver that ran
    double residual = 0.0;  // |F - K x| / |F| of the solution, once the solve has finished
    int unheldCells = 0;    // material cells of parts that no support holds (FindUnheldCells)

    bool completed() const { return failure == AnalysisFailure::None; }
    // A result to be trusted: completed, converged, and every part held by a support. Loose
    // cells make a converged solve unreliable too: their rigid-body motion is not fixed by
    // anything, so their displacements and stresses, and what the rule does with them, are
    // arbitrary.
    bool reliable() const { return completed() && converged && unheldCells == 0; }
    // Title "警告". For a failure, its reason; for a completed analysis that is not reliable,
    // what is wrong (not converged, the count of loose cells); otherwise empty.
    Message message() const;
};

// The catalog's code of a failure reason (Verbatim for None).
MessageCode FailureCode(AnalysisFailure failure);
// Japanese text of a failure reason (empty for None).
std::string FailureText(AnalysisFailure failure);
// The one Japanese text for a completed analysis that did not converge.
std::string NotConvergedText();
// The Japanese text for `count` (> 0) material cells that no support holds.
std::string UnheldCellsText(int count);
Phrase UnheldCellsPhrase(int count);
// What a completed but unreliable analysis tells the user: NotConvergedText when it did not
// converge, then UnheldCellsText when it has loose cells; empty for a reliable one.
std::string UnreliableText(const AnalysisOutcome& outcome);
// The same as lines of the catalog: not converged, then the loose cells.
std::vector<Phrase> UnreliablePhrases(const AnalysisOutcome& outcome);

// Runs one analysis on the node activity left by the last ActivateNodes: element stiffness,
// numbering (nodeDof, elementDof), assembly, loads, compression, the solver that `context`
// asks for (SolverFor; automatic without a context), displacements, stresses, volume, then
// the true residual and the loose parts. A context kept from one analysis to the next lets the
// direct solver reuse its order and symbolic factorisation. On success it sets
// elementStiffness, system, dofCount, nodeDisp, cellStress, cellUnheld, stressMax/Min/Avg and
// volume. On failure those are left exactly as they were (only nodeDof and elementDof may have
// been renumbered). Neither check changes a number of the results.
AnalysisOutcome RunAnalysis(ModelState& model, SolverContext* context = nullptr);

}  // namespace vost
