#pragma once
// Direct solution of K x = F by a supernodal sparse Cholesky factorisation K = L L^T (the
// CHOLMOD library), eliminating the equations in a given fill-reducing order. The symbolic
// factorisation (elimination tree, supernodes, the pattern of L) depends only on the pattern
// of K and the order; it is kept and reused by the next solve whose matrix has the same
// pattern, as successive analyses of an optimisation mostly do.
#include <memory>
#include <vector>

#include "model/SolverArrays.h"

namespace vost {

class SparseCholesky {
  public:
    enum class Result {
        Solved,
        NotPositiveDefinite,  // a pivot was not positive: K is singular (a mechanism)
        OutOfMemory,          // the factor does not fit (or its size overflows)
    };

    SparseCholesky();
    ~SparseCholesky();
    SparseCholesky(const SparseCholesky&) = delete;
    SparseCholesky& operator=(const SparseCholesky&) = delete;

    // K from diagVal and the upper row lists of `system` (equations 1..n), F its loadVector;
    // the solution goes into dispVector. `order` holds the equations 1..n, each once, in the
    // order of elimination; it is read only when the pattern differs from the kept one.
    Result Solve(SolverArrays& system, const std::vector<Index>& order);

    // Hands back the kept factorisation; the next Solve starts from nothing.
    void Release();

    // Whether the last Solve took the kept symbolic factorisation.
    bool reusedAnalysis() const { return reused_; }
    // Entries of the last factor L (its fill), 0 before the first factorisation.
    double factorEntries() const;
    // Floating-point operations of one numeric factorisation, 0 before the first.
    double factorFlops() const;

  private:
    struct Library;
    std::unique_ptr<Library> lib_;
    bool reused_ = false;
};

}  // namespace vost
