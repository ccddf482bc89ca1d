#pragma once
// Code of other libraries in the process (the toolkit's image routines, for one) may leave
// the upper halves of the AVX registers dirty. The numerical code is plain SSE, and on recent
// x86 cores every SSE instruction then carries a false dependency on those halves: the same
// analysis ran twice as slow inside the desktop program as outside it. Clearing the state on
// entry to the heavy routines costs a cycle.

namespace vost {

inline void ClearUpperVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) {
        asm volatile("vzeroupper" ::: "memory");
    }
#endif
}

}  // namespace vost
