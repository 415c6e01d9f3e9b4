// The engine's sound service: hands every audio source a mixer channel of its own, plays clips on
// SDL2_mixer or, without a device (or when asked, as headless runs do), on a silent output, and
// records every sound it started.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/PlayRecord.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/System.h"

namespace eng {

class AudioSource;

// Which volume control a sound answers to: the settings' sound and music sliders.
enum class AudioBus { Effects, Music };
std::span<const EnumEntry<AudioBus>> enumEntries(AudioBus);

class AudioSystem final : public System {
public:
    // The range sounds are made for; a pitch outside it is clamped (it bounds the resampled copy).
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.f;
    // The play log keeps at least this many of the latest plays.
    static constexpr size_t kPlayLogKeep = 32768;

    // Opens the mixer unless silence was asked for; without a device it plays silently (and says so
    // once in the debug log).
    AudioSystem();
    ~AudioSystem() override;

    // Makes systems created from now on silent (headless runs call it after resetAll(), which goes back
    // to trying the device).
    static void useSilent(bool on = true);
    static bool silentRequested();

    const char* backendName() const { return m_backend->name(); }
    bool isSilent() const { return m_silent; }
    AudioBackend& backend() { return *m_backend; }

    // --- channels: one per source, for the source's whole life ---
    // The lowest free channel; the mixer grows to hold it.
    int acquireChannel();
    void releaseChannel(int channel);
    int channelCount() const { return m_backend->channelCount(); }
    int channelsInUse() const;

    // --- playing; a bad or missing clip logs one error per path and plays nothing ---
    // The channel plays at volume × its bus's volume (× the duck for music).
    bool play(int channel, const ClipAsset& clip, float volume, float pitch, bool loop, AudioBus bus = AudioBus::Effects);
    void stop(int channel);
    bool isPlaying(int channel) const;
    void setVolume(int channel, float volume);

    // --- buses: a master volume per kind of sound, 0..1, acting at once on what plays ---
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return m_busVolume[static_cast<int>(bus)]; }
    // Music only: held low under a rewarded video or a pause menu (1 = not ducked).
    void setMusicDuck(float factor);
    float musicDuck() const { return m_musicDuck; }
    // What a channel plays at now: its source's volume × its bus (× the duck for music).
    float channelVolume(int channel) const;
    // Holds every sound while the game is suspended (a rewarded video, lost focus).
    void setSuspended(bool suspended);
    bool suspended() const { return m_suspended; }

    const std::vector<PlayRecord>& playLog() const { return m_log; }
    void clearPlayLog() { m_log.clear(); }

    // A source just became enabled: if it still wants to play on awake once its creation is over
    // (its fields may be set right after it was added), it plays then.
    void wake(AudioSource& source);

    void beginFrame() override { playWaking(); }
    void render() override { playWaking(); }
    // Before the scene's first sounds: every clip it can play is decoded (and made ready for the
    // output at the pitch it plays at), so no frame decodes a sound.
    void sceneStarted(Scene& scene) override;

private:
    void playWaking();
    void prepareClips(Scene& scene);
    float effectiveVolume(int channel) const;
    void applyVolumes();

    struct ChannelMix {
        float volume = 1.f;  // the source's own
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
    };
    std::vector<ChannelMix> m_mix;  // by channel
    float m_busVolume[2] = {1.f, 1.f};
    float m_musicDuck = 1.f;

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<bool> m_used;                 // by channel
    std::vector<PlayRecord> m_log;
    std::vector<Ref<AudioSource>> m_waking;
    std::unordered_set<std::string> m_reported;  // clip paths whose error was logged
    bool m_silent = true;
    bool m_suspended = false;
};

}  // namespace eng
