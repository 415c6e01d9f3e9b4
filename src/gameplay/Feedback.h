// What a player should hear or see happen in a level. Gameplay raises a cue at the moment a thing
// happens; the level's sounds and effects (src/feel) answer it. No rule of the game reads a cue.
#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace game {

enum class Cue {
    Coin,        // value: the coin's worth (1, 2, 3, 5: the combo's steps)
    Jump,
    Land,        // back on ground after a jump
    Jetpack,     // raised every frame the jetpack pushes
    Flip,        // gravity inverted
    SpikeDeath,
    Checkpoint,  // source: the checkpoint newly taken
    Key,         // source: the key, just before it goes
    Door,
    Teleport,    // position: the exit
    PushPad,
    BallInOrb,
    Win,         // the level ended with every ball in
};

struct CueEvent {
    Cue cue;
    eng::Vec3 position{0.f};  // world position where it happened
    int value = 0;
    eng::Ref<eng::SceneObject> source;
};

class Feedback {
public:
    using Listener = std::function<void(const CueEvent&)>;
    // Listeners stay until they stop (a scene's feel component stops when it goes); returns an id.
    static int listen(Listener listener);
    static void stopListening(int id);
    static void raise(Cue cue, eng::Vec3 position, int value = 0, eng::SceneObject* source = nullptr);
};

}  // namespace game
