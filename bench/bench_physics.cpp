// One physics step of 1,000 and of 5,000 falling spheres (a floor, walls and static trigger zones
// they fall through), through the game's physics layer (a full engine frame of one step) beside a
// bare Bullet loop over the same world in the same run. Prints our time over Bullet's.
//
// The two worlds live side by side and take their steps in turn, each timed on the thread's CPU
// clock, so that whatever else the machine does falls on both alike.
#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <time.h>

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
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupStillTrigger = 0x40;  // static triggers that never moved
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger | kGroupStillTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskStillTrigger = kGroupDynamic | kGroupKinematic | kGroupTrigger;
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

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// ---- through our layer: components on scene objects, stepped by the engine's frame ----

struct OurWorld {
    std::vector<SceneObject*> balls;

    explicit OurWorld(int n) {
        resetAll();
        Scene& s = engine().scene();
        for (const StaticBox& b : staticBoxes()) {
            SceneObject& o = s.createObject(b.trigger ? "Zone" : "Wall");
            o.setPosition(b.pos);
            auto* c = o.addComponent<BoxCollider>();
            c->size = b.size;
            c->isTrigger = b.trigger;
        }
        for (int i = 0; i < n; ++i) {
            SceneObject& o = s.createObject("Ball");
            o.setPosition(spherePosition(i));
            o.addComponent<SphereCollider>();
            o.addComponent<RigidBody>();
            balls.push_back(&o);
        }
    }
    ~OurWorld() { resetAll(); }
    void step() { engine().step(kStep); }
    std::vector<float> positions() const {
        std::vector<float> out;
        for (SceneObject* o : balls) {
            Vec3 p = o->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    }
};

// ---- a bare Bullet loop over the same world, written as a program using Bullet directly would ----

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btTransform> poses;  // what a game reads back each step

    explicit BareWorld(int n) {
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        world.setForceUpdateAllAabbs(false);  // as our layer does: boxes of awake objects only
        for (const StaticBox& b : staticBoxes()) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.pos.x, b.pos.y, b.pos.z)));
            world.addCollisionObject(o.get(), b.trigger ? kGroupStillTrigger : kGroupStatic, b.trigger ? kMaskStillTrigger : kMaskStatic);
            o->forceActivationState(b.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
            statics.push_back(std::move(o));
        }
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
        poses.resize(bodies.size());
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    void step() {
        world.stepSimulation(kStep, 1, kStep);
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) poses[i] = bodies[i]->getWorldTransform();
    }
    std::vector<float> positions() const {
        std::vector<float> out;
        for (auto& b : bodies) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            out.insert(out.end(), {p.x(), p.y(), p.z()});
        }
        return out;
    }
};

struct Result {
    double ours = 0, bare = 0;  // seconds of CPU time over all timed steps
    int steps = 0;
    bool samePositions = true;
};
std::map<int, Result> g_results;

// Each iteration is one step of each world; the reported time is ours, Bullet's is a counter.
void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    OurWorld ours(n);
    BareWorld bare(n);
    ours.step();  // builds our world, and takes the first step as the bare one does
    bare.step();
    Result run;
    for (auto _ : state) {
        double t0 = threadSeconds();
        ours.step();
        double t1 = threadSeconds();
        bare.step();
        double t2 = threadSeconds();
        state.SetIterationTime(t1 - t0);
        run.ours += t1 - t0;
        run.bare += t2 - t1;
        ++run.steps;
    }
    state.counters["bare_ms"] = benchmark::Counter(run.bare * 1e3 / run.steps);
    state.counters["ours_ms"] = benchmark::Counter(run.ours * 1e3 / run.steps);
    state.counters["ratio"] = benchmark::Counter(run.ours / run.bare);
    Result& all = g_results[n];  // over every repetition
    all.ours += run.ours;
    all.bare += run.bare;
    all.steps += run.steps;
    all.samePositions = all.samePositions && ours.positions() == bare.positions();
}

BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(5000)->Iterations(kSteps)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& [n, r] : g_results) {
        std::printf("%d bodies, %d steps: our layer %.3f ms per step, bare Bullet %.3f ms, ratio %.3f (goal <= 1.25); "
                    "end positions %s\n",
                    n, r.steps, r.ours * 1e3 / r.steps, r.bare * 1e3 / r.steps, r.ours / r.bare,
                    r.samePositions ? "bit-identical" : "differ");
    }
    benchmark::Shutdown();
    return 0;
}
