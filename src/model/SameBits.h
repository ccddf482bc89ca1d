#pragma once
// Equality to the last bit: -0 and +0 differ (as what follows from them may) and a NaN equals
// the same NaN. Whole arrays compare so by their own operator== (same index ranges, same
// bytes); a single real, or a fixed array of them, by its bytes.
#include <cstring>
#include <type_traits>

#include "model/IndexedArray.h"

namespace vost {

template <class T>
bool SameBits(const Array1<T>& a, const Array1<T>& b) {
    return a == b;
}

template <class T>
bool SameShape(const Array2<T>& a, const Array2<T>& b) {
    return a.lo1() == b.lo1() && a.hi1() == b.hi1() && a.lo2() == b.lo2() && a.hi2() == b.hi2();
}

template <class T>
bool SameBits(const Array2<T>& a, const Array2<T>& b) {
    return a == b;
}

template <class T>
requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace vost
