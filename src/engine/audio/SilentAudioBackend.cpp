// Silent channels: a one-shot counts as playing until its length (at its pitch) has passed in real time.
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/Engine.h"

namespace eng {

// Keeps a small state per channel and works out the end of a sound from the clock: starting one
// stores its end time, and the query compares that with now. The channel list only grows.
void SilentAudioBackend::reserveChannels(int count) {
    if (count > channelCount()) m_channels.resize(static_cast<size_t>(count));
}

bool SilentAudioBackend::play(int channel, const std::shared_ptr<const AudioClip>& clip, float, float pitch, bool loop) {
    if (channel < 0 || channel >= channelCount() || !clip || pitch <= 0.f) return false;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    c.playing = true;
    c.loop = loop;
    // A 3 s clip at pitch 1.5 started at 10 s ends at 12 s.
    c.endsAt = gameTime().realClock + static_cast<double>(clip->seconds()) / pitch;
    return true;
}

void SilentAudioBackend::stop(int channel) {
    if (channel >= 0 && channel < channelCount()) m_channels[static_cast<size_t>(channel)].playing = false;
}

bool SilentAudioBackend::isPlaying(int channel) const {
    if (channel < 0 || channel >= channelCount()) return false;
    const Channel& c = m_channels[static_cast<size_t>(channel)];
    // The flag stays set after a one-shot runs out, so the time decides; a loop ignores it.
    return c.playing && (c.loop || gameTime().realClock < c.endsAt);
}

}  // namespace eng
