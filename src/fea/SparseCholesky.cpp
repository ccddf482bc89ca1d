#include "fea/SparseCholesky.h"

#include <cholmod.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "fea/SolverThreads.h"

namespace vost {

namespace {

// The upper triangle of P K P^T by columns (CHOLMOD's symmetric storage, stype 1), equation
// i eliminated at position place[i - 1] (0-based). Entry (i, j) of K goes to column max(place i,
// place j); each column's rows ascend. In this form, factorised in its own order, the library works
// on the matrix as it is instead of on a permuted copy.
cholmod_sparse* PermutedUpper(const SolverArrays& sys, const std::vector<int>& place,
                              cholmod_common& common) {
    const int n = sys.n;
    const auto columns = static_cast<std::size_t>(n);
    std::vector<int> count(columns + 1, 0);
    std::size_t nnz = 0;
    for (int i = 1; i <= n; ++i) {
        const int pi = place[static_cast<std::size_t>(i - 1)];
        ++count[static_cast<std::size_t>(pi)];
        const int entries = sys.upperCount[static_cast<std::size_t>(i)];
        for (int s = 1; s <= entries; ++s) {
            const int pj = place[static_cast<std::size_t>(sys.upperCol[Slot(s, i)] - 1)];
            ++count[static_cast<std::size_t>(std::max(pi, pj))];
        }
        nnz += 1 + static_cast<std::size_t>(entries);
    }
    cholmod_sparse* a =
        cholmod_allocate_sparse(columns, columns, nnz, 1, 1, 1, CHOLMOD_REAL, &common);
    if (a == nullptr) {
        return nullptr;
    }
    int* p = static_cast<int*>(a->p);
    int* rows = static_cast<int*>(a->i);
    double* x = static_cast<double*>(a->x);
    p[0] = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        p[c + 1] = p[c] + count[c];
        count[c] = p[c];  // from here on: the next free place of column c
    }
    const auto put = [&](int row, int column, double value) {
        const int k = count[static_cast<std::size_t>(column)]++;
        rows[k] = row;
        x[k] = value;
    };
    for (int i = 1; i <= n; ++i) {
        const int pi = place[static_cast<std::size_t>(i - 1)];
        put(pi, pi, sys.diagVal[static_cast<std::size_t>(i)]);
        const int entries = sys.upperCount[static_cast<std::size_t>(i)];
        for (int s = 1; s <= entries; ++s) {
            const int pj = place[static_cast<std::size_t>(sys.upperCol[Slot(s, i)] - 1)];
            put(std::min(pi, pj), std::max(pi, pj), sys.upperVal[Slot(s, i)]);
        }
    }
    // A column holds a dozen entries: sorting them in place is cheap.
    for (std::size_t c = 0; c < columns; ++c) {
        for (int k = p[c] + 1; k < p[c + 1]; ++k) {
            const int row = rows[k];
            const double value = x[k];
            int t = k;
            for (; t > p[c] && rows[t - 1] > row; --t) {
                rows[t] = rows[t - 1];
                x[t] = x[t - 1];
            }
            rows[t] = row;
            x[t] = value;
        }
    }
    return a;
}

std::vector<int> Inverse(const std::vector<int>& perm) {
    std::vector<int> place(perm.size());
    for (std::size_t r = 0; r < perm.size(); ++r) {
        place[static_cast<std::size_t>(perm[r])] = static_cast<int>(r);
    }
    return place;
}

}  // namespace

struct SparseCholesky::Library {
    cholmod_common common{};
    cholmod_factor* factor = nullptr;
    // The elimination order of the factor (0-based equations) and its inverse.
    std::vector<int> perm, place;
    // Column pointers and row indices of the permuted matrix the factor was analysed for.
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
        perm.clear();
        place.clear();
        keptColumns.clear();
        keptRows.clear();
    }

    // The symbolic factorisation of K in the equation order `order` (1-based), which the
    // library refines by a postorder of the elimination tree. The factor is then made the
    // factor of P K P^T in the refined order itself (its permutation the identity), so that
    // each numeric factorisation takes the permuted matrix as it is. False when out of memory.
    bool Analyse(const SolverArrays& sys, const std::vector<Index>& order) {
        Forget();
        const auto n = static_cast<std::size_t>(sys.n);
        std::vector<int> given(n);
        for (std::size_t k = 0; k < n; ++k) {
            given[k] = order[k] - 1;
        }
        std::vector<int> identity(n);
        for (std::size_t k = 0; k < n; ++k) {
            identity[k] = static_cast<int>(k);
        }
        cholmod_sparse* a = PermutedUpper(sys, identity, common);
        if (a == nullptr) {
            return false;
        }
        factor = cholmod_analyze_p(a, given.data(), nullptr, 0, &common);
        cholmod_free_sparse(&a, &common);
        if (factor == nullptr) {
            return false;
        }
        const int* refined = static_cast<const int*>(factor->Perm);
        perm.assign(refined, refined + n);
        place = Inverse(perm);
        int* own = static_cast<int*>(factor->Perm);
        std::copy(identity.begin(), identity.end(), own);
        factor->ordering = CHOLMOD_NATURAL;
        return true;
    }
};

SparseCholesky::SparseCholesky() : lib_(std::make_unique<Library>()) {}
SparseCholesky::~SparseCholesky() = default;

void SparseCholesky::Release() {
    cholmod_free_factor(&lib_->factor, &lib_->common);
    lib_->perm = {};
    lib_->place = {};
    lib_->keptColumns = {};
    lib_->keptRows = {};
    reused_ = false;
}

double SparseCholesky::factorEntries() const {
    if (lib_->factor == nullptr) {
        return 0.0;
    }
    return lib_->common.lnz;
}

double SparseCholesky::factorFlops() const {
    if (lib_->factor == nullptr) {
        return 0.0;
    }
    return lib_->common.fl;
}

SparseCholesky::Result SparseCholesky::Solve(SolverArrays& sys, const std::vector<Index>& order) {
    SettleSolverThreads();
    Library& lib = *lib_;
    cholmod_common& c = lib.common;
    const auto n = static_cast<std::size_t>(sys.n);
    reused_ = false;
    cholmod_sparse* a = nullptr;
    if (lib.factor != nullptr && lib.perm.size() == n) {
        a = PermutedUpper(sys, lib.place, c);
        if (a == nullptr) {
            return Result::OutOfMemory;
        }
        reused_ = lib.SamePattern(*a);
    }
    if (!reused_) {
        cholmod_free_sparse(&a, &c);
        if (!lib.Analyse(sys, order)) {
            lib.Forget();
            return Result::OutOfMemory;
        }
        a = PermutedUpper(sys, lib.place, c);
        if (a == nullptr) {
            return Result::OutOfMemory;
        }
        lib.KeepPattern(*a);
    }
    cholmod_factorize(a, lib.factor, &c);
    cholmod_free_sparse(&a, &c);
    if (c.status == CHOLMOD_NOT_POSDEF) {
        return Result::NotPositiveDefinite;
    }
    if (c.status < CHOLMOD_OK) {
        lib.Forget();
        return Result::OutOfMemory;
    }

    cholmod_dense* b = cholmod_allocate_dense(n, 1, n, CHOLMOD_REAL, &c);
    if (b == nullptr) {
        return Result::OutOfMemory;
    }
    double* load = static_cast<double*>(b->x);
    for (std::size_t r = 0; r < n; ++r) {
        load[r] = sys.loadVector[static_cast<std::size_t>(lib.perm[r]) + 1];
    }
    cholmod_dense* x = cholmod_solve(CHOLMOD_A, lib.factor, b, &c);
    cholmod_free_dense(&b, &c);
    if (x == nullptr) {
        return Result::OutOfMemory;
    }
    const double* solution = static_cast<const double*>(x->x);
    for (std::size_t r = 0; r < n; ++r) {
        sys.dispVector[static_cast<std::size_t>(lib.perm[r]) + 1] = solution[r];
    }
    cholmod_free_dense(&x, &c);
    return Result::Solved;
}

}  // namespace vost
