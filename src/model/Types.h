#pragma once
// The number types of the model. Their widths decide results and limits: counts, node,
// element and equation numbers are 16-bit, so a mesh has at most 32767 nodes.
#include <cstdint>

namespace vost {

using Integer = std::int16_t;  // 16-bit signed
using Single = float;          // 32-bit float
using Double = double;         // 64-bit float

// Flags hold 0 for false and -1 for true.
using Flag = Integer;
inline constexpr Flag kFalse = 0;
inline constexpr Flag kTrue = -1;

inline constexpr int kIntegerMin = -32768;
inline constexpr int kIntegerMax = 32767;

}  // namespace vost
