/*
 * Turns row lists round by appending each input row's number to the output rows that its columns
 * name. Sizes are checked first, then the outputs are zeroed, and only then is the input read, so
 * inputs and outputs need separate storage. Each input row takes two passes: one checks it and
 * picks the slots, the other writes.
 */
#include "fea/TransposeRows.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace vost {

namespace {

// A negative n has to be tested by itself: n = -1 wraps to 0 rows, which spans of any length would
// satisfy.
void RequireSizes(int n, int capacity, std::size_t counts, std::size_t lists) {
    const auto rows = static_cast<std::size_t>(n) + 1;
    if (n < 0 || capacity < 1 || counts < rows ||
        lists < rows * static_cast<std::size_t>(capacity)) {
        throw std::invalid_argument("row lists too short for their row count");
    }
}

}  // namespace

void TransposeRows(int n, int capacity, std::span<const Integer> countIn,
                   std::span<Integer> countOut, std::span<const Index> colIn,
                   std::span<Index> colOut, std::span<const Double> valIn, std::span<Double> valOut,
                   std::span<Integer> fill) {
    RequireSizes(n, capacity, std::min({countIn.size(), countOut.size(), fill.size()}),
                 std::min({colIn.size(), colOut.size(), valIn.size(), valOut.size()}));
    const auto at = [capacity](int s, int i) {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(capacity) +
               static_cast<std::size_t>(s - 1);
    };
    for (int i = 1; i <= n; ++i) {
        countOut[static_cast<std::size_t>(i)] = 0;
        for (int s = 1; s <= capacity; ++s) {
            colOut[at(s, i)] = 0;
            valOut[at(s, i)] = 0.0;
        }
    }
    for (int i = 1; i <= n; ++i) {
        const int count = countIn[static_cast<std::size_t>(i)];
        if (count < 0 || count > capacity) {
            throw std::length_error("row list count outside its capacity");
        }
        for (int s = 1; s <= count; ++s) {
            const int j = colIn[at(s, i)];
            if (j < 1 || j > n) {
                throw std::out_of_range("row list column outside 1..n");
            }
            if (countOut[static_cast<std::size_t>(j)] >= capacity) {
                throw std::length_error("transposed row exceeds its capacity");
            }
            // countOut stays as it is during this pass, so a column listed twice in row i gets the
            // same slot both times and the later value wins.
            fill[static_cast<std::size_t>(j)] =
                static_cast<Integer>(countOut[static_cast<std::size_t>(j)] + 1);
        }
        // Reached only when the whole row has passed, so a throw leaves the rows before i
        // transposed and nothing of row i.
        for (int s = 1; s <= count; ++s) {
            const int j = colIn[at(s, i)];
            const int f = fill[static_cast<std::size_t>(j)];
            countOut[static_cast<std::size_t>(j)] = static_cast<Integer>(f);
            colOut[at(f, j)] = static_cast<Index>(i);
            valOut[at(f, j)] = valIn[at(s, i)];
        }
    }
}

}  // namespace vost
