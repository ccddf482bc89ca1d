#include "fea/SparseCholesky.h"

#include <cholmod.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "fea/SolverThreads.h"

namespace vost {

struct SparseCholesky::Library {
    cholmod_common common{};
    cholmod_factor* factor = nullptr;
    // Column pointers and row indices of the matrix the factor was analysed for.
    std::vector<int> keptColumns, keptRows;

    Library() {
        cholmod_start(&common);
        common.print = 0;  // failures are reported through the result, never printed
        common.supernodal = CHOLMOD_SUPERNODAL;
        common.nmethods = 1;
        common.method[0].ordering = CHOLMOD_GIVEN;
        common.postorder = 1;
    }
    ~Library() {
        cholmod_free_factor(&factor, &common);
        cholmod_finish(&common);
    }

    bool SamePattern(const cholmod_sparse& a) const {
        const auto n = static_cast<std::size_t>(a.ncol);
        const int* p = static_cast<const int*>(a.p);
        const int* i = static_cast<const int*>(a.i);
        const auto nnz = static_cast<std::size_t>(p[n]);
        return factor != nullptr && keptColumns.size() == n + 1 && keptRows.size() == nnz &&
               std::equal(p, p + n + 1, keptColumns.begin()) &&
               std::equal(i, i + nnz, keptRows.begin());
    }

    void KeepPattern(const cholmod_sparse& a) {
        const auto n = static_cast<std::size_t>(a.ncol);
        const int* p = static_cast<const int*>(a.p);
        const int* i = static_cast<const int*>(a.i);
        keptColumns.assign(p, p + n + 1);
        keptRows.assign(i, i + static_cast<std::size_t>(p[n]));
    }

    void Forget() {
        cholmod_free_factor(&factor, &common);
        keptColumns.clear();
        keptRows.clear();
    }
};

namespace {

// The lower triangle of K by columns (CHOLMOD's symmetric storage, stype -1): column i holds
// the diagonal and then the upper entries of row i, which are exactly the lower entries of
// column i, already ascending. Indices 0-based.
cholmod_sparse* LowerTriangle(const SolverArrays& sys, cholmod_common& common) {
    const int n = sys.n;
    std::size_t nnz = 0;
    for (int i = 1; i <= n; ++i) {
        nnz += 1 + static_cast<std::size_t>(sys.upperCount[static_cast<std::size_t>(i)]);
    }
    cholmod_sparse* a =
        cholmod_allocate_sparse(static_cast<std::size_t>(n), static_cast<std::size_t>(n), nnz, 1, 1,
                                -1, CHOLMOD_REAL, &common);
    if (a == nullptr) {
        return nullptr;
    }
    int* p = static_cast<int*>(a->p);
    int* rows = static_cast<int*>(a->i);
    double* x = static_cast<double*>(a->x);
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        p[i - 1] = k;
        rows[k] = i - 1;
        x[k] = sys.diagVal[static_cast<std::size_t>(i)];
        ++k;
        const int count = sys.upperCount[static_cast<std::size_t>(i)];
        for (int s = 1; s <= count; ++s) {
            rows[k] = sys.upperCol[Slot(s, i)] - 1;
            x[k] = sys.upperVal[Slot(s, i)];
            ++k;
        }
    }
    p[n] = k;
    return a;
}

}  // namespace

SparseCholesky::SparseCholesky() : lib_(std::make_unique<Library>()) {}
SparseCholesky::~SparseCholesky() = default;

double SparseCholesky::factorEntries() const {
    if (lib_->factor == nullptr) {
        return 0.0;
    }
    return lib_->common.lnz;
}

SparseCholesky::Result SparseCholesky::Solve(SolverArrays& sys, const std::vector<Index>& order) {
    SettleSolverThreads();
    cholmod_common& c = lib_->common;
    const int n = sys.n;
    reused_ = false;
    cholmod_sparse* a = LowerTriangle(sys, c);
    if (a == nullptr) {
        return Result::OutOfMemory;
    }
    if (lib_->SamePattern(*a)) {
        reused_ = true;
    } else {
        lib_->Forget();
        std::vector<int> perm(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            perm[static_cast<std::size_t>(k)] = order[static_cast<std::size_t>(k)] - 1;
        }
        lib_->factor = cholmod_analyze_p(a, perm.data(), nullptr, 0, &c);
        if (lib_->factor == nullptr) {
            cholmod_free_sparse(&a, &c);
            return Result::OutOfMemory;
        }
        lib_->KeepPattern(*a);
    }
    cholmod_factorize(a, lib_->factor, &c);
    cholmod_free_sparse(&a, &c);
    if (c.status == CHOLMOD_NOT_POSDEF) {
        return Result::NotPositiveDefinite;
    }
    if (c.status < CHOLMOD_OK) {
        lib_->Forget();
        return Result::OutOfMemory;
    }

    cholmod_dense* b = cholmod_allocate_dense(static_cast<std::size_t>(n), 1,
                                              static_cast<std::size_t>(n), CHOLMOD_REAL, &c);
    if (b == nullptr) {
        return Result::OutOfMemory;
    }
    std::memcpy(b->x, sys.loadVector.data() + 1, static_cast<std::size_t>(n) * sizeof(double));
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, lib_->factor, b, &c);
    cholmod_free_dense(&b, &c);
    if (x == nullptr) {
        return Result::OutOfMemory;
    }
    std::memcpy(sys.dispVector.data() + 1, x->x, static_cast<std::size_t>(n) * sizeof(double));
    cholmod_free_dense(&x, &c);
    return Result::Solved;
}

}  // namespace vost
