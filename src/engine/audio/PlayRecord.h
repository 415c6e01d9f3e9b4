// One sound the audio system started, as tests and headless runs read it back.
#pragma once

#include <string>

namespace eng {

struct PlayRecord {
    std::string clip;       // path relative to assets/
    float volume = 1.f;     // 0..1, as played
    float pitch = 1.f;      // as played (clamped to the playable range)
    bool loop = false;
    int channel = -1;       // the source's own mixer channel
    double atClock = 0;     // game clock when it started (scaled seconds)
    float seconds = 0.f;    // clip length / pitch: how long one pass lasts
};

}  // namespace eng
