// The wanderer that chases.
#include "ai/WanderingAI.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Picks destinations for the object's navigation agent, frame by frame: the target's position
// while it is close, otherwise now and then a random point nearby. Zambie uses the agent taken in
// onEnable and the target found in onFirstFrame, so both must exist before it runs.
ENG_COMPONENT(WanderingAI, eng::Component)

void WanderingAI::reflect(Reflector<WanderingAI>& r) {
    r.field("MyTarget", &WanderingAI::MyTarget)
        .field("player", &WanderingAI::player)
        .field("wanderRadius", &WanderingAI::wanderRadius)
        .field("wanderTimer", &WanderingAI::wanderTimer)
        .op("Zambie", &WanderingAI::Zambie)
        .op("Chase", &WanderingAI::Chase);
}

void WanderingAI::onEnable() {
    m_agent = Ref<NavAgent>(getComponent<NavAgent>());
    m_timer = wanderTimer;
}

void WanderingAI::onFirstFrame() {
    player = componentWithTag<PlayerController>("Player");
    MyTarget = player->object().ref();
}

void WanderingAI::onFrame() { Zambie(); }

void WanderingAI::Zambie() {
    const Vec3 own = object().position();
    if (distance(own, MyTarget->position()) <= DistanceToAttack) {
        // While chasing the wander clock stands still and its threshold is not drawn.
        Chase();
        return;
    }
    // With a fresh threshold each frame, one low draw ends the wait: at 1 s on the clock a draw of
    // 0.9 ends it and 2 does not, so waits lean toward the short end.
    wanderTimer = randomRange(0.5f, 3.f);
    m_timer += deltaTime();
    if (m_timer >= wanderTimer) {
        m_agent->setDestination(RandomNavSphere(own, wanderRadius, -1));
        m_timer = 0.f;
    }
}

void WanderingAI::Chase() { m_agent->setDestination(MyTarget->position()); }

Vec3 WanderingAI::RandomNavSphere(Vec3 origin, float dist, int layermask) {
    const Vec3 p = origin + randomInsideUnitSphere() * dist;
    NavHit hit;
    // The distance counts twice, for the random offset and for the snap, so with 6 the result can
    // lie up to 12 from the origin.
    samplePosition(p, dist, layermask, hit);  // found or not, hit.position is where the agent goes
    return hit.position;
}

}  // namespace game
