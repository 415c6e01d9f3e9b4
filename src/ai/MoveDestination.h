// Steers a navigation agent toward the object tagged "Respawn" (in a level, the avatar's collector),
// aiming again every physics step, so the agent follows it wherever it goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class NavAgent;
class SceneObject;
}  // namespace eng

namespace game {

class MoveDestination final : public eng::Component {
public:
    eng::Ref<eng::SceneObject> goal;  // the "Respawn" object, replaced every physics step
    eng::Ref<eng::NavAgent> agent;    // the agent steered (scene data); when unset, the one on this object

    void onPhysicsStep() override;

    static void reflect(eng::Reflector<MoveDestination>& r);
};

}  // namespace game
