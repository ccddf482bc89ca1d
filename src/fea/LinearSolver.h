#pragma once
// Which solver an analysis uses, and what a solver keeps from one analysis to the next.
//
// Up to kLargestIccgSystem equations the analysis solves with the incomplete-Cholesky
// conjugate gradients, exactly as it always has. Beyond, the iteration count of that
// solver grows with the mesh (about 1500 iterations at 400 000 equations), so larger systems
// go to a sparse direct Cholesky factorisation in a nested-dissection order. Either may be
// asked for explicitly, for comparisons.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fea/GridOrdering.h"
#include "fea/SparseCholesky.h"
#include "fea/SubdomainCholesky.h"
#include "model/Types.h"

namespace vost {

enum class SolverKind {
    Automatic,  // ICCG up to kLargestIccgSystem equations, the direct solver beyond
    Iccg,
    Large,
};

// The ICCG's 16-bit iteration counter runs to n + 10.
inline constexpr Index kLargestIccgSystem = kIntegerMax - 10;

// The solver that `requested` means for a system of `equations`.
SolverKind SolverFor(SolverKind requested, Index equations);

// "iccg", "large" or "auto", as vost-batch and the Python module name them.
std::string SolverName(SolverKind kind);
std::optional<SolverKind> SolverFromName(const std::string& name);

// Levels of the grid's dissection whose blocks the direct solver factorises side by side,
// leaving parts of a few thousand nodes: none for a small grid, which one factorisation
// handles best. They depend on the grid alone, never on the machine, so that a model gives
// the same result everywhere.
int SubdomainLevels(Index rows, Index cols);

// What the direct solver keeps between analyses: the grid's elimination order and its parts
// (while the grid's size holds) and the symbolic factorisations (while the matrix pattern
// holds). One context serves one model at a time; a context that sees another model only
// recomputes.
class SolverContext {
  public:
    SolverKind requested = SolverKind::Automatic;
    // Levels of parts for the direct solver instead of SubdomainLevels, for comparisons; 0
    // factorises the whole system at once.
    std::optional<int> partLevels;

    SparseCholesky& cholesky() { return cholesky_; }
    SubdomainCholesky& subdomains() { return subdomains_; }
    // The node order of a rows x cols grid, computed on first use for that size.
    const std::vector<Index>& NodeOrder(Index rows, Index cols);
    // The parts of that grid's nodes after `levels` levels of its dissection.
    const GridParts& NodeParts(Index rows, Index cols, int levels);

    // Which of the two direct solvers the next solve takes; the other hands back what it kept,
    // which on a large model is gigabytes (a context whose model changes size may go from one
    // to the other).
    void UseDirectSolver(bool inParts);
    // The direct solve of the last analysis: whether it reused the kept symbolic
    // factorisation, the entries of its factors and the operations of its factorisation.
    bool reusedAnalysis() const;
    double factorEntries() const;
    double factorFlops() const;

  private:
    SparseCholesky cholesky_;
    SubdomainCholesky subdomains_;
    bool lastInParts_ = false;
    Index orderRows_ = 0, orderCols_ = 0;
    std::vector<Index> nodeOrder_;
    Index partRows_ = 0, partCols_ = 0;
    int partLevels_ = -1;
    GridParts nodeParts_;
};

}  // namespace vost
