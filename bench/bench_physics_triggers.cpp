// The cost of triggers that sit still: N coin-like trigger spheres (radius 0.5, no body) resting
// on a floor, plus a few static trigger zones, while N/10 balls roll across the field. Each engine
// frame runs one physics step. Most of the triggers touch the floor and each other all the time,
// which no game rule wants to hear about, so what the physics layer makes Bullet do for those
// pairs shows here directly (the balls give the work that cannot be avoided).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;

constexpr float kStep = 1.f / 50.f;
constexpr int kWarmup = 20;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void buildField(int n) {
    resetAll();
    Scene& s = engine().scene();
    int columns = 1;
    while (columns * columns < n) ++columns;
    const float extent = float(columns) * 1.0f;  // coins 1 unit apart, touching their neighbours
    SceneObject& floor = s.createObject("Ground");
    floor.setPosition({0.f, -0.5f, 0.f});
    floor.addComponent<BoxCollider>()->size = {extent + 4.f, 1.f, extent + 4.f};
    for (int i = 0; i < n; ++i) {
        SceneObject& coin = s.createObject("Coin");
        coin.setPosition({-extent * 0.5f + float(i % columns), 0.45f, -extent * 0.5f + float(i / columns)});
        auto* c = coin.addComponent<SphereCollider>();
        c->radius = 0.5f;
        c->isTrigger = true;
    }
    for (int i = 0; i < n / 10; ++i) {
        SceneObject& ball = s.createObject("Ball");
        ball.setPosition({-extent * 0.5f + float((i * 7) % columns), 1.0f, -extent * 0.5f + float((i * 13) % columns)});
        ball.addComponent<SphereCollider>()->radius = 0.4f;
        auto* rb = ball.addComponent<RigidBody>();
        rb->setVelocity({2.f, 0.f, (i % 2) ? 1.f : -1.f});
    }
}

void BM_StillTriggers(benchmark::State& state) {
    const int n = int(state.range(0));
    buildField(n);
    for (int i = 0; i < kWarmup; ++i) engine().step(kStep);
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        engine().step(kStep);
        const double dt = threadSeconds() - t0;
        state.SetIterationTime(dt);
        total += dt;
        ++frames;
    }
    state.counters["ms_per_frame"] = total / frames * 1e3;
    std::printf("%d still triggers, %d rolling balls: %.3f ms per frame (%d frames)\n", n, n / 10, total / frames * 1e3,
                frames);
    resetAll();
}

// 1,000 trigger boxes 1 x 1 x 1 heaped in one place, every one overlapping every other: still ones
// (no body, which never pair among themselves) or each on a kinematic body (which do: about half a
// million trigger pairs entering at once and staying). 120 frames of 1/60 s, timed whole.
void BM_OverlappingTriggerBoxes(benchmark::State& state) {
    const int n = 1000;
    const bool onBodies = state.range(0) != 0;
    for (auto _ : state) {
        resetAll();
        Scene& s = engine().scene();
        for (int i = 0; i < n; ++i) {
            SceneObject& box = s.createObject("Zone");
            box.setPosition({0.001f * float(i % 10), 0.5f, 0.001f * float(i / 10)});
            auto* c = box.addComponent<BoxCollider>();
            c->isTrigger = true;
            if (onBodies) box.addComponent<RigidBody>()->isKinematic = true;
        }
        const double t0 = threadSeconds();
        for (int f = 0; f < 120; ++f) engine().step(1.f / 60.f);
        const double dt = threadSeconds() - t0;
        state.SetIterationTime(dt);
        std::printf("1000 overlapping trigger boxes%s, 120 frames: %.3f s\n", onBodies ? " on kinematic bodies" : " (still)",
                    dt);
        resetAll();
    }
}

BENCHMARK(BM_OverlappingTriggerBoxes)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StillTriggers)->Arg(1000)->Arg(5000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
