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

AudioSystem* AudioSource::audio() const { return engine().system<AudioSystem>(); }

void AudioSource::onCreate() {
    if (m_state->channel < 0) m_state->channel = engine().getOrAddSystem<AudioSystem>().acquireChannel();
}

void AudioSource::onEnable() { engine().getOrAddSystem<AudioSystem>().wake(*this); }

void AudioSource::onDisable() {
    // Going with its object or scene, a one-shot rings out (the tap of a button that changed the
    // scene); a loop stops. Only disabling a source that stays silences its one-shot.
    if ((isDestroyed() || object().isDestroyed()) && !loop) return;
    stop();
}

void AudioSource::onDestroy() {
    if (AudioSystem* a = audio(); a && m_state->channel >= 0) a->releaseChannel(m_state->channel);
    m_state->channel = -1;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& a = engine().getOrAddSystem<AudioSystem>();
    if (m_state->channel < 0) m_state->channel = a.acquireChannel();
    a.play(m_state->channel, clip, volume, pitch, loop, bus);
}

void AudioSource::stop() {
    if (AudioSystem* a = audio(); a && m_state->channel >= 0) a->stop(m_state->channel);
}

bool AudioSource::isPlaying() const {
    AudioSystem* a = audio();
    return a && m_state->channel >= 0 && a->isPlaying(m_state->channel);
}

void AudioSource::setClip(ClipAsset c) {
    if (c.path != clip.path) stop();
    clip = std::move(c);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (AudioSystem* a = audio(); a && m_state->channel >= 0) a->setVolume(m_state->channel, v);
}

}  // namespace eng
