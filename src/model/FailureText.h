#pragma once
// What an unexpected failure was, for the message that ends an operation.
#include <exception>
#include <string>

#include "model/MessageCatalog.h"

namespace vost {

Phrase FailurePhrase(const std::exception& failure);

}  // namespace vost
