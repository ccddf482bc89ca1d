#include "fea/SubdomainCholesky.h"

#include <cblas.h>
#include <cholmod.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "fea/CompactFactor.h"
#include "fea/GridOrdering.h"
#include "fea/SolverThreads.h"

// LAPACK's Cholesky factorisation of a dense matrix (the length is that of `uplo`, which
// Fortran passes hidden).
extern "C" void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info,
                        std::size_t uploLength);

namespace vost {

namespace {

// Where a value of K lies in the system arrays: slot s of the upper lists, or, from the
// plan's `diagonal` on, the diagonal of equation s - diagonal.
using Source = std::uint32_t;

// The upper triangle of a symmetric matrix by columns, each entry naming its value in K.
struct Pattern {
    std::vector<int> start;  // columns + 1
    std::vector<int> rows;
    std::vector<Source> source;
};

// An entry of a matrix under construction: row, column, where its value lies.
struct Entry {
    int row, column;
    Source source;
};

// Columns by counting, then rows ascending within each column.
Pattern PatternOf(std::vector<Entry>& entries, int columns) {
    Pattern p;
    p.start.assign(static_cast<std::size_t>(columns) + 1, 0);
    for (const Entry& e : entries) {
        ++p.start[static_cast<std::size_t>(e.column) + 1];
    }
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        p.start[c + 1] += p.start[c];
    }
    std::vector<int> next(p.start.begin(), p.start.end() - 1);
    std::vector<Entry> sorted(entries.size());
    for (const Entry& e : entries) {
        sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(e.column)]++)] = e;
    }
    entries.clear();
    entries.shrink_to_fit();
    p.rows.resize(sorted.size());
    p.source.resize(sorted.size());
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        const auto first = sorted.begin() + p.start[c];
        const auto last = sorted.begin() + p.start[c + 1];
        std::sort(first, last, [](const Entry& a, const Entry& b) { return a.row < b.row; });
    }
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        p.rows[k] = sorted[k].row;
        p.source[k] = sorted[k].source;
    }
    return p;
}

double ValueAt(const SolverArrays& sys, Source source, Source diagonal) {
    return source >= diagonal ? sys.diagVal[source - diagonal] : sys.upperVal[source];
}

// The pattern of a symmetric matrix in CHOLMOD's upper storage (stype 1), without values.
cholmod_sparse* AllocateUpper(const Pattern& p, cholmod_common& common) {
    const auto columns = p.start.size() - 1;
    cholmod_sparse* a =
        cholmod_allocate_sparse(columns, columns, p.rows.size(), 1, 1, 1, CHOLMOD_PATTERN, &common);
    if (a != nullptr) {
        std::copy(p.start.begin(), p.start.end(), static_cast<int*>(a->p));
        std::copy(p.rows.begin(), p.rows.end(), static_cast<int*>(a->i));
    }
    return a;
}

// CHOLMOD set up for a supernodal factor of a part's matrix in the order it is given, which
// keeps the border last.
void StartLibrary(cholmod_common& common) {
    cholmod_start(&common);
    common.print = 0;  // failures are reported through the result, never printed
    common.supernodal = CHOLMOD_SUPERNODAL;
    common.nmethods = 1;
    common.method[0].ordering = CHOLMOD_NATURAL;
    common.postorder = 0;
    // Supernodes merged more freely than by default. A part's supernodes are small, and
    // every BLAS call takes a lock that the BLAS shares between all threads: with the parts
    // on every core, fewer and larger dense updates, some of them on zeros, run several
    // times faster than many small ones (at the price of a larger factor).
    common.nrelax[0] = 32;
    common.nrelax[1] = 128;
    common.nrelax[2] = 256;
    common.zrelax[0] = 0.9;
    common.zrelax[1] = 0.3;
    common.zrelax[2] = 0.15;
}

// Dense values that are not set when they are made, so that threads can each fill a share.
// They are mapped from the system and handed back to it when released: blocks of many sizes
// come and go while the fronts grow, and a heap would keep what they leave.
class DenseBlock {
  public:
    DenseBlock() = default;
    ~DenseBlock() { Release(); }
    DenseBlock(DenseBlock&& other) noexcept { *this = std::move(other); }
    DenseBlock& operator=(DenseBlock&& other) noexcept {
        if (this != &other) {
            Release();
            std::swap(values_, other.values_);
            std::swap(capacity_, other.capacity_);
            std::swap(size_, other.size_);
        }
        return *this;
    }

    // Throws std::bad_alloc when the system has no room.
    double* Reserve(std::size_t count) {
        if (count > capacity_) {
            Release();  // the old block goes first: the peak holds one of them
            void* p = mmap(nullptr, count * sizeof(double), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                throw std::bad_alloc();
            }
            // Large pages where the system allows them on request: a front is filled once per
            // factorisation, and small pages would cost a fault each.
            madvise(p, count * sizeof(double), MADV_HUGEPAGE);
            values_ = static_cast<double*>(p);
            capacity_ = count;
        }
        size_ = count;
        return values_;
    }
    // The first `count` values kept in place, the rest handed back.
    void Shrink(std::size_t count) {
        if (count == 0) {
            Release();
            return;
        }
        if (count < capacity_) {
            if (mremap(values_, capacity_ * sizeof(double), count * sizeof(double), 0) ==
                MAP_FAILED) {
                return;  // shrinking in place cannot fail; if it did, the block stays whole
            }
            capacity_ = count;
        }
        size_ = std::min(size_, count);
    }
    void Release() {
        if (values_ != nullptr) {
            munmap(values_, capacity_ * sizeof(double));
        }
        values_ = nullptr;
        capacity_ = size_ = 0;
    }
    double* data() { return values_; }
    const double* data() const { return values_; }
    std::size_t size() const { return size_; }

  private:
    double* values_ = nullptr;
    std::size_t capacity_ = 0, size_ = 0;
};

// The symbolic factorisation and the matrix, kept while the pattern holds, and the values of
// the last numeric factorisation, compact.
//
// CHOLMOD computes the values in the dense blocks of the merged supernodes, nearly twice what
// the factor holds that is not zero. Those blocks, and the matrix's values, are work space of
// the thread that factorises, lent to CHOLMOD's matrix and factor for the time (CHOLMOD fills
// a factor it finds numeric in place), and only the compact values are kept.
struct Factor {
    cholmod_common common{};
    cholmod_sparse* matrix = nullptr;  // a pattern but while it holds lent values
    cholmod_factor* factor = nullptr;  // symbolic but while it holds lent values
    CompactFactor kept;

    Factor() { StartLibrary(common); }
    ~Factor() {
        TakeBack();
        cholmod_free_factor(&factor, &common);
        cholmod_free_sparse(&matrix, &common);
        cholmod_finish(&common);
    }
    Factor(const Factor&) = delete;
    Factor& operator=(const Factor&) = delete;

    // False when out of memory.
    bool Analyse(const Pattern& p) {
        matrix = AllocateUpper(p, common);
        if (matrix == nullptr) {
            return false;
        }
        factor = cholmod_analyze(matrix, &common);
        return factor != nullptr;
    }

    // Room for the matrix's values, in `space` until TakeBack.
    double* LendMatrixValues(DenseBlock& space) {
        matrix->x = space.Reserve(matrix->nzmax);
        matrix->xtype = CHOLMOD_REAL;
        matrix->dtype = CHOLMOD_DOUBLE;
        return static_cast<double*>(matrix->x);
    }

    // Factorises with the factor's values in `space` (until Keep).
    SparseCholesky::Result Factorise(DenseBlock& space) {
        factor->x = space.Reserve(factor->xsize);
        factor->xtype = CHOLMOD_REAL;
        factor->dtype = CHOLMOD_DOUBLE;
        cholmod_factorize(matrix, factor, &common);
        const int status = common.status;
        // The library's work space, sized for this part, would stay with every part until the
        // next factorisation: hundreds of them on the largest grids.
        cholmod_free_work(&common);
        if (status == CHOLMOD_NOT_POSDEF) {
            return SparseCholesky::Result::NotPositiveDefinite;
        }
        if (status < CHOLMOD_OK) {
            return SparseCholesky::Result::OutOfMemory;
        }
        return SparseCholesky::Result::Solved;
    }

    // The values just computed kept compact, the lent space handed back.
    void Keep() {
        kept.Take(static_cast<int>(factor->n), [&](auto f) {
            EachSupernode(
                false, [&](const double* values, const int* rows, int count, int first, int width) {
                    f(Supernode{values, rows, count, first, width});
                });
        });
        TakeBack();
    }

    // The factor symbolic and the matrix a pattern again, the lent values no longer theirs.
    void TakeBack() {
        if (factor != nullptr && factor->x != nullptr) {
            factor->x = nullptr;
            factor->xtype = CHOLMOD_PATTERN;
        }
        if (matrix != nullptr && matrix->x != nullptr) {
            matrix->x = nullptr;
            matrix->xtype = CHOLMOD_PATTERN;
        }
    }

    // The matrix's lent values, and where they lie: by columns from start[c], in rows[k].
    const double* values() const { return static_cast<const double*>(matrix->x); }
    const int* start() const { return static_cast<const int*>(matrix->p); }
    const int* rows() const { return static_cast<const int*>(matrix->i); }

    // f(values, rows, count, first, width) for each supernode of L, in order or in reverse:
    // its columns first..first + width - 1, stored by columns from the diagonal block down,
    // and the `count` rows each of them holds.
    template <class F>
    void EachSupernode(bool reverse, F f) const {
        const int* super = static_cast<const int*>(factor->super);
        const int* pi = static_cast<const int*>(factor->pi);
        const int* px = static_cast<const int*>(factor->px);
        const int* s = static_cast<const int*>(factor->s);
        const double* x = static_cast<const double*>(factor->x);
        const auto count = static_cast<std::ptrdiff_t>(factor->nsuper);
        for (std::ptrdiff_t k = 0; k < count; ++k) {
            const std::ptrdiff_t sn = reverse ? count - 1 - k : k;
            f(x + px[sn], s + pi[sn], pi[sn + 1] - pi[sn], super[sn], super[sn + 1] - super[sn]);
        }
    }

    // f(c, values, rows, count) for each column first + c of L from `first` on: its `count`
    // entries on and below the diagonal and their rows.
    template <class F>
    void EachTrailingColumn(int first, F f) const {
        EachSupernode(
            false, [&](const double* values, const int* rows, int count, int start, int width) {
                for (int j = std::max(0, first - start); j < width; ++j) {
                    // the entries above the diagonal are not L's
                    f(start + j - first, values + static_cast<std::ptrdiff_t>(j) * count + j,
                      rows + j, count - j);
                }
            });
    }

    // The columns from `first` on of the factor L, as a dense lower triangle (column-major),
    // zeros above it.
    void TrailingBlock(int first, std::vector<double>& block) const {
        const auto size = static_cast<std::size_t>(static_cast<int>(factor->n) - first);
        block.assign(size * size, 0.0);
        EachTrailingColumn(first, [&](int c, const double* values, const int* rows, int count) {
            double* target = block.data() + static_cast<std::size_t>(c) * size;
            for (int r = 0; r < count; ++r) {
                target[rows[r] - first] = values[r];
            }
        });
    }

    double entries() const { return static_cast<double>(kept.entries()); }
    double flops() const { return factor != nullptr ? common.fl : 0.0; }
};

// One part of the grid: its interior equations and the separator equations on its border.
struct Subdomain {
    std::vector<int> equations;  // 0-based, in elimination order
    std::vector<int> border;     // separator places, ascending
    Pattern pattern;             // the bordered matrix, the interior first (its sources kept)
    Factor factor;
    // What the part leaves on its border, -K_bi K_ii^-1 K_ib.
    DenseBlock contribution;         // lower triangle, packed
    std::vector<int> above;          // the border's places in the front above
    std::vector<double> forward;     // L^-1 [F_i; 0] of the last solve
    std::vector<double> borderLoad;  // K_bi K_ii^-1 F_i, negated

    int interior() const { return static_cast<int>(equations.size()); }
    int borderSize() const { return static_cast<int>(border.size()); }
};

// A line of separator equations: a dense front of the elimination above the parts. It takes
// what its parts and lines below leave, eliminates its own equations and leaves the rest to
// the line above.
struct Front {
    std::vector<int> pivots;  // separator places of its own equations, ascending
    std::vector<int> border;  // separator places of later lines it couples to, ascending
    std::vector<int> childParts, childLines;
    // The values of K this front takes: where each goes (row + column * size()) and where it
    // lies, in ascending places.
    struct Value {
        std::size_t at;
        Source source;
    };
    std::vector<Value> values;
    std::vector<int> above;  // the border's places in the front above
    // [L11; L21], size() x pivots by columns: the first columns of the front it was
    // eliminated in, the rest handed back.
    DenseBlock factor;
    DenseBlock contribution;  // border x border: its lower triangle, packed

    int pivotCount() const { return static_cast<int>(pivots.size()); }
    int size() const { return static_cast<int>(pivots.size() + border.size()); }
    // The place of separator place s among pivots and border, -1 outside them.
    int Local(int s) const {
        const auto p = std::lower_bound(pivots.begin(), pivots.end(), s);
        if (p != pivots.end() && *p == s) {
            return static_cast<int>(p - pivots.begin());
        }
        const auto b = std::lower_bound(border.begin(), border.end(), s);
        if (b != border.end() && *b == s) {
            return pivotCount() + static_cast<int>(b - border.begin());
        }
        return -1;
    }
};

// Runs work(0..count - 1, slot), the first failure kept.
template <class Work>
SparseCholesky::Result EachOf(int count, Work work) {
    std::vector<SparseCholesky::Result> results(static_cast<std::size_t>(count),
                                                SparseCholesky::Result::Solved);
    ForEachOnCores(count,
                   [&](int p, int slot) { results[static_cast<std::size_t>(p)] = work(p, slot); });
    for (const auto r : results) {
        if (r != SparseCholesky::Result::Solved) {
            return r;
        }
    }
    return SparseCholesky::Result::Solved;
}

// Where column c of a packed lower triangle of order g starts: its columns one after the
// other, each from its diagonal down.
std::size_t PackedColumn(std::size_t c, std::size_t g) {
    return c * g - c * (c - 1) / 2;
}

// Adds to columns first..last - 1 of a front of size f (column-major) the packed lower
// triangle `block` of what a part or line below leaves, whose places in the front are `above`
// (ascending): the extend-add of multifrontal elimination, a share of it.
void ExtendAdd(const double* block, const std::vector<int>& above, int first, int last, int f,
               double* front) {
    const auto g = above.size();
    const auto from = static_cast<std::size_t>(std::lower_bound(above.begin(), above.end(), first) -
                                               above.begin());
    const auto to = static_cast<std::size_t>(std::lower_bound(above.begin(), above.end(), last) -
                                             above.begin());
    for (std::size_t c = from; c < to; ++c) {
        const double* column = block + PackedColumn(c, g) - c;  // indexed by row
        double* target = front + static_cast<std::size_t>(above[c]) * static_cast<std::size_t>(f);
        for (std::size_t r = c; r < g; ++r) {
            target[above[r]] += column[r];
        }
    }
}

// Rows or columns a tile of a front's dense work: small enough to spread a front over the
// cores, large enough for the BLAS to run at speed.
constexpr int kTile = 192;

// The steps of each pivot tile of a front's elimination.
enum class Phase { Factor, Solve, Update };

// The partial Cholesky factorisation of a front of size f (column-major, lower triangle)
// whose first k columns are its pivots: L11 L11^T = A11, L21 = A21 L11^-T and
// A22 -= L21 L21^T, right-looking over fixed tiles. Tile edges fall every kTile rows among
// the pivots and again from k on, so that a tile is all pivots or all border. For each pivot
// tile, the tasks of a phase are independent single-threaded BLAS calls that may run side by
// side; which calls a front makes is fixed by f and k alone, so it comes out the same on any
// number of cores (a threaded BLAS rounds its triangular solves differently for each number
// of threads).
class TiledElimination {
  public:
    TiledElimination(double* a, int f, int k) : a_(a), f_(f), panels_((k + kTile - 1) / kTile) {
        for (int e = 0; e < k; e += kTile) {
            edges_.push_back(e);
        }
        for (int e = k; e < f; e += kTile) {
            edges_.push_back(e);
        }
        edges_.push_back(f);
    }

    int panels() const { return panels_; }

    int Tasks(int panel, Phase phase) const {
        const int after = tiles() - panel - 1;
        switch (phase) {
            case Phase::Factor:
                return 1;
            case Phase::Solve:
                return after;
            case Phase::Update:
                return after * (after + 1) / 2;
        }
        return 0;
    }

    // False when the pivot block is not positive definite.
    bool Run(int panel, Phase phase, int task) const {
        switch (phase) {
            case Phase::Factor:
                return FactorDiagonal(panel);
            case Phase::Solve:
                SolveBelow(panel, panel + 1 + task);
                return true;
            case Phase::Update:
                UpdateTrailing(panel, task);
                return true;
        }
        return true;
    }

    // Every task of every phase in turn, on the calling thread.
    bool RunAll() const {
        for (int j = 0; j < panels_; ++j) {
            for (const Phase phase : {Phase::Factor, Phase::Solve, Phase::Update}) {
                for (int t = 0; t < Tasks(j, phase); ++t) {
                    if (!Run(j, phase, t)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

  private:
    int tiles() const { return static_cast<int>(edges_.size()) - 1; }
    int first(int tile) const { return edges_[static_cast<std::size_t>(tile)]; }
    int width(int tile) const { return first(tile + 1) - first(tile); }
    double* at(int row, int column) const {
        return a_ + static_cast<std::ptrdiff_t>(column) * f_ + row;
    }

    bool FactorDiagonal(int j) const {
        const int n = width(j);
        int info = 0;
        dpotrf_("L", &n, at(first(j), first(j)), &f_, &info, 1);
        if (info < 0) {
            throw std::logic_error("dense Cholesky factorisation called wrongly");
        }
        return info == 0;
    }

    void SolveBelow(int j, int i) const {
        cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasTrans, CblasNonUnit, width(i),
                    width(j), 1.0, at(first(j), first(j)), f_, at(first(i), first(j)), f_);
    }

    // Task t of panel j: tile (i, l) of the trailing matrix, l <= i, by columns.
    void UpdateTrailing(int j, int t) const {
        int l = j + 1;
        while (t >= tiles() - l) {
            t -= tiles() - l;
            ++l;
        }
        const int i = l + t;
        const double* left = at(first(i), first(j));
        const double* right = at(first(l), first(j));
        double* target = at(first(i), first(l));
        if (i == l) {
            cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, width(i), width(j), -1.0, left, f_,
                        1.0, target, f_);
        } else {
            cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, width(i), width(l), width(j), -1.0,
                        left, f_, right, f_, 1.0, target, f_);
        }
    }

    double* a_;
    int f_;
    int panels_;
    std::vector<int> edges_;
};

}  // namespace

struct SubdomainCholesky::Plan {
    int n = 0;
    Source diagonal = 0;
    // What the plan was made for.
    std::vector<Integer> keptCount;
    std::vector<Index> keptColumns, keptOrder;
    EquationParts keptParts;

    std::vector<std::unique_ptr<Subdomain>> parts;
    std::vector<Front> fronts;            // by line: a line's lines below come before it
    std::vector<int> place;               // by equation: its place in its part, or among separators
    std::vector<int> separators;          // the separator equations by place (0-based), in order
    std::vector<std::vector<int>> waves;  // fronts that may be factorised side by side
    // Dense work space of each thread while it factorises parts: the matrix's values and the
    // factor's as CHOLMOD computes them, the factor's trailing block and what the part leaves,
    // unpacked.
    struct PartSpace {
        DenseBlock matrix, factor;
        std::vector<double> trailing, contribution;
    };
    std::vector<PartSpace> partSpace;

    bool Fits(const SolverArrays& sys, const std::vector<Index>& order,
              const EquationParts& tree) const {
        const auto slots = (static_cast<std::size_t>(sys.n) + 1) * kRowCapacity;
        return n == sys.n && keptOrder == order && keptParts == tree &&
               std::equal(keptCount.begin(), keptCount.end(), sys.upperCount.begin(),
                          sys.upperCount.begin() + sys.n + 1) &&
               std::equal(keptColumns.begin(), keptColumns.end(), sys.upperCol.begin(),
                          sys.upperCol.begin() + static_cast<std::ptrdiff_t>(slots));
    }

    void Keep(const SolverArrays& sys, const std::vector<Index>& order, const EquationParts& tree) {
        const auto slots = (static_cast<std::size_t>(sys.n) + 1) * kRowCapacity;
        keptCount.assign(sys.upperCount.begin(), sys.upperCount.begin() + sys.n + 1);
        keptColumns.assign(sys.upperCol.begin(),
                           sys.upperCol.begin() + static_cast<std::ptrdiff_t>(slots));
        keptOrder = order;
        keptParts = tree;
    }

    // The equations of every part and every line, in elimination order.
    void Distribute(const std::vector<Index>& order, const EquationParts& tree) {
        parts.clear();
        for (std::size_t p = 0; p < tree.partParent.size(); ++p) {
            parts.push_back(std::make_unique<Subdomain>());
        }
        fronts.clear();
        fronts.resize(tree.lineParent.size());
        place.assign(static_cast<std::size_t>(n), 0);
        separators.clear();
        for (const Index k : order) {
            const auto e = static_cast<std::size_t>(k - 1);
            const int p = tree.part[e];
            if (p == kSeparator) {
                const int line = tree.line[e];
                if (line < 0 || static_cast<std::size_t>(line) >= fronts.size()) {
                    throw std::logic_error("an equation is in no part and on no line");
                }
                place[e] = static_cast<int>(separators.size());
                fronts[static_cast<std::size_t>(line)].pivots.push_back(place[e]);
                separators.push_back(static_cast<int>(e));
            } else {
                auto& equations = parts[static_cast<std::size_t>(p)]->equations;
                place[e] = static_cast<int>(equations.size());
                equations.push_back(static_cast<int>(e));
            }
        }
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const int parent = tree.partParent[p];
            if (parent != kSeparator) {
                fronts[static_cast<std::size_t>(parent)].childParts.push_back(static_cast<int>(p));
            }
        }
        for (std::size_t l = 0; l < fronts.size(); ++l) {
            const int parent = tree.lineParent[l];
            if (parent != kSeparator) {
                if (static_cast<std::size_t>(parent) <= l) {
                    throw std::logic_error("a line comes before a line below it");
                }
                fronts[static_cast<std::size_t>(parent)].childLines.push_back(static_cast<int>(l));
            }
        }
    }

    // Calls f(i, j, source) for every value of K: the diagonal (i == j) and the upper lists.
    template <class F>
    void EachEntry(const SolverArrays& sys, F f) const {
        for (int i = 1; i <= n; ++i) {
            f(i - 1, i - 1, diagonal + static_cast<Source>(i));
            const int entries = sys.upperCount[static_cast<std::size_t>(i)];
            for (int s = 1; s <= entries; ++s) {
                f(i - 1, sys.upperCol[Slot(s, i)] - 1, static_cast<Source>(Slot(s, i)));
            }
        }
    }

    // The border of every part and every line; a line's border holds what its parts and
    // lines below leave beyond its own equations, and the later separators K couples it to.
    void FindBorders(const SolverArrays& sys, const EquationParts& tree) {
        EachEntry(sys, [&](int i, int j, Source) {
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(j);
            const int pi = tree.part[a];
            const int pj = tree.part[b];
            if (pi != kSeparator && pj != kSeparator) {
                if (pi != pj) {
                    throw std::logic_error("an entry of the matrix joins two parts");
                }
                return;
            }
            if (pi != kSeparator || pj != kSeparator) {
                const int inner = pi != kSeparator ? pi : pj;
                const auto outer = pi != kSeparator ? b : a;
                parts[static_cast<std::size_t>(inner)]->border.push_back(place[outer]);
                return;
            }
            if (tree.line[a] != tree.line[b]) {
                const auto first = place[a] < place[b] ? a : b;
                const auto second = place[a] < place[b] ? b : a;
                fronts[static_cast<std::size_t>(tree.line[first])].border.push_back(place[second]);
            }
        });
        for (const auto& p : parts) {
            std::sort(p->border.begin(), p->border.end());
            p->border.erase(std::unique(p->border.begin(), p->border.end()), p->border.end());
        }
        for (std::size_t l = 0; l < fronts.size(); ++l) {
            Front& front = fronts[l];
            for (const int c : front.childParts) {
                const auto& below = parts[static_cast<std::size_t>(c)]->border;
                front.border.insert(front.border.end(), below.begin(), below.end());
            }
            for (const int c : front.childLines) {
                const auto& below = fronts[static_cast<std::size_t>(c)].border;
                front.border.insert(front.border.end(), below.begin(), below.end());
            }
            std::sort(front.border.begin(), front.border.end());
            front.border.erase(std::unique(front.border.begin(), front.border.end()),
                               front.border.end());
            const auto own = [&](int s) {
                return tree.line[static_cast<std::size_t>(
                           separators[static_cast<std::size_t>(s)])] == static_cast<int>(l);
            };
            front.border.erase(std::remove_if(front.border.begin(), front.border.end(), own),
                               front.border.end());
            if (!front.border.empty() && !front.pivots.empty() &&
                front.border.front() < front.pivots.back()) {
                throw std::logic_error("a line's border comes before its own equations");
            }
            if (tree.lineParent[l] == kSeparator && !front.border.empty()) {
                throw std::logic_error("the last line leaves a border");
            }
        }
    }

    // The values of K each front takes: those whose first equation is on its line.
    void PlaceFrontEntries(const SolverArrays& sys, const EquationParts& tree) {
        EachEntry(sys, [&](int i, int j, Source source) {
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(j);
            if (tree.part[a] != kSeparator || tree.part[b] != kSeparator) {
                return;
            }
            const int first = std::min(place[a], place[b]);
            const int second = std::max(place[a], place[b]);
            Front& front = fronts[static_cast<std::size_t>(
                tree.line[static_cast<std::size_t>(separators[static_cast<std::size_t>(first)])])];
            const auto column = static_cast<std::size_t>(front.Local(first));
            const auto row = static_cast<std::size_t>(front.Local(second));
            front.values.push_back({row + column * static_cast<std::size_t>(front.size()), source});
        });
        // By place, so that a block of a front's columns finds its values together.
        ForEachOnCores(static_cast<int>(fronts.size()), [&](int l, int) {
            auto& values = fronts[static_cast<std::size_t>(l)].values;
            std::sort(values.begin(), values.end(),
                      [](const Front::Value& a, const Front::Value& b) { return a.at < b.at; });
        });
    }

    // Where the border of each part and line lies in the front above it.
    void PlaceBordersAbove() {
        const auto places = [](const std::vector<int>& border, const Front& to) {
            std::vector<int> above(border.size());
            for (std::size_t k = 0; k < border.size(); ++k) {
                above[k] = to.Local(border[k]);
                if (above[k] < 0) {
                    throw std::logic_error("a border is not within the front above it");
                }
            }
            return above;
        };
        for (const Front& front : fronts) {
            for (const int c : front.childParts) {
                Subdomain& below = *parts[static_cast<std::size_t>(c)];
                below.above = places(below.border, front);
            }
            for (const int c : front.childLines) {
                Front& below = fronts[static_cast<std::size_t>(c)];
                below.above = places(below.border, front);
            }
        }
    }

    // Fronts grouped so that every front's lines below are in earlier groups.
    void GroupWaves() {
        std::vector<int> wave(fronts.size(), 0);
        int last = -1;
        for (std::size_t l = 0; l < fronts.size(); ++l) {
            for (const int c : fronts[l].childLines) {
                wave[l] = std::max(wave[l], wave[static_cast<std::size_t>(c)] + 1);
            }
            last = std::max(last, wave[l]);
        }
        waves.assign(static_cast<std::size_t>(last + 1), {});
        for (std::size_t l = 0; l < fronts.size(); ++l) {
            waves[static_cast<std::size_t>(wave[l])].push_back(static_cast<int>(l));
        }
    }

    // The bordered matrix of part p: its interior equations 0..m - 1, its border from m on.
    // `mark` (one per separator place, -1 outside the border) is left as it was found.
    void PatternOfPart(const SolverArrays& sys, const EquationParts& tree, int p,
                       std::vector<int>& mark) const {
        Subdomain& pt = *parts[static_cast<std::size_t>(p)];
        const int m = pt.interior();
        for (std::size_t b = 0; b < pt.border.size(); ++b) {
            mark[static_cast<std::size_t>(pt.border[b])] = m + static_cast<int>(b);
        }
        // The local index of equation k (1-based) in this matrix, -1 outside it.
        const auto local = [&](Index k) {
            const auto e = static_cast<std::size_t>(k - 1);
            if (tree.part[e] == p) {
                return place[e];
            }
            return tree.part[e] == kSeparator ? mark[static_cast<std::size_t>(place[e])] : -1;
        };
        std::vector<Entry> entries;
        // Every value of K lies in the row of its lower-numbered equation, so the rows of the
        // interior and of the border together hold every value of this matrix once.
        const auto add = [&](int row, Index i) {
            entries.push_back({row, row, diagonal + static_cast<Source>(i)});
            const int count = sys.upperCount[static_cast<std::size_t>(i)];
            for (int s = 1; s <= count; ++s) {
                const int column = local(sys.upperCol[Slot(s, static_cast<int>(i))]);
                if (column >= 0) {
                    entries.push_back({std::min(row, column), std::max(row, column),
                                       static_cast<Source>(Slot(s, static_cast<int>(i)))});
                }
            }
        };
        for (int r = 0; r < m; ++r) {
            add(r, pt.equations[static_cast<std::size_t>(r)] + 1);
        }
        for (std::size_t b = 0; b < pt.border.size(); ++b) {
            const int e = separators[static_cast<std::size_t>(pt.border[b])];
            add(m + static_cast<int>(b), e + 1);
        }
        pt.pattern = PatternOf(entries, m + pt.borderSize());
        for (const int s : pt.border) {
            mark[static_cast<std::size_t>(s)] = -1;
        }
    }

    // The plan for this pattern, and the parts' symbolic factorisations; false when out of
    // memory.
    bool Make(const SolverArrays& sys, const std::vector<Index>& order, const EquationParts& tree) {
        n = sys.n;
        const auto slots = (static_cast<std::size_t>(n) + 1) * kRowCapacity;
        if (slots + static_cast<std::size_t>(n) + 1 > std::numeric_limits<Source>::max()) {
            return false;
        }
        diagonal = static_cast<Source>(slots);
        Distribute(order, tree);
        FindBorders(sys, tree);
        PlaceFrontEntries(sys, tree);
        PlaceBordersAbove();
        GroupWaves();
        const auto analysed = EachOf(static_cast<int>(parts.size()), [&](int p, int) {
            std::vector<int> mark(separators.size(), -1);
            PatternOfPart(sys, tree, p, mark);
            Subdomain& pt = *parts[static_cast<std::size_t>(p)];
            if (pt.interior() == 0) {
                return SparseCholesky::Result::Solved;
            }
            if (!pt.factor.Analyse(pt.pattern)) {
                return SparseCholesky::Result::OutOfMemory;
            }
            // CHOLMOD's matrix holds the pattern from here on
            pt.pattern.start = {};
            pt.pattern.rows = {};
            return SparseCholesky::Result::Solved;
        });
        if (analysed != SparseCholesky::Result::Solved) {
            return false;
        }
        Keep(sys, order, tree);
        return true;
    }

    // Factorises part p and forms what it leaves on its border.
    SparseCholesky::Result FactorisePart(const SolverArrays& sys, int p, PartSpace& space) {
        Subdomain& pt = *parts[static_cast<std::size_t>(p)];
        if (pt.interior() == 0) {
            return SparseCholesky::Result::Solved;
        }
        struct HandBack {
            Factor& factor;
            ~HandBack() { factor.TakeBack(); }
        } handBack{pt.factor};
        double* x = pt.factor.LendMatrixValues(space.matrix);
        for (std::size_t k = 0; k < pt.pattern.source.size(); ++k) {
            x[k] = ValueAt(sys, pt.pattern.source[k], diagonal);
        }
        const auto result = pt.factor.Factorise(space.factor);
        if (result != SparseCholesky::Result::Solved) {
            return result;
        }
        if (!pt.border.empty()) {
            Contribute(pt, space.trailing, space.contribution);
        }
        pt.factor.Keep();
        return result;
    }

    // What factorised part pt leaves on its border: the factor's last block G holds
    // G G^T = K_bb - K_bi K_ii^-1 K_ib, so the part leaves G G^T - K_bb.
    static void Contribute(Subdomain& pt, std::vector<double>& last, std::vector<double>& full) {
        const int m = pt.interior();
        const int g = pt.borderSize();
        const double* x = pt.factor.values();
        const int* start = pt.factor.start();
        const int* rows = pt.factor.rows();
        pt.factor.TrailingBlock(m, last);
        const auto size = static_cast<std::size_t>(g);
        full.assign(size * size, 0.0);
        double* contribution = full.data();
        for (int c = 0; c < g; ++c) {
            const auto column = static_cast<std::size_t>(m + c);
            for (int k = start[column]; k < start[column + 1]; ++k) {
                const int r = rows[k] - m;
                if (r >= 0) {  // not an entry of K_ib
                    contribution[static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * size] =
                        -x[k];
                }
            }
        }
        // G is lower triangular: the columns from c on add to the rows and columns from c on
        // only, so G G^T takes a third of the work of a product of full matrices.
        constexpr int kPanel = 96;
        for (int c = 0; c < g; c += kPanel) {
            const auto at = static_cast<std::size_t>(c) * (size + 1);
            cblas_dsyrk(CblasColMajor, CblasLower, CblasNoTrans, g - c, std::min(kPanel, g - c),
                        1.0, last.data() + at, g, 1.0, contribution + at, g);
        }
        double* packed = pt.contribution.Reserve(size * (size + 1) / 2);
        for (std::size_t c = 0; c < size; ++c) {
            std::copy(contribution + c * size + c, contribution + (c + 1) * size,
                      packed + PackedColumn(c, size));
        }
    }

    // The values of the last factorisation, before the next: they would only add to its peak.
    void ForgetValues() {
        for (const auto& p : parts) {
            p->contribution.Release();
        }
        for (Front& front : fronts) {
            front.factor.Release();
            front.contribution.Release();
        }
    }

    // Column blocks of a front's assembly and of keeping its results: a share for a thread.
    static int ColumnBlocks(const Front& front) { return (front.size() + kTile - 1) / kTile; }

    // Columns of block `block` of front l, assembled into `a` from K and from what its parts
    // and lines below leave.
    void AssembleColumns(const SolverArrays& sys, int l, int block, double* a) const {
        const Front& front = fronts[static_cast<std::size_t>(l)];
        const int f = front.size();
        const int first = block * kTile;
        const int last = std::min(f, first + kTile);
        const auto size = static_cast<std::size_t>(f);
        std::fill(a + static_cast<std::size_t>(first) * size,
                  a + static_cast<std::size_t>(last) * size, 0.0);
        const auto before = [](const Front::Value& v, std::size_t at) { return v.at < at; };
        const auto from = std::lower_bound(front.values.begin(), front.values.end(),
                                           static_cast<std::size_t>(first) * size, before);
        const auto to = std::lower_bound(from, front.values.end(),
                                         static_cast<std::size_t>(last) * size, before);
        for (auto v = from; v != to; ++v) {
            a[v->at] += ValueAt(sys, v->source, diagonal);
        }
        for (const int c : front.childParts) {
            const Subdomain& below = *parts[static_cast<std::size_t>(c)];
            ExtendAdd(below.contribution.data(), below.above, first, last, f, a);
        }
        for (const int c : front.childLines) {
            const Front& below = fronts[static_cast<std::size_t>(c)];
            ExtendAdd(below.contribution.data(), below.above, first, last, f, a);
        }
    }

    // What the parts and lines below front l left, once it is assembled.
    void ReleaseBelow(int l) {
        const Front& front = fronts[static_cast<std::size_t>(l)];
        for (const int c : front.childParts) {
            parts[static_cast<std::size_t>(c)]->contribution.Release();
        }
        for (const int c : front.childLines) {
            fronts[static_cast<std::size_t>(c)].contribution.Release();
        }
    }

    // Room for the front of line l, where it is assembled and eliminated.
    double* ReserveFront(int l) {
        Front& front = fronts[static_cast<std::size_t>(l)];
        const auto size = static_cast<std::size_t>(front.size());
        return front.factor.Reserve(size * size);
    }

    // Room for what front l leaves to the line above.
    void ReserveContribution(int l) {
        Front& front = fronts[static_cast<std::size_t>(l)];
        const auto rest = static_cast<std::size_t>(front.size() - front.pivotCount());
        front.contribution.Reserve(rest * (rest + 1) / 2);
    }

    // Columns of block `block` of the eliminated front l that it leaves to the line above:
    // their lower triangle, packed.
    void KeepColumns(int l, int block) {
        Front& front = fronts[static_cast<std::size_t>(l)];
        const double* a = front.factor.data();
        const auto size = static_cast<std::size_t>(front.size());
        const auto k = static_cast<std::size_t>(front.pivotCount());
        const std::size_t rest = size - k;
        const auto first = static_cast<std::size_t>(block) * static_cast<std::size_t>(kTile);
        const std::size_t last = std::min(size, first + static_cast<std::size_t>(kTile));
        for (std::size_t c = std::max(first, k); c < last; ++c) {
            const double* column = a + c * size;
            std::copy(column + c, column + size,
                      front.contribution.data() + PackedColumn(c - k, rest));
        }
    }

    // Front l keeps its first columns, [L11; L21], once what it leaves is kept.
    void KeepFactor(int l) {
        Front& front = fronts[static_cast<std::size_t>(l)];
        front.factor.Shrink(static_cast<std::size_t>(front.size()) *
                            static_cast<std::size_t>(front.pivotCount()));
    }

    TiledElimination EliminationOf(int l, double* a) const {
        const Front& front = fronts[static_cast<std::size_t>(l)];
        return {a, front.size(), front.pivotCount()};
    }

    SparseCholesky::Result FactoriseFront(const SolverArrays& sys, int l) {
        const Front& front = fronts[static_cast<std::size_t>(l)];
        double* a = ReserveFront(l);
        for (int b = 0; b < ColumnBlocks(front); ++b) {
            AssembleColumns(sys, l, b, a);
        }
        ReleaseBelow(l);
        if (!EliminationOf(l, a).RunAll()) {
            return SparseCholesky::Result::NotPositiveDefinite;
        }
        ReserveContribution(l);
        for (int b = 0; b < ColumnBlocks(front); ++b) {
            KeepColumns(l, b);
        }
        KeepFactor(l);
        return SparseCholesky::Result::Solved;
    }

    // Runs f(w, block) for every column block of every front of the wave, over the cores.
    template <class F>
    void EachColumnBlock(const std::vector<int>& wave, F f) const {
        std::vector<std::pair<int, int>> blocks;  // (front in the wave, block)
        for (std::size_t w = 0; w < wave.size(); ++w) {
            for (int b = 0; b < ColumnBlocks(fronts[static_cast<std::size_t>(wave[w])]); ++b) {
                blocks.emplace_back(static_cast<int>(w), b);
            }
        }
        ForEachOnCores(static_cast<int>(blocks.size()), [&](int i, int) {
            const auto [w, b] = blocks[static_cast<std::size_t>(i)];
            f(w, b);
        });
    }

    // A wave of few fronts: each step of their eliminations (assembly, the phases of each
    // pivot tile, keeping the results) cut into tasks spread over the cores.
    SparseCholesky::Result FactoriseNarrowWave(const SolverArrays& sys,
                                               const std::vector<int>& wave) {
        std::vector<TiledElimination> eliminations;
        int panels = 0;
        for (const int l : wave) {
            eliminations.push_back(EliminationOf(l, ReserveFront(l)));
            panels = std::max(panels, eliminations.back().panels());
        }
        EachColumnBlock(wave, [&](int w, int b) {
            const int l = wave[static_cast<std::size_t>(w)];
            AssembleColumns(sys, l, b, fronts[static_cast<std::size_t>(l)].factor.data());
        });
        for (const int l : wave) {
            ReleaseBelow(l);
        }
        std::atomic<bool> definite{true};
        std::vector<std::pair<int, int>> tasks;  // (front, task)
        for (int j = 0; j < panels && definite; ++j) {
            for (const Phase phase : {Phase::Factor, Phase::Solve, Phase::Update}) {
                tasks.clear();
                for (std::size_t w = 0; w < eliminations.size(); ++w) {
                    if (j < eliminations[w].panels()) {
                        for (int t = 0; t < eliminations[w].Tasks(j, phase); ++t) {
                            tasks.emplace_back(static_cast<int>(w), t);
                        }
                    }
                }
                ForEachOnCores(static_cast<int>(tasks.size()), [&](int i, int) {
                    const auto [w, t] = tasks[static_cast<std::size_t>(i)];
                    if (!eliminations[static_cast<std::size_t>(w)].Run(j, phase, t)) {
                        definite = false;
                    }
                });
                if (!definite) {
                    return SparseCholesky::Result::NotPositiveDefinite;
                }
            }
        }
        for (const int l : wave) {
            ReserveContribution(l);
        }
        EachColumnBlock(wave,
                        [&](int w, int b) { KeepColumns(wave[static_cast<std::size_t>(w)], b); });
        for (const int l : wave) {
            KeepFactor(l);
        }
        return SparseCholesky::Result::Solved;
    }

    // The fronts, wave by wave: a wide wave a front a core, a narrow one its fronts' tiles
    // over the cores. Either way each front is the same sequence of BLAS calls.
    SparseCholesky::Result FactoriseFronts(const SolverArrays& sys) {
        for (const auto& wave : waves) {
            const auto count = static_cast<int>(wave.size());
            if (count >= 2 * AvailableCores()) {
                const auto result = EachOf(count, [&](int w, int) {
                    return FactoriseFront(sys, wave[static_cast<std::size_t>(w)]);
                });
                if (result != SparseCholesky::Result::Solved) {
                    return result;
                }
                continue;
            }
            for (const auto& group : GroupsWithin(wave, kFrontsAtOnce)) {
                const auto result = FactoriseNarrowWave(sys, group);
                if (result != SparseCholesky::Result::Solved) {
                    return result;
                }
            }
        }
        return SparseCholesky::Result::Solved;
    }

    // Values of the fronts of a narrow wave that are eliminated at once: the largest waves of
    // the largest grids run in groups, so that the peak stays near what the factors keep.
    static constexpr std::size_t kFrontsAtOnce = std::size_t{16} << 20;

    // The fronts of a wave in turn, in groups of at most `values` values (one front at least).
    std::vector<std::vector<int>> GroupsWithin(const std::vector<int>& wave,
                                               std::size_t values) const {
        std::vector<std::vector<int>> groups(1);
        std::size_t sum = 0;
        for (const int l : wave) {
            const auto size = static_cast<std::size_t>(fronts[static_cast<std::size_t>(l)].size());
            if (!groups.back().empty() && sum + size * size > values) {
                groups.emplace_back();
                sum = 0;
            }
            groups.back().push_back(l);
            sum += size * size;
        }
        return groups;
    }

    // S x = g for the separators, S being what the fronts factorised: forward through the
    // waves in order, then back. In the forward sweep the fronts of a wave share border
    // places, so each forms its update apart and the updates are applied in the wave's order.
    void SolveSeparators(std::vector<double>& g) const {
        std::vector<std::vector<double>> pivotValues(fronts.size()), updates(fronts.size());
        for (const auto& wave : waves) {
            ForEachOnCores(static_cast<int>(wave.size()), [&](int w, int) {
                const auto l = static_cast<std::size_t>(wave[static_cast<std::size_t>(w)]);
                ForwardFront(fronts[l], g, pivotValues[l], updates[l]);
            });
            for (const int l : wave) {
                const Front& front = fronts[static_cast<std::size_t>(l)];
                const auto& y = pivotValues[static_cast<std::size_t>(l)];
                const auto& update = updates[static_cast<std::size_t>(l)];
                for (std::size_t r = 0; r < y.size(); ++r) {
                    g[static_cast<std::size_t>(front.pivots[r])] = y[r];
                }
                for (std::size_t r = 0; r < update.size(); ++r) {
                    g[static_cast<std::size_t>(front.border[r])] -= update[r];
                }
            }
        }
        for (auto wave = waves.rbegin(); wave != waves.rend(); ++wave) {
            ForEachOnCores(static_cast<int>(wave->size()), [&](int w, int) {
                BackFront(fronts[static_cast<std::size_t>((*wave)[static_cast<std::size_t>(w)])],
                          g);
            });
        }
    }

    // y = L11^-1 g_pivots and what it takes from the border, L21 y.
    static void ForwardFront(const Front& front, const std::vector<double>& g,
                             std::vector<double>& y, std::vector<double>& update) {
        const int k = front.pivotCount();
        const int b = front.size() - k;
        y.resize(static_cast<std::size_t>(k));
        for (int r = 0; r < k; ++r) {
            y[static_cast<std::size_t>(r)] =
                g[static_cast<std::size_t>(front.pivots[static_cast<std::size_t>(r)])];
        }
        update.assign(k > 0 ? static_cast<std::size_t>(b) : 0, 0.0);
        if (k == 0) {
            return;
        }
        cblas_dtrsv(CblasColMajor, CblasLower, CblasNoTrans, CblasNonUnit, k, front.factor.data(),
                    front.size(), y.data(), 1);
        if (b > 0) {
            cblas_dgemv(CblasColMajor, CblasNoTrans, b, k, 1.0, front.factor.data() + k,
                        front.size(), y.data(), 1, 0.0, update.data(), 1);
        }
    }

    // x_pivots = L11^-T (y - L21^T x_border), the border already solved.
    static void BackFront(const Front& front, std::vector<double>& g) {
        const int k = front.pivotCount();
        const int b = front.size() - k;
        if (k == 0) {
            return;
        }
        std::vector<double> y(static_cast<std::size_t>(k));
        for (int r = 0; r < k; ++r) {
            y[static_cast<std::size_t>(r)] =
                g[static_cast<std::size_t>(front.pivots[static_cast<std::size_t>(r)])];
        }
        if (b > 0) {
            std::vector<double> later(static_cast<std::size_t>(b));
            for (int r = 0; r < b; ++r) {
                later[static_cast<std::size_t>(r)] =
                    g[static_cast<std::size_t>(front.border[static_cast<std::size_t>(r)])];
            }
            cblas_dgemv(CblasColMajor, CblasTrans, b, k, -1.0, front.factor.data() + k,
                        front.size(), later.data(), 1, 1.0, y.data(), 1);
        }
        cblas_dtrsv(CblasColMajor, CblasLower, CblasTrans, CblasNonUnit, k, front.factor.data(),
                    front.size(), y.data(), 1);
        for (int r = 0; r < k; ++r) {
            g[static_cast<std::size_t>(front.pivots[static_cast<std::size_t>(r)])] =
                y[static_cast<std::size_t>(r)];
        }
    }

    // The interior load of a part, in its order.
    static std::vector<double> InteriorLoad(const SolverArrays& sys, const Subdomain& pt) {
        std::vector<double> b(static_cast<std::size_t>(pt.interior()));
        for (std::size_t r = 0; r < b.size(); ++r) {
            b[r] = sys.loadVector[static_cast<std::size_t>(pt.equations[r]) + 1];
        }
        return b;
    }

    // With L = [L_ii 0; L_bi L_bb] the part's factor, L [y; w] = [F_i; 0] gives
    // K_bi K_ii^-1 F_i = L_bi y = -L_bb w; and once the border holds x_b,
    // L^T [x_i; x_b] = [y; L_bb^T x_b] gives x_i = K_ii^-1 (F_i - K_ib x_b). One sweep each way.
    void Substitute(SolverArrays& sys) {
        const auto count = static_cast<int>(parts.size());
        ForEachOnCores(count, [&](int p, int) {
            Subdomain& pt = *parts[static_cast<std::size_t>(p)];
            if (pt.interior() == 0) {
                return;
            }
            pt.forward = InteriorLoad(sys, pt);
            pt.forward.resize(static_cast<std::size_t>(pt.interior() + pt.borderSize()), 0.0);
            pt.factor.kept.SolveLower(pt.forward);
            pt.borderLoad.assign(pt.border.size(), 0.0);
            if (!pt.border.empty()) {
                pt.factor.kept.MultiplyTrailing(
                    pt.interior(), false, pt.forward.data() + pt.interior(), pt.borderLoad.data());
            }
        });
        // The separators: S x_s = F_s - sum K_si K_ii^-1 F_i.
        std::vector<double> onSeparators(separators.size());
        for (std::size_t s = 0; s < separators.size(); ++s) {
            onSeparators[s] = sys.loadVector[static_cast<std::size_t>(separators[s]) + 1];
        }
        for (const auto& pt : parts) {
            for (std::size_t b = 0; b < pt->borderLoad.size(); ++b) {
                onSeparators[static_cast<std::size_t>(pt->border[b])] += pt->borderLoad[b];
            }
        }
        SolveSeparators(onSeparators);
        for (std::size_t s = 0; s < separators.size(); ++s) {
            sys.dispVector[static_cast<std::size_t>(separators[s]) + 1] = onSeparators[s];
        }
        ForEachOnCores(count, [&](int p, int) {
            Subdomain& pt = *parts[static_cast<std::size_t>(p)];
            if (pt.interior() == 0) {
                return;
            }
            std::vector<double>& b = pt.forward;
            std::fill(b.begin() + pt.interior(), b.end(), 0.0);
            std::vector<double> held(pt.border.size());
            for (std::size_t k = 0; k < held.size(); ++k) {
                held[k] = onSeparators[static_cast<std::size_t>(pt.border[k])];
            }
            if (!held.empty()) {
                pt.factor.kept.MultiplyTrailing(pt.interior(), true, held.data(),
                                                b.data() + pt.interior());
            }
            pt.factor.kept.SolveUpper(b);
            for (int r = 0; r < pt.interior(); ++r) {
                sys.dispVector[static_cast<std::size_t>(pt.equations[static_cast<std::size_t>(r)]) +
                               1] = b[static_cast<std::size_t>(r)];
            }
            b = {};
        });
    }

    double entries() const {
        double sum = 0.0;
        for (const auto& p : parts) {
            sum += p->factor.entries();
        }
        for (const Front& front : fronts) {
            sum += static_cast<double>(front.factor.size());
        }
        return sum;
    }

    double flops() const {
        double sum = 0.0;
        for (const auto& p : parts) {
            sum += p->factor.flops();
        }
        for (const Front& front : fronts) {
            const double k = front.pivotCount();
            const double b = front.size() - front.pivotCount();
            sum += k * k * k / 3.0 + b * k * k + b * b * k;
        }
        return sum;
    }
};

SubdomainCholesky::SubdomainCholesky() = default;
SubdomainCholesky::~SubdomainCholesky() = default;

void SubdomainCholesky::Release() {
    plan_.reset();
    reused_ = false;
}

double SubdomainCholesky::factorEntries() const {
    return plan_ ? plan_->entries() : 0.0;
}

double SubdomainCholesky::factorFlops() const {
    return plan_ ? plan_->flops() : 0.0;
}

SubdomainCholesky::Result SubdomainCholesky::Solve(SolverArrays& sys,
                                                   const std::vector<Index>& order,
                                                   const EquationParts& tree) {
    SettleSolverThreads();
    reused_ = plan_ != nullptr && plan_->Fits(sys, order, tree);
    if (!reused_) {
        plan_.reset();
        auto plan = std::make_unique<Plan>();
        if (!plan->Make(sys, order, tree)) {
            return Result::OutOfMemory;
        }
        plan_ = std::move(plan);
    }
    Plan& plan = *plan_;
    const auto cores = static_cast<std::size_t>(AvailableCores());
    plan.partSpace.resize(std::max(plan.partSpace.size(), cores));
    plan.ForgetValues();
    Result result = Result::Solved;
    try {
        result = EachOf(static_cast<int>(plan.parts.size()), [&](int p, int slot) {
            return plan.FactorisePart(sys, p, plan.partSpace[static_cast<std::size_t>(slot)]);
        });
        plan.partSpace.clear();
        if (result == Result::Solved) {
            result = plan.FactoriseFronts(sys);
        }
        if (result == Result::Solved) {
            plan.Substitute(sys);
        }
    } catch (const std::bad_alloc&) {
        // work space that did not fit: everything kept goes, as after any lack of memory
        result = Result::OutOfMemory;
    }
    plan.partSpace.clear();  // a few large blocks, not worth keeping between analyses
    if (result == Result::OutOfMemory) {
        plan_.reset();
    }
    return result;
}

}  // namespace vost
