// Navigation agents: routes over the test level, stopping distance, turning, joining and leaving the
// crowd, hand moves and repeatable runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "NavTestLevel.h"
#include "engine/core/Template.h"
#include "engine/core/TreeCopy.h"
#include "engine/nav/NavigationSystem.h"

using namespace eng;
using namespace navtest;

namespace {

constexpr float kFrame = 1.f / 60.f;

class NavAgents : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        nav = &engine().getOrAddSystem<NavigationSystem>();
        buildLevel(activeScene());
    }
    // Steps frames until the agent no longer follows a path (at most maxSeconds); the positions it
    // went through, one per frame.
    std::vector<Vec3> walk(NavAgent& a, float maxSeconds = 30.f) {
        std::vector<Vec3> trace;
        for (int f = 0; f < static_cast<int>(maxSeconds / kFrame) && a.hasPath(); ++f) {
            engine().step(kFrame);
            trace.push_back(a.object().position());
        }
        return trace;
    }
    NavigationSystem* nav = nullptr;
};

bool inside(Vec3 p, float minX, float maxX, float minZ, float maxZ) { return p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ; }

struct Route {
    const char* what;
    Vec3 start, goal;
    float stoppingDistance;
    int areaMask;
    float arrivedHeight;  // y of the ground it ends on
    // Where the path must not (or, for `via`, must) pass.
    bool (*forbidden)(Vec3);
    bool (*via)(Vec3);
};

bool inWallWithRadius(Vec3 p) { return inside(p, -1.4f, 1.4f, -3.4f, 3.4f); }  // wall plus most of a radius
bool inMud(Vec3 p) { return inside(p, -7.95f, -5.05f, -7.95f, -6.05f); }
bool onRamp(Vec3 p) { return inside(p, -3.5f, -0.5f, 5.f, 7.f) && p.y > 0.2f && p.y < 1.3f; }
bool never(Vec3) { return false; }

TEST_F(NavAgents, RoutesReachTheirGoalAndStopWithinTheStoppingDistance) {
    const Route routes[] = {
        {"around the wall", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 0.f, -1, 0.f, inWallWithRadius, nullptr},
        {"around the wall, stopping 2 short", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 2.f, -1, 0.f, inWallWithRadius, nullptr},
        {"up the step", {2.f, 0.f, -6.f}, {6.f, 0.3f, -6.f}, 0.f, -1, 0.3f, never, nullptr},
        {"onto the deck by the ramp", {-2.f, 0.f, 2.f}, {-6.f, 1.5f, 6.f}, 0.f, -1, 1.5f, never, onRamp},
        {"across the mud when it may", {-9.f, 0.f, -7.f}, {-4.f, 0.f, -7.f}, 0.f, -1, 0.f, never, inMud},
        {"around the mud when its mask forbids it", {-9.f, 0.f, -7.f}, {-4.f, 0.f, -7.f}, 0.f, 1 << 0, 0.f, inMud, nullptr},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        SetUp();
        NavAgent& a = agentAt(activeScene(), r.start);
        a.stoppingDistance = r.stoppingDistance;
        a.areaMask = r.areaMask;
        ASSERT_TRUE(a.setDestination(r.goal));
        EXPECT_LT(distance(a.destination(), r.goal), 0.1f);
        engine().step(kFrame);
        const float straight = distance(r.start, r.goal);
        EXPECT_GE(a.remainingDistance(), straight - 0.2f);  // along the path: never shorter than the line
        std::vector<Vec3> trace = walk(a);
        ASSERT_FALSE(trace.empty());
        EXPECT_FALSE(a.hasPath()) << "still walking after 30 s";

        bool wentVia = r.via == nullptr;
        for (Vec3 p : trace) {
            EXPECT_FALSE(r.forbidden(p)) << p.x << " " << p.y << " " << p.z;
            if (r.via && r.via(p)) wentVia = true;
        }
        EXPECT_TRUE(wentVia);

        const Vec3 end = a.object().position();
        const float left = distance(end, a.destination());
        EXPECT_LE(left, std::max(r.stoppingDistance, 0.05f) + 1e-3f);
        EXPECT_GE(left, r.stoppingDistance - 0.1f);  // stopped at the distance, not short of it
        EXPECT_NEAR(end.y, r.arrivedHeight, 0.1f);
        EXPECT_EQ(a.velocity(), Vec3(0.f));
        EXPECT_EQ(a.remainingDistance(), 0.f);

        // Arrived means it stays.
        engine().runFrames(30, kFrame);
        EXPECT_LT(distance(a.object().position(), end), 1e-3f);
    }
}

// A path of many polygons: the crowd is handed it a piece at a time, and the agent still walks it to
// its end without stalling where a piece ends or planning again.
TEST_F(NavAgents, ALongWindingPathIsWalkedToItsEnd) {
    resetAll();
    nav = &engine().getOrAddSystem<NavigationSystem>();
    Scene& s = activeScene();
    // A 64 x 10 strip, x in [-32, 32]; walls across it every 6 units, each leaving a 3-unit gap at
    // alternate sides, so the way along it winds through every gap.
    box(s, "Floor", {0.f, -0.1f, 0.f}, {64.f, 0.2f, 10.f});
    std::vector<float> walls;
    for (int k = 0; k < 9; ++k) {
        const float x = -24.f + 6.f * static_cast<float>(k);
        walls.push_back(x);
        box(s, "Wall", {x, 1.f, k % 2 ? -1.5f : 1.5f}, {1.f, 2.f, 7.f}, false);
    }
    NavAgent& a = agentAt(s, {-30.f, 0.f, 0.f});
    ASSERT_TRUE(a.setDestination({30.f, 0.f, 0.f}));
    engine().step(kFrame);
    // Measured along the whole way, not just the piece the crowd walks: around every wall, about 80 units.
    EXPECT_NEAR(a.remainingDistance(), 79.4f, 1.f);
    std::vector<Vec3> trace = walk(a, 60.f);
    EXPECT_FALSE(a.hasPath()) << "still walking after 60 s";
    EXPECT_LT(distance(a.object().position(), a.destination()), 0.05f + 1e-3f);
    // Every gap passed in order, through no wall.
    size_t passed = 0;
    for (size_t i = 1; i < trace.size(); ++i)
        for (size_t w = 0; w < walls.size(); ++w)
            if (trace[i - 1].x < walls[w] && trace[i].x >= walls[w]) {
                EXPECT_EQ(w, passed);
                const bool lowGap = w % 2 == 0;  // walls at even k leave the gap at z < -2
                EXPECT_TRUE(lowGap ? trace[i].z < -2.f : trace[i].z > 2.f) << "wall " << w << " z " << trace[i].z;
                ++passed;
            }
    EXPECT_EQ(passed, walls.size());
    // No stall or detour on the way: the winding way is about 80 units, 23 s at top speed.
    EXPECT_LT(static_cast<float>(trace.size()) * kFrame, 80.f / a.speed * 1.15f);
}

// A crowd bigger than the shipped levels' (their crowds have 64 places; this one grows past that): two
// blocks of 40, packed 1.5 units apart, swap sides head-on, and nobody walks through anybody.
TEST_F(NavAgents, ALargeCrowdCrossingHeadOnKeepsApart) {
    resetAll();
    nav = &engine().getOrAddSystem<NavigationSystem>();
    box(activeScene(), "Floor", {0.f, -0.1f, 0.f}, {30.f, 0.2f, 30.f});
    std::vector<NavAgent*> agents;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 8; ++col)
            for (float side : {-1.f, 1.f}) {
                const Vec3 at{side * (6.f + 1.5f * static_cast<float>(row)), 0.f, -5.25f + 1.5f * static_cast<float>(col)};
                agents.push_back(&agentAt(activeScene(), at));
                ASSERT_TRUE(agents.back()->setDestination({-at.x, 0.f, at.z}));
            }
    float closest = 1e9f;
    for (int f = 0; f < 1200; ++f) {
        engine().step(kFrame);
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j) {
                Vec3 d = agents[i]->object().position() - agents[j]->object().position();
                d.y = 0.f;
                closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
            }
    }
    EXPECT_EQ(nav->agentCount(), 80);
    // Radii 0.5: pressed together they squeeze (to about 0.6 apart), but never through each other.
    EXPECT_GT(closest, 0.4f);
}

TEST_F(NavAgents, AnUnreachableGoalEndsAtTheNearestReachableGround) {
    // The ledge (top at 0.6) is above the climb: its top is mesh, but no path leads there.
    NavAgent& a = agentAt(activeScene(), {0.f, 0.f, 8.f});
    ASSERT_TRUE(a.setDestination({6.f, 0.6f, 6.f}));
    walk(a);
    EXPECT_FALSE(a.hasPath());
    Vec3 end = a.object().position();
    EXPECT_LT(end.y, 0.05f);  // still on the floor
    // Beside the ledge (x and z in [4, 8]): its cut is a radius wide and the crowd keeps the agent
    // another radius off the cut's edge.
    const float dx = std::max({4.f - end.x, 0.f, end.x - 8.f});
    const float dz = std::max({4.f - end.z, 0.f, end.z - 8.f});
    EXPECT_GT(std::max(dx, dz), 0.45f);
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 1.1f);
    EXPECT_EQ(a.velocity(), Vec3(0.f));
}

TEST_F(NavAgents, RefusesDestinationsOffTheMeshAndAgentsOffIt) {
    NavAgent& a = agentAt(activeScene(), {3.f, 0.f, 3.f});
    EXPECT_FALSE(a.setDestination({3.f, 40.f, 3.f}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.destination(), a.object().position());

    NavAgent& stranded = agentAt(activeScene(), {50.f, 0.f, 50.f}, "Stranded");
    EXPECT_FALSE(stranded.isOnNavMesh());
    EXPECT_FALSE(stranded.setDestination({3.f, 0.f, 3.f}));
    engine().runFrames(10, kFrame);
    EXPECT_EQ(stranded.object().position(), Vec3(50.f, 0.f, 50.f));  // nothing moves it
}

TEST_F(NavAgents, TurnsTowardItsTravelAtTheAngularSpeed) {
    NavAgent& a = agentAt(activeScene(), {2.f, 0.f, -2.f});
    a.angularSpeed = 90.f;
    ASSERT_TRUE(a.setDestination({9.f, 0.f, -2.f}));  // along +x; the object faces +z
    engine().runFrames(2, kFrame);
    const float turned = angleDeg(Quat(1.f, 0.f, 0.f, 0.f), a.object().rotation());
    EXPECT_GT(turned, 0.f);
    EXPECT_LE(turned, 2.f * 90.f * kFrame + 1e-3f);
    engine().runFrames(60, kFrame);  // 90 degrees take one second
    EXPECT_GT(dot(a.object().forward(), Vec3(1.f, 0.f, 0.f)), 0.99f);
    EXPECT_NEAR(a.object().up().y, 1.f, 1e-5f);  // it stays upright
}

TEST_F(NavAgents, StopHaltsAtOnceAndNothingMovesWhileTimeStands) {
    NavAgent& a = agentAt(activeScene(), {-3.f, 0.f, 3.f});
    ASSERT_TRUE(a.setDestination({-3.f, 0.f, -5.f}));
    engine().runFrames(30, kFrame);
    ASSERT_GT(magnitude(a.velocity()), 1.f);

    setTimeScale(0.f);
    Vec3 frozen = a.object().position();
    engine().runFrames(30, kFrame);
    EXPECT_EQ(a.object().position(), frozen);
    setTimeScale(1.f);

    a.stop();
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vec3(0.f));
    Vec3 stopped = a.object().position();
    engine().runFrames(30, kFrame);
    EXPECT_LT(distance(a.object().position(), stopped), 1e-3f);
}

TEST_F(NavAgents, MovingTheObjectByHandOrWarpingKeepsTheDestination) {
    NavAgent& a = agentAt(activeScene(), {-5.f, 0.f, 0.f});
    ASSERT_TRUE(a.setDestination({5.f, 0.f, 0.f}));
    engine().runFrames(20, kFrame);
    a.object().setPosition({-3.f, 0.f, -8.f});  // a respawn
    engine().step(kFrame);
    EXPECT_LT(distance(a.object().position(), Vec3(-3.f, 0.f, -8.f)), 0.2f);
    walk(a);
    EXPECT_LT(distance(a.object().position(), Vec3(5.f, 0.f, 0.f)), 0.06f);

    a.warp({40.f, 0.f, 0.f});  // off the mesh
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.object().position(), Vec3(40.f, 0.f, 0.f));
    a.warp({3.f, 1.f, -2.f});  // snapped onto the floor
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(distance(a.object().position(), Vec3(3.f, 0.f, -2.f)), 0.03f);
}

TEST_F(NavAgents, AgentsJoinWhenEnabledAndLeaveWhenDestroyed) {
    NavAgent& walker = agentAt(activeScene(), {-5.f, 0.f, 0.f}, "Walker");
    ASSERT_TRUE(walker.setDestination({5.f, 0.f, 0.f}));
    engine().runFrames(10, kFrame);
    ASSERT_TRUE(walker.hasPath());

    // Rows along the level's edges, more than the first crowd holds (64): it grows, everyone stays
    // on the mesh and the walker walks on.
    std::vector<NavAgent*> crowd;
    const float rows[] = {-9.3f, -8.3f, 8.3f, 9.3f};
    for (int i = 0; i < 70; ++i)
        crowd.push_back(&agentAt(activeScene(), {-9.3f + static_cast<float>(i % 19), 0.f, rows[i / 19]}));
    EXPECT_EQ(nav->agentCount(), 71);
    for (NavAgent* a : crowd) EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(walker.hasPath());
    EXPECT_GT(magnitude(walker.velocity()), 1.f);

    destroy(crowd[1]->object());
    crowd[2]->object().setActive(false);
    engine().step(kFrame);
    EXPECT_EQ(nav->agentCount(), 69);
    crowd[2]->object().setActive(true);
    EXPECT_EQ(nav->agentCount(), 70);
    EXPECT_TRUE(crowd[2]->isOnNavMesh());

    walk(walker);
    EXPECT_LT(distance(walker.object().position(), Vec3(5.f, 0.f, 0.f)), 0.06f);
}

// The service keeps its own record of each agent, in list order: agents leaving and joining again
// (which reorders the list) must leave every hand move seen for the agent it belongs to, and no
// other agent taken as moved (a move puts an agent back in the crowd from rest).
TEST_F(NavAgents, HandMovesAreSeenForTheirOwnAgentAfterOthersLeaveAndRejoin) {
    NavAgent& a = agentAt(activeScene(), {-6.f, 0.f, 8.f}, "A");
    NavAgent& b = agentAt(activeScene(), {6.f, 0.f, -5.f}, "B");
    NavAgent& c = agentAt(activeScene(), {6.f, 0.f, 8.f}, "C");
    // The answers are there at once, before any frame.
    ASSERT_TRUE(a.setDestination({6.f, 0.f, 8.f}));
    ASSERT_TRUE(b.setDestination({-6.f, 0.f, -5.f}));
    ASSERT_TRUE(c.setDestination({-6.f, 0.f, 8.f}));
    EXPECT_TRUE(b.hasPath());
    EXPECT_EQ(b.velocity(), Vec3(0.f));
    engine().runFrames(20, kFrame);

    destroy(a.object());
    engine().step(kFrame);
    c.object().setPosition({5.f, 0.f, -1.f});
    engine().step(kFrame);
    EXPECT_LT(distance(c.object().position(), Vec3(5.f, 0.f, -1.f)), 0.2f);
    EXPECT_LT(magnitude(c.velocity()), 0.5f);  // walks on from rest
    EXPECT_GT(magnitude(b.velocity()), 1.f);   // not moved: walks on at speed

    b.object().setActive(false);  // back at the end of the list
    b.object().setActive(true);
    EXPECT_TRUE(b.isOnNavMesh());
    ASSERT_TRUE(b.setDestination({-6.f, 0.f, -5.f}));
    engine().runFrames(20, kFrame);
    b.object().setPosition({-5.f, 0.f, 1.f});
    engine().step(kFrame);
    EXPECT_LT(distance(b.object().position(), Vec3(-5.f, 0.f, 1.f)), 0.2f);
    EXPECT_LT(magnitude(b.velocity()), 0.5f);
    EXPECT_GT(magnitude(c.velocity()), 1.f);

    // Both walk on to their goals (which lie near obstacles: within a radius counts).
    walk(b);
    walk(c);
    EXPECT_FALSE(b.hasPath());
    EXPECT_FALSE(c.hasPath());
    EXPECT_LT(distance(b.object().position(), Vec3(-6.f, 0.f, -5.f)), 1.f);
    EXPECT_LT(distance(c.object().position(), Vec3(-6.f, 0.f, 8.f)), 1.f);
    EXPECT_EQ(nav->agentCount(), 2);
}

TEST_F(NavAgents, ACopyTakesTheFieldsAndJoinsTheCrowdOnItsOwn) {
    NavAgent& walker = agentAt(activeScene(), {-5.f, 0.f, 0.f}, "Walker");
    walker.speed = 2.f;
    walker.stoppingDistance = 0.5f;
    ASSERT_TRUE(walker.setDestination({5.f, 0.f, 0.f}));
    engine().runFrames(10, kFrame);
    ASSERT_TRUE(walker.hasPath());

    // A template taken from the walking agent, then placed elsewhere in the level.
    Template tpl("Walker copy");
    RefRemap remap;
    std::vector<Component*> made;
    copyTree(walker.object(), tpl, nullptr, remap, made);
    SceneObject& copy = instantiate(tpl, Vec3(3.f, 0.f, -7.f), Quat(1.f, 0.f, 0.f, 0.f));
    NavAgent& twin = *copy.getComponent<NavAgent>();
    EXPECT_EQ(twin.speed, 2.f);
    EXPECT_EQ(twin.stoppingDistance, 0.5f);
    EXPECT_EQ(nav->agentCount(), 2);
    EXPECT_TRUE(twin.isOnNavMesh());
    EXPECT_FALSE(twin.hasPath());  // the walk was the original's
    EXPECT_EQ(twin.destination(), copy.position());

    const Vec3 placed = copy.position();
    EXPECT_LT(distance(placed, Vec3(3.f, 0.f, -7.f)), 0.1f);  // on the mesh where it was put
    engine().runFrames(30, kFrame);
    EXPECT_LT(distance(copy.position(), placed), 1e-3f);  // and it stays there
    walk(walker);
    EXPECT_LT(distance(walker.object().position(), Vec3(5.f, 0.f, 0.f)), 0.5f + 1e-3f);
}

// Eight agents cross paths through the middle of the level; every position of every frame.
std::vector<Vec3> crossingRun() {
    resetAll();
    engine().getOrAddSystem<NavigationSystem>();
    buildLevel(activeScene());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        Vec3 start{side * 7.f, 0.f, -7.f + static_cast<float>(i) * 2.f};
        agents.push_back(&agentAt(activeScene(), start));
        agents.back()->setDestination({-side * 7.f, 0.f, 7.f - static_cast<float>(i) * 2.f});
    }
    std::vector<Vec3> out;
    for (int f = 0; f < 300; ++f) {
        engine().step(kFrame);
        for (NavAgent* a : agents) out.push_back(a->object().position());
    }
    return out;
}

TEST(NavDeterminism, TwoRunsGiveIdenticalPositions) {
    std::vector<Vec3> first = crossingRun();
    std::vector<Vec3> second = crossingRun();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
    EXPECT_NE(first.front(), first.back());  // they did walk
}

}  // namespace
