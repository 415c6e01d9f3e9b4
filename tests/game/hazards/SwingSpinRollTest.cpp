// The axe's swing, its turn at exactly two seconds and its frozen timer; the rotator's rate; the
// boulder along world -Z whatever it faces; the chute; the hit flash and an axe ending the level.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Effect.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/SpikeController.h"
#include "hazards/Boulder.h"
#include "hazards/BoulderChute.h"
#include "hazards/HitFlash.h"
#include "hazards/PendulumAxe.h"
#include "hazards/Rotator.h"

namespace gametest {
namespace {

class Hazards : public GameTest {
protected:
    // An axe on a body turned 90° about y (as the levels hang it), kinematic unless told otherwise.
    PendulumAxe* axe(bool kinematic = true) {
        SceneObject& o = activeScene().createObject("Axe");
        o.setRotation(m_hang);
        m_axeBody = o.addComponent<RigidBody>();
        m_axeBody->isKinematic = kinematic;
        m_axeBody->useGravity = false;
        o.addComponent<BoxCollider>()->size = Vec3(0.2f, 2.f, 0.2f);
        return o.addComponent<PendulumAxe>();
    }
    // Degrees turned about the axe's own X axis from where it hung.
    float swungDeg() const {
        Quat own = inverse(m_hang) * m_axeBody->object().rotation();
        return approxEqual(own, angleAxisDeg(angleDeg(own, Quat(1.f, 0.f, 0.f, 0.f)), Vec3(1.f, 0.f, 0.f)))
                   ? angleDeg(own, Quat(1.f, 0.f, 0.f, 0.f))
                   : -angleDeg(own, Quat(1.f, 0.f, 0.f, 0.f));
    }
    Quat m_hang = eulerDeg(Vec3(0.f, 90.f, 0.f));
    RigidBody* m_axeBody = nullptr;
};

TEST_F(Hazards, AxeSwingsAboutItsOwnXAndTurnsBackAtTwoSeconds) {
    PendulumAxe* a = axe();
    steps(50);  // 1 s: 100°
    EXPECT_NEAR(swungDeg(), 100.f, 0.05f);
    steps(49);  // 99 steps: 1.98 s, still going
    EXPECT_EQ(a->eulerAngleVelocity(), Vec3(100.f, 0.f, 0.f));
    EXPECT_NEAR(a->patrolTimer(), 1.98f, 1e-4f);
    steps(1);  // the 100th step reaches 2 s: turned, timer back at 0
    EXPECT_EQ(a->eulerAngleVelocity(), Vec3(-100.f, 0.f, 0.f));
    EXPECT_EQ(a->patrolTimer(), 0.f);
    // The 180° reading folds back; at 200° it is 160° the other way round.
    EXPECT_NEAR(std::abs(swungDeg()), 160.f, 0.05f);
    steps(100);  // back where it started
    EXPECT_NEAR(swungDeg(), 0.f, 0.05f);
    EXPECT_EQ(a->eulerAngleVelocity(), Vec3(100.f, 0.f, 0.f));
}

TEST_F(Hazards, AxeTurnZeroesOnlyTheLinearVelocity) {
    PendulumAxe* a = axe(false);
    m_axeBody->setVelocity(Vec3(0.f, 0.f, 3.f));
    steps(99);
    EXPECT_NEAR(m_axeBody->velocity().z, 3.f, 1e-4f);
    steps(1);
    EXPECT_EQ(m_axeBody->velocity(), Vec3(0.f));
    EXPECT_EQ(a->eulerAngleVelocity().x, -100.f);  // the rate only changes sign
}

TEST_F(Hazards, AxeWithPatrolOffSpinsOnAndResumesItsFrozenTimer) {
    PendulumAxe* a = axe();
    steps(30);
    a->patrol = false;
    const float frozen = a->patrolTimer();
    steps(150);  // 3 s more, far past a swing: no turn
    EXPECT_EQ(a->patrolTimer(), frozen);
    EXPECT_EQ(a->eulerAngleVelocity().x, 100.f);
    // 180 steps at 2° each: 360°, a whole turn past where it hung.
    EXPECT_NEAR(swungDeg(), 0.f, 0.1f);
    a->patrol = true;
    steps(69);
    EXPECT_EQ(a->eulerAngleVelocity().x, 100.f);
    steps(1);  // 30 + 70 = 100 steps of swing time
    EXPECT_EQ(a->eulerAngleVelocity().x, -100.f);
}

TEST_F(Hazards, RotatorAddsFourDegreesPerStepAt50Hz) {
    SceneObject& o = activeScene().createObject("Blades");
    o.setLocalEulerAngles(Vec3(10.f, 0.f, 0.f));
    o.addComponent<Rotator>();
    steps(1);
    EXPECT_TRUE(approxEqual(o.localRotation(), eulerDeg(Vec3(14.f, 4.f, 4.f))));
    steps(9);
    EXPECT_TRUE(approxEqual(o.localRotation(), eulerDeg(Vec3(50.f, 40.f, 40.f))));
}

TEST_F(Hazards, BoulderTravelsAlongWorldMinusZWhateverItFaces) {
    const Vec3 facings[] = {{0.f, 0.f, 0.f}, {0.f, 90.f, 0.f}, {30.f, 120.f, 45.f}, {0.f, 180.f, 180.f}};
    for (const Vec3& f : facings) {
        resetAll();
        physics();
        SceneObject& o = activeScene().createObject("Boulder");
        o.setPosition(Vec3(1.f, 2.f, 3.f));
        o.setEulerAngles(f);
        o.addComponent<Boulder>()->Speed = 5.f;
        steps(10);  // 0.2 s at 5 u/s
        EXPECT_TRUE(approxEqual(o.position(), Vec3(1.f, 2.f, 2.f))) << f.x << "," << f.y << "," << f.z;
    }
}

TEST_F(Hazards, BoulderWithoutSpeedStaysPut) {
    SceneObject& o = activeScene().createObject("Boulder");
    o.setPosition(Vec3(1.f, 2.f, 3.f));
    o.addComponent<Boulder>();
    steps(20);
    EXPECT_EQ(o.position(), Vec3(1.f, 2.f, 3.f));
}

TEST_F(Hazards, ChuteReleasesBouldersOnTimeAndClearsThemAway) {
    auto rock = std::make_shared<Template>("Rock");
    rock->createObject("Rock").addComponent<Boulder>()->Speed = 10.f;
    SceneObject& top = activeScene().createObject("Chute Top");
    top.setPosition(Vec3(0.f, 5.f, 20.f));
    auto* chute = top.addComponent<BoulderChute>();
    chute->boulder = rock;
    chute->firstDelay = 0.5f;
    chute->interval = 1.f;
    chute->lifetime = 2.5f;
    steps(24);  // 0.48 s
    EXPECT_EQ(chute->released(), 0);
    steps(1);
    EXPECT_EQ(chute->released(), 1);
    steps(101);  // 2.52 s: due at 1.5 and 2.5
    EXPECT_EQ(chute->released(), 3);
    steps(25);  // 3.02 s
    // The first (released at 0.5 s) lived its 2.5 s; the other two still roll.
    EXPECT_EQ(activeScene().findAll<Boulder>().size(), 2u);
}

TEST_F(Hazards, AxeBladeEndsTheLevelWithAFlashAndASound) {
    Level L = level();  // the avatar rests at the origin
    // The axe hangs from a pivot 2 units up, blade 1.5 below the pivot, swinging in the x–y plane,
    // starting 100° out to the side.
    SceneObject& pivot = activeScene().createObject("Axe");
    pivot.setPosition(Vec3(0.f, 2.f, 0.f));
    pivot.setRotation(eulerDeg(Vec3(-100.f, 90.f, 0.f)));
    auto* body = pivot.addComponent<RigidBody>();
    body->isKinematic = true;
    SceneObject& blade = activeScene().createObject("Blade", &pivot);
    blade.setLocalPosition(Vec3(0.f, -1.5f, 0.f));
    auto* trigger = blade.addComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = Vec3(0.3f, 0.6f, 0.6f);
    blade.addComponent<SpikeController>();
    auto* flash = blade.addComponent<HitFlash>();
    auto effect = std::make_shared<Template>("Flash");
    effect->createObject("Flash").addComponent<Effect>()->kind = EffectKind::Flash;
    flash->flash = effect;
    auto* sound = blade.addComponent<AudioSource>();
    sound->playOnAwake = false;
    pivot.addComponent<PendulumAxe>();
    int spikeHits = 0;
    L.player->OnHitSpike += [&] { ++spikeHits; };
    for (int i = 0; i < 100 && timeScale() != 0.f; ++i) steps(1);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_GE(spikeHits, 1);
    EXPECT_EQ(flash->hits(), 1);  // the avatar's body, not its collector as well
    steps(1);
    EXPECT_EQ(activeScene().findAll<Effect>().size(), 1u);
}

}  // namespace
}  // namespace gametest
