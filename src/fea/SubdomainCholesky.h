#pragma once
// Direct solution of K x = F for a grid cut into parts by lines of separator nodes, the parts
// factorised side by side.
//
// Each part's equations, bordered by the separator equations next to them, form a principal
// submatrix of K, which the CHOLMOD library factorises (supernodal), the interior first. The
// last block of that factor gives what the part leaves on its border (its Schur complement).
// Above the parts, the lines are eliminated as dense fronts (LAPACK and BLAS), each front
// taking what the parts and lines it cut off leave, as in multifrontal elimination.
//
// The parts, and the fronts of a level while there are enough of them, are factorised on as
// many threads as the process has cores, the BLAS on one thread each; the fronts of the
// levels above are cut into fixed tiles whose tasks are spread over the cores. The parts and
// tiles are fixed by the grid, and every sum is taken in the same order, so the solution does
// not depend on the number of cores or on which thread finishes first.
//
// What is kept between solves is what the sweeps need, no more: a part keeps its factor's
// values without the zeros CHOLMOD computes them with in its merged supernodes, a front only
// its factor's columns; what parts and fronts leave to the fronts above is packed and handed
// back once taken, and the fronts of the widest levels are eliminated a group at a time. A
// 1 024 x 1 024 grid so stays within 4 GB.
//
// The parts' symbolic factorisations are kept and reused by the next solve whose matrix has
// the same pattern and the same order.
#include <memory>
#include <vector>

#include "fea/SparseCholesky.h"
#include "model/SolverArrays.h"

namespace vost {

// The equations of a grid cut into parts by lines (GridParts, by equation): each equation in a
// part or on a line, and the line that cut off each part and each line (kSeparator for the
// last line). A line comes after the lines it cuts off.
struct EquationParts {
    std::vector<int> part;  // by equation (0-based): its part, kSeparator on a line
    std::vector<int> line;  // by equation: its line, kSeparator in a part
    std::vector<int> partParent, lineParent;

    bool operator==(const EquationParts&) const = default;
};

class SubdomainCholesky {
  public:
    using Result = SparseCholesky::Result;

    SubdomainCholesky();
    ~SubdomainCholesky();
    SubdomainCholesky(const SubdomainCholesky&) = delete;
    SubdomainCholesky& operator=(const SubdomainCholesky&) = delete;

    // K from diagVal and the upper row lists of `system` (equations 1..n), F its loadVector;
    // the solution goes into dispVector. `order` holds the equations 1..n in the order of
    // elimination, in which each part's equations come before the lines around it and each
    // line's after the lines it cuts off. No value of K may join two different parts.
    Result Solve(SolverArrays& system, const std::vector<Index>& order, const EquationParts& parts);

    // Hands back the kept plan and factors; the next Solve starts from nothing.
    void Release();

    // Whether the last Solve took the kept symbolic factorisations.
    bool reusedAnalysis() const { return reused_; }
    // Entries of the last factors (of the parts and of the separators), 0 before the first.
    double factorEntries() const;
    // Floating-point operations of one numeric factorisation, 0 before the first.
    double factorFlops() const;

  private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
    bool reused_ = false;
};

}  // namespace vost
