// Turns the turret's object toward its target at a bounded angular speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "gameplay/PlayerController.h"

namespace game {

class TrackingSystem final : public eng::Component {
public:
    float speed = 3.f;                    // largest turn per second, degrees
    eng::Ref<eng::SceneObject> m_target;  // may be none
    eng::Vec3 m_lastKnownPosition{0.f};   // the target position the look rotation was made for
    eng::Quat m_lookAtRotation{0.f, 0.f, 0.f, 0.f};  // unset (all zero) until first made
    eng::Ref<PlayerController> player;    // the avatar, found on the first frame

    void SetTarget(eng::SceneObject* target) { m_target = target ? target->ref() : eng::Ref<eng::SceneObject>(); }

    // Starts out aimed at the avatar (the brain of a turret replaces that on its first frame).
    void onFirstFrame() override;
    void onFrame() override;

    static void reflect(eng::Reflector<TrackingSystem>& r);
};

}  // namespace game
