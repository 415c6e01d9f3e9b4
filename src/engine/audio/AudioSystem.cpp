// Channel bookkeeping, backend choice, the play log and play-on-awake.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetLibrary.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Read only when an AudioSystem is constructed, so a change does not touch a system that already
// exists.
bool g_silentRequested = false;
StaticResetRegistrar s_reset([] { g_silentRequested = false; });
}  // namespace

// The unnamed parameter only picks the overload. The table is static, so the returned span stays
// valid after the call.
std::span<const EnumEntry<AudioBus>> enumEntries(AudioBus) {
    static constexpr std::array<EnumEntry<AudioBus>, 2> kEntries{{{AudioBus::Effects, "Effects"}, {AudioBus::Music, "Music"}}};
    return kEntries;
}

void AudioSystem::useSilent(bool on) { g_silentRequested = on; }
bool AudioSystem::silentRequested() { return g_silentRequested; }

// Whichever way this goes, m_backend is set at the end, and the other methods use it without a
// check. A mixer that will not open costs only a debug line.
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

// With channel 0 in use, 1 free but still ringing and 2 free and silent, this gives 2; if 2 rang
// as well, it would add channel 3.
int AudioSystem::acquireChannel() {
    // The lowest free channel that is silent, so a one-shot whose source went rings out undisturbed;
    // when every free one still rings, a new channel.
    int channel = -1;
    for (size_t c = 0; c < m_used.size() && channel < 0; ++c)
        if (!m_used[c] && !m_backend->isPlaying(static_cast<int>(c))) channel = static_cast<int>(c);
    if (channel < 0) {
        channel = static_cast<int>(m_used.size());
        m_used.push_back(false);
    }
    m_used[static_cast<size_t>(channel)] = true;
    m_backend->reserveChannels(channel + 1);
    if (m_mix.size() <= static_cast<size_t>(channel)) m_mix.resize(static_cast<size_t>(channel) + 1);
    // A fresh mix drops the volume, bus and loop flag of the previous owner. Without it, releasing
    // the channel before any play would act on the old loop flag.
    m_mix[static_cast<size_t>(channel)] = ChannelMix{};
    return channel;
}

// The channel's mix stays in place after the release, so a one-shot that rings out still follows
// bus volume and ducking. An unknown channel is ignored.
void AudioSystem::releaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(m_used.size())) return;
    // A loop stops with its source; a one-shot (a button's tap that changed the scene) rings out.
    if (static_cast<size_t>(channel) >= m_mix.size() || m_mix[static_cast<size_t>(channel)].loop) m_backend->stop(channel);
    m_used[static_cast<size_t>(channel)] = false;
}

int AudioSystem::channelsInUse() const { return static_cast<int>(std::count(m_used.begin(), m_used.end(), true)); }

// True only when the backend started the clip, and only then is the play logged. An empty clip is
// no error and returns quietly.
bool AudioSystem::play(int channel, const ClipAsset& clip, float volume, float pitch, bool loop, AudioBus bus) {
    if (clip.empty() || channel < 0) return false;
    std::string error;
    auto decoded = AudioClip::load(clip.path, &error);
    if (!decoded) {
        // insert() reports true only for a path not seen before, so a broken clip played over and
        // over logs one error.
        if (m_reported.insert(clip.path).second) engine().log().error(error);
        return false;
    }
    // NaN would pass through clamp unchanged, so any non-finite value becomes 1 first; a finite
    // 1.7 is clamped to 1.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.f;
    if (m_mix.size() <= static_cast<size_t>(channel)) m_mix.resize(static_cast<size_t>(channel) + 1);
    // The mix keeps the source's own volume, not the product sent to the backend, so later bus or
    // duck changes can be worked out afresh without adding up.
    m_mix[static_cast<size_t>(channel)] = ChannelMix{volume, bus, loop};
    volume = effectiveVolume(channel);
    if (!m_backend->play(channel, decoded, volume, pitch, loop)) return false;
    // Trimming waits until the log holds twice kPlayLogKeep entries and then drops the oldest
    // half, so the shift is paid once per kPlayLogKeep plays rather than on each one.
    if (m_log.size() >= 2 * kPlayLogKeep) m_log.erase(m_log.begin(), m_log.begin() + static_cast<long>(kPlayLogKeep));
    // The log holds the volume after bus and duck, and the length as heard: a 3 second clip at
    // pitch 2 is logged as 1.5 seconds.
    m_log.push_back({clip.path, volume, pitch, loop, channel, gameTime().clock, decoded->seconds() / pitch});
    return true;
}

void AudioSystem::stop(int channel) { m_backend->stop(channel); }

bool AudioSystem::isPlaying(int channel) const { return m_backend->isPlaying(channel); }

void AudioSystem::setVolume(int channel, float volume) {
    if (channel < 0) return;
    if (m_mix.size() <= static_cast<size_t>(channel)) m_mix.resize(static_cast<size_t>(channel) + 1);
    m_mix[static_cast<size_t>(channel)].volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    m_backend->setVolume(channel, effectiveVolume(channel));
}

// The channel must have an entry in m_mix; callers grow the table or check the range first. A
// volume of 0.8 on a bus at 0.5 gives 0.4, and on Music with a duck of 0.5 it gives 0.2.
float AudioSystem::effectiveVolume(int channel) const {
    const ChannelMix& m = m_mix[static_cast<size_t>(channel)];
    float v = m.volume * busVolume(m.bus);
    return m.bus == AudioBus::Music ? v * m_musicDuck : v;
}

float AudioSystem::channelVolume(int channel) const {
    return channel >= 0 && static_cast<size_t>(channel) < m_mix.size() ? effectiveVolume(channel) : 0.f;
}

// Runs over every channel with a mix, released ones included, so sounds still ringing out change
// too.
void AudioSystem::applyVolumes() {
    for (size_t c = 0; c < m_mix.size(); ++c) m_backend->setVolume(static_cast<int>(c), effectiveVolume(static_cast<int>(c)));
}

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    m_busVolume[static_cast<int>(bus)] = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
    applyVolumes();
}

// The comparison comes after clamping, so repeating a factor, or passing 1.5 while the duck is at
// 1, does not touch the backend.
void AudioSystem::setMusicDuck(float factor) {
    factor = std::isfinite(factor) ? std::clamp(factor, 0.f, 1.f) : 1.f;
    if (factor == m_musicDuck) return;
    m_musicDuck = factor;
    applyVolumes();
}

void AudioSystem::setSuspended(bool suspended) {
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    m_backend->setSuspended(suspended);
}

// Clips are prepared before the waking sources play, so those first plays find them decoded.
void AudioSystem::sceneStarted(Scene& scene) {
    prepareClips(scene);
    playWaking();
}

// The clips a scene can play are those its sources hold now (sound tables made theirs in onCreate)
// and those any field of its file or of the templates it names holds: music and loops handed to a
// source later, the sounds of things made from templates. Each is decoded once for the process.
void AudioSystem::prepareClips(Scene& scene) {
    // Pitch is limited just as in play(), so the backend prepares for the pitch it will be given.
    // A clip that fails here is skipped quietly; play() reports it if it is ever played.
    const auto prepare = [&](const std::string& path, float pitch) {
        if (auto clip = AudioClip::preload(path))
            m_backend->prepare(clip, std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.f);
    };
    std::error_code ec;
    const fs::path absolute = fs::absolute(AudioClip::assetsRoot(), ec);
    // Clip roots are compared as text, so this one is made absolute and normalised first; if that
    // fails, the setting is used as it is.
    const std::string root = ec ? AudioClip::assetsRoot() : absolute.lexically_normal().string();
    for (const AssetLibrary::NamedClip& named : AssetLibrary::takeNamedClips())
        if (named.root == root) prepare(named.path, 1.f);
    for (AudioSource* s : scene.findAll<AudioSource>(true))
        if (!s->clip.empty()) prepare(s->clip.path, s->pitch);
}

// Only queues the source; playWaking() decides later whether it sounds.
void AudioSystem::wake(AudioSource& source) { m_waking.push_back(Ref<AudioSource>(&source)); }

void AudioSystem::playWaking() {
    if (m_waking.empty()) return;
    std::vector<Ref<AudioSource>> waking;
    // Swapping first leaves m_waking empty, so a source woken while these play joins the next
    // round and does not disturb the loop.
    waking.swap(m_waking);
    for (auto& ref : waking) {
        AudioSource* s = ref.get();
        // Checked now rather than when queued: the source may have gone, been disabled or had
        // playOnAwake turned off since.
        if (s && s->playOnAwake && s->isActiveAndEnabled()) s->play();
    }
}

}  // namespace eng
