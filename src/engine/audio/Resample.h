// Changes a clip's speed and length (its pitch) and its rate and channel count to the mixer's, since
// the mixer itself plays chunks only at their own speed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

// The clip played `pitch` times as fast (2: an octave up, half as long), as 16-bit samples at
// `outRate` frames per second with `outChannels` (1 or 2) interleaved. Linear interpolation; a mono
// clip is copied to both sides, a stereo clip mixed down for one channel.
std::vector<int16_t> resampleClip(const AudioClip& clip, float pitch, int outRate, int outChannels);

// Frames the clip lasts at that pitch and rate.
size_t resampledFrames(const AudioClip& clip, float pitch, int outRate);

}  // namespace eng
