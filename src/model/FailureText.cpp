/*
 * Picks the phrase for an exception by its dynamic type: a bad index and exhausted memory get
 * fixed phrases, anything else carries its what() text.
 */
#include "model/FailureText.h"

#include <new>

#include "model/IndexedArray.h"

namespace vost {

Phrase FailurePhrase(const std::exception& failure) {
    if (dynamic_cast<const IndexError*>(&failure) != nullptr) {
        return Phrase{MessageCode::IndexOutOfRange, {}};
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return Phrase{MessageCode::OutOfMemory, {}};
    }
    return Phrase{MessageCode::UnexpectedFailure, {failure.what()}};
}

}  // namespace vost
