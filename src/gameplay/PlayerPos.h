// The avatar's respawn: puts the avatar at the holder's last 3D checkpoint on the level's first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class GameMaster;

class PlayerPos final : public eng::Component {
public:
    eng::Ref<eng::SceneObject> playerGO;  // the object tagged "Player"; the menu's revive moves it

    void onFirstFrame() override;

    static void reflect(eng::Reflector<PlayerPos>& r);

private:
    eng::Ref<GameMaster> m_GM;  // the holder (tag "Danger"), found on the first frame
};

}  // namespace game
