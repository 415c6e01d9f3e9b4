// The --ads argument.
#include "engine/ads/AdsMode.h"

#include <charconv>
#include <cmath>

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
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.f) return false;
    mode = AdsMode::Delay;
    seconds = value;
    return true;
}

}  // namespace eng
