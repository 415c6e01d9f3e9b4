// The audio output of headless runs and machines without a sound device: plays nothing, but knows
// what each channel would be playing, on the engine's real clock.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudioBackend final : public AudioBackend {
public:
    SilentAudioBackend() { m_channels.resize(8); }  // the count a mixer starts with
    const char* name() const override { return "silent"; }
    void reserveChannels(int count) override;
    int channelCount() const override { return static_cast<int>(m_channels.size()); }
    bool play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int, float) override {}
    void setSuspended(bool) override {}

private:
    struct Channel {
        bool playing = false;
        bool loop = false;
        double endsAt = 0;  // real clock, seconds
    };
    std::vector<Channel> m_channels;
};

}  // namespace eng
