/*
 * Turns the typed values of one array into element text or raw bytes. Each conversion visits the
 * variant and branches on its element type at compile time, so a new alternative needs an entry in
 * TypeName and a look at both encodings. Neither form records a length or a component count; the
 * caller has to write those beside it.
 */
#include "export/VtkDataArray.h"

#include <bit>
#include <type_traits>

#include "model/NumberText.h"

namespace vost {

namespace {

// On a little-endian machine the vector's memory already has the wanted byte order and is appended
// whole. Elsewhere each value is viewed as an unsigned integer of its own size and taken apart
// from the lowest byte: an Int32 of 258 gives 2, 1, 0, 0 either way.
template <class T>
void AppendLittleEndian(std::string& out, const std::vector<T>& values) {
    if constexpr (std::endian::native == std::endian::little) {
        out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    } else {
        using Bits =
            std::conditional_t<sizeof(T) == 8, std::uint64_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint8_t>>;
        for (const T value : values) {
            auto bits = std::bit_cast<Bits>(value);
            for (std::size_t k = 0; k < sizeof(T); ++k, bits = static_cast<Bits>(bits >> 8)) {
                out += static_cast<char>(bits & 0xFFU);
            }
        }
    }
}

// For a double this plain overload wins over the template below, whose cast to an integer would
// drop the fraction.
std::string Text(double value) {
    return ShortestText(value);
}
template <class T>
std::string Text(T value) {
    return std::to_string(static_cast<long long>(value));
}

// Lines of a few numbers each.
template <class T>
std::string Lines(const std::vector<T>& values, std::size_t perLine) {
    std::string text;
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The text starts with a line break as k = 0 also meets the test; no values give a lone
        // line break.
        text += k % perLine == 0 ? "\n" : " ";
        text += Text(values[k]);
    }
    return text + "\n";
}

std::string StringCodes(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& s : values) {
        text += "\n";
        for (const char ch : s) {
            // Without the cast, a byte above 127 would print as a negative code where char is
            // signed. "mm" gives "109 109 0".
            text += std::to_string(static_cast<unsigned char>(ch)) + " ";
        }
        text += "0";
    }
    return text + "\n";
}

}  // namespace

const char* VtkDataArray::TypeName() const {
    constexpr const char* kNames[] = {"Float64", "Int32", "Int64", "UInt8", "String"};
    // The index is the position of the alternative in VtkValues, so both lists must keep the same
    // order.
    return kNames[values.index()];
}

std::size_t VtkDataArray::ValueCount() const {
    return std::visit([](const auto& v) { return v.size(); }, values);
}

std::string VtkDataArray::AsciiText() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, std::string>) {
                return StringCodes(v);
            } else {
                return Lines(v, std::is_floating_point_v<T> ? 6 : 8);
            }
        },
        values);
}

std::string VtkDataArray::RawBytes() const {
    std::string bytes;
    std::visit(
        [&bytes](const auto& v) {
            using T = typename std::decay_t<decltype(v)>::value_type;
            if constexpr (std::is_same_v<T, std::string>) {
                for (const std::string& s : v) {
                    bytes += s;
                    // The zero is the sole mark between strings here, so an empty string still
                    // takes one byte.
                    bytes += '\0';
                }
            } else {
                AppendLittleEndian(bytes, v);
            }
        },
        values);
    return bytes;
}

}  // namespace vost
