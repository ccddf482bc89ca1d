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

#include "fea/SparseCholesky.h"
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

// What the direct solver keeps between analyses: the grid's elimination order (while the
// grid's size holds) and the symbolic factorisation (while the matrix pattern holds). One
// context serves one model at a time; a context that sees another model only recomputes.
class SolverContext {
  public:
    SolverKind requested = SolverKind::Automatic;

    SparseCholesky& cholesky() { return cholesky_; }
    // The node order of a rows x cols grid, computed on first use for that size.
    const std::vector<Index>& NodeOrder(Index rows, Index cols);

  private:
    SparseCholesky cholesky_;
    Index orderRows_ = 0, orderCols_ = 0;
    std::vector<Index> nodeOrder_;
};

}  // namespace vost
