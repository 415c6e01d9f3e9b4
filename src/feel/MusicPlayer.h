// The scene's music: one track, looping on the music bus from the scene's first frame, held low
// while the game stands still (paused, a level ended) or a rewarded video shows. The player's object
// survives scene loads, so a retry or the next level of the same group goes on with the same bars; a
// scene with another track replaces it. Give it an object of its own in scene data.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class AudioSource;
}

namespace game {

class MusicPlayer final : public eng::Component {
public:
    eng::ClipAsset track;       // WAV relative to assets/, made to loop without a seam
    float volume = 0.6f;        // 0..1, before the settings' music volume
    float duckedLevel = 0.3f;   // fraction of the volume kept while ducked
    float duckSeconds = 0.3f;   // real seconds to fade down or back up

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

    eng::AudioSource* source() const { return m_source.get(); }
    // The player whose track is sounding (none before the first scene with music).
    static MusicPlayer* current();
    // The duck now: 1 in play, duckedLevel once faded down.
    float duck() const { return m_duck; }

    static void reflect(eng::Reflector<MusicPlayer>& r);

private:
    eng::Ref<eng::AudioSource> m_source;
    float m_duck = 1.f;
};

}  // namespace game
