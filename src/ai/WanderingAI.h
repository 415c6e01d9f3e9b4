// A navigation agent that wanders to random reachable points near itself and chases the avatar while
// it is within five units. The decision is made afresh every frame (Zambie); the agent's steering is
// the navigation service's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace eng {
class NavAgent;
class SceneObject;
}  // namespace eng

namespace game {

class PlayerController;

class WanderingAI final : public eng::Component {
public:
    eng::Ref<eng::SceneObject> MyTarget;  // the object chased: the avatar's, set on the first frame
    eng::Ref<PlayerController> player;    // the avatar's controller, found by the tag "Player" on the first frame
    float wanderRadius = 0.f;             // units: how far from itself a wander target is looked for
    float wanderTimer = 0.f;              // seconds to wait for the next wander target; drawn again every wandering frame

    // The per-frame decision: chase within DistanceToAttack (inclusive), otherwise wander.
    void Zambie();
    // Sends the agent to where MyTarget is now.
    void Chase();
    // A random point of the navigation mesh near `origin`: a point inside the sphere of radius `dist`
    // snapped to the nearest mesh point within `dist` on the areas of `layermask`. When the mesh has
    // none there, the point itself (as the navigation service reports a failed query).
    static eng::Vec3 RandomNavSphere(eng::Vec3 origin, float dist, int layermask);

    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;

    float timer() const { return m_timer; }  // wandering seconds toward the next target
    static constexpr float distanceToAttack() { return DistanceToAttack; }

    static void reflect(eng::Reflector<WanderingAI>& r);

private:
    static constexpr float DistanceToAttack = 5.f;  // units; fixed
    eng::Ref<eng::NavAgent> m_agent;  // the agent on this object, taken each time it is enabled
    float m_timer = 0.f;
};

}  // namespace game
