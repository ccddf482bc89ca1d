#pragma once
// Checks of number text shared by the fuzz target and the corpus replay test: NumericValue
// against an independent reading of the longest leading decimal number (strtod on the
// prefix), and the text forms against their patterns and against reading them back.
// CheckNumberText returns an empty string when everything holds, otherwise what failed.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>

#include "model/NumberText.h"

namespace vost::checks {

struct CheckFailure {
    std::string what;
};

[[noreturn]] inline void Violation(const char* what, std::string_view input, double got,
                                   double expected) {
    char values[96];
    std::snprintf(values, sizeof values, " gave %.17g, expected %.17g", got, expected);
    throw CheckFailure{std::string(what) + ": input \"" + std::string(input) + "\"" + values};
}

inline bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of s (after blanks) that reads as
// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?; 0 when none.
inline std::size_t NumberPrefix(std::string_view s, std::size_t start) {
    std::size_t i = start;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t mantissa = i;
    while (i < s.size() && Digit(s[i]))
        ++i;
    bool digits = i > mantissa;
    if (i < s.size() && s[i] == '.') {
        std::size_t j = i + 1;
        while (j < s.size() && Digit(s[j]))
            ++j;
        if (digits || j > i + 1) {
            digits = true;
            i = j;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exponent = j;
        while (j < s.size() && Digit(s[j]))
            ++j;
        if (j > exponent)
            i = j;
    }
    return i - start;
}

inline double ReferenceValue(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size() &&
           (s[start] == ' ' || s[start] == '\t' || s[start] == '\r' || s[start] == '\n')) {
        ++start;
    }
    const std::size_t length = NumberPrefix(s, start);
    if (length == 0)
        return 0.0;
    const std::string prefix(s.substr(start, length));
    return std::strtod(prefix.c_str(), nullptr);
}

inline void CheckReading(std::string_view text) {
    const double got = vost::NumericValue(text);
    const double expected = ReferenceValue(text);
    if (got == expected || (std::isnan(got) && std::isnan(expected)))
        return;
    // Below the normal range the reader may flush to zero.
    if (got == 0 && std::fabs(expected) < DBL_MIN)
        return;
    Violation("NumericValue", text, got, expected);
}

inline const std::regex kGeneral(R"(-?(0|[1-9][0-9]*)(\.[0-9]*[1-9])?(E[+-][0-9]{2,3})?)");
inline const std::regex kGeneralFraction(R"(-?0\.[0-9]*[1-9])");
inline const std::regex kScientific(R"(-?[1-9]\.[0-9]{2}E[+-][0-9]{2,3}|0\.00E\+00)");
inline const std::regex kWhole(R"(0|-?[1-9][0-9]*)");

// Read-back of a text rounded to `digits` significant digits: within half a unit of the last
// digit, plus the rounding of reading it back. A value below the normal range may come back
// as 0, one whose rounded text lies beyond the largest double as infinity.
inline bool Near(double back, double value, int digits) {
    if (back == value)
        return true;
    if (back == 0 && std::fabs(value) < DBL_MIN)
        return true;
    const double magnitude = std::fabs(value);
    if (std::isinf(back) && std::signbit(back) == std::signbit(value) &&
        magnitude >= DBL_MAX * (1 - 5 * std::pow(10.0, -digits))) {
        return true;
    }
    if (digits == 0)
        return false;
    const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - digits + 1);
    const double ulp = std::nextafter(magnitude, INFINITY) - magnitude;
    return std::fabs(back - value) <= 0.5 * unit * (1 + 1e-9) + 2 * ulp;
}

inline void CheckForm(const std::string& text, double value, int digits, const char* what) {
    if (!std::regex_match(text, kGeneral) && !std::regex_match(text, kGeneralFraction)) {
        Violation(what, text + "\" is not a general text form; \"", 0, value);
    }
    const double back = vost::NumericValue(text);
    if (!Near(back, value, digits)) {
        Violation(what, text, back, value);
    }
}

inline void CheckFormatting(double value) {
    if (!std::isfinite(value))
        return;
    const std::string shortest = vost::ShortestText(value);
    if (!Near(vost::NumericValue(shortest), value, 0)) {
        Violation("ShortestText", shortest, vost::NumericValue(shortest), value);
    }
    const float single = static_cast<float>(value);
    if (std::isfinite(single)) {
        const std::string s = vost::ShortestText(single);
        if (static_cast<float>(vost::NumericValue(s)) != single) {
            Violation("ShortestText(float)", s, vost::NumericValue(s), single);
        }
        CheckForm(vost::FormatSingle(single), single, 7, "FormatSingle");
    }
    CheckForm(vost::FormatDouble(value), value, 15, "FormatDouble");

    const std::string scientific = vost::FormatScientific(value);
    if (!std::regex_match(scientific, kScientific)) {
        Violation("FormatScientific pattern", scientific, 0, value);
    }
    if (!Near(vost::NumericValue(scientific), value, 3)) {
        Violation("FormatScientific", scientific, vost::NumericValue(scientific), value);
    }
    if (std::fabs(value) < 1e18) {
        const std::string whole = vost::FormatWhole(value);
        if (!std::regex_match(whole, kWhole) ||
            std::fabs(vost::NumericValue(whole) - value) > 0.5) {
            Violation("FormatWhole", whole, vost::NumericValue(whole), value);
        }
    }

    const double even = vost::RoundHalfEven(value);
    const double off = std::fabs(even - value);
    if (even != std::floor(even) || off > 0.5 || (off == 0.5 && std::fmod(even, 2.0) != 0)) {
        Violation("RoundHalfEven", "", even, value);
    }
    const auto integer = vost::ToInteger(value);
    const bool fits = even >= -32768 && even <= 32767;
    if (integer.has_value() != fits || (integer && *integer != even)) {
        Violation("ToInteger", "", integer ? *integer : NAN, value);
    }
}

// Every check for one input: the bytes as text, as the double they spell, and the value
// read from them.
inline std::string CheckNumberText(std::string_view bytes) {
    try {
        CheckReading(bytes);
        if (bytes.size() >= sizeof(double)) {
            double raw;
            std::memcpy(&raw, bytes.data(), sizeof raw);
            CheckFormatting(raw);
        }
        CheckFormatting(vost::NumericValue(bytes));
    } catch (const CheckFailure& failure) {
        return failure.what;
    }
    return {};
}

}  // namespace vost::checks
