// Navigation costs, for each backend (Detour's and the portable one): cutting the mesh when a level
// loads, and one frame of 50, 200 or 800 agents walking among pillars (the crowd update, arrival
// checks and moving the objects) on a floor that grows with them: 200 agents walk 50 x 50, and the
// floor keeps that crowding, so a frame should cost about the same per agent at every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBackend.h"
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

// A floor of side x side units with 2 x 2 pillars every 8 units. A floor larger than 50 x 50 is made
// of 50 x 50 blocks laid out as that one is, so it has the same pillars per unit of floor: a single
// grid from one corner would leave the small floor a wide open strip along two of its sides.
void level(float side) {
    box({0.f, -0.1f, 0.f}, {side, 0.2f, side}, true);
    const float block = std::min(side, 50.f);
    const int blocks = static_cast<int>(std::lround(side / block));
    for (int bx = 0; bx < blocks; ++bx)
        for (int bz = 0; bz < blocks; ++bz) {
            const float x0 = -side * 0.5f + static_cast<float>(bx) * block;
            const float z0 = -side * 0.5f + static_cast<float>(bz) * block;
            for (float x = x0 + 6.f; x < x0 + block - 4.f; x += 8.f)
                for (float z = z0 + 6.f; z < z0 + block - 4.f; z += 8.f) box({x, 1.f, z}, {2.f, 2.f, 2.f}, false);
        }
}

// Deterministic spots on the floor, away from the pillars' grid lines.
Vec3 spot(int i, float side) {
    const float half = side * 0.5f - 2.f;
    float u = static_cast<float>((i * 37) % 97) / 96.f;
    float v = static_cast<float>((i * 61 + 13) % 89) / 88.f;
    return {-half + u * 2.f * half, 0.f, -half + v * 2.f * half};
}

// Benchmark argument 1: 0 Detour, 1 portable.
void useBackend(const benchmark::State& state) {
    const bool portable = state.range(1) != 0;
    setNavBackendKind(portable ? NavBackendKind::Portable : NavBackendKind::Detour);
    resetAll();
}

void backends(benchmark::internal::Benchmark* b, std::initializer_list<long> sizes) {
    b->ArgNames({"n", "portable"});
    for (long portable : {0L, 1L}) {
        if (portable == 0 && !detourCompiledIn()) continue;
        for (long n : sizes) b->Args({n, portable});
    }
}

void BM_BuildMesh(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    useBackend(state);
    auto& nav = engine().getOrAddSystem<NavigationSystem>();
    level(side);
    for (auto _ : state) benchmark::DoNotOptimize(nav.rebuild());
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
}
BENCHMARK(BM_BuildMesh)->Apply([](auto* b) { backends(b, {20, 50}); })->Unit(benchmark::kMillisecond);

// One frame of the walk. Arrived walkers get a new spot at once, so the whole crowd keeps walking (and
// planning) all the while, at every size: on a small floor paths are short and more walkers arrive per
// frame.
void walkFrame(const std::vector<NavAgent*>& agents, int& next, float side) {
    engine().step(1.f / 60.f);
    for (NavAgent* a : agents)
        if (!a->hasPath()) a->setDestination(spot(next++, side));
}

// One timed frame, kept out of line so a profiler can count only these (valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='*timedFrame*').
[[gnu::noinline]] void timedFrame(const std::vector<NavAgent*>& agents, int& next, float side) { walkFrame(agents, next, side); }

constexpr int kSettleFrames = 300;

void BM_AgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float side = 50.f * std::sqrt(static_cast<float>(count) / 200.f);
    useBackend(state);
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
    // Settle before timing the steady walk. DetourCrowd plans a long path through a queue with a fixed
    // budget per update, so when every walker asks at once the last of 800 are planned about 100
    // frames later; timing those frames would measure that start-up queue, not the walk.
    for (int f = 0; f < kSettleFrames; ++f) walkFrame(agents, next, side);
    for (auto _ : state) timedFrame(agents, next, side);
    int walking = 0;
    for (NavAgent* a : agents) walking += a->hasPath() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["agents"] = nav.agentCount();
}
BENCHMARK(BM_AgentsFrame)->Apply([](auto* b) { backends(b, {50, 200, 800}); })->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
