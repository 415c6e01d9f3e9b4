// One call to show a rewarded video, kept for tests and headless runs.
#pragma once

#include <string>

namespace eng {

struct AdRequest {
    std::string placement;  // "rewardedVideo"
    double atClock = 0;     // game clock of the request (scaled seconds)
    bool shown = false;     // a video was ready, so it was shown (or, headless, finished at once)
};

}  // namespace eng
