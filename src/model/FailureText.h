#pragma once
// A Japanese description of an unexpected failure, for the message that ends an operation.
#include <exception>
#include <string>

namespace vost {

std::string FailureDescription(const std::exception& failure);

}  // namespace vost
