// The avatar's controls, contacts and coin combo.
#include "gameplay/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/OrbController.h"
#include "gameplay/SpikeController.h"
#include "gameplay/TagLookup.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

ENG_COMPONENT(PlayerController, eng::Component)

void PlayerController::reflect(Reflector<PlayerController>& r) {
    r.field("GSM", &PlayerController::GSM)
        .field("canJump", &PlayerController::canJump)
        .field("jumpForce", &PlayerController::jumpForce)
        .field("rigbod", &PlayerController::rigbod)
        .field("FLY_SPEED", &PlayerController::FLY_SPEED)
        .field("megaScore", &PlayerController::megaScore)
        .field("score", &PlayerController::score)
        .op("ProcessInputJumpOnce", &PlayerController::ProcessInputJumpOnce)
        .op("ProcessInputInvertGravity", &PlayerController::ProcessInputInvertGravity)
        .op("ProcessInputJetPack", &PlayerController::ProcessInputJetPack)
        .op("ProcessInputJump4ever", &PlayerController::ProcessInputJump4ever)
        .op("AddScore", &PlayerController::AddScore);
}

void PlayerController::onCreate() {
    // A level must start with gravity pulling down, whatever an inversion left in the last one.
    Vec3 g = PhysicsWorld::gravity();
    if (g.y > 0.f) PhysicsWorld::setGravity(g * -1.f);
}

void PlayerController::onFirstFrame() {
    rigbod = componentWithTag<RigidBody>("Player");
    GSM = componentWithTag<GameSceneManager>("GM");
}

void PlayerController::ProcessInputJumpOnce() {
    if (!canJump) return;
    // A tap in the level's very first frame comes before the first-frame lookup.
    if (!rigbod) rigbod = componentWithTag<RigidBody>("Player");
    canJump = false;
    rigbod->addForce(kWorldUp * jumpForce);
    Feedback::raise(Cue::Jump, object().position());
}

void PlayerController::ProcessInputInvertGravity() {
    PhysicsWorld::setGravity(-PhysicsWorld::gravity());
    Feedback::raise(Cue::Flip, object().position());
}

void PlayerController::ProcessInputJetPack() {
    // The body on this very object, looked up at each press; none fails clearly.
    Ref<RigidBody> own(getComponent<RigidBody>());
    own->addImpulse(Vec3(0.f, FLY_SPEED * deltaTime(), 0.f));
    Feedback::raise(Cue::Jetpack, object().position());
}

void PlayerController::ProcessInputJump4ever() {
    if (!rigbod) rigbod = componentWithTag<RigidBody>("Player");
    rigbod->addForce(kWorldUp * jumpForce);
}

void PlayerController::onTriggerEnter(const Contact& contact) {
    SceneObject& other = *contact.object;
    if (other.getComponent<SpikeController>()) {
        Feedback::raise(Cue::SpikeDeath, object().position(), 0, &other);
        OnHitSpike.raise();
        return;
    }
    if (other.getComponent<OrbController>()) OnHitOrb.raise();
}

void PlayerController::onCollisionEnter(const Contact& contact) {
    // Any face counts: touching the side of a floor re-arms the jump too.
    const SceneObject& other = *contact.object;
    if (other.name() == "Ground" || other.compareTag("Ground")) {
        if (!canJump) Feedback::raise(Cue::Land, object().position());
        canJump = true;
    }
}

void PlayerController::AddScore(float /*newScoreValue*/) {
    if (megaScore == 0.f) {
        megaScore = 1.f;
        score = 2.f;
        GSM->bonusScoreText->setText("+1 ");
        startRoutine("MultiScoreThing", MultiScoreThing());
    } else if (megaScore == 1.f) {
        megaScore = 2.f;
        score = 3.f;
        GSM->bonusScoreText->setText("+2 ");
    } else if (megaScore == 2.f) {
        megaScore = 3.f;
        score = 5.f;
        GSM->bonusScoreText->setText("+3 ");
    } else if (megaScore == 3.f) {
        score = 5.f;
        GSM->bonusScoreText->setText("+5 ");
    } else {
        score = 1.f;
    }
}

Routine PlayerController::MultiScoreThing() {
    // Only opened from step 0, so one window at a time; it closes 3 s after the coin that opened it.
    GSM->bonusScoreText->setEnabled(true);
    co_await waitSeconds(kBonusWindowSeconds);
    GSM->bonusScoreText->setEnabled(false);
    megaScore = 0.f;
    score = 1.f;
}

}  // namespace game
