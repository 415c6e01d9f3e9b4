// Ray casts: the first collider along the ray, triggers only on request, the body's object.
#include <limits>

#include "PhysicsTestKit.h"
#include "engine/physics/CollisionLayers.h"

namespace physics_test {
namespace {

class Rays : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        target = &make("Target", {0.f, 0.f, 6.f});
        target->addComponent<SphereCollider>();
        target->addComponent<RigidBody>()->useGravity = false;
        wall = &make("Wall", {0.f, 0.f, 3.f});
        wallCol = wall->addComponent<BoxCollider>();
        wallCol->size = {4.f, 4.f, 1.f};
        zone = &make("Zone", {0.f, 0.f, 1.5f});
        auto* z = zone->addComponent<BoxCollider>();
        z->isTrigger = true;
        z->size = {2.f, 2.f, 1.f};
    }
    SceneObject* target = nullptr;
    SceneObject* wall = nullptr;
    SceneObject* zone = nullptr;
    BoxCollider* wallCol = nullptr;
};

TEST_F(Rays, AWallShieldsWhatIsBehindIt) {
    auto hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);  // before any step, too
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    EXPECT_EQ(hit->collider, wallCol);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
    wallCol->setEnabled(false);
    hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 2.f}, 10.f);  // directions need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, target);
    EXPECT_EQ(hit->bodyObject, target);
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(Rays, TriggersArePassedUnlessAskedFor) {
    steps(1);
    auto hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, zone);
    EXPECT_NEAR(hit->distance, 1.f, 1e-3f);
    hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
}

TEST_F(Rays, RangeAndDirection) {
    steps(1);
    EXPECT_FALSE(physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 2.f));
    EXPECT_FALSE(physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, 100.f));
    EXPECT_FALSE(physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f));
    EXPECT_TRUE(physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, std::numeric_limits<float>::infinity()));
}

TEST_F(Rays, AChildColliderNamesItsBodysObject) {
    SceneObject& avatar = make("Avatar", {10.f, 0.f, 0.f});
    avatar.addComponent<RigidBody>()->useGravity = false;
    SceneObject& head = scene().createObject("Head", &avatar);
    head.setLocalPosition({0.f, 1.f, 0.f});
    head.addComponent<SphereCollider>();
    steps(1);
    auto hit = physics().raycast({10.f, 1.f, -5.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &head);
    EXPECT_EQ(hit->bodyObject, &avatar);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(Rays, DestroyedObjectsAreNotHit) {
    steps(1);
    destroy(*wall);  // marked: gone for rays at once, though its memory stays till the frame ends
    auto hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, target);
}

TEST_F(Rays, ALayerMaskSkipsCollidersOutsideIt) {
    wallCol->setCollisionLayers(layers::Ground, layers::All);
    zone->getComponent<BoxCollider>()->setCollisionLayers(layers::Pickup, layers::All);
    steps(1);
    // The wall's layer is left out: the ray goes on to the body behind it (a default-layer collider).
    auto hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, false, ~layers::Ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, target);
    // Triggers asked for, but only on the pick-up layer: the zone, not the wall.
    hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, true, layers::Pickup);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, zone);
    // Only the ground layer, starting past the zone: the wall.
    hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, true, layers::Ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    // A change made just before the cast counts, with no step between.
    wallCol->setCollisionLayers(layers::Default, layers::All);
    hit = physics().raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, false, layers::Ground);
    EXPECT_FALSE(hit);
}

}  // namespace
}  // namespace physics_test
