#pragma once
// The number types of the model. Their widths decide results and limits: cell states, flags,
// modes and counters are 16-bit Integers; node, element and equation numbers and the counts
// of rows, columns, nodes, elements and equations are 32-bit Indexes.
#include <cstdint>

namespace vost {

using Integer = std::int16_t;  // 16-bit signed
using Single = float;          // 32-bit float
using Double = double;         // 64-bit float
using Index = std::int32_t;    // node, element and equation numbers and counts

// Flags hold 0 for false and -1 for true.
using Flag = Integer;
inline constexpr Flag kFalse = 0;
inline constexpr Flag kTrue = -1;

inline constexpr int kIntegerMin = -32768;
inline constexpr int kIntegerMax = 32767;

// The largest design domain, in cells (1024 x 1024).
inline constexpr long kMaxCells = 1048576;

}  // namespace vost
