// Navigation costs: cutting the mesh when a level loads, and one frame of 200 agents walking a
// 50 x 50 floor among obstacles (the crowd update, arrival checks and moving the objects).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavigationSystem.h"

using namespace eng;

namespace {

void box(Vec3 center, Vec3 size, bool walkable) {
    SceneObject& o = activeScene().createObject(walkable ? "Ground" : "Obstacle");
    o.setPosition(center);
    auto* w = o.addComponent<NavWalkable>();
    w->walkable = walkable;
    w->boxSize = size;
}

// A floor of side x side units with a grid of 2 x 2 pillars every 8 units.
void level(float side) {
    box({0.f, -0.1f, 0.f}, {side, 0.2f, side}, true);
    const float half = side * 0.5f;
    for (float x = -half + 6.f; x < half - 4.f; x += 8.f)
        for (float z = -half + 6.f; z < half - 4.f; z += 8.f) box({x, 1.f, z}, {2.f, 2.f, 2.f}, false);
}

// Deterministic spots on the floor, away from the pillars' grid lines.
Vec3 spot(int i, float side) {
    const float half = side * 0.5f - 2.f;
    float u = static_cast<float>((i * 37) % 97) / 96.f;
    float v = static_cast<float>((i * 61 + 13) % 89) / 88.f;
    return {-half + u * 2.f * half, 0.f, -half + v * 2.f * half};
}

void BM_BuildMesh(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    resetAll();
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    level(side);
    for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_BuildMesh)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_AgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = 50.f;
    resetAll();
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    level(side);
    nav.rebuild();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = activeScene().createObject("Walker");
        o.setPosition(spot(i, side));
        agents.push_back(o.addComponent<NavAgent>());
    }
    int next = count;
    for (NavAgent* a : agents) a->setDestination(spot(next++, side));
    // Settle the first path requests before timing the steady walk.
    for (int f = 0; f < 30; ++f) engine().step(1.f / 60.f);
    long frames = 0;
    for (auto _ : state) {
        engine().step(1.f / 60.f);
        // Arrived walkers get a new spot, so the crowd keeps walking (and planning) all the while.
        if (++frames % 30 == 0)
            for (NavAgent* a : agents)
                if (!a->hasPath()) a->setDestination(spot(next++, side));
    }
    int walking = 0;
    for (NavAgent* a : agents) walking += a->hasPath() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["agents"] = nav.agentCount();
}
BENCHMARK(BM_AgentsFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
