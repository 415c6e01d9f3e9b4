// Sound through SDL2_mixer: one mixer channel per audio source, clips resampled once per pitch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioBackend.h"

namespace eng {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the default sound device (44.1 kHz, 16-bit stereo); null with `error` set when there is
    // none (no driver, no device, or the driver refused).
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "mixer"; }
    void reserveChannels(int count) override;
    int channelCount() const override;
    bool play(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, float pitch, bool loop) override;
    void prepare(const std::shared_ptr<const AudioClip>& clip, float pitch) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setVolume(int channel, float volume) override;
    void setSuspended(bool suspended) override;

    int outputRate() const { return m_rate; }
    // Resampled chunks kept: one per clip and pitch (pitches within 0.001 share one).
    size_t cachedChunks() const { return m_chunks.size(); }

private:
    struct Chunk;
    MixerAudioBackend(int rate, int outChannels);
    Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);

    int m_rate = 44100;     // output frames per second
    int m_outChannels = 2;  // speakers, not mixer channels
    bool m_suspended = false;
    // Chunks live until the device closes; the key's clip pointer stays valid as each chunk holds its clip.
    std::map<std::pair<const AudioClip*, long>, std::unique_ptr<Chunk>> m_chunks;
};

}  // namespace eng
