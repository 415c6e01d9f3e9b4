// The navigation mesh: built when a scene starts, cut around obstacles, and the nearest-point query.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "NavTestLevel.h"
#include "engine/nav/NavigationSystem.h"

using namespace eng;
using namespace navtest;

namespace {

// Exercises the navigation mesh through NavigationSystem: its life with a scene, nearest-point
// queries, cutting around obstacles and the build settings. SetUp puts the test level into a reset
// engine without calling rebuild(), yet several tests query straight away, so the mesh has to be
// ready by the time a query asks for it. Tests that change the settings call rebuild() themselves
// before querying again.
class NavMesh : public ::testing::Test {
protected:
    // The reset comes first, so nothing left by an earlier test gets into the new level.
    void SetUp() override {
        resetAll();
        nav = &engine().getOrAddSystem<NavigationSystem>();
        buildLevel(activeScene());
    }
    NavigationSystem* nav = nullptr;
};

TEST_F(NavMesh, IsBuiltWhenASceneStartsAndGoesWithIt) {
    engine().loadSceneNow(std::make_unique<CodeScene>("Level", 2, [](Scene& s) {
        buildLevel(s);
        agentAt(s, {-5.f, 1.f, 0.f});
    }));
    // Before any frame: the mesh exists and the agent stands on it (snapped down to the floor).
    EXPECT_TRUE(nav->hasMesh());
    EXPECT_GT(nav->polygonCount(), 0);
    auto* agent = findFirst<NavAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->object().position().y, 0.f, 0.03f);  // uneven polygons near the mud lean a little
    EXPECT_EQ(nav->agentCount(), 1);

    // A scene with no walkables: the previous mesh and its agent must both be gone, and a query
    // then simply finds nothing.
    engine().loadSceneNow(std::make_unique<CodeScene>("Empty", 3, [](Scene& s) { s.createObject("Nothing"); }));
    EXPECT_FALSE(nav->hasMesh());
    EXPECT_EQ(nav->agentCount(), 0);
    NavHit hit;
    EXPECT_FALSE(nav->samplePosition({3.f, 0.f, 3.f}, 5.f, -1, hit));
}

struct SampleCase {
    const char* what;
    Vec3 point;
    float maxDistance;
    int areaMask;
    bool found;
    Vec3 position;   // expected when found
    float tolerance; // on position and distance
    // -1 when nothing is expected to be found.
    int area;
};

TEST_F(NavMesh, SamplePositionFindsTheNearestPointWithinTheRadiusAndMask) {
    const int all = -1;
    // One bit per area: bit 0 admits the ground, and -1 has every bit set.
    const int groundOnly = 1 << 0;
    const int mudOnly = 1 << kMudArea;
    const SampleCase cases[] = {
        {"floor below", {3.f, 0.5f, 3.f}, 1.f, all, true, {3.f, 0.f, 3.f}, 0.01f, 0},
        {"step top", {6.f, 1.f, -6.f}, 1.f, all, true, {6.f, 0.3f, -6.f}, 0.01f, 0},
        {"deck top", {-6.f, 2.f, 6.f}, 1.f, all, true, {-6.f, 1.5f, 6.f}, 0.01f, 0},
        {"ramp middle", {-2.f, 1.2f, 6.f}, 0.6f, all, true, {-2.f, 0.75f, 6.f}, 0.15f, 0},
        {"floor just out of reach", {3.f, 2.f, 3.f}, 1.9f, all, false, {}, 0.f, -1},
        {"floor just in reach", {3.f, 2.f, 3.f}, 2.1f, all, true, {3.f, 0.f, 3.f}, 0.01f, 0},
        // The search box reaches the corner of the walkable floor (x, z <= 9.5) but the corner is
        // more than 1.41 away: the radius is a true sphere.
        {"corner inside the box, outside the sphere", {10.5f, 0.f, 10.5f}, 1.2f, all, false, {}, 0.f, -1},
        {"wall footprint is cut out", {0.f, 0.f, 0.f}, 1.2f, all, false, {}, 0.f, -1},
        {"wall footprint edge plus agent radius", {0.f, 0.f, 1.f}, 2.f, all, true, {-1.5f, 0.f, 1.f}, 0.05f, 0},
        {"a low obstacle is cut out too", {7.f, 0.4f, 1.f}, 0.45f, all, false, {}, 0.f, -1},
        {"no ground on the wall top", {0.f, 2.1f, 0.f}, 0.5f, all, false, {}, 0.f, -1},
        {"mud by its mask", {-6.5f, 0.3f, -7.f}, 0.5f, mudOnly, true, {-6.5f, 0.1f, -7.f}, 0.02f, kMudArea},
        {"mud refused by the ground mask", {-6.5f, 0.1f, -7.f}, 0.5f, groundOnly, false, {}, 0.f, -1},
        {"ground beside the mud", {-6.5f, 0.1f, -7.f}, 3.f, groundOnly, true, {-6.5f, 0.05f, -8.f}, 0.3f, 0},
        {"empty mask", {3.f, 0.5f, 3.f}, 1.f, 0, false, {}, 0.f, -1},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavHit hit;
        bool found = nav->samplePosition(c.point, c.maxDistance, c.areaMask, hit);
        EXPECT_EQ(found, c.found);
        // The return value and hit.found must agree, on a miss as well.
        EXPECT_EQ(hit.found, c.found);
        EXPECT_EQ(hit.area, c.area);
        if (c.found) {
            EXPECT_LE(distance(hit.position, c.position), c.tolerance) << hit.position.x << " " << hit.position.y << " " << hit.position.z;
            // Measured from the queried point to the point actually returned, so the row's
            // tolerance plays no part here.
            EXPECT_NEAR(hit.distance, distance(c.point, hit.position), 1e-4f);
            EXPECT_LE(hit.distance, c.maxDistance);
        } else {
            // The documented fallback: the queried point itself, no distance.
            EXPECT_EQ(hit.position, c.point);
            EXPECT_TRUE(std::isinf(hit.distance));
        }
    }
}

TEST_F(NavMesh, TheFreeQueryUsesTheEngineService) {
    NavHit hit;
    EXPECT_TRUE(samplePosition({3.f, 0.5f, 3.f}, 1.f, -1, hit));
    EXPECT_NEAR(hit.position.y, 0.f, 0.01f);
}

TEST_F(NavMesh, IsCutAgainAfterAWalkableIsDisabled) {
    NavHit hit;
    // The cut reaches 1.5 from the wall's centre line, so a radius of 0.5 finds nothing.
    ASSERT_FALSE(nav->samplePosition({0.f, 0.f, 0.f}, 0.5f, -1, hit));
    // No rebuild() and no frame follow: the very next query must already see the floor where the
    // wall stood.
    findObject("Wall")->setActive(false);
    EXPECT_TRUE(nav->samplePosition({0.f, 0.f, 0.f}, 0.5f, -1, hit));
    EXPECT_NEAR(hit.distance, 0.f, 0.01f);
}

TEST_F(NavMesh, BuildSettingsDecideWhatIsWalkable) {
    NavHit hit;
    // The ramp is at about 0.75 here. The floor, 0.85 below the point, is out of the 0.3 reach, so
    // only the ramp can answer and its loss shows as a miss.
    ASSERT_TRUE(nav->samplePosition({-2.f, 0.85f, 6.f}, 0.3f, -1, hit));
    nav->settings.agentMaxSlope = 15.f;  // the ramp rises about 20.6 degrees
    ASSERT_TRUE(nav->rebuild());
    EXPECT_FALSE(nav->samplePosition({-2.f, 0.85f, 6.f}, 0.3f, -1, hit));

    // Puts the slope limit back, so that only the radius differs in the second half.
    nav->settings.agentMaxSlope = 45.f;
    nav->settings.agentRadius = 1.f;  // the wall's cut grows with the radius
    ASSERT_TRUE(nav->rebuild());
    ASSERT_TRUE(nav->samplePosition({0.f, 0.f, 1.f}, 3.f, -1, hit));
    // The wall reaches 1 to either side, plus the radius of 1 gives 2. Both sides are equally
    // near, hence the absolute value.
    EXPECT_NEAR(std::abs(hit.position.x), 2.f, 0.05f);
}

TEST_F(NavMesh, WithoutWalkablesThereIsNoMesh) {
    // Drops the level SetUp built. The system is fetched again because nav was taken before this
    // reset.
    resetAll();
    auto& fresh = engine().getOrAddSystem<NavigationSystem>();
    activeScene().createObject("Lonely").addComponent<NavWalkable>();  // no collider, no boxSize
    EXPECT_FALSE(fresh.rebuild());
    EXPECT_FALSE(fresh.hasMesh());
    // Exactly one entry: the single rebuild() reports the object once, by name, and hasMesh() adds
    // no other.
    EXPECT_EQ(engine().log().count("error: Lonely: NavWalkable has no solid box or mesh collider and no boxSize; left out of the navigation mesh"), 1u);
}

}  // namespace
