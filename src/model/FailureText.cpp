#include "model/FailureText.h"

#include <new>

#include "model/IndexedArray.h"

namespace vost {

std::string FailureDescription(const std::exception& failure) {
    if (dynamic_cast<const IndexError*>(&failure) != nullptr) {
        return "配列の範囲外を参照しました。";
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return "メモリが不足しています。";
    }
    return std::string("処理を続けられませんでした。(") + failure.what() + ")";
}

}  // namespace vost
