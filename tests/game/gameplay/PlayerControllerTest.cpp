// The avatar: gravity at creation and its inversion, the four movement controls measured as velocity
// changes of a real body, the jump re-armed by ground, and the contact events.
#include <gtest/gtest.h>

#include "game/gameplay/LevelFixture.h"
#include "gameplay/SpikeController.h"

namespace gametest {
namespace {

// Drives the avatar's controller directly and judges it by what a real body does: a control is
// called, frames are run, and the velocity, the jump latch or the event counters are compared with
// worked values. Jump forces wait for the next physics step, whereas the jetpack impulse shows at
// once, which decides where a test has to step before it measures. World gravity is global and
// outlives scenes, so the gravity tests set it or track it explicitly.
class Avatar : public GameTest {
protected:
    // An avatar alone (no level manager): mass 2, no gravity on its body, at the origin.
    PlayerController* avatar(float jumpForce = 100.f) {
        SceneObject& o = activeScene().createObject("Player");
        o.setTag("Player");
        // The body goes on before the controller, so it is already there when the controller's own
        // moments run.
        m_body = o.addComponent<RigidBody>();
        m_body->mass = 2.f;
        m_body->useGravity = false;
        m_body->freezeRotation = true;
        o.addComponent<SphereCollider>()->radius = 0.5f;
        auto* pc = o.addComponent<PlayerController>();
        pc->jumpForce = jumpForce;
        return pc;
    }
    float vy() const { return m_body->velocity().y; }
    // Points at the body of the latest avatar() call. A reset or scene load destroys that body, so
    // call avatar() again before using this or vy().
    RigidBody* m_body = nullptr;
};

struct GravityCase {
    Vec3 before;
    Vec3 after;
};

// The sign of y alone decides, but the whole vector is negated: (1, 2, -3) has y above 0 and
// becomes (-1, -2, 3).
TEST_F(Avatar, CreationTurnsUpwardGravityDownOnly) {
    const GravityCase cases[] = {
        {{0.f, 9.81f, 0.f}, {0.f, -9.81f, 0.f}},
        {{0.f, -9.81f, 0.f}, {0.f, -9.81f, 0.f}},
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},          // exactly 0 stays
        {{1.f, 2.f, -3.f}, {-1.f, -2.f, 3.f}},       // all three components turn
    };
    for (const auto& c : cases) {
        resetAll();
        // Must come before avatar(), because the turn happens while the controller is being added.
        PhysicsWorld::setGravity(c.before);
        avatar();
        EXPECT_EQ(PhysicsWorld::gravity(), c.after) << c.before.x << "," << c.before.y << "," << c.before.z;
    }
}

TEST_F(Avatar, InvertingTwiceRestoresGravityExactly) {
    auto* pc = avatar();
    const Vec3 start(0.3f, -9.81f, 0.1f);
    // Set after creation, so only the two calls below can change it. Negating a float flips just
    // its sign, which is why exact comparison holds.
    PhysicsWorld::setGravity(start);
    pc->ProcessInputInvertGravity();
    EXPECT_EQ(PhysicsWorld::gravity(), -start);
    pc->ProcessInputInvertGravity();
    EXPECT_EQ(PhysicsWorld::gravity(), start);
}

TEST_F(Avatar, InvertedGravityOutlivesTheScene) {
    auto* pc = avatar();
    pc->ProcessInputInvertGravity();
    // This scene has no fill and so no avatar, which leaves nothing to turn gravity back down.
    engine().loadSceneNow(std::make_unique<CodeScene>("Menu", 0, nullptr));
    EXPECT_EQ(PhysicsWorld::gravity(), Vec3(0.f, 9.81f, 0.f));
    // The next level's avatar turns it back down at its creation.
    avatar();
    EXPECT_EQ(PhysicsWorld::gravity(), PhysicsWorld::kDefaultGravity);
}

TEST_F(Avatar, AJumpBeforeTheFirstFrameStillPushes) {
    // A tap in the level's first frame reaches the controls before the first-frame lookup of the body.
    auto* pc = avatar(100.f);
    pc->ProcessInputJumpOnce();
    steps(1);
    // The force waits for the step: 100 · 0.02 / 2 = 1 unit per second.
    EXPECT_NEAR(vy(), 100.f * kStep / 2.f, 1e-5f);
}

TEST_F(Avatar, JumpOncePushesOnceUntilGround) {
    auto* pc = avatar(100.f);
    steps(1);
    pc->ProcessInputJumpOnce();
    // The latch drops inside the call, before any physics, so a second tap in the same frame is
    // refused as well.
    EXPECT_FALSE(pc->canJump);
    steps(1);
    const float afterJump = vy();
    EXPECT_NEAR(afterJump, 100.f * kStep / 2.f, 1e-5f);  // F·h/m = 1
    pc->ProcessInputJumpOnce();
    steps(1);
    // With no gravity the velocity holds at 1; a second accepted push would have made it 2.
    EXPECT_NEAR(vy(), afterJump, 1e-6f);
}

TEST_F(Avatar, Jump4everPushesEveryCallAndLeavesTheLatch) {
    auto* pc = avatar(100.f);
    // Starts with the latch down to show that this control neither needs it nor sets it.
    pc->canJump = false;
    steps(1);
    pc->ProcessInputJump4ever();
    pc->ProcessInputJump4ever();  // forces add up over the next step
    steps(1);
    pc->ProcessInputJump4ever();
    steps(1);
    // Two pushes in the first step and one in the second add 1 each, giving 3 units per second.
    EXPECT_NEAR(vy(), 3.f * 100.f * kStep / 2.f, 1e-5f);
    EXPECT_FALSE(pc->canJump);
}

TEST_F(Avatar, JetpackImpulseFollowsTheFrameTime) {
    auto* pc = avatar();
    // The worked numbers below depend on this default, so a changed value stops the test here.
    ASSERT_EQ(pc->FLY_SPEED, 500.f);
    steps(1, 1.f / 50.f);
    pc->ProcessInputJetPack();
    // 500 · 1/50 = an impulse of 10, at once: Δv = 10 / 2 kg.
    EXPECT_NEAR(vy(), 5.f, 1e-5f);
    // The control uses the length of the last frame run. Half the frame time gives half the
    // impulse: 500 / 100 = 5, and 5 / 2 = 2.5 more speed.
    steps(1, 1.f / 100.f);
    pc->ProcessInputJetPack();
    EXPECT_NEAR(vy(), 5.f + 2.5f, 1e-5f);
}

TEST_F(Avatar, JetpackUsesTheBodyOnItsOwnObject) {
    // A controller on an object without a body fails clearly, even with rigbod found elsewhere.
    avatar();
    SceneObject& other = activeScene().createObject("Other");
    auto* pc = other.addComponent<PlayerController>();
    steps(1);
    // Shows that the lookup did find the first avatar's body, so the throw below comes from this
    // object having none of its own.
    ASSERT_TRUE(pc->rigbod.present());
    EXPECT_THROW(pc->ProcessInputJetPack(), DeadHandleError);
}

// Either the name or the tag being exactly "Ground" is enough, and case matters: "ground" does not
// count.
struct GroundCase {
    const char* name;
    const char* tag;
    bool rearms;
};

TEST_F(Avatar, LandingOnGroundRearmsTheJump) {
    const GroundCase cases[] = {
        {"Ground", "Untagged", true},
        {"Ground", "Wall", true},
        {"Floor", "Ground", true},
        {"Floor", "Untagged", false},
        {"ground", "Untagged", false},
    };
    for (const auto& c : cases) {
        resetAll();
        physics();
        auto* pc = avatar();
        m_body->useGravity = true;
        pc->canJump = false;
        pc->object().setPosition(Vec3(0.f, 1.f, 0.f));
        SceneObject& floor = activeScene().createObject(c.name);
        floor.setTag(c.tag);
        // The box is 1 high, so its top lies at y = 0 and the landed avatar rests with its centre
        // near 0.5. Falling that half unit takes about 0.32 s of the 1 s run below.
        floor.setPosition(Vec3(0.f, -0.5f, 0.f));
        floor.addComponent<BoxCollider>()->size = Vec3(10.f, 1.f, 10.f);
        steps(50);
        // Guards the cases that expect no re-arming, which would also pass if the avatar never
        // reached the floor.
        EXPECT_LT(pc->object().position().y, 0.6f) << c.name;  // it did land
        EXPECT_EQ(pc->canJump, c.rearms) << c.name << " / " << c.tag;
    }
}

TEST_F(Avatar, TouchingTheSideOfGroundRearmsToo) {
    auto* pc = avatar();
    pc->canJump = false;
    SceneObject& wall = activeScene().createObject("Ground");
    // The near face is at x = 1.5 and the avatar's surface at 0.5. At speed 5 that gap closes in
    // 0.2 s, or 10 of the 25 steps. Contact direction plays no part in re-arming.
    wall.setPosition(Vec3(2.f, 0.f, 0.f));
    wall.addComponent<BoxCollider>()->size = Vec3(1.f, 10.f, 10.f);
    m_body->setVelocity(Vec3(5.f, 0.f, 0.f));
    steps(25);
    EXPECT_TRUE(pc->canJump);
}

struct MarkerCase {
    const char* what;
    bool spike;
    bool orb;
    bool ball;
    int spikes;
    int orbs;
};

// One contact raises at most one event, and a spike takes precedence: an object carrying both
// markers gives a spike hit and no orb hit.
TEST_F(Avatar, TriggerContactRaisesOneEvent) {
    const MarkerCase cases[] = {
        {"spike", true, false, false, 1, 0},
        {"orb", false, true, false, 0, 1},
        {"spike and orb", true, true, false, 1, 0},
        {"ball", false, false, true, 0, 0},
        {"plain trigger", false, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        resetAll();
        physics();
        auto* pc = avatar();
        // The listeners hold these by reference, so they must outlive every step run in this pass.
        int spikes = 0, orbs = 0, goombas = 0, collects = 0;
        pc->OnHitSpike += [&] { ++spikes; };
        pc->OnHitOrb += [&] { ++orbs; };
        pc->OnHitGoomba += [&] { ++goombas; };
        pc->OnCollect += [&] { ++collects; };
        SceneObject& t = triggerAt(c.what, Vec3(0.f, 0.f, 0.f));
        if (c.spike) t.addComponent<SpikeController>();
        if (c.orb) t.addComponent<OrbController>();
        if (c.ball) t.addComponent<BallController>();
        steps(5);  // one entry, then stays: still one event
        EXPECT_EQ(spikes, c.spikes) << c.what;
        EXPECT_EQ(orbs, c.orbs) << c.what;
        // Neither counter can go below zero, so a sum of 0 means that both stayed silent.
        EXPECT_EQ(goombas + collects, 0) << c.what;
    }
}

TEST_F(Avatar, SolidSpikeRaisesNothing) {
    auto* pc = avatar();
    int spikes = 0;
    pc->OnHitSpike += [&] { ++spikes; };
    SceneObject& spike = activeScene().createObject("Spike");
    spike.setPosition(Vec3(0.f, -1.f, 0.f));
    spike.addComponent<BoxCollider>();
    spike.addComponent<SpikeController>();
    m_body->setVelocity(Vec3(0.f, -3.f, 0.f));
    // At speed 3, 20 steps would cover 1.2 units, more than the 1 unit between the centres, so the
    // two do collide. The spike event belongs to trigger contacts only.
    steps(20);
    EXPECT_EQ(spikes, 0);
}

TEST_F(Avatar, SpikeWithNoListenerDoesNothing) {
    auto* pc = avatar();
    // The pad overlaps the avatar at once, so the event is raised with an empty listener list and
    // must pass quietly.
    triggerAt("Spike", Vec3(0.f)).addComponent<SpikeController>();
    steps(3);
    EXPECT_TRUE(pc->canJump);
    EXPECT_FALSE(pc->GSM.present());  // no level manager in this scene
}

}  // namespace
}  // namespace gametest
