// Collision layers: two colliders pair only when each one's group is in the other's mask, for
// contacts and trigger events alike, and a change while running takes effect at the next step.
#include "PhysicsTestKit.h"
#include "engine/physics/CollisionLayers.h"

namespace physics_test {
namespace {

struct LayerCase {
    const char* name;
    int ballGroup, ballMask;
    int otherGroup, otherMask;
    bool pair;
};

class LayerPairs : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// A ball dropped onto a solid floor and, beside it, one dropped through a trigger zone.
TEST_P(LayerPairs, FloorAndTriggerMeetTheBallOnlyWhenBothMasksAgree) {
    const LayerCase& lc = GetParam();
    SceneObject& floor = ground();
    floor.getComponent<BoxCollider>()->setCollisionLayers(lc.otherGroup, lc.otherMask);
    SceneObject& zone = make("Zone", {10.f, 3.f, 0.f});
    auto* zc = zone.addComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->size = {2.f, 1.f, 2.f};
    zc->setCollisionLayers(lc.otherGroup, lc.otherMask);

    SceneObject& onFloor = ball("OnFloor", {0.f, 2.f, 0.f});
    SceneObject& throughZone = ball("ThroughZone", {10.f, 5.f, 0.f});
    for (SceneObject* b : {&onFloor, &throughZone}) b->getComponent<SphereCollider>()->setCollisionLayers(lc.ballGroup, lc.ballMask);
    Journal& floorLog = watch(floor);
    Journal& ballLog = watch(onFloor);
    Journal& zoneLog = watch(zone);
    steps(100);

    if (lc.pair) {
        EXPECT_NEAR(onFloor.position().y, 0.5f, 0.02f);
        EXPECT_EQ(floorLog.count("collision"), 2);  // both balls land on it
        EXPECT_EQ(ballLog.count("collision"), 1);
        EXPECT_EQ(zoneLog.count("enter"), 1);
        EXPECT_EQ(zoneLog.count("leave"), 1);
    } else {
        EXPECT_LT(onFloor.position().y, -5.f);  // fell through the floor
        EXPECT_TRUE(floorLog.entries.empty());
        EXPECT_TRUE(ballLog.entries.empty());
        EXPECT_TRUE(zoneLog.entries.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerPairs,
    ::testing::Values(LayerCase{"Defaults", layers::Default, layers::All, layers::Default, layers::All, true},
                      LayerCase{"EachInTheOthersMask", layers::Rope, layers::Ground, layers::Ground, layers::Rope, true},
                      LayerCase{"TheyIgnoreEachOther", layers::Rope, ~layers::Ground, layers::Ground, ~layers::Rope, false},
                      LayerCase{"OnlyTheBallIgnores", layers::Rope, ~layers::Ground, layers::Ground, layers::All, false},
                      LayerCase{"OnlyTheFloorIgnores", layers::Rope, layers::All, layers::Ground, ~layers::Rope, false},
                      LayerCase{"NoLayerAtAll", 0, layers::All, layers::Ground, layers::All, false}),
    [](const auto& info) { return std::string(info.param.name); });

class LayerChange : public PhysicsTest {};

TEST_F(LayerChange, ATriggerThatStopsSeeingABallTellsItLeftAndSeesItAgainWhenChangedBack) {
    SceneObject& zone = make("Zone");
    auto* zc = zone.addComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->size = {4.f, 4.f, 4.f};
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    b.getComponent<SphereCollider>()->setCollisionLayers(layers::Player, layers::All);
    Journal& log = watch(zone);
    const uint64_t first = frame() + 1;
    steps(3);
    zc->setCollisionLayers(layers::Pickup, ~layers::Player);
    steps(3);
    zc->setCollisionLayers(layers::Pickup, layers::All);
    steps(2);
    EXPECT_EQ(log.pattern(first, frame()), "ESSL--ES");
}

TEST_F(LayerChange, ABallRestingOnAFloorFallsThroughOnceTheFloorIgnoresIt) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    steps(150);  // settled and asleep
    ASSERT_TRUE(body(b).isSleeping());
    floor.getComponent<BoxCollider>()->setCollisionLayers(layers::Ground, ~layers::Default);
    steps(50);
    EXPECT_LT(b.position().y, -1.f);
}

TEST_F(LayerChange, ABodyWithTwoCollidersMeetsWhatEitherOfThemMeets) {
    // A body whose parts sit in different layers: its one collision object takes their union.
    SceneObject& floor = ground();
    floor.getComponent<BoxCollider>()->setCollisionLayers(layers::Ground, ~layers::Rope);
    SceneObject& b = make("Pair", {0.f, 2.f, 0.f});
    b.addComponent<RigidBody>()->freezeRotation = true;
    auto* ropePart = b.addComponent<SphereCollider>();
    ropePart->setCollisionLayers(layers::Rope, layers::All);
    SceneObject& child = scene().createObject("Foot", &b);
    child.setLocalPosition({1.f, 0.f, 0.f});
    auto* foot = child.addComponent<SphereCollider>();
    foot->setCollisionLayers(layers::Rope, layers::All);
    steps(60);
    EXPECT_LT(b.position().y, -2.f);  // both parts on the rope layer: through the floor
    b.setPosition({0.f, 2.f, 0.f});
    body(b).setVelocity(Vec3(0.f));
    foot->setCollisionLayers(layers::Default, layers::All);
    steps(100);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);  // one part the floor meets: the body stands on it
}

}  // namespace
}  // namespace physics_test
