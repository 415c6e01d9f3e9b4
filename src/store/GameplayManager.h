// Places the equipped cannon into a level when the level's scene is created: a copy of its catalogue
// template at the template's own position and rotation. Nothing removes or replaces it afterwards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class GameplayManager final : public eng::Component {
public:
    void onCreate() override;

    static void reflect(eng::Reflector<GameplayManager>& r);
};

}  // namespace game
