// One physics step of 1,000 and of 5,000 falling spheres (a floor, walls and static trigger zones
// they fall through), through the game's physics layer (a full engine frame of one step) beside a
// bare Bullet loop over the same world in the same run. Prints our time over Bullet's.
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace eng;

constexpr float kStep = 1.f / 50.f;
constexpr int kSteps = 200;  // timed steps per run: the spheres fall, land and pile up

// The settings our layer gives Bullet (src/engine/physics/detail/BulletWorld.h), so that the bare
// loop simulates the very same world: broadphase groups and masks, sleep thresholds, damping.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | btBroadphaseProxy::KinematicFilter | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kMaskDynamic;
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;
float dampingFor(float drag, float h) { return 1.f - std::pow(1.f + drag * h, -1.f / h); }

// ---- the scene, described once for both ----

struct StaticBox {
    Vec3 pos;
    Vec3 size;
    bool trigger;
};

std::vector<StaticBox> staticBoxes() {
    std::vector<StaticBox> out;
    out.push_back({{0.f, -0.5f, 0.f}, {30.f, 1.f, 30.f}, false});  // floor
    out.push_back({{12.5f, 5.f, 0.f}, {1.f, 10.f, 26.f}, false});  // walls
    out.push_back({{-12.5f, 5.f, 0.f}, {1.f, 10.f, 26.f}, false});
    out.push_back({{0.f, 5.f, 12.5f}, {26.f, 10.f, 1.f}, false});
    out.push_back({{0.f, 5.f, -12.5f}, {26.f, 10.f, 1.f}, false});
    for (int i = 0; i < 16; ++i)  // trigger zones the spheres fall through
        out.push_back({{-9.f + 6.f * float(i % 4), 4.f, -9.f + 6.f * float(i / 4)}, {3.f, 3.f, 3.f}, true});
    return out;
}

Vec3 spherePosition(int i) {
    int layer = i / 400, cell = i % 400;
    return {-10.45f + 1.1f * float(cell % 20), 1.f + 1.1f * float(layer), -10.45f + 1.1f * float(cell / 20) + 0.05f * float(layer % 2)};
}

std::map<int, std::vector<float>> g_oursEnd, g_bareEnd;

// ---- through our layer ----

void BM_OurLayer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    resetAll();
    Scene& s = engine().scene();
    for (const StaticBox& b : staticBoxes()) {
        SceneObject& o = s.createObject(b.trigger ? "Zone" : "Wall");
        o.setPosition(b.pos);
        auto* c = o.addComponent<BoxCollider>();
        c->size = b.size;
        c->isTrigger = b.trigger;
    }
    std::vector<SceneObject*> balls;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = s.createObject("Ball");
        o.setPosition(spherePosition(i));
        o.addComponent<SphereCollider>();
        o.addComponent<RigidBody>();
        balls.push_back(&o);
    }
    engine().step(kStep);  // builds the world and takes the first step
    for (auto _ : state) engine().step(kStep);
    std::vector<float> end;
    for (SceneObject* o : balls) {
        Vec3 p = o->position();
        end.insert(end.end(), {p.x, p.y, p.z});
    }
    g_oursEnd[n] = std::move(end);
    state.counters["bodies"] = static_cast<double>(physics().bodyCount());
    resetAll();
}

// ---- a bare Bullet loop over the same world ----

void BM_BareBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    const btVector3 g(0.f, -9.81f, 0.f);
    world.setGravity(g);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (const StaticBox& b : staticBoxes()) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.pos.x, b.pos.y, b.pos.z)));
        world.addCollisionObject(o.get(), b.trigger ? kGroupTrigger : kGroupStatic, b.trigger ? kMaskTrigger : kMaskStatic);
        o->forceActivationState(b.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    const float angularDamping = dampingFor(0.05f, kStep);
    for (int i = 0; i < n; ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shapes.back().get(), inertia);
        Vec3 p = spherePosition(i);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        auto b = std::make_unique<btRigidBody>(info);
        b->setDamping(0.f, angularDamping);
        b->setSleepingThresholds(kSleepLinear, kSleepAngular);
        world.addRigidBody(b.get(), kGroupDynamic, kMaskDynamic);
        bodies.push_back(std::move(b));
    }
    // What a game reads back each step: the pose of every moving body.
    std::vector<btTransform> poses(bodies.size());
    auto stepAndRead = [&] {
        world.stepSimulation(kStep, 1, kStep);
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
    };
    stepAndRead();
    for (auto _ : state) stepAndRead();
    std::vector<float> end;
    for (auto& b : bodies) {
        const btVector3& p = b->getWorldTransform().getOrigin();
        end.insert(end.end(), {p.x(), p.y(), p.z()});
    }
    g_bareEnd[n] = std::move(end);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

constexpr int kRepetitions = 5;  // each builds its world afresh and runs the same steps
BENCHMARK(BM_BareBullet)->Arg(1000)->Iterations(kSteps)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurLayer)->Arg(1000)->Iterations(kSteps)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBullet)->Arg(5000)->Iterations(kSteps)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurLayer)->Arg(5000)->Iterations(kSteps)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

// Keeps the quickest repetition of each benchmark (CPU time per step): other work on the machine
// only ever adds time, so the minimum is the fairest figure for comparing the two loops.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            double t = r.GetAdjustedCPUTime();
            auto [it, fresh] = fastest.try_emplace(r.run_name.function_name + "/" + r.run_name.args, t);
            if (!fresh && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int n : {1000, 5000}) {
        auto ours = reporter.fastest.find(fmt::format("BM_OurLayer/{}", n));
        auto bare = reporter.fastest.find(fmt::format("BM_BareBullet/{}", n));
        if (ours == reporter.fastest.end() || bare == reporter.fastest.end()) continue;
        const bool same = g_oursEnd[n].size() == g_bareEnd[n].size() &&
                          std::memcmp(g_oursEnd[n].data(), g_bareEnd[n].data(), g_oursEnd[n].size() * sizeof(float)) == 0;
        std::printf("%d bodies, fastest of %d runs: our layer %.3f ms per step, bare Bullet %.3f ms, ratio %.3f (goal <= 1.25); "
                    "end positions %s\n",
                    n, kRepetitions,
                    ours->second, bare->second, ours->second / bare->second, same ? "bit-identical" : "differ");
    }
    benchmark::Shutdown();
    return 0;
}
