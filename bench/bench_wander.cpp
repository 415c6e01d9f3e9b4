// Roaming enemies at scale: N WanderingAI agents on a 50 × 50 floor among pillars, each frame a whole
// engine frame (Zambie for every wanderer, the crowd update, arrival checks, moving the objects), with
// the avatar rolling a circle through them so that some chase it while the rest wander.
// Prints ms per frame (the benchmark's time) and how many were chasing at the end, for each navigation
// backend (second argument: 0 Detour, 1 portable).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ai/WanderingAI.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/PlayerController.h"

using namespace eng;

namespace {

void box(Vec3 center, Vec3 size, bool walkable) {
    SceneObject& o = activeScene().createObject(walkable ? "Ground" : "Obstacle");
    o.setPosition(center);
    auto* w = o.addComponent<NavWalkable>();
    w->walkable = walkable;
    w->boxSize = size;
}

// Deterministic spots on the floor, off the pillars' grid lines.
Vec3 spot(int i, float half) {
    float u = static_cast<float>((i * 37) % 97) / 96.f;
    float v = static_cast<float>((i * 61 + 13) % 89) / 88.f;
    return {-half + u * 2.f * half, 0.f, -half + v * 2.f * half};
}

void BM_WanderingAgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = 50.f, half = side * 0.5f;
    setNavBackendKind(state.range(1) != 0 ? NavBackendKind::Portable : NavBackendKind::Detour);
    resetAll();
    physics();
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    box({0.f, -0.1f, 0.f}, {side, 0.2f, side}, true);
    for (float x = -half + 6.f; x < half - 4.f; x += 8.f)
        for (float z = -half + 6.f; z < half - 4.f; z += 8.f) box({x, 1.f, z}, {2.f, 2.f, 2.f}, false);
    nav.rebuild();

    SceneObject& avatar = activeScene().createObject("Player");
    avatar.setTag("Player");
    auto* body = avatar.addComponent<RigidBody>();
    body->useGravity = false;
    body->isKinematic = true;
    avatar.addComponent<SphereCollider>()->radius = 0.5f;
    avatar.addComponent<game::PlayerController>();

    std::vector<game::WanderingAI*> wanderers;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = activeScene().createObject("Wanderer");
        o.setPosition(spot(i, half - 2.f));
        o.addComponent<NavAgent>();
        auto* w = o.addComponent<game::WanderingAI>();
        w->wanderRadius = 6.f;
        w->wanderTimer = 1.f;
        wanderers.push_back(w);
    }
    // Settle the first wander plans before timing the steady roam.
    const float dt = 1.f / 60.f;
    double t = 0.0;
    auto frame = [&] {
        t += dt;
        avatar.setPosition(Vec3(15.f * std::cos(0.3 * t), 0.5f, 15.f * std::sin(0.3 * t)));
        engine().step(dt);
    };
    for (int f = 0; f < 60; ++f) frame();
    for (auto _ : state) frame();
    int chasing = 0;
    for (auto* w : wanderers)
        if (distance(w->object().position(), avatar.position()) <= game::WanderingAI::distanceToAttack()) ++chasing;
    state.counters["agents"] = nav.agentCount();
    state.counters["chasing"] = chasing;
}
BENCHMARK(BM_WanderingAgentsFrame)
    ->Apply([](auto* b) {
        b->ArgNames({"n", "portable"});
        if (detourCompiledIn()) b->Args({200, 0});
        b->Args({200, 1});
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
