// Linear-interpolation resampling of clips for pitch and the mixer's rate.
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Sizes the output first, then fills it by stepping through the input at a fractional pace and
// blending neighbouring frames. The frame count doubles as the validity check: an empty clip or a
// non-positive rate or pitch gives zero, and the resampler then returns an empty buffer.
size_t resampledFrames(const AudioClip& clip, float pitch, int outRate) {
    if (clip.frames() == 0 || clip.sampleRate() <= 0 || pitch <= 0.f || outRate <= 0) return 0;
    double frames = static_cast<double>(clip.frames()) * outRate / (static_cast<double>(clip.sampleRate()) * pitch);
    return static_cast<size_t>(std::llround(frames));
}

std::vector<int16_t> resampleClip(const AudioClip& clip, float pitch, int outRate, int outChannels) {
    const size_t outFrames = resampledFrames(clip, pitch, outRate);
    const size_t inFrames = clip.frames();
    const int inChannels = clip.channels();
    const std::vector<int16_t>& in = clip.samples();
    std::vector<int16_t> out(outFrames * static_cast<size_t>(outChannels));
    // Must stay ahead of the sampling below, where inFrames - 1 would wrap around for an empty
    // clip.
    if (outFrames == 0) return out;

    // Input frames advanced per output frame.
    const double step = static_cast<double>(clip.sampleRate()) * pitch / outRate;
    auto sampleAt = [&](size_t frame, int channel) -> double {
        // Near the end f + 1 can pass the last frame, which is then held.
        frame = std::min(frame, inFrames - 1);
        return in[frame * inChannels + std::min(channel, inChannels - 1)];
    };
    for (size_t i = 0; i < outFrames; ++i) {
        // With a step of 1.5, output frame 3 lies at 4.5: halfway between input frames 4 and 5.
        const double pos = static_cast<double>(i) * step;
        const size_t f = static_cast<size_t>(pos);
        const double t = pos - static_cast<double>(f);
        for (int c = 0; c < outChannels; ++c) {
            double v;
            if (outChannels == 1 && inChannels == 2) {
                // Averaging keeps the mix in range: 20000 and 10000 give 15000.
                v = 0.5 * ((1 - t) * sampleAt(f, 0) + t * sampleAt(f + 1, 0)) +
                    0.5 * ((1 - t) * sampleAt(f, 1) + t * sampleAt(f + 1, 1));
            } else {
                v = (1 - t) * sampleAt(f, c) + t * sampleAt(f + 1, c);
            }
            out[i * outChannels + c] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        }
    }
    return out;
}

}  // namespace eng
