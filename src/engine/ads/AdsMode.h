// How the local rewarded-video service behaves, as chosen on the command line (--ads ready|never|SECONDS).
#pragma once

#include <string>

namespace eng {

enum class AdsMode {
    Ready,  // a video is always ready, with no load time
    Never,  // no video is ever ready
    Delay,  // ready once a load of some real seconds is over: from the start and after each video
};

// "ready", "never" or a number of seconds (0 or more, e.g. "2.5"). False for anything else, and then
// `mode` and `seconds` are left as they were.
bool parseAdsMode(const std::string& text, AdsMode& mode, float& seconds);

}  // namespace eng
