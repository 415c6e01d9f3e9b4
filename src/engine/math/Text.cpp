// Number formatting for labels.
#include "engine/math/Text.h"

#include <cmath>

#include <fmt/format.h>

namespace eng {

std::string numberToText(int value) { return fmt::format_int(value).str(); }
std::string numberToText(unsigned value) { return fmt::format_int(value).str(); }
std::string numberToText(long value) { return fmt::format_int(value).str(); }
std::string numberToText(unsigned long value) { return fmt::format_int(value).str(); }
std::string numberToText(long long value) { return fmt::format_int(value).str(); }
std::string numberToText(unsigned long long value) { return fmt::format_int(value).str(); }

std::string numberToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.f ? "Infinity" : "-Infinity";
    if (value == 0.f) return "0";  // also -0: a label never shows "-0"
    // General format as C's %G defines it: precision = significant digits, exponent form when the
    // exponent after rounding is below -4 or at least the precision, trailing zeros and a bare point
    // dropped, exponent signed with at least two digits, the exact binary value rounded half to
    // even. fmt gives the same text as printf but ignores the C locale, so the point stays a point.
    return fmt::format("{:.7G}", static_cast<double>(value));
}

}  // namespace eng
