// Channel bookkeeping, backend choice, the play log and play-on-awake.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
bool g_silentRequested = false;
StaticResetRegistrar s_reset([] { g_silentRequested = false; });
}  // namespace

void AudioSystem::useSilent(bool on) { g_silentRequested = on; }
bool AudioSystem::silentRequested() { return g_silentRequested; }

AudioSystem::AudioSystem() {
    if (!g_silentRequested) {
        std::string error;
        if (auto mixer = MixerAudioBackend::open(error)) {
            m_backend = std::move(mixer);
            m_silent = false;
        } else {
            engine().log().debug("audio: " + error + "; sounds play silently");
        }
    }
    if (!m_backend) m_backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

int AudioSystem::acquireChannel() {
    auto it = std::find(m_used.begin(), m_used.end(), false);
    const int channel = static_cast<int>(it - m_used.begin());
    if (it == m_used.end()) {
        m_used.push_back(true);
    } else {
        *it = true;
    }
    m_backend->reserveChannels(channel + 1);
    return channel;
}

void AudioSystem::releaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return;
    m_backend->stop(channel);
    m_used[static_cast<size_t>(channel)] = false;
}

int AudioSystem::channelsInUse() const { return static_cast<int>(std::count(m_used.begin(), m_used.end(), true)); }

bool AudioSystem::play(int channel, const ClipAsset& clip, float volume, float pitch, bool loop) {
    if (clip.empty() || channel < 0) return false;
    std::string error;
    auto decoded = AudioClip::load(clip.path, &error);
    if (!decoded) {
        if (m_reported.insert(clip.path).second) engine().log().error(error);
        return false;
    }
    volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.f;
    if (!m_backend->play(channel, decoded, volume, pitch, loop)) return false;
    if (m_log.size() >= 2 * kPlayLogKeep) m_log.erase(m_log.begin(), m_log.begin() + static_cast<long>(kPlayLogKeep));
    m_log.push_back({clip.path, volume, pitch, loop, channel, gameTime().clock, decoded->seconds() / pitch});
    return true;
}

void AudioSystem::stop(int channel) { m_backend->stop(channel); }

bool AudioSystem::isPlaying(int channel) const { return m_backend->isPlaying(channel); }

void AudioSystem::setVolume(int channel, float volume) {
    m_backend->setVolume(channel, std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f);
}

void AudioSystem::setSuspended(bool suspended) {
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    m_backend->setSuspended(suspended);
}

void AudioSystem::wake(AudioSource& source) { m_waking.push_back(Ref<AudioSource>(&source)); }

void AudioSystem::playWaking() {
    if (m_waking.empty()) return;
    std::vector<Ref<AudioSource>> waking;
    waking.swap(m_waking);
    for (auto& ref : waking) {
        AudioSource* s = ref.get();
        if (s && s->playOnAwake && s->isActiveAndEnabled()) s->play();
    }
}

}  // namespace eng
