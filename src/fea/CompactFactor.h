#pragma once
// A lower-triangular Cholesky factor kept for its sweeps without the zeros it was computed
// with: a supernodal factor whose supernodes were merged for speed stores, for every
// supernode, a dense block of its columns over all their rows, the diagonal block's upper
// triangle and the merged-in zeros included. Here each column holds only runs of its values
// that are not zero, in the order of its supernode's rows, its diagonal first.
//
// Leaving out terms that are zero does not change a sum, so a sweep over this factor gives
// the same bits as a sweep over the dense blocks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vost {

// One supernode of a factor: its columns first..first + width - 1, stored by columns (count
// values each, from the diagonal block down), and the `count` rows they hold, its own
// columns first.
struct Supernode {
    const double* values;
    const int* rows;
    int count, first, width;
};

class CompactFactor {
  public:
    // Copies the factor whose supernodes each(f) hands to f in order, replacing what this
    // held. A first pass counts what is kept, so that the copy takes exactly the room it
    // needs and no thread holds a second, larger one while it is made.
    template <class Each>
    void Take(int columns, Each each) {
        Sizes sizes;
        each([&](const Supernode& s) { sizes.Add(s); });
        Start(columns, sizes);
        each([&](const Supernode& s) { Fill(s); });
        Finish();
    }

    // L y = b in place.
    void SolveLower(std::vector<double>& b) const;
    // L^T x = b in place.
    void SolveUpper(std::vector<double>& b) const;
    // out += B in, or B^T in, for B the columns from `first` on of L (in and out indexed from
    // `first`).
    void MultiplyTrailing(int first, bool transposed, const double* in, double* out) const;

    // Values kept.
    std::size_t entries() const { return values_.size(); }

  private:
    // Consecutive rows of a column: rows_[at..at + length), their values in turn.
    struct Run {
        std::uint32_t at, length;
    };
    // What a factor keeps: values, runs and rows.
    struct Sizes {
        std::size_t values = 0, runs = 0, rows = 0;
        void Add(const Supernode& s);
    };
    void Start(int columns, const Sizes& sizes);
    void Fill(const Supernode& s);
    void Finish();

    // f(row, value) for each value of column c below its diagonal, rows ascending.
    template <class F>
    void EachBelow(std::size_t c, F f) const {
        const double* v = values_.data() + columnValues_[c] + 1;
        for (std::size_t r = columnRuns_[c]; r < columnRuns_[c + 1]; ++r) {
            const Run run = runs_[r];
            const std::size_t skip = r == columnRuns_[c] ? 1 : 0;  // the diagonal
            for (std::size_t k = skip; k < run.length; ++k) {
                f(rows_[run.at + k], *v++);
            }
        }
    }

    std::vector<int> rows_;  // every supernode's rows, in turn
    std::vector<Run> runs_;
    std::vector<double> values_;
    std::vector<std::size_t> columnRuns_, columnValues_;  // by column, and one past the last
};

}  // namespace vost
