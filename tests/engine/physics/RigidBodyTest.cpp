// Rigid bodies: forces and impulses by the numbers, frozen rotation, kinematic bodies, gravity,
// transforms following bodies and bodies following transforms, scale, determinism.
#include <cstring>

#include "PhysicsTestKit.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

// One row serves both tests below. The amount is a force acting for one step in the first and an
// impulse in the second, so the same row gives velocity changes that differ by the factor kStep.
// The mass is a divisor and must not be zero.
struct PushCase {
    float mass;
    Vec3 amount;
};

class Pushes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {
protected:
    // Gives a ball with no gravity and no ground under it, so that only the test's own push can
    // change its velocity. The fields are written before the first step. Linear drag keeps its
    // default, and the force test relies on that when it expects the velocity to stay the same one
    // step later.
    RigidBody& floating() {
        RigidBody& rb = body(ball("Ball", {0.f, 5.f, 0.f}));
        rb.useGravity = false;
        rb.mass = GetParam().mass;
        rb.angularDrag = 0.f;
        steps(1);  // in the simulation, at rest
        return rb;
    }
};

// For mass 2 and force (0, 50, 0) the change is 50 * 0.02 / 2 = 0.5 along y. Giving the force in
// two halves shows that calls add up and do not replace each other.
TEST_P(Pushes, AForceForOneStepChangesVelocityByForceTimesStepOverMass) {
    RigidBody& rb = floating();
    const Vec3 v0 = rb.velocity();
    rb.addForce(GetParam().amount * 0.5f);
    rb.addForce(GetParam().amount * 0.5f);  // forces add up for the next step
    EXPECT_EQ(rb.velocity(), v0);           // nothing happens before the step
    steps(1);
    const Vec3 expected = GetParam().amount * kStep / GetParam().mass;
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, expected.z, 1e-5f);
    // A force left in place would double the change: with mass 1 and force 10 along x, 0.4 instead
    // of 0.2.
    steps(1);  // and only for that step
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-5f);
}

// The velocity is read before any step runs. For mass 80 and impulse (500, 0, -250) it is (6.25,
// 0, -3.125), and the step that follows moves the ball 6.25 * 0.02 = 0.125 along x.
TEST_P(Pushes, AnImpulseChangesVelocityByImpulseOverMassAtOnce) {
    RigidBody& rb = floating();
    rb.addImpulse(GetParam().amount);
    const Vec3 expected = GetParam().amount / GetParam().mass;
    EXPECT_NEAR(rb.velocity().x, expected.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, expected.y, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, expected.z, 1e-5f);
    const Vec3 p0 = rb.position();
    steps(1);
    EXPECT_NEAR(rb.position().x - p0.x, expected.x * kStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, Pushes,
                         ::testing::Values(PushCase{1.f, {10.f, 0.f, 0.f}}, PushCase{2.f, {0.f, 50.f, 0.f}},
                                           PushCase{0.5f, {-3.f, 4.f, 12.f}}, PushCase{80.f, {500.f, 0.f, -250.f}}));

// The expected speed, 100 * 0.02 = 2, has no division by mass, so it rests on a default mass of 1.
// If the force waited for the following step, the speed after this single one would still be zero.
TEST_F(PhysicsTest, AForceAddedInAPhysicsStepActsInThatStep) {
    struct Thruster : Component {
        void onPhysicsStep() override { getComponent<RigidBody>()->addForce({0.f, 0.f, 100.f}); }
    };
    SceneObject& b = ball("Ball", {0.f, 5.f, 0.f});
    body(b).useGravity = false;
    b.addComponent<Thruster>();
    steps(1);  // first frame: the thruster starts after its first frame, in the same frame's step
    EXPECT_NEAR(body(b).velocity().z, 100.f * kStep, 1e-5f);
}

TEST_F(PhysicsTest, APushWakesASleepingBody) {
    ground();
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    steps(200);
    ASSERT_TRUE(body(b).isSleeping());
    // An impulse wakes the body within the call, before any step. A speed of 5 then lifts the ball
    // about 0.44 in five steps, to roughly 0.94.
    body(b).addImpulse({0.f, 5.f, 0.f});
    EXPECT_FALSE(body(b).isSleeping());
    steps(5);
    EXPECT_GT(b.position().y, 0.8f);
    // The ball has to land and fall asleep again, or the force below would act on a body that is
    // already awake.
    steps(200);
    ASSERT_TRUE(body(b).isSleeping());
    body(b).addForce({0.f, 500.f, 0.f});
    steps(5);
    EXPECT_GT(b.position().y, 0.8f);
}

TEST_F(PhysicsTest, FrozenRotationHolds) {
    ground();
    SceneObject& slope = make("Slope", {0.f, 1.f, 0.f});
    slope.addComponent<BoxCollider>()->size = {4.f, 0.2f, 4.f};
    slope.setEulerAngles({0.f, 0.f, 30.f});
    SceneObject& box = make("Crate", {0.f, 3.f, 0.f});
    box.addComponent<BoxCollider>();
    auto* rb = box.addComponent<RigidBody>();
    rb->freezeRotation = true;
    const Quat start = Quat(glm::vec3(0.1f, 0.2f, 0.3f));
    box.setRotation(start);
    // Read back after setting, so the exact comparison at the end does not depend on how
    // setRotation stores the value.
    const Quat given = box.rotation();
    // Torque and spin are both given before the first step. With the contacts on the slope they
    // cover three sources of turning, and the test demands exact equality, not a tolerance.
    rb->addTorque({50.f, 0.f, 0.f});
    rb->setAngularVelocity({0.f, 10.f, 0.f});
    steps(100);  // slides down the slope and lands, off-centre hits included
    EXPECT_EQ(box.rotation(), given);
    EXPECT_EQ(rb->angularVelocity(), Vec3(0.f));
    EXPECT_LT(box.position().y, 1.f);  // it did move
}

TEST_F(PhysicsTest, KinematicBodiesAreNotMovedByForcesOrGravity) {
    SceneObject& o = ball("Platform", {1.f, 2.f, 3.f});
    RigidBody& rb = body(o);
    rb.isKinematic = true;
    steps(1);
    rb.addForce({1000.f, 0.f, 0.f});
    rb.addImpulse({0.f, 1000.f, 0.f});
    rb.addTorque({0.f, 0.f, 1000.f});
    // A velocity set directly counts for nothing either: it must read zero afterwards and leave
    // the position exactly as it was.
    rb.setVelocity({5.f, 5.f, 5.f});
    steps(20);
    EXPECT_EQ(o.position(), Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(rb.velocity(), Vec3(0.f));
}

TEST_F(PhysicsTest, AKinematicBodyFollowsItsTransformAndPushesWhatIsInTheWay) {
    ground();
    SceneObject& pusher = make("Pusher", {-3.f, 0.5f, 0.f});
    pusher.addComponent<BoxCollider>();
    auto* rb = pusher.addComponent<RigidBody>();
    rb->isKinematic = true;
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    steps(10);
    for (int i = 0; i < 50; ++i) {
        // Each move gets its own step, so the pusher advances 0.1 at a time, 5 units a second, and
        // meets the ball on the way instead of jumping past it. Fifty moves take it from -3 to 2,
        // which puts its front face at 2.5.
        rb->movePosition(rb->position() + Vec3(0.1f, 0.f, 0.f));
        engine().step(kStep);
    }
    EXPECT_NEAR(pusher.position().x, 2.f, 1e-4f);  // the transform followed the body
    EXPECT_GT(b.position().x, 2.5f);               // pushed ahead of it
}

TEST_F(PhysicsTest, SettingsChangedWhileRunningTakeEffectAtTheNextStep) {
    ground();
    SceneObject& o = ball("Ball", {0.f, 3.f, 0.f});
    RigidBody& rb = body(o);
    steps(5);
    rb.setKinematic(true);  // stops where it is
    steps(10);
    const float heldAt = o.position().y;
    steps(10);
    EXPECT_EQ(o.position().y, heldAt);
    // The speed gained in the first five steps must be gone. One step from rest gives -0.196,
    // while a kept velocity would give about -1.18.
    rb.setKinematic(false);  // falls again, from rest
    steps(1);
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-4f);
    rb.useGravity = false;
    rb.setVelocity(Vec3(0.f));
    // The new mass must count in the very next step: 8 * 0.02 / 4 = 0.04.
    rb.setMass(4.f);
    rb.addForce({8.f, 0.f, 0.f});
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 8.f * kStep / 4.f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 0.f, 1e-6f);
}

TEST_F(PhysicsTest, GravityInvertedTwiceIsRestoredExactlyAndABallAsleepFallsTheNewWay) {
    ground();
    SceneObject& ceiling = make("Ceiling", {0.f, 6.f, 0.f});
    ceiling.addComponent<BoxCollider>()->size = {40.f, 1.f, 40.f};
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    const Vec3 start = PhysicsWorld::gravity();
    EXPECT_EQ(start, Vec3(0.f, -9.81f, 0.f));
    // Negating a float only flips its sign, so two flips lose nothing and the vectors can be
    // compared exactly.
    PhysicsWorld::setGravity(-PhysicsWorld::gravity());
    PhysicsWorld::setGravity(-PhysicsWorld::gravity());
    EXPECT_EQ(PhysicsWorld::gravity(), start);

    steps(200);
    ASSERT_TRUE(body(b).isSleeping());
    // Nothing touches the ball itself here, so the change of gravity alone has to wake it.
    PhysicsWorld::setGravity(-PhysicsWorld::gravity());
    steps(1);
    EXPECT_NEAR(body(b).velocity().y, 9.81f * kStep, 1e-4f);
    steps(100);
    // The ceiling's lower face is at 6 - 0.5 = 5.5, and the ball's radius of 0.5 puts its centre
    // at 5.
    EXPECT_NEAR(b.position().y, 5.f, 0.05f);  // resting against the ceiling
    PhysicsWorld::setGravity(-PhysicsWorld::gravity());
    steps(100);
    EXPECT_NEAR(b.position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, GravityOutlivesTheSceneButNotResetAll) {
    // Gravity is static state of PhysicsWorld, not of a scene or a body, so it can be set before
    // the scene holds anything. The resetAll calls in the fixture's SetUp and TearDown keep a
    // changed value from reaching the next test.
    PhysicsWorld::setGravity({0.f, 9.81f, 0.f});
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    steps(1);
    EXPECT_GT(body(b).velocity().y, 0.f);
    resetAll();
    EXPECT_EQ(PhysicsWorld::gravity(), PhysicsWorld::kDefaultGravity);
}

TEST_F(PhysicsTest, GravityPerBody) {
    SceneObject& a = ball("Floats", {0.f, 5.f, 0.f});
    SceneObject& b = ball("Falls", {3.f, 5.f, 0.f});
    body(a).useGravity = false;
    steps(10);
    EXPECT_EQ(a.position().y, 5.f);
    EXPECT_LT(b.position().y, 5.f);
    // Gravity starts from the next step with no catching up: one step's worth of speed, though the
    // other ball has been falling for ten.
    body(a).setUseGravity(true);
    steps(1);
    EXPECT_NEAR(body(a).velocity().y, -9.81f * kStep, 1e-4f);
}

// The tolerance is tight enough to tell the formulas apart: 10 / 1.04 = 9.6154, while multiplying
// by 1 - 0.04 would give 9.6.
TEST_F(PhysicsTest, DragDividesTheVelocityByOnePlusDragTimesStep) {
    SceneObject& o = ball("Ball", {0.f, 5.f, 0.f});
    RigidBody& rb = body(o);
    rb.useGravity = false;
    rb.drag = 2.f;
    rb.setVelocity({10.f, 0.f, 0.f});
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10.f / (1.f + 2.f * kStep), 1e-4f);
}

TEST_F(PhysicsTest, TheTransformFollowsTheBodyAndTheBodyFollowsGameMoves) {
    ground();
    SceneObject& b = ball("Ball", {0.f, 3.f, 0.f});
    steps(10);
    EXPECT_LT(b.position().y, 3.f);
    EXPECT_EQ(b.position(), body(b).position());
    const float vy = body(b).velocity().y;
    // After ten steps vy is about -1.96, so the next step carries the ball down by about 0.043
    // from its new height. Had the jump cleared the velocity, it would drop only about 0.004.
    b.setPosition({5.f, 10.f, 0.f});  // game code moves it: the body jumps there, velocity kept
    steps(1);
    EXPECT_NEAR(b.position().x, 5.f, 1e-5f);
    EXPECT_NEAR(b.position().y, 10.f + (vy - 9.81f * kStep) * kStep, 1e-4f);
    // No step runs between these moves and their checks, so they must show in the transform and
    // the body at once.
    body(b).movePosition({-5.f, 2.f, 0.f});
    EXPECT_EQ(b.position(), Vec3(-5.f, 2.f, 0.f));
    body(b).moveRotation(eulerDeg({0.f, 90.f, 0.f}));
    EXPECT_TRUE(approxEqual(body(b).rotation(), eulerDeg({0.f, 90.f, 0.f})));
}

TEST_F(PhysicsTest, CollidersScaleWithTheirObjectAlsoWhileItGrows) {
    ground();
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    steps(20);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    // The radius grows to 1 while the centre is still at 0.5, so the ball is suddenly half a unit
    // deep in the floor and the contact has to lift it to 1.
    b.setLocalScale(Vec3(2.f));
    steps(60);
    EXPECT_NEAR(b.position().y, 1.f, 0.02f);
    SceneObject& box = make("Crate", {5.f, 2.f, 0.f});
    box.setLocalScale({1.f, 3.f, 1.f});
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>();
    steps(100);
    EXPECT_NEAR(box.position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, BodyAndColliderMayBeAddedInEitherOrderAndOnChildren) {
    ground();
    SceneObject& a = make("ColliderFirst", {0.f, 3.f, 0.f});
    a.addComponent<SphereCollider>();
    a.addComponent<RigidBody>();
    SceneObject& b = make("BodyFirst", {2.f, 3.f, 0.f});
    b.addComponent<RigidBody>();
    b.addComponent<SphereCollider>();
    SceneObject& c = make("ChildCollider", {4.f, 3.f, 0.f});
    c.addComponent<RigidBody>();
    SceneObject& part = scene().createObject("Part", &c);
    part.setLocalPosition({0.f, -0.5f, 0.f});
    part.addComponent<CapsuleCollider>()->height = 1.f;
    steps(100);
    EXPECT_NEAR(a.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(c.position().y, 1.f, 0.05f);  // the part (half a unit down) rests on the ground
    // The ground has a collider but no RigidBody and is not counted, and the child collider adds
    // no body of its own.
    EXPECT_EQ(physics().bodyCount(), 3u);
}

TEST_F(PhysicsTest, TemplateCopiesSimulateOnTheirOwn) {
    Template tpl("Ball");
    SceneObject& root = tpl.createObject("Ball");
    root.addComponent<SphereCollider>()->radius = 0.25f;
    root.addComponent<RigidBody>()->mass = 3.f;
    ground();
    SceneObject& one = instantiate(tpl, Vec3(0.f, 2.f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    SceneObject& two = instantiate(tpl, Vec3(3.f, 4.f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    steps(150);
    EXPECT_NEAR(one.position().y, 0.25f, 0.02f);
    EXPECT_NEAR(two.position().y, 0.25f, 0.02f);
    EXPECT_EQ(body(two).mass, 3.f);
    // Only the two copies count. The template's root has a RigidBody too but must stay out of the
    // simulation.
    EXPECT_EQ(physics().bodyCount(), 2u);
}

TEST_F(PhysicsTest, StaticMeshesCarryBodies) {
    SceneObject& floor = make("Floor");
    floor.addComponent<MeshCollider>()->primitive = "plane";
    SceneObject& ramp = make("Ramp", {20.f, 0.f, 0.f});
    auto* mesh = ramp.addComponent<MeshCollider>();
    mesh->vertices = {{-1.f, 0.f, -1.f}, {1.f, 0.f, -1.f}, {1.f, 0.f, 1.f}, {-1.f, 0.f, 1.f}};
    // The first two triangles wind so that their normals point up: from vertex 0 the edges (2, 0,
    // 2) and (2, 0, 0) cross to (0, 4, 0). The ball comes down on the diagonal they share.
    mesh->triangles = {0, 2, 1, 0, 3, 2, 7, 8, 9};  // the last triangle names missing vertices: skipped
    SceneObject& a = ball("OnPlane", {0.f, 2.f, 0.f});
    SceneObject& b = ball("OnQuad", {20.f, 2.f, 0.f});
    steps(100);
    EXPECT_NEAR(a.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(b.position().y, 0.5f, 0.03f);
}

// ---- determinism ----

std::vector<float> runPileScene() {
    // Clears what an earlier run or test left, changed gravity included, so both runs start alike.
    // All that follows is computed from the loop index, with no random or timed input.
    resetAll();
    Scene& s = engine().scene();
    SceneObject& g = s.createObject("Ground");
    g.setPosition({0.f, -0.5f, 0.f});
    g.addComponent<BoxCollider>()->size = {20.f, 1.f, 20.f};
    SceneObject& zone = s.createObject("Zone");
    zone.setPosition({0.f, 2.f, 0.f});
    auto* zc = zone.addComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->size = Vec3(3.f);
    std::vector<SceneObject*> things;
    for (int i = 0; i < 60; ++i) {
        SceneObject& o = s.createObject("Thing");
        // Integer division stacks the things four to a layer, 0.8 apart. Thing 17 starts at (-0.5,
        // 4.2, 0.6), turned by 19 and 77 degrees.
        o.setPosition({float(i % 4) * 0.9f - 1.4f, 1.f + float(i / 4) * 0.8f, float(i % 3) * 0.3f});
        o.setEulerAngles({float(i * 17 % 90), float(i * 31 % 90), 0.f});
        // Exactly one of the three tests holds for an index, so each thing gets one collider and
        // the pile mixes the shapes evenly.
        if (i % 3 == 0) o.addComponent<SphereCollider>()->radius = 0.4f;
        if (i % 3 == 1) o.addComponent<BoxCollider>()->size = Vec3(0.6f);
        if (i % 3 == 2) o.addComponent<CapsuleCollider>()->height = 1.2f;
        o.addComponent<RigidBody>()->mass = 1.f + float(i % 5);
        things.push_back(&o);
    }
    std::vector<float> out;
    for (int f = 0; f < 150; ++f) {
        engine().step(kStep);
        // The push comes after the step of frame 40 and so acts from the next one. It hits a
        // capsule of mass 1, disturbing the pile at the same moment in both runs.
        if (f == 40) things[5]->getComponent<RigidBody>()->addImpulse({3.f, 2.f, 0.f});
    }
    for (SceneObject* o : things) {
        Vec3 p = o->position();
        Quat q = o->rotation();
        // Seven floats per thing, in creation order, so element 1 of the result is the final
        // height of thing 0, which started at 1.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST_F(PhysicsTest, TwoRunsOfOneSceneGiveBitIdenticalPositions) {
    std::vector<float> first = runPileScene();
    std::vector<float> second = runPileScene();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing values: it would also tell 0 from -0.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // It is a real pile: things fell and came to rest at different heights.
    EXPECT_LT(first[1], 1.f);
}

}  // namespace
}  // namespace physics_test
