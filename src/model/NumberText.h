#pragma once
// Numbers as text: what every text box, label, history line and model file reads and writes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/Types.h"

namespace vost {

// The numeric value of a text: leading blanks are skipped and the longest leading part that
// forms a decimal number is taken (sign, digits, point, digits, exponent of E or e with sign
// and digits); 0 when there is none. Magnitudes beyond the double range give +-infinity,
// below it 0; callers that need a finite value test for it.
double NumericValue(std::string_view text);

// The length of the decimal number at the start of text: optional sign, digits with an
// optional point (".5" and "5." included), an optional exponent of E or e with optional sign
// and digits (an E without digits is not part of it); 0 when the text does not start with
// one. The one grammar of numbers in text: NumericValue takes this prefix, a model file
// value must be one as a whole.
std::size_t DecimalNumberLength(std::string_view text);

// The value of a text that is one decimal number as a whole (no blanks); nullopt for any
// other text. Beyond the double range +-infinity, below it 0.
std::optional<double> DecimalValue(std::string_view text);

// The same, rounded once to the nearest single (not through a double first): +-infinity when
// it rounds beyond the single range, so every text that rounds to a finite single is finite.
std::optional<float> DecimalSingleValue(std::string_view text);

// General text form: "-" for negatives, "." as separator, whole numbers without a point,
// the fewest digits that show the value rounded to 7 (Single) or 15 (Double) significant
// digits, exponent notation ("1.5E+20", "1E-05") below 1e-4 and from 1e7 (Single) or 1e15
// (Double) on.
std::string FormatSingle(Single value);
std::string FormatDouble(Double value);

// Format "0.00E+00": one digit, point, two decimals, E, sign, at least two exponent digits.
std::string FormatScientific(double value);

// Format "0": a whole number (halves away from zero), "-" when negative, never "-0".
std::string FormatWhole(double value);

// The shortest text that reads back to the same value (model files, CSV); exponent with "E".
std::string ShortestText(double value);
std::string ShortestText(float value);

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// Stores a real into an Integer: rounded half to even; values outside -32768..32767 and
// non-finite values are refused (nullopt), never wrapped.
std::optional<Integer> ToInteger(double value);

}  // namespace vost
