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

namespace physics_test {
namespace {

// Moves its object on its first frame, as a level script placing a mover would.
struct PlaceOnFirstFrame : Component {
    Vec3 to{0.f};
    void onFirstFrame() override { object().setPosition(to); }
};

// A loaded scene is in Bullet before its first step; a kinematic body or a static collider that its
// first frame puts somewhere starts there: it does not travel there (hurling what it lands beside)
// and the static one does not turn into a mover.
TEST_F(PhysicsTest, ALoadedSceneIsBuiltAtOnceAndFirstFramePlacementsAreWhereThingsStart) {
    engine().loadSceneNow(std::make_unique<CodeScene>("Built", 1, [](Scene& s) {
        SceneObject& floor = s.createObject("Ground");
        floor.setPosition({0.f, -0.5f, 0.f});
        floor.addComponent<BoxCollider>()->size = {40.f, 1.f, 40.f};
        SceneObject& mover = s.createObject("Mover");
        mover.setPosition({0.f, 0.5f, 0.f});
        mover.addComponent<BoxCollider>();
        mover.addComponent<RigidBody>()->isKinematic = true;
        mover.addComponent<PlaceOnFirstFrame>()->to = {10.f, 0.5f, 0.f};
        SceneObject& wall = s.createObject("Wall");
        wall.setPosition({0.f, 0.5f, 5.f});
        wall.addComponent<BoxCollider>();
        wall.addComponent<PlaceOnFirstFrame>()->to = {-10.f, 0.5f, 0.f};
        SceneObject& zone = s.createObject("Zone");
        zone.setPosition({-10.f, 0.5f, 0.f});
        auto* z = zone.addComponent<BoxCollider>();
        z->isTrigger = true;
        z->size = Vec3(3.f);
        for (float x : {10.9f, -9.1f}) {
            SceneObject& b = s.createObject(x > 0.f ? "BallByMover" : "BallByWall");
            b.setPosition({x, 0.5f, 0.f});
            b.addComponent<SphereCollider>();
            b.addComponent<RigidBody>();
        }
    }));
    EXPECT_EQ(physics().bodyCount(), 3u);  // before any step
    Journal& zoneLog = watch(*findObject("Zone"));
    steps(10);
    EXPECT_EQ(findObject("Mover")->position(), Vec3(10.f, 0.5f, 0.f));
    for (const char* name : {"BallByMover", "BallByWall"})
        EXPECT_LT(glm::length(body(*findObject(name)).velocity()), 5.f) << name;
    // The wall placed inside the zone is level geometry, not a mover: no trigger event.
    int fromWall = 0;
    for (auto& e : zoneLog.entries) fromWall += e.contact.object->name() == "Wall";
    EXPECT_EQ(fromWall, 0);
}

}  // namespace
}  // namespace physics_test
