// The audio manager: a table of named sounds, one source each.
#include "audio/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Builds an audio source for each table entry at creation, then plays entries by name through the
// handle kept in them. Callers holding no manager go through playOnFirst, which hands the name to
// the one first() finds.
ENG_COMPONENT(AudioManager, eng::Component)

void Sound::reflect(RecordReflector<Sound>& r) {
    r.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("loop", &Sound::loop)
        .field("playOnAwake", &Sound::playOnAwake);
}

void AudioManager::reflect(Reflector<AudioManager>& r) {
    r.field("sounds", &AudioManager::sounds).op("Play", &AudioManager::Play);
}

void AudioManager::onCreate() {
    for (Sound& s : sounds) {
        auto* src = object().addComponent<AudioSource>();
        // Play reaches the source only through this handle, so an entry added to the table after
        // creation stays silent.
        s.source = Ref<AudioSource>(src);
        src->setClip(s.clip);
        src->setVolume(s.volume);
        src->setPitch(s.pitch);
        src->setLoop(s.loop);
        src->setPlayOnAwake(s.playOnAwake);
    }
}

void AudioManager::Play(const std::string& name) {
    for (Sound& s : sounds) {
        if (s.name != name) continue;
        // A source taken away by other code plays nothing rather than failing the caller.
        if (s.source) s.source->play();
        // Stops at the first match even if its source is gone, so a later duplicate does not play
        // instead.
        return;
    }
    // The insert succeeds only for a name not yet in the set, which keeps a repeated request from
    // flooding the log.
    if (m_warned.insert(name).second) logDebug("AudioManager: no sound named \"" + name + "\"");
}

AudioManager* AudioManager::first() { return findFirst<AudioManager>(); }

void AudioManager::playOnFirst(const std::string& name) {
    if (AudioManager* m = first()) m->Play(name);
}

}  // namespace game
