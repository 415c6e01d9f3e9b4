// Audio sources: a channel from onCreate to onDestroy, play-on-awake through the audio system.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

ENG_COMPONENT(AudioSource, Component)

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("bus", &AudioSource::bus)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      playOnAwake(other.playOnAwake), bus(other.bus) {}

AudioSystem* AudioSource::audio() const { return engine().system<AudioSystem>(); }

void AudioSource::onCreate() {
    if (m_channel < 0) m_channel = engine().getOrAddSystem<AudioSystem>().acquireChannel();
}

void AudioSource::onEnable() { engine().getOrAddSystem<AudioSystem>().wake(*this); }

void AudioSource::onDisable() {
    // Going with its object or scene, a one-shot rings out (the tap of a button that changed the
    // scene); a loop stops. Only disabling a source that stays silences its one-shot.
    if ((isDestroyed() || object().isDestroyed()) && !loop) return;
    stop();
}

void AudioSource::onDestroy() {
    if (AudioSystem* a = audio(); a && m_channel >= 0) a->releaseChannel(m_channel);
    m_channel = -1;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& a = engine().getOrAddSystem<AudioSystem>();
    if (m_channel < 0) m_channel = a.acquireChannel();
    a.play(m_channel, clip, volume, pitch, loop, bus);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio(); a && m_channel >= 0) a->stop(m_channel);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && m_channel >= 0 && a->isPlaying(m_channel);
}

void AudioSource::setClip(ClipAsset c) {
    if (c.path != clip.path) stop();
    clip = std::move(c);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (AudioSystem* a = audio(); a && m_channel >= 0) a->setVolume(m_channel, v);
}

}  // namespace eng
