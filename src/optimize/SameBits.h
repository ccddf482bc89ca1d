#pragma once
// Equality to the last bit of whole arrays: the same index ranges and the same bytes, so that
// -0 and +0 differ (as what follows from them may) and a NaN equals the same NaN.
#include <cstring>

#include "model/IndexedArray.h"

namespace vost {

template <class T>
bool SameBits(const Array1<T>& a, const Array1<T>& b) {
    return a.lo() == b.lo() && a.hi() == b.hi() &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameShape(const Array2<T>& a, const Array2<T>& b) {
    return a.lo1() == b.lo1() && a.hi1() == b.hi1() && a.lo2() == b.lo2() && a.hi2() == b.hi2();
}

template <class T>
bool SameBits(const Array2<T>& a, const Array2<T>& b) {
    return SameShape(a, b) &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace vost
