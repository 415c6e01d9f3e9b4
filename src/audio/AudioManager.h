// Named sound effects: one audio source per entry of the table, played by name from any component.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

// One entry of the manager's table, edited in scene data.
struct Sound {
    std::string name;         // the key it is played by (exact, case-sensitive)
    eng::ClipAsset clip;      // WAV relative to assets/
    float volume = 1.f;       // 0..1
    float pitch = 1.f;        // 0.1..3, a speed factor
    bool loop = false;
    bool playOnAwake = false;
    eng::Ref<eng::AudioSource> source;  // made when the manager is created; not scene data

    static void reflect(eng::RecordReflector<Sound>& r);
};

class AudioManager final : public eng::Component {
public:
    std::vector<Sound> sounds;  // in table order; the first entry of a name wins

    // Gives every entry its own source on this object, in table order (before any first frame).
    void onCreate() override;

    // Plays the first entry named `name`. A name no entry carries plays nothing and logs one line
    // per name ("AudioManager: no sound named ...").
    void Play(const std::string& name);

    // The manager callers reach: the first active one of the scene, or none.
    static AudioManager* first();
    // Plays on the first active manager; a scene without one stays silent.
    static void playOnFirst(const std::string& name);

    static void reflect(eng::Reflector<AudioManager>& r);

private:
    std::unordered_set<std::string> m_warned;  // unknown names already logged
};

}  // namespace game
