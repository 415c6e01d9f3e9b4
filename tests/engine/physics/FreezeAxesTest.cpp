// Per-axis freezing: a frozen position axis never moves, a frozen rotation axis never turns,
// whatever pushes the body; the free axes move as before.
#include <cstring>

#include "PhysicsTestKit.h"

namespace physics_test {
namespace {

struct FreezeCase {
    const char* name;
    bool px, py, pz;  // frozen position axes
    bool rx, ry, rz;  // frozen rotation axes
};

class FreezeAxes : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A box in free fall, pushed and spun every step and struck by a ball.
TEST_P(FreezeAxes, FrozenAxesHoldAndFreeAxesMove) {
    const FreezeCase& fc = GetParam();
    SceneObject& box = make("Box", {0.f, 5.f, 0.f});
    box.addComponent<BoxCollider>();
    auto* rb = box.addComponent<RigidBody>();
    rb->freezePositionX = fc.px, rb->freezePositionY = fc.py, rb->freezePositionZ = fc.pz;
    rb->freezeRotationX = fc.rx, rb->freezeRotationY = fc.ry, rb->freezeRotationZ = fc.rz;
    rb->setVelocity({1.f, 2.f, 3.f});
    rb->setAngularVelocity({1.f, 2.f, 3.f});
    SceneObject& hammer = ball("Hammer", {-3.f, 5.3f, 0.4f});
    body(hammer).useGravity = false;
    body(hammer).setVelocity({8.f, 0.f, 0.f});
    const Vec3 p0 = box.position();
    const Quat q0 = box.rotation();
    for (int i = 0; i < 60; ++i) {
        rb->addForce({3.f, 4.f, 5.f});
        rb->addTorque({0.3f, 0.4f, 0.5f});
        rb->addImpulse({0.01f, 0.02f, 0.03f});
        engine().step(kStep);
    }
    const bool frozen[3] = {fc.px, fc.py, fc.pz};
    const bool turnFrozen[3] = {fc.rx, fc.ry, fc.rz};
    const Vec3 w = rb->angularVelocity();
    for (int a = 0; a < 3; ++a) {
        if (frozen[a]) {
            EXPECT_TRUE(sameBits(box.position()[a], p0[a])) << "axis " << a << ": " << box.position()[a];
            EXPECT_EQ(rb->velocity()[a], 0.f) << "axis " << a;
        } else {
            EXPECT_GT(std::abs(box.position()[a] - p0[a]), 0.1f) << "axis " << a;
        }
        if (turnFrozen[a]) {
            EXPECT_NEAR(w[a], 0.f, 1e-6f) << "axis " << a;
        }
    }
    // Turning about frozen axes never happens: with two frozen the rotation stays about the third.
    const int nFrozen = fc.rx + fc.ry + fc.rz;
    if (nFrozen == 3) {
        EXPECT_EQ(box.rotation(), q0);
    }
    if (nFrozen == 2) {
        const Quat q = box.rotation();
        const float parts[3] = {q.x, q.y, q.z};
        for (int a = 0; a < 3; ++a)
            if (turnFrozen[a]) {
                EXPECT_NEAR(parts[a], 0.f, 1e-5f) << "axis " << a;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreezeAxes,
    ::testing::Values(FreezeCase{"PositionX", true, false, false, false, false, false},
                      FreezeCase{"PositionY", false, true, false, false, false, false},
                      FreezeCase{"PositionZ", false, false, true, false, false, false},
                      FreezeCase{"LaneAlongX", false, true, true, true, true, true},  // a patrol mover
                      FreezeCase{"HingeAboutZ", true, true, true, true, true, false},  // an axe
                      FreezeCase{"HingeAboutX", true, true, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An axe: its pivot fixed in the air, free to swing about its hinge only, its blade a child
// collider below the pivot; a ball rolled into the blade swings it without knocking it off its axis.
TEST_F(PhysicsTest, AnAxeSwingsOnItsHingeWhenStruckAndNeverFalls) {
    ground();
    SceneObject& axe = make("Axe", {0.f, 4.f, 0.f});
    auto* rb = axe.addComponent<RigidBody>();
    rb->freezePositionX = rb->freezePositionY = rb->freezePositionZ = true;
    rb->freezeRotationX = rb->freezeRotationY = true;
    SceneObject& blade = scene().createObject("Blade", &axe);
    blade.setLocalPosition({0.f, -2.5f, 0.f});
    blade.addComponent<BoxCollider>()->size = {1.f, 1.f, 0.4f};
    SceneObject& b = ball("Ball", {-4.f, 1.5f, 0.f});
    body(b).useGravity = false;
    body(b).setVelocity({6.f, 0.f, 0.f});
    steps(100);
    EXPECT_EQ(axe.position(), Vec3(0.f, 4.f, 0.f));
    const Quat q = axe.rotation();
    EXPECT_NEAR(q.x, 0.f, 1e-5f);
    EXPECT_NEAR(q.y, 0.f, 1e-5f);
    EXPECT_GT(std::abs(q.z), 0.05f);  // it swung
}

TEST_F(PhysicsTest, FreezingAnAxisWhileRunningStopsItAtTheNextStep) {
    SceneObject& box = make("Box");
    box.addComponent<BoxCollider>();
    auto* rb = box.addComponent<RigidBody>();
    rb->useGravity = false;
    rb->setVelocity({0.f, 0.f, 2.f});
    steps(5);
    rb->freezePositionZ = true;
    steps(1);
    const float z = box.position().z;
    EXPECT_EQ(rb->velocity(), Vec3(0.f));
    steps(10);
    EXPECT_EQ(box.position().z, z);
    rb->freezePositionZ = false;
    rb->setVelocity({0.f, 0.f, 2.f});
    steps(5);
    EXPECT_GT(box.position().z, z + 0.1f);
}

}  // namespace
}  // namespace physics_test
