/*
 * Pins down how text becomes numbers and numbers become text. Reading comes in two strengths:
 * NumericValue skips leading blanks and takes the longest leading number, or 0 if there is none,
 * while DecimalValue and DecimalSingleValue accept a text only if it is a number from end to end.
 * Writing has a general form with limited digits, a scientific form, a whole form, and a shortest
 * form that reads back to the same value. ToInteger rounds into the 16-bit range and gives nothing
 * outside it.
 */
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vost {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

class NumericValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueTest, TakesTheLongestLeadingNumber) {
    // Compared exactly: the reader must arrive at the same double as the literal in the table.
    EXPECT_EQ(NumericValue(GetParam().text), GetParam().value) << GetParam().text;
}

// The rows show where a number ends. The exponent of "2e" and "2e+" has no digits and is left out,
// so both give 2. A comma ends the number, so "1,5" gives 1. In "- 5" the blank parts the sign
// from the digits, and nothing is read.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericValueTest,
    ::testing::Values(ValueCase{"", 0}, ValueCase{"abc", 0}, ValueCase{"  42", 42},
                      ValueCase{"-7.25", -7.25}, ValueCase{"+3", 3}, ValueCase{".5", 0.5},
                      ValueCase{"5.", 5}, ValueCase{"12.5e3", 12500}, ValueCase{"12.5E3", 12500},
                      ValueCase{"1E-3", 0.001}, ValueCase{"2e", 2}, ValueCase{"2e+", 2},
                      ValueCase{"3.5mm", 3.5}, ValueCase{"1,5", 1}, ValueCase{"- 5", 0},
                      ValueCase{".", 0}, ValueCase{"-.", 0}, ValueCase{"\t 8", 8},
                      ValueCase{"1e-400", 0}, ValueCase{"0.3", 0.3}, ValueCase{"1 2", 1}));

TEST(NumericValue, HugeMagnitudesBecomeInfinite) {
    EXPECT_EQ(NumericValue("1e400"), std::numeric_limits<double>::infinity());
    // The exponent does not fit in 32 bits; it still has to count as huge and not wrap round to
    // some smaller value.
    EXPECT_EQ(NumericValue("-1e999999999999999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumericValue("0e999999"), 0.0);
}

// The one grammar: a whole value is a text whose leading number is all of it, so the model
// file and the text boxes agree on what a number is.
struct WholeCase {
    const char* text;
    std::size_t length;  // of the leading number
    bool whole;          // DecimalValue accepts it
};

TEST(DecimalNumber, AWholeValueIsATextThatIsItsOwnLeadingNumber) {
    // Blanks are not skipped here, so " 8" has length 0 although NumericValue would read it. "0x6"
    // stops after its 0, and "inf" and "nan" are no numbers, though strtod would take all three
    // whole. "1e999" is whole, with an infinite value.
    const WholeCase cases[] = {
        {"42", 2, true},     {"-7.25", 5, true}, {"+.5", 3, true},   {"5.", 2, true},
        {"1E-3", 4, true},   {"1e999", 5, true}, {"2e", 1, false},   {"2e+", 1, false},
        {"3.5mm", 3, false}, {"1,5", 1, false},  {"- 5", 0, false},  {".", 0, false},
        {"", 0, false},      {" 8", 0, false},   {"0x6", 1, false},  {"inf", 0, false},
        {"nan", 0, false},   {"--1", 0, false},  {"1.2.3", 3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalNumberLength(c.text), c.length) << c.text;
        EXPECT_EQ(DecimalValue(c.text).has_value(), c.whole) << c.text;
        EXPECT_EQ(DecimalSingleValue(c.text).has_value(), c.whole) << c.text;
        if (c.whole) {
            EXPECT_EQ(*DecimalValue(c.text), NumericValue(c.text)) << c.text;
        }
    }
}

TEST(DecimalSingleValue, RoundsOnceToTheNearestSingle) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(DecimalSingleValue("3.4028235E+38"), kMax);
    // Halfway between the largest float and 2^128 lies about 3.40282356779733662e38. This text is
    // just below it and rounds back to the largest float; the next one is just above and becomes
    // infinite.
    EXPECT_EQ(DecimalSingleValue("-3.4028235677973366e38"), -kMax);
    EXPECT_EQ(DecimalSingleValue("3.4028235677973367e38"), kInf);
    EXPECT_EQ(DecimalSingleValue("-1e39"), -kInf);
    EXPECT_EQ(DecimalSingleValue("1e-50"), 0.0F);
    EXPECT_EQ(DecimalSingleValue("1.4e-45"), std::numeric_limits<float>::denorm_min());
    // Through a double first, this one would round to the neighbour below (double rounding).
    EXPECT_EQ(DecimalSingleValue("1.00000005960464477539062500000000001"), 1.00000012F);
}

struct FormatCase {
    double value;
    const char* singleText;
    const char* doubleText;
};

class GeneralFormTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormTest, ShowsTheFewestDigits) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatSingle(static_cast<float>(c.value)), c.singleText);
    EXPECT_EQ(FormatDouble(c.value), c.doubleText);
}

// A single shows up to seven significant digits and a double up to fifteen. Plain notation lasts
// while the whole part fits: 123456789012345 stays plain as a double, but 1e15 needs sixteen
// digits and gets an exponent. At the small end 0.0001 is still plain and 0.00001 is not.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralFormTest,
    ::testing::Values(
        FormatCase{0, "0", "0"}, FormatCase{-0.0, "0", "0"}, FormatCase{2000, "2000", "2000"},
        FormatCase{0.05, "0.05", "0.05"}, FormatCase{0.3, "0.3", "0.3"},
        FormatCase{-500, "-500", "-500"}, FormatCase{210000, "210000", "210000"},
        FormatCase{1.0 / 3.0, "0.3333333", "0.333333333333333"},
        FormatCase{0.1 + 0.2, "0.3", "0.3"}, FormatCase{0.0001, "0.0001", "0.0001"},
        FormatCase{0.00001, "1E-05", "1E-05"}, FormatCase{1234567, "1234567", "1234567"},
        FormatCase{12345678, "1.234568E+07", "12345678"}, FormatCase{1.5e20, "1.5E+20", "1.5E+20"},
        FormatCase{-0.0046201, "-0.0046201", "-0.0046201"}, FormatCase{1e15, "1E+15", "1E+15"},
        FormatCase{123456789012345, "1.234568E+14", "123456789012345"}));

struct ScientificCase {
    double value;
    const char* text;
};

class ScientificTest : public ::testing::TestWithParam<ScientificCase> {};

TEST_P(ScientificTest, HasTwoDecimalsAndASignedExponent) {
    EXPECT_EQ(FormatScientific(GetParam().value), GetParam().text);
}

// 9.996e5 rounds to 10.00, so the mantissa has to go back to 1.00 and the exponent up from 5 to 6.
// The exponent has at least two digits and takes a third for 1e100.
INSTANTIATE_TEST_SUITE_P(
    Values, ScientificTest,
    ::testing::Values(ScientificCase{0, "0.00E+00"}, ScientificCase{-0.0, "0.00E+00"},
                      ScientificCase{240000, "2.40E+05"}, ScientificCase{1.2e6, "1.20E+06"},
                      ScientificCase{9.994e5, "9.99E+05"}, ScientificCase{9.996e5, "1.00E+06"},
                      ScientificCase{-0.00123, "-1.23E-03"}, ScientificCase{1e100, "1.00E+100"},
                      ScientificCase{10, "1.00E+01"}));

TEST(FormatWhole, RoundsToWholeMillimetres) {
    EXPECT_EQ(FormatWhole(0), "0");
    // A value that rounds to zero must not keep its minus sign. The halves below go away from
    // zero, unlike those of ToInteger.
    EXPECT_EQ(FormatWhole(-0.3), "0");
    EXPECT_EQ(FormatWhole(12.5), "13");
    EXPECT_EQ(FormatWhole(-12.5), "-13");
    EXPECT_EQ(FormatWhole(-841.9), "-842");
}

TEST(ToInteger, RoundsHalfToEvenAndRefusesOutOfRange) {
    EXPECT_EQ(ToInteger(2.5), Integer{2});
    EXPECT_EQ(ToInteger(3.5), Integer{4});
    EXPECT_EQ(ToInteger(-2.5), Integer{-2});
    EXPECT_EQ(ToInteger(-3.5), Integer{-4});
    EXPECT_EQ(ToInteger(2.4999), Integer{2});
    // The range applies to the rounded value: 32767.4 becomes 32767 and fits, -32768.5 goes to the
    // even -32768 and fits, but 32767.5 goes to the even 32768 and is refused.
    EXPECT_EQ(ToInteger(32767.4), Integer{32767});
    EXPECT_EQ(ToInteger(-32768.5), Integer{-32768});
    EXPECT_EQ(ToInteger(32767.5), std::nullopt);
    EXPECT_EQ(ToInteger(-32769), std::nullopt);
    EXPECT_EQ(ToInteger(std::nan("")), std::nullopt);
    EXPECT_EQ(ToInteger(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(ShortestText, ReadsBackToTheSameValue) {
    for (double v : {0.1, 1.0 / 3.0, -2.5e-300, 6.02214076e23, 0.3, 123456.789}) {
        EXPECT_EQ(NumericValue(ShortestText(v)), v) << ShortestText(v);
    }
    for (float v : {0.05F, 1.0F / 3.0F, 2000.0F, -1e-30F}) {
        EXPECT_EQ(static_cast<float>(NumericValue(ShortestText(v))), v) << ShortestText(v);
    }
    // The digits are those a float needs, not those of the double it widens to, which is about
    // 0.0500000007.
    EXPECT_EQ(ShortestText(0.05F), "0.05");
    EXPECT_EQ(ShortestText(100.0), "100");
}

}  // namespace
}  // namespace vost
