// The turret workload through the game's own combat components: N boxes (1 × 1 × 1, mass 1) on a floor,
// pushed back and forth by a force that reverses every second, and N/10 turrets — a trigger sphere of
// radius 8 with RangeChecker, TurretAi (NEAREST), TrackingSystem (3 degrees per second) and ShootingSystem
// (field of view 0, so it aims but never fires) — that keep the boxes inside their range and turn toward
// the nearest. Frames of 1/60 s, physics at 50 Hz, 600 frames; prints ms per frame (thread CPU time), also
// for the same world without the turret components. The bare-Bullet comparison of the same world belongs to the performance harness.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <string>

#include "combat/RangeChecker.h"
#include "combat/ShootingSystem.h"
#include "combat/TrackingSystem.h"
#include "combat/TurretAi.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;
using namespace game;

constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 600;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pushes its body along x, reversing every second of scaled time.
class Patrol final : public Component {
public:
    float force = 4.f;  // newtons
    void onFirstFrame() override { m_body = Ref<RigidBody>(getComponent<RigidBody>()); }
    void onPhysicsStep() override {
        m_clock += deltaTime();
        if (m_clock >= 1.f) {
            m_clock -= 1.f;
            m_sign = -m_sign;
        }
        m_body->addForce(Vec3(force * m_sign, 0.f, 0.f));
    }

private:
    Ref<RigidBody> m_body;
    float m_clock = 0.f;
    float m_sign = 1.f;
};

void build(int n, bool combat) {
    resetAll();
    AudioSystem::useSilent();
    physics();
    Scene& s = activeScene();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float spacing = 2.5f;
    const float extent = static_cast<float>(side) * spacing;
    SceneObject& floor = s.createObject("Ground");
    floor.setPosition(Vec3(extent * 0.5f, -0.5f, extent * 0.5f));
    floor.addComponent<BoxCollider>()->size = Vec3(extent + 10.f, 1.f, extent + 10.f);
    for (int i = 0; i < n; ++i) {
        SceneObject& b = s.createObject("Box");
        b.setTag("Enemy");
        b.setPosition(Vec3(static_cast<float>(i % side) * spacing, 0.5f, static_cast<float>(i / side) * spacing));
        b.addComponent<RigidBody>()->mass = 1.f;
        b.addComponent<BoxCollider>();
        b.addComponent<Patrol>();
    }
    const int turrets = n / 10;
    const int tside = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(turrets))));
    const float tspacing = extent / static_cast<float>(tside);
    for (int i = 0; i < turrets; ++i) {
        SceneObject& t = s.createObject("Turret");
        t.setPosition(Vec3((static_cast<float>(i % tside) + 0.5f) * tspacing, 1.f, (static_cast<float>(i / tside) + 0.5f) * tspacing));
        auto* trig = t.addComponent<SphereCollider>();
        trig->radius = 8.f;
        trig->isTrigger = true;
        if (!combat) continue;  // the same trigger spheres, without the turret's components
        t.addComponent<RangeChecker>()->tags = {"Enemy"};
        t.addComponent<TurretAi>();
        t.addComponent<TrackingSystem>()->speed = 3.f;
        t.addComponent<ShootingSystem>()->fieldOfView = 0.f;
    }
}

void BM_Turrets(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool combat = state.range(1) != 0;
    double total = 0;
    size_t listed = 0;
    for (auto _ : state) {
        build(n, combat);
        engine().step(kFrame);  // first frames: every lookup made
        double t0 = cpuSeconds();
        for (int f = 0; f < kFrames; ++f) engine().frame(kFrame);
        total += cpuSeconds() - t0;
        listed = 0;
        for (RangeChecker* r : activeScene().findAll<RangeChecker>()) listed += r->GetValidTargets().size();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(total * 1e3 / (kFrames * static_cast<double>(state.iterations())));
    state.counters["candidates"] = benchmark::Counter(static_cast<double>(listed));
    resetAll();
}

}  // namespace

// Second argument: 1 with the turret components, 0 with the bare trigger spheres (the difference is what the
// range checkers, brains, trackers and shooters cost).
BENCHMARK(BM_Turrets)->Args({1000, 1})->Args({1000, 0})->Args({5000, 1})->Args({5000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
