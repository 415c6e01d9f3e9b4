// Walkables take their shape from the object's box and mesh colliders, world transform applied.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavigationSystem.h"

// A build without the physics module has no colliders to read.
#if !defined(NAV_READS_COLLIDERS) || NAV_READS_COLLIDERS
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

using namespace eng;

namespace {

TEST(NavColliders, GroundAndObstaclesComeFromBoxAndMeshColliders) {
    resetAll();
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    Scene& s = activeScene();

    // The plane primitive is 10 x 10; scaled by 2 it is the 20 x 20 floor at y = 0.
    SceneObject& ground = s.createObject("Ground");
    ground.addComponent<MeshCollider>()->primitive = "plane";
    ground.setLocalScale({2.f, 1.f, 2.f});
    ground.addComponent<NavWalkable>();

    // An obstacle whose collider sits off its object's origin: footprint x in [2, 4], z in [-1, 1].
    SceneObject& rock = s.createObject("Rock");
    rock.setPosition({2.f, 0.f, 0.f});
    auto* rockBox = rock.addComponent<BoxCollider>();
    rockBox->center = {1.f, 1.f, 0.f};
    rockBox->size = {2.f, 2.f, 2.f};
    rock.addComponent<NavWalkable>()->walkable = false;

    // A platform turned a quarter about y: 4 x 0.5 x 2 becomes 2 wide in x, 4 deep in z, top at 0.5.
    SceneObject& deck = s.createObject("Deck");
    deck.setPosition({-5.f, 0.25f, -5.f});
    deck.setRotation(angleAxisDeg(90.f, {0.f, 1.f, 0.f}));
    auto* deckBox = deck.addComponent<BoxCollider>();
    deckBox->size = {4.f, 0.5f, 2.f};
    auto* deckWalk = deck.addComponent<NavWalkable>();
    deckWalk->boxSize = {20.f, 0.5f, 20.f};  // ignored: the collider gives the shape

    // A trigger is no ground, even on a walkable.
    SceneObject& zone = s.createObject("Zone");
    zone.setPosition({5.f, 1.f, 5.f});
    auto* zoneBox = zone.addComponent<BoxCollider>();
    zoneBox->size = {3.f, 2.f, 3.f};
    zoneBox->isTrigger = true;
    zone.addComponent<NavWalkable>();

    ASSERT_TRUE(nav.rebuild());
    NavHit hit;
    ASSERT_TRUE(nav.samplePosition({-8.f, 0.5f, 8.f}, 1.f, -1, hit));
    EXPECT_NEAR(hit.position.y, 0.f, 0.01f);
    EXPECT_FALSE(nav.samplePosition({3.f, 0.f, 0.f}, 1.4f, -1, hit));  // the rock's cut reaches x = 1.5 and 4.5
    ASSERT_TRUE(nav.samplePosition({3.f, 0.f, 0.f}, 1.6f, -1, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 0.05f);
    ASSERT_TRUE(nav.samplePosition({-5.f, 0.9f, -6.5f}, 0.5f, -1, hit));  // inside the turned deck's depth
    EXPECT_NEAR(hit.position.y, 0.5f, 0.01f);
    EXPECT_FALSE(nav.samplePosition({5.f, 2.2f, 5.f}, 0.5f, -1, hit));  // nothing on the trigger's top
}

}  // namespace
#endif
