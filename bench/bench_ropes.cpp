// Ropes: the one-time build of a rope's bodies and joints, and a frame of hanging ropes (one physics
// step with every distance joint, then the copy onto the visible links), at 500 and 2,000 links.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "physics/RopeRoot.h"

using namespace eng;

namespace {

// `ropes` straight ropes of `links` links each, side by side along x.
void buildRopes(int ropes, int links) {
    for (int r = 0; r < ropes; ++r) {
        SceneObject& root = activeScene().createObject("Rope");
        root.setPosition(Vec3(static_cast<float>(r) * 2.f, 30.f, 0.f));
        SceneObject* parent = &root;
        for (int i = 0; i < links; ++i) {
            SceneObject& link = activeScene().createObject("Link", parent);
            link.setPosition(root.position() - Vec3(0.f, 0.5f * static_cast<float>(i + 1), 0.f));
            parent = &link;
        }
        root.addComponent<constructs::RopeRoot>();
    }
}

void BM_RopeBuild(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        resetAll();
        physics();
        state.ResumeTiming();
        buildRopes(links / 25, 25);
    }
    state.counters["us_per_link"] = benchmark::Counter(static_cast<double>(state.iterations()) * links,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RopeBuild)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_RopeFrame(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    resetAll();
    physics();
    buildRopes(links / 25, 25);
    engine().runFrames(100, 1.f / 50.f);  // settled: the ropes hang
    for (auto _ : state) engine().step(1.f / 50.f);
    state.counters["ns_per_link"] = benchmark::Counter(static_cast<double>(state.iterations()) * links,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RopeFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
