#pragma once
// One data array of a VTK XML file: its name, its components and its values in one of the
// VTK types used here, in the two encodings the files carry (element text, or raw bytes).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vost {

using VtkValues =
    std::variant<std::vector<double>, std::vector<std::int32_t>, std::vector<std::int64_t>,
                 std::vector<std::uint8_t>, std::vector<std::string>>;

struct VtkDataArray {
    std::string name;  // empty: an unnamed array (the points)
    int components = 1;
    VtkValues values;

    // "Float64", "Int32", "Int64", "UInt8" or "String".
    const char* TypeName() const;
    bool IsString() const { return std::holds_alternative<std::vector<std::string>>(values); }
    std::size_t ValueCount() const;
    std::size_t TupleCount() const { return ValueCount() / static_cast<std::size_t>(components); }

    // The values as element text, a few to a line: reals in the shortest text that reads
    // back to the same double; a string as its byte codes and a terminating 0.
    std::string AsciiText() const;
    // The values as little-endian bytes; a string as its bytes and a terminating 0.
    std::string RawBytes() const;
};

}  // namespace vost
