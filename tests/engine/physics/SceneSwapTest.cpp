// Physics across a scene swap: gravity stays, survivors keep simulating, the teardown tells no one.
#include "PhysicsTestKit.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, GravityAndSurvivorsOutliveASceneSwapAndTheTeardownIsSilent) {
    SceneObject& holder = make("Holder");
    holder.setSurvivesLoad(true);
    auto* zone = holder.addComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = Vec3(4.f);
    Journal& holderLog = watch(holder);
    SceneObject& b = ball("OldBall", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    steps(2);
    ASSERT_EQ(holderLog.pattern(1, 2), "ES");
    PhysicsWorld::setGravity({0.f, 9.81f, 0.f});

    engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, [](Scene& s) {
        SceneObject& o = s.createObject("NewBall");
        o.setPosition({0.f, -1.f, 0.f});
        o.addComponent<SphereCollider>();
        o.addComponent<RigidBody>();
    }));
    EXPECT_EQ(holderLog.count("leave"), 0);  // the old ball went with its scene, silently
    EXPECT_EQ(PhysicsWorld::gravity(), Vec3(0.f, 9.81f, 0.f));
    steps(1);
    SceneObject* fresh = findObject("NewBall");
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(body(*fresh).velocity().y, 0.f);  // falls up under the kept gravity
    EXPECT_EQ(holderLog.count("enter"), 2);     // the survivor's trigger works in the new scene
    EXPECT_EQ(holderLog.entries.back().contact.object, fresh);
    EXPECT_EQ(physics().bodyCount(), 1u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ResettingTheEngineWithObjectsMarkedForDestructionIsSafe) {
    SceneObject& b = ball("Ball", {0.f, 1.f, 0.f});
    SceneObject& z = make("Zone");
    z.addComponent<BoxCollider>()->isTrigger = true;
    steps(1);
    destroy(b);
    destroy(z);
    resetAll();  // those two never get their farewell moments; the world must not need them
    EXPECT_EQ(engine().system<PhysicsWorld>(), nullptr);
}

}  // namespace
}  // namespace physics_test
