// The --ads argument.
#include "engine/ads/AdsMode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

bool parseAdsMode(const std::string& text, AdsMode& mode, float& seconds) {
    if (text == "ready") {
        mode = AdsMode::Ready;
        return true;
    }
    if (text == "never") {
        mode = AdsMode::Never;
        return true;
    }
    float value = 0.f;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // This libc++ has no from_chars for float: strtof, after checking for what from_chars takes in
    // fixed form (digits and at most one point; no sign, spaces, exponent, hex, inf or nan).
    bool digit = false;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.') ++points;
        else return false;
    }
    if (!digit || points > 1) return false;
    value = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(value)) return false;
#else
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.f) return false;
#endif
    mode = AdsMode::Delay;
    seconds = value;
    return true;
}

}  // namespace eng
