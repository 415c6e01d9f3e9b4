// Number to text as labels show it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/math/Text.h"

namespace eng {
namespace {

// Compares numberToText with exact strings, for integers and then for a table of floats. INT_MIN
// is there because its magnitude does not fit an int, and 1234567890123 because it needs more than
// 32 bits.
TEST(TextTest, WholeNumbersArePlainDecimals) {
    EXPECT_EQ(numberToText(0), "0");
    EXPECT_EQ(numberToText(50), "50");
    EXPECT_EQ(numberToText(-42), "-42");
    EXPECT_EQ(numberToText(INT_MIN), "-2147483648");
    EXPECT_EQ(numberToText(1234567890123LL), "1234567890123");
    EXPECT_EQ(numberToText(static_cast<size_t>(64)), "64");
}

// Plain notation holds from 0.0001 up to 9999999; 1e7 and 1e-5 already switch to an exponent of at
// least two digits. Trailing zeros are dropped, and negative zero loses its sign.
TEST(TextTest, FloatsInGeneralFormatWithSevenDigits) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {95.25f, "95.25"},
        {12.f, "12"},
        {0.1f, "0.1"},
        {-0.5f, "-0.5"},
        {1.f / 3.f, "0.3333333"},
        {2.f / 3.f, "0.6666667"},
        {100.5f, "100.5"},
        {1234567.f, "1234567"},
        {9999999.f, "9999999"},
        {1e7f, "1E+07"},
        {123456789.f, "1.234568E+08"},
        {-123456789.f, "-1.234568E+08"},
        {0.0001f, "0.0001"},
        {0.00012345678f, "0.0001234568"},
        {1e-5f, "1E-05"},
        {2.5e-6f, "2.5E-06"},
        {3.4e38f, "3.4E+38"},
        {1000.0625f, "1000.062"},  // exact tie rounds to even
        {1000.1875f, "1000.188"},
        {0.f, "0"},
        {-0.f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    // The expected text doubles as the label of a failing row.
    for (const Case& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace eng
