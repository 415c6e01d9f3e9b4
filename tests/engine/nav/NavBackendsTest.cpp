// The two navigation backends: how one is chosen, and that the portable one (ours, for builds without
// Detour) answers the game's queries as Detour's does on the test level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "NavTestLevel.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavigationSystem.h"

using namespace eng;
using namespace navtest;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A fresh engine with the test level on that backend.
NavigationSystem& level(NavBackendKind kind) {
    setNavBackendKind(kind);
    resetAll();
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    buildLevel(activeScene());
    nav.rebuild();
    return nav;
}

// Restores the process's choice (the environment's GAME_NAV, the suite's) after a test.
class WithBackend : public ::testing::Test {
protected:
    void TearDown() override { setNavBackendKind(std::nullopt); }
};

TEST_F(WithBackend, TheChoiceComesFromTheCommandLineThenTheEnvironment) {
    const char* before = std::getenv("GAME_NAV");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const NavBackendKind builtIn = detourCompiledIn() ? NavBackendKind::Detour : NavBackendKind::Portable;
    struct Case {
        const char* env;  // null: unset
        std::optional<NavBackendKind> chosen;
        NavBackendKind expected;
    } cases[] = {
        {nullptr, std::nullopt, builtIn},
        {"portable", std::nullopt, NavBackendKind::Portable},
        {"detour", std::nullopt, NavBackendKind::Detour},
        {"Portable", std::nullopt, builtIn},  // only the exact names count
        {"portable", NavBackendKind::Detour, NavBackendKind::Detour},
        {nullptr, NavBackendKind::Portable, NavBackendKind::Portable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("GAME_NAV", c.env, 1);
        else
            unsetenv("GAME_NAV");
        setNavBackendKind(c.chosen);
        EXPECT_EQ(navBackendKind(), c.expected);
    }
    if (saved)
        setenv("GAME_NAV", saved->c_str(), 1);
    else
        unsetenv("GAME_NAV");
    EXPECT_EQ(parseNavBackendKind("detour"), NavBackendKind::Detour);
    EXPECT_EQ(parseNavBackendKind("portable"), NavBackendKind::Portable);
    EXPECT_EQ(parseNavBackendKind(""), std::nullopt);
}

// Every 0.7 units over the level, at three heights: found or not, where and on which area.
struct Sample {
    bool found;
    Vec3 position;
    int area;
};
std::vector<Sample> sampleGrid(NavigationSystem& nav) {
    std::vector<Sample> out;
    for (float y : {0.2f, 0.9f, 1.8f})
        for (float x = -10.5f; x <= 10.5f; x += 0.7f)
            for (float z = -10.5f; z <= 10.5f; z += 0.7f) {
                NavHit hit;
                nav.samplePosition({x, y, z}, 1.f, -1, hit);
                out.push_back({hit.found, hit.position, hit.area});
            }
    return out;
}

TEST_F(WithBackend, BothBackendsFindTheSameNearestPoints) {
    if (!detourCompiledIn()) GTEST_SKIP() << "built without Detour";
    const std::vector<Sample> detour = sampleGrid(level(NavBackendKind::Detour));
    const std::vector<Sample> portable = sampleGrid(level(NavBackendKind::Portable));
    ASSERT_EQ(detour.size(), portable.size());
    int found = 0;
    for (size_t i = 0; i < detour.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(detour[i].found, portable[i].found);
        if (!detour[i].found) continue;
        ++found;
        // The same polygons; heights over a detail triangle may differ by float noise only.
        EXPECT_LT(distance(detour[i].position, portable[i].position), 2e-3f);
        EXPECT_EQ(detour[i].area, portable[i].area);
    }
    EXPECT_GT(found, static_cast<int>(detour.size()) / 4);
}

// The length of the path the crowd plans from start to goal, before anyone moves.
float plannedLength(NavBackendKind kind, Vec3 start, Vec3 goal, int areaMask) {
    level(kind);
    NavAgent& a = agentAt(activeScene(), start);
    a.areaMask = areaMask;
    EXPECT_TRUE(a.setDestination(goal));
    for (int f = 0; f < 3 && a.pathPending(); ++f) engine().step(kFrame * 0.01f);
    return a.remainingDistance();
}

TEST_F(WithBackend, BothBackendsPlanPathsOfTheSameLength) {
    if (!detourCompiledIn()) GTEST_SKIP() << "built without Detour";
    struct Route {
        const char* what;
        Vec3 start, goal;
        int areaMask;
    } routes[] = {
        {"around the wall", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, -1},
        {"up the ramp onto the deck", {-2.f, 0.f, 2.f}, {-6.f, 1.5f, 6.f}, -1},
        {"around the mud", {-9.f, 0.f, -7.f}, {-4.f, 0.f, -7.f}, 1 << 0},
        {"straight across open floor", {2.f, 0.f, -2.f}, {9.f, 0.f, -2.f}, -1},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        const float detour = plannedLength(NavBackendKind::Detour, r.start, r.goal, r.areaMask);
        const float portable = plannedLength(NavBackendKind::Portable, r.start, r.goal, r.areaMask);
        // Both pull the string tight through the same polygons: within a few centimetres.
        EXPECT_NEAR(portable, detour, 0.05f);
        EXPECT_GE(portable, distance(r.start, r.goal) - 0.2f);
    }
}

TEST_F(WithBackend, PortableAgentsKeepApartAndStayOnTheMesh) {
    // Twelve agents from a ring to the opposite side of it, all through the middle of open floor.
    level(NavBackendKind::Portable);
    std::vector<NavAgent*> agents;
    const Vec3 centre{-5.f, 0.f, -1.f};
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 12.f;
        const Vec3 offset{3.f * std::cos(a), 0.f, 3.f * std::sin(a)};
        agents.push_back(&agentAt(activeScene(), centre + offset));
        ASSERT_TRUE(agents.back()->setDestination(centre - offset));
    }
    float closest = 1e9f;
    for (int f = 0; f < 600; ++f) {
        engine().step(kFrame);
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vec3 p = agents[i]->object().position();
            NavHit hit;
            ASSERT_TRUE(samplePosition(p, 0.05f, -1, hit)) << "off the mesh at " << p.x << " " << p.z;
            for (size_t j = i + 1; j < agents.size(); ++j) {
                Vec3 d = p - agents[j]->object().position();
                d.y = 0.f;
                closest = std::min(closest, magnitude(d));
            }
        }
    }
    // Radii 0.5: pushed apart they may squeeze a little in the middle, but never through each other.
    EXPECT_GT(closest, 0.6f);
    int arrived = 0;
    for (NavAgent* a : agents) arrived += a->hasPath() ? 0 : 1;
    EXPECT_GE(arrived, 10);
}

}  // namespace
