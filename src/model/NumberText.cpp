/*
 * Converts between text and numbers by one decimal grammar. On reading, ScanDecimal measures the
 * number at the start of a text and PartValue converts just that stretch; the callers take off the
 * sign first and put it back afterwards. On writing, FormatGeneral rounds to a fixed count of
 * significant digits and places the point itself, while Shortest keeps as many digits as reading
 * back needs. Non-finite values leave the text formatters as words, which the readers here do not
 * take as numbers.
 */
#include "model/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace vost {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The decimal number at the start of text (no sign), as from_chars accepts it; empty when the
// text does not start with one. decimalExponent receives the power of ten of the first
// significant digit, used to tell overflow from underflow.
struct DecimalPart {
    std::size_t length = 0;
    bool nonZero = false;
    long long decimalExponent = 0;
};

DecimalPart ScanDecimal(std::string_view s) {
    DecimalPart part;
    std::size_t i = 0;
    long long integerDigits = 0;
    long long leadingZerosAfterPoint = 0;
    bool seenSignificant = false;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        // Leading zeros count as digits read but not as integer digits, so "007" has one integer
        // digit.
        if (s[i] != '0' || seenSignificant) {
            seenSignificant = true;
            ++integerDigits;
        }
        ++i;
        ++digits;
    }
    std::size_t end = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            // Zeros count here only while no significant digit has come: two for "0.005", none for
            // "1.005".
            if (!seenSignificant && s[i] == '0') {
                ++leadingZerosAfterPoint;
            } else {
                seenSignificant = true;
            }
            ++i;
            ++digits;
        }
        end = i;
    }
    // A lone point, or an exponent without digits before it, is no number; the length stays 0.
    if (digits == 0) {
        return part;
    }
    long long exponent = 0;
    // The exponent is read ahead with j, and end moves only once a digit is found: "12E+" keeps
    // length 2.
    if (end < s.size() && (s[end] == 'E' || s[end] == 'e')) {
        std::size_t j = end + 1;
        bool negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) {
                // Stops growing after passing a billion, so a long run of digits cannot overflow;
                // the remaining digits are still consumed and count towards the length.
                if (exponent < 1000000000LL) {
                    exponent = exponent * 10 + (s[j] - '0');
                }
                ++j;
            }
            exponent = negative ? -exponent : exponent;
            end = j;
        }
    }
    part.length = end;
    part.nonZero = seenSignificant;
    // "250" gives 2, "0.005" gives -3 and "0.005E3" gives 0.
    part.decimalExponent =
        (integerDigits > 0 ? integerDigits - 1 : -(leadingZerosAfterPoint + 1)) + exponent;
    return part;
}

// The value of a decimal part (no sign) in T: correctly rounded; beyond T's range infinity,
// below it 0.
template <class T>
T PartValue(std::string_view digits, const DecimalPart& part) {
    T value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + part.length, value);
    // from_chars reports too large and too small by the same error and leaves value as it was, so
    // the decimal exponent decides: "1E400" becomes infinity, "1E-400" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        return part.nonZero && part.decimalExponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
    }
    return result.ec == std::errc{} ? value : T(0);
}

// Mantissa digits and exponent of value rounded to `digits` significant digits.
void SignificantDigits(double value, int digits, std::string& mantissa, int& exponent) {
    char buffer[64];
    // One digit stands before the point, hence digits - 1 decimals. The exponent is read from the
    // rounded text because rounding can carry: 9.99999999 to 7 digits becomes 1.000000e+01, with
    // exponent 1.
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    std::string s(buffer);
    const auto e = s.find('e');
    exponent = std::stoi(s.substr(e + 1));
    mantissa.clear();
    for (std::size_t k = 0; k < e; ++k) {
        if (IsDigit(s[k])) {
            mantissa += s[k];
        }
    }
    // Trailing zeros go, but one digit always stays; FormatGeneral puts back those that a whole
    // number needs.
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string FormatGeneral(double value, int digits) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // Also catches -0, which is written without a sign.
    if (value == 0) {
        return "0";
    }
    std::string mantissa;
    int exponent = 0;
    SignificantDigits(std::fabs(value), digits, mantissa, exponent);
    std::string out = value < 0 ? "-" : "";
    // The exponent after rounding chooses the notation: with 7 digits, 12345678 has exponent 7 and
    // becomes "1.234568E+07".
    if (exponent < -4 || exponent >= digits) {
        out.append(mantissa, 0, 1);
        if (mantissa.size() > 1) {
            out.append(".").append(mantissa, 1, std::string::npos);
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        return out.append(buffer);
    }
    // 0.00125 has mantissa "125" and exponent -3, so two zeros follow the point.
    if (exponent < 0) {
        out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0');
        return out.append(mantissa);
    }
    const auto whole = static_cast<std::size_t>(exponent + 1);
    // 1200 has mantissa "12" and four whole places, so two zeros are appended and no point is
    // written.
    if (mantissa.size() <= whole) {
        out.append(mantissa).append(whole - mantissa.size(), '0');
        return out;
    }
    out.append(mantissa, 0, whole).append(".").append(mantissa, whole, std::string::npos);
    return out;
}

// Works in the type of the value itself: a float 0.1 gives "0.1", whereas widened to double it
// would need many more digits to read back.
template <class T>
std::string Shortest(T value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end it returns bounds the text.
    std::string s(buffer, result.ptr);
    for (char& c : s) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return s;
}

}  // namespace

// A sign without a number after it counts for nothing: "-" gives 0, "-5x" gives 2.
std::size_t DecimalNumberLength(std::string_view text) {
    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const std::size_t digits = ScanDecimal(text.substr(sign)).length;
    return digits == 0 ? 0 : sign + digits;
}

// Ignores whatever follows the number, so "  -1.5 kg" gives -1.5. Only one sign is taken: "+-5"
// gives 0.
double NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const DecimalPart part = ScanDecimal(text.substr(i));
    if (part.length == 0) {
        return 0.0;
    }
    return negative ? -PartValue<double>(text.substr(i, part.length), part)
                    : PartValue<double>(text.substr(i, part.length), part);
}

std::optional<double> DecimalValue(std::string_view text) {
    // The length must cover the whole text, which refuses blanks on either side as well as
    // trailing characters.
    if (text.empty() || DecimalNumberLength(text) != text.size()) {
        return std::nullopt;
    }
    return NumericValue(text);
}

std::optional<float> DecimalSingleValue(std::string_view text) {
    if (text.empty() || DecimalNumberLength(text) != text.size()) {
        return std::nullopt;
    }
    const bool negative = text[0] == '-';
    const std::string_view digits = text.substr(text[0] == '+' || negative ? 1 : 0);
    // Converted straight to float, since rounding to double and then to float can land on a
    // neighbouring float.
    const float value = PartValue<float>(digits, ScanDecimal(digits));
    return negative ? -value : value;
}

std::string FormatSingle(Single value) {
    return FormatGeneral(static_cast<double>(value), 7);
}

std::string FormatDouble(Double value) {
    return FormatGeneral(value, 15);
}

std::string FormatScientific(double value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // Keeps -0 from being printed with a minus sign.
    if (value == 0) {
        return "0.00E+00";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2E", value);
    return buffer;
}

std::string FormatWhole(double value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // Rounded before printing because printf would normally take a tie to the even neighbour: 2.5
    // must give "3", not "2".
    double rounded = std::round(value);
    if (rounded == 0) {
        rounded = 0;  // no "-0"
    }
    // The largest double has 309 digits before the point, so the text fits with sign and
    // terminator.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

std::string ShortestText(double value) {
    return Shortest(value);
}

std::string ShortestText(float value) {
    return Shortest(value);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) {
        return floor;
    }
    if (diff > 0.5) {
        return floor + 1;
    }
    // On a tie the even one of the two neighbours wins: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2. The test against 0 also holds for negative floors, where fmod gives -1 or -0.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<Integer> ToInteger(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 is accepted as 32767, while 32767.5 rounds to
    // 32768 and is refused. The test also has to precede the cast, which is undefined for values
    // out of range.
    if (rounded < kIntegerMin || rounded > kIntegerMax) {
        return std::nullopt;
    }
    return static_cast<Integer>(rounded);
}

}  // namespace vost
