// The avatar: four movement operations for the on-screen controls, the single-jump latch re-armed by
// ground, the contact events other components listen to, and the coin combo's state and window.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace eng {
class RigidBody;
}

namespace game {

class GameSceneManager;

class PlayerController final : public eng::Component {
public:
    // Parameterless multicast events: listeners add themselves with +=, raising calls them in order.
    class OnHitGoombaAction : public eng::Event {};
    class OnHitSpikeAction : public eng::Event {};
    class OnHitOrbAction : public eng::Event {};
    class OnCollectAction : public eng::Event {};

    // The level manager (tag "GM"), found on the first frame; its score label and sum take the combo.
    eng::Ref<GameSceneManager> GSM;
    OnHitGoombaAction OnHitGoomba;  // offered for a stomped enemy; nothing raises it
    OnHitSpikeAction OnHitSpike;    // raised when the avatar's contact begins with a spike
    OnHitOrbAction OnHitOrb;        // raised when the avatar's contact begins with the orb
    OnCollectAction OnCollect;      // offered for a collected item; nothing raises it
    bool canJump = true;            // the single jump is armed
    float jumpForce = 0.f;          // newtons for one physics step (continuous mode); set by the level
    eng::Ref<eng::RigidBody> rigbod;  // body of the object tagged "Player", found on the first frame
    float FLY_SPEED = 500.f;        // jetpack impulse per second of frame time (N·s/s)
    float megaScore = 0.f;          // combo step: 0 idle, 1..3 inside a bonus window
    float score = 1.f;              // worth of the next coin; 1 outside a window

    // --- movement, bound to the level's controls ---
    void ProcessInputJumpOnce();
    void ProcessInputInvertGravity();
    void ProcessInputJetPack();
    void ProcessInputJump4ever();

    // Advances the combo by one coin; the argument is ignored (the step depends on megaScore only).
    void AddScore(float newScoreValue);
    // The 3-second bonus window (scaled seconds); AddScore starts it by the name "MultiScoreThing".
    eng::Routine MultiScoreThing();

    void onCreate() override;
    void onFirstFrame() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onCollisionEnter(const eng::Contact& contact) override;

    static void reflect(eng::Reflector<PlayerController>& r);

private:
    static constexpr float kBonusWindowSeconds = 3.f;
};

}  // namespace game
