#pragma once
// Arrays with inclusive index ranges, as the model documents them (node arrays from 0, cell
// arrays from 1, the stress grid with a zero border). Element access is checked: a stale or
// damaged model must never read or write outside an array, so a bad index throws IndexError,
// which the caller turns into a message. Hot loops may use data() on the contiguous storage.
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace vost {

class IndexError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

namespace detail {
// Kept out of line so that the checked accessors stay small enough to inline.
[[noreturn, gnu::noinline, gnu::cold]] inline void ThrowIndexError(int i, int lo, int hi) {
    throw IndexError("index " + std::to_string(i) + " outside " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}
[[noreturn, gnu::noinline, gnu::cold]] inline void ThrowIndexError(int i, int j, int lo1, int hi1,
                                                                   int lo2, int hi2) {
    throw IndexError("index (" + std::to_string(i) + ", " + std::to_string(j) + ") outside (" +
                     std::to_string(lo1) + ".." + std::to_string(hi1) + ", " + std::to_string(lo2) +
                     ".." + std::to_string(hi2) + ")");
}

// Equal contents to the last bit for numbers: -0 and +0 differ (as what follows from them may)
// and a NaN equals the same NaN.
template <class T>
bool SameElements(const std::vector<T>& a, const std::vector<T>& b) {
    if constexpr (std::is_arithmetic_v<T>) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    } else {
        return a == b;
    }
}
}  // namespace detail

// One-dimensional array lo..hi; empty when hi < lo.
template <class T>
class Array1 {
  public:
    Array1() = default;
    Array1(int lo, int hi) { resize(lo, hi); }

    // Discards the contents and creates lo..hi filled with T{}.
    void resize(int lo, int hi) {
        lo_ = lo;
        hi_ = hi < lo ? lo - 1 : hi;
        data_.assign(static_cast<std::size_t>(hi_ - lo_ + 1), T{});
    }
    void fill(const T& value) { data_.assign(data_.size(), value); }

    int lo() const { return lo_; }
    int hi() const { return hi_; }
    bool empty() const { return data_.empty(); }
    std::size_t size() const { return data_.size(); }
    bool contains(int i) const { return i >= lo_ && i <= hi_; }

    T& operator()(int i) { return data_[offset(i)]; }
    const T& operator()(int i) const { return data_[offset(i)]; }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    // Same range and the same bits (detail::SameElements).
    bool operator==(const Array1& o) const {
        return lo_ == o.lo_ && hi_ == o.hi_ && detail::SameElements(data_, o.data_);
    }

  private:
    std::size_t offset(int i) const {
        if (!contains(i)) {
            detail::ThrowIndexError(i, lo_, hi_);
        }
        return static_cast<std::size_t>(i - lo_);
    }

    int lo_ = 0;
    int hi_ = -1;
    std::vector<T> data_;
};

// Two-dimensional array (lo1..hi1, lo2..hi2), the second index running fastest in memory.
template <class T>
class Array2 {
  public:
    Array2() = default;
    Array2(int lo1, int hi1, int lo2, int hi2) { resize(lo1, hi1, lo2, hi2); }

    // Discards the contents and creates the ranges filled with T{}.
    void resize(int lo1, int hi1, int lo2, int hi2) {
        lo1_ = lo1;
        hi1_ = hi1 < lo1 ? lo1 - 1 : hi1;
        lo2_ = lo2;
        hi2_ = hi2 < lo2 ? lo2 - 1 : hi2;
        data_.assign(static_cast<std::size_t>(rows()) * static_cast<std::size_t>(cols()), T{});
    }
    void fill(const T& value) { data_.assign(data_.size(), value); }

    int lo1() const { return lo1_; }
    int hi1() const { return hi1_; }
    int lo2() const { return lo2_; }
    int hi2() const { return hi2_; }
    bool empty() const { return data_.empty(); }
    std::size_t size() const { return data_.size(); }
    bool contains(int i, int j) const { return i >= lo1_ && i <= hi1_ && j >= lo2_ && j <= hi2_; }

    T& operator()(int i, int j) { return data_[offset(i, j)]; }
    const T& operator()(int i, int j) const { return data_[offset(i, j)]; }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    // Same ranges and the same bits (detail::SameElements).
    bool operator==(const Array2& o) const {
        return lo1_ == o.lo1_ && hi1_ == o.hi1_ && lo2_ == o.lo2_ && hi2_ == o.hi2_ &&
               detail::SameElements(data_, o.data_);
    }

  private:
    int rows() const { return hi1_ - lo1_ + 1; }
    int cols() const { return hi2_ - lo2_ + 1; }
    std::size_t offset(int i, int j) const {
        if (!contains(i, j)) {
            detail::ThrowIndexError(i, j, lo1_, hi1_, lo2_, hi2_);
        }
        return static_cast<std::size_t>(i - lo1_) * static_cast<std::size_t>(cols()) +
               static_cast<std::size_t>(j - lo2_);
    }

    int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    std::vector<T> data_;
};

}  // namespace vost
