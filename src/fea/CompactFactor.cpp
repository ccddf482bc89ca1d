/*
 * Packs dense supernode blocks into flat arrays of rows, runs and values, then solves and
 * multiplies with them. Counting and copying both walk the columns through EachRun, so the room
 * reserved matches what is stored. Fill must meet the supernodes in ascending column order without
 * gaps, because a column's place in the arrays is also its index in the vectors of the sweeps.
 * Finish has to come before any sweep.
 */
#include "fea/CompactFactor.h"

#include <limits>
#include <stdexcept>

namespace vost {

namespace {

// f(start, end) for each run of column j of s: consecutive rows whose values are not zero, the
// first from the diagonal, which is kept whatever it holds (the sweeps divide by it).
template <class F>
void EachRun(const Supernode& s, int j, F f) {
    const double* column = s.values + static_cast<std::ptrdiff_t>(j) * s.count;
    int i = j;
    while (i < s.count) {
        // The first row of a run is taken untested: it is either the diagonal or a nonzero the
        // loop below stopped at. Column 4, 0, 0, 5, 6 with j = 0 gives the runs 0..1 and 3..5,
        // ends excluded.
        const int start = i++;
        while (i < s.count && column[i] != 0.0) {
            ++i;
        }
        f(start, i);
        while (i < s.count && column[i] == 0.0) {
            ++i;
        }
    }
}

// v emptied and given room for exactly `count` values: a factor kept from an earlier
// analysis may have held more.
template <class T>
void Fresh(std::vector<T>& v, std::size_t count) {
    // Clearing alone would keep the old capacity, so a block of another size is released before
    // the new one is reserved.
    if (v.capacity() != count) {
        v = std::vector<T>();
        v.reserve(count);
    }
    v.clear();
}

}  // namespace

void CompactFactor::Sizes::Add(const Supernode& s) {
    // Rows count once per supernode, not per column, since the runs of all its columns point into
    // one shared list.
    rows += static_cast<std::size_t>(s.count);
    for (int j = 0; j < s.width; ++j) {
        EachRun(s, j, [&](int start, int end) {
            values += static_cast<std::size_t>(end - start);
            ++runs;
        });
    }
}

void CompactFactor::Start(int columns, const Sizes& sizes) {
    // Run holds its position in rows_ as 32 bits; a longer list would wrap in Fill.
    if (sizes.rows > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a factor's row lists are too long to keep compact");
    }
    const auto ends = static_cast<std::size_t>(columns) + 1;
    Fresh(rows_, sizes.rows);
    Fresh(runs_, sizes.runs);
    Fresh(values_, sizes.values);
    Fresh(columnRuns_, ends);
    Fresh(columnValues_, ends);
}

void CompactFactor::Fill(const Supernode& s) {
    // Taken before the insert, so it is where this supernode's rows begin.
    const auto base = static_cast<std::uint32_t>(rows_.size());
    rows_.insert(rows_.end(), s.rows, s.rows + s.count);
    for (int j = 0; j < s.width; ++j) {
        const double* column = s.values + static_cast<std::ptrdiff_t>(j) * s.count;
        columnRuns_.push_back(runs_.size());
        columnValues_.push_back(values_.size());
        EachRun(s, j, [&](int start, int end) {
            values_.insert(values_.end(), column + start, column + end);
            runs_.push_back({base + static_cast<std::uint32_t>(start),
                             static_cast<std::uint32_t>(end - start)});
        });
    }
}

void CompactFactor::Finish() {
    // The closing entry gives the last column an end, which EachBelow reads at c + 1, and the
    // sweeps derive the column count from it.
    columnRuns_.push_back(runs_.size());
    columnValues_.push_back(values_.size());
}

void CompactFactor::SolveLower(std::vector<double>& b) const {
    // A factor never filled has no closing entry, and size() - 1 would wrap to a huge count.
    const std::size_t columns = columnRuns_.empty() ? 0 : columnRuns_.size() - 1;
    for (std::size_t c = 0; c < columns; ++c) {
        // By now every earlier column has been subtracted from b[c], so y is final. With columns
        // (2, 1) and (3), b = (4, 11) gives 2, then (11 - 2) / 3 = 3.
        const double y = b[c] / values_[columnValues_[c]];
        b[c] = y;
        EachBelow(c, [&](int row, double value) { b[static_cast<std::size_t>(row)] -= value * y; });
    }
}

void CompactFactor::SolveUpper(std::vector<double>& b) const {
    const std::size_t columns = columnRuns_.empty() ? 0 : columnRuns_.size() - 1;
    // Runs backwards because column c needs the finished values of the rows below it. Continuing
    // with (2, 3): 3 / 3 = 1, then (2 - 1) / 2 = 0.5.
    for (std::size_t c = columns; c-- > 0;) {
        double sum = b[c];
        EachBelow(c,
                  [&](int row, double value) { sum -= value * b[static_cast<std::size_t>(row)]; });
        b[c] = sum / values_[columnValues_[c]];
    }
}

void CompactFactor::MultiplyTrailing(int first, bool transposed, const double* in,
                                     double* out) const {
    const std::size_t columns = columnRuns_.empty() ? 0 : columnRuns_.size() - 1;
    // Rows in these columns are never above the diagonal, so row - first cannot be negative. The
    // arrays in and out must not overlap, as out is written while in is still being read.
    for (auto c = static_cast<std::size_t>(first); c < columns; ++c) {
        const double diagonal = values_[columnValues_[c]];
        const std::size_t local = c - static_cast<std::size_t>(first);
        if (transposed) {
            double sum = 0.0;  // as a dense sum starts: the same bits, the sign of zero too
            sum += diagonal * in[local];
            EachBelow(c, [&](int row, double value) { sum += value * in[row - first]; });
            out[local] += sum;
        } else {
            out[local] += diagonal * in[local];
            EachBelow(c, [&](int row, double value) { out[row - first] += value * in[local]; });
        }
    }
}

}  // namespace vost
