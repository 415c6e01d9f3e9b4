// Numbers as the game shows them on labels.
#pragma once

#include <string>

namespace eng {

// Plain decimal: -42 -> "-42".
std::string numberToText(int value);
std::string numberToText(unsigned value);
std::string numberToText(long value);
std::string numberToText(unsigned long value);
std::string numberToText(long long value);
std::string numberToText(unsigned long long value);
// General format, at most 7 significant digits, no trailing zeros: 95.25f -> "95.25", 12.f -> "12",
// 1e7f -> "1E+07", 1e-5f -> "1E-05". Exponent form is used when the decimal exponent is below -4 or
// at least 7, with a sign and at least two digits. Ties round to even on the exact value. Negative
// zero shows as "0"; NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string numberToText(float value);
// Labels show single precision; convert on purpose rather than by an ambiguous overload.
std::string numberToText(double value) = delete;

}  // namespace eng
