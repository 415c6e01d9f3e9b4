// The checkpoint holder (tag "Danger"): where the avatar starts and revives. One holder lives at a
// time: it survives reloads of its own level (a restart starts at the last checkpoint), and the
// holder of a different level replaces it before that level's other components are created.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace game {

class GameMaster final : public eng::Component {
public:
    eng::Vec2 lastCheckpointPos{0.f, 0.f};       // last 2D checkpoint (x, y); read by nothing
    eng::Vec3 lastCheckpointPos3D{0.f, 0.f, 0.f};  // last 3D checkpoint: where the avatar starts and revives
    eng::Ref<GameMaster> instance;                 // the holder's registration of itself

    // The holder in charge, and the name of the level it came with (class-wide; reset with the engine).
    static eng::Ref<GameMaster> current;
    static std::string currentScene;

    // A level chosen from a menu starts from its beginning: the next holder created (the chosen level's)
    // replaces the survivor and takes the start its data gives. Retry and "r" keep the checkpoint.
    static void startFromBeginning();

    // The avatar starts where the level's data puts it, not at a checkpoint of an earlier try.
    bool atLevelStart() const { return lastCheckpointPos3D == m_levelStart; }

    void onCreate() override;
    void onDestroy() override;

    static void reflect(eng::Reflector<GameMaster>& r);

private:
    eng::Vec3 m_levelStart{0.f};  // the 3D position its level's data gave it
};

}  // namespace game
