#include "fea/CompactFactor.h"

#include <limits>
#include <stdexcept>

namespace vost {

void CompactFactor::Start(int columns, std::size_t stored) {
    rows_.clear();
    runs_.clear();
    values_.clear();
    columnRuns_.clear();
    columnValues_.clear();
    values_.reserve(stored);  // at most
    columnRuns_.reserve(static_cast<std::size_t>(columns) + 1);
    columnValues_.reserve(static_cast<std::size_t>(columns) + 1);
}

void CompactFactor::Fill(const Supernode& s) {
    if (rows_.size() + static_cast<std::size_t>(s.count) >
        std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a factor's row lists are too long to keep compact");
    }
    const auto base = static_cast<std::uint32_t>(rows_.size());
    rows_.insert(rows_.end(), s.rows, s.rows + s.count);
    for (int j = 0; j < s.width; ++j) {
        const double* column = s.values + static_cast<std::ptrdiff_t>(j) * s.count;
        columnRuns_.push_back(runs_.size());
        columnValues_.push_back(values_.size());
        // Runs of values that are not zero, the first from the diagonal, which is kept
        // whatever it holds: the sweeps divide by it.
        int i = j;
        while (i < s.count) {
            const int start = i;
            values_.push_back(column[i++]);
            for (; i < s.count && column[i] != 0.0; ++i) {
                values_.push_back(column[i]);
            }
            runs_.push_back(
                {base + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start)});
            while (i < s.count && column[i] == 0.0) {
                ++i;
            }
        }
    }
}

void CompactFactor::Finish() {
    columnRuns_.push_back(runs_.size());
    columnValues_.push_back(values_.size());
}

void CompactFactor::SolveLower(std::vector<double>& b) const {
    const std::size_t columns = columnRuns_.empty() ? 0 : columnRuns_.size() - 1;
    for (std::size_t c = 0; c < columns; ++c) {
        const double y = b[c] / values_[columnValues_[c]];
        b[c] = y;
        EachBelow(c, [&](int row, double value) { b[static_cast<std::size_t>(row)] -= value * y; });
    }
}

void CompactFactor::SolveUpper(std::vector<double>& b) const {
    const std::size_t columns = columnRuns_.empty() ? 0 : columnRuns_.size() - 1;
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
