/*
 * Sizes and clears the arrays of the equation system. The three allocate functions differ in how
 * much they create, and sized tells whether the full set is there. Vectors have n + 1 places and
 * row lists kRowCapacity times as many, so n = 2 gives 3 and 27; a negative count is taken as 0.
 */
#include "model/SolverArrays.h"

#include <algorithm>

namespace vost {

void SolverArrays::allocate(int equations) {
    stamp = 0;
    n = equations < 0 ? 0 : equations;
    const auto vec = static_cast<std::size_t>(n) + 1;
    const auto lists = vec * kRowCapacity;
    for (auto* v : {&loadVector, &dispVector, &diagVal, &pivotInverse, &residual, &direction,
                    &precondResidual, &productVector}) {
        v->assign(vec, 0.0);
    }
    for (auto* v : {&upperCount, &lowerCount, &rowFill}) {
        v->assign(vec, 0);
    }
    for (auto* v : {&upperCol, &lowerCol}) {
        v->assign(lists, 0);
    }
    for (auto* v : {&upperVal, &lowerVal, &factorUpper, &factorLower}) {
        v->assign(lists, 0.0);
    }
}

void SolverArrays::allocateMatrix(int equations) {
    // Must come first: it replaces the whole record and sets n, from which the sizes below follow.
    // The factor and the iteration's vectors stay empty.
    allocateUpperMatrix(equations);
    const auto vec = static_cast<std::size_t>(n) + 1;
    const auto lists = vec * kRowCapacity;
    for (auto* v : {&lowerCount, &rowFill}) {
        v->assign(vec, 0);
    }
    lowerCol.assign(lists, 0);
    lowerVal.assign(lists, 0.0);
}

// Starting from a default record releases arrays of an earlier, fuller allocation and sets the
// stamp to 0.
void SolverArrays::allocateUpperMatrix(int equations) {
    *this = SolverArrays{};
    n = equations < 0 ? 0 : equations;
    const auto vec = static_cast<std::size_t>(n) + 1;
    const auto lists = vec * kRowCapacity;
    for (auto* v : {&loadVector, &dispVector, &diagVal}) {
        v->assign(vec, 0.0);
    }
    upperCount.assign(vec, 0);
    upperCol.assign(lists, 0);
    upperVal.assign(lists, 0.0);
}

// False after allocateMatrix or allocateUpperMatrix, since even n = 0 calls for one place in each
// vector.
bool SolverArrays::sized() const {
    const auto vec = static_cast<std::size_t>(n) + 1;
    const auto lists = vec * kRowCapacity;
    for (const auto* v : {&loadVector, &dispVector, &diagVal, &pivotInverse, &residual, &direction,
                          &precondResidual, &productVector}) {
        if (v->size() != vec) {
            return false;
        }
    }
    for (const auto* v : {&upperCount, &lowerCount, &rowFill}) {
        if (v->size() != vec) {
            return false;
        }
    }
    for (const auto* v : {&upperCol, &lowerCol}) {
        if (v->size() != lists) {
            return false;
        }
    }
    for (const auto* v : {&upperVal, &lowerVal, &factorUpper, &factorLower}) {
        if (v->size() != lists) {
            return false;
        }
    }
    // Needed because n = -1 wraps to a size of 0, which empty arrays would match.
    return n >= 0;
}

// The factor, the iteration's vectors and rowFill keep their old contents, and n is unchanged.
void SolverArrays::zeroSystem() {
    stamp = 0;
    for (auto* v : {&loadVector, &dispVector, &diagVal, &upperVal, &lowerVal}) {
        std::fill(v->begin(), v->end(), 0.0);
    }
    for (auto* v : {&upperCount, &lowerCount}) {
        std::fill(v->begin(), v->end(), Integer{0});
    }
    for (auto* v : {&upperCol, &lowerCol}) {
        std::fill(v->begin(), v->end(), Index{0});
    }
}

}  // namespace vost
