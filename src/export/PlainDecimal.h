#pragma once
// Reals for CAD and vector files: plain decimal notation (never an exponent, which some
// readers do not take), the shortest text that reads back to the same double, no "-0".
#include <charconv>
#include <string>

namespace vost {

inline std::string PlainDecimal(double value) {
    if (value == 0) {
        return "0";
    }
    char buffer[400];  // the longest fixed text of a double is about 330 characters
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, end.ptr);
}

}  // namespace vost
