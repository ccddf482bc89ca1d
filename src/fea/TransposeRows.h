#pragma once
// Transposition of row lists: output row j lists every input row i that has column j, with
// the value that row i stores there. Used to derive the lower lists of the symmetric matrix
// from its upper lists, and to put the incomplete factor back into the upper layout.
#include <span>

#include "model/Types.h"

namespace vost {

// Input and output lists have n + 1 rows of `capacity` slots (slot s of row i at
// i * capacity + s - 1) and counts 0..n; index 0 is not used. Input rows are visited in
// ascending order, so every output row comes out with ascending columns; slots above an
// output count hold 0. `fill` (0..n) is scratch. Throws std::out_of_range for a column
// outside 1..n and std::length_error when an output row would exceed `capacity`; spans too
// short for n and capacity throw std::invalid_argument.
void TransposeRows(int n, int capacity, std::span<const Integer> countIn,
                   std::span<Integer> countOut, std::span<const Index> colIn,
                   std::span<Index> colOut, std::span<const Double> valIn, std::span<Double> valOut,
                   std::span<Integer> fill);

}  // namespace vost
