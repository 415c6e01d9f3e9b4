// Resampling for pitch and the mixer's rate and speakers.
#include <gtest/gtest.h>

#include "engine/audio/Resample.h"

using namespace eng;

namespace {

// Checks the resampler's output length, interpolation and channel conversion on clips whose
// samples can be worked out by hand. ramp interleaves the channels and gives each sample the value
// frame * 10 + channel * 1000, so the expected results follow from the indexes alone.
AudioClip ramp(int frames, int channels, int rate) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) s.push_back(static_cast<int16_t>(i * 10 + c * 1000));
    return AudioClip("ramp", std::move(s), channels, rate);
}

TEST(Resample, LengthFollowsPitchAndRate) {
    struct Case {
        int rate;
        float pitch;
        int outRate;
        size_t frames;
    };
    // The length is 1000 * outRate / (rate * pitch), rounded to the nearest frame: 48000 Hz gives
    // 918.75, so 919, and pitch 3 gives 333.3, so 333.
    const Case cases[] = {
        {22050, 1.f, 44100, 2000}, {22050, 2.f, 44100, 1000}, {44100, 0.5f, 44100, 2000},
        {44100, 3.f, 44100, 333}, {48000, 1.f, 44100, 919},
    };
    for (const Case& c : cases) {
        const AudioClip clip = ramp(1000, 1, c.rate);
        EXPECT_EQ(resampledFrames(clip, c.pitch, c.outRate), c.frames) << c.rate << " " << c.pitch;
        EXPECT_EQ(resampleClip(clip, c.pitch, c.outRate, 2).size(), 2 * c.frames);
    }
}

TEST(Resample, KeepsSamplesAndSpreadsOrMixesChannels) {
    const AudioClip mono = ramp(100, 1, 44100);
    EXPECT_EQ(resampleClip(mono, 1.f, 44100, 1), mono.samples());  // same rate and speed: untouched

    const auto up = resampleClip(mono, 2.f, 44100, 2);  // every other frame, on both sides
    ASSERT_EQ(up.size(), 100u);
    for (size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(up[2 * i], mono.samples()[2 * i]);
        EXPECT_EQ(up[2 * i + 1], up[2 * i]);
    }
    const auto slow = resampleClip(mono, 0.5f, 44100, 1);  // halfway frames are interpolated
    // Output frame 3 lies at source position 1.5, between the values 10 and 20, so it reads 15.
    EXPECT_EQ(slow[3], (mono.samples()[1] + mono.samples()[2]) / 2);

    const AudioClip stereo = ramp(10, 2, 44100);
    const auto down = resampleClip(stereo, 1.f, 44100, 1);
    ASSERT_EQ(down.size(), 10u);
    // Frame 4 holds 40 and 1040 in its two channels, so their average is 540.
    EXPECT_EQ(down[4], (stereo.samples()[8] + stereo.samples()[9]) / 2);
}

}  // namespace
