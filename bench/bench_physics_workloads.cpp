// The game's three physics-heavy workloads, each written as game code on our engine (templates
// instantiated into a scene, the game's own components) beside a bare Bullet loop of the very same
// world in the same process:
//
//   patrol   N boxes 1 × 1 × 1, mass 1, pushed back and forth along z by the block patrol mover (a
//            force that reverses every second)
//   coins    N coin triggers (sphere, radius 0.5) resting on the ground, collected by N/10 balls rolling
//            through rows of ten (CoinCollectable: the coin destroys itself)
//   turrets  the patrol boxes plus N/10 turrets: a trigger sphere of radius 8 that keeps the boxes
//            inside (RangeChecker), picks the nearest (TurretAi) and turns toward it by at most
//            3°·dt (TrackingSystem)
//
// Frames of 1/60 s, physics at 50 Hz, 600 timed frames after one untimed first frame (the one that
// builds and gives first frames). Both worlds share everything Bullet sees: sizes, masses, friction
// 0.5 on every object (Bullet multiplies the two), restitution 0, gravity, grid, sleep thresholds,
// damping and the broadphase groups our layer uses; the bare loop sums the frame forces into the
// next step as the engine does. The two take their frames in turn and each frame is timed on the
// thread's CPU clock, so that load on the machine falls on both alike; the run is repeated and the
// median is printed.
//
// Peak memory: each world is built and run alone in a forked child (after the parent gave its free
// memory back); the child resets its peak resident size (/proc/self/clear_refs), and reports its peak
// (VmHWM) less its resident size just before building.
//
// Checks that both did the same work: the same number of physics steps; patrol: end positions
// bit-identical; coins: N of N collected in both; turrets: enter counts within 1 %.
//
// Usage: bench_physics_workloads [patrol|coins|turrets ...] [--n 1000,5000] [--reps 3]
//        bench_physics_workloads WORKLOAD --n N --alone ours|bare
// (--alone: builds and runs that one world in this process and prints nothing, for a profiler
// such as heaptrack or perf to look at one side alone.)
#include <btBulletDynamicsCommon.h>

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "combat/RangeChecker.h"
#include "combat/ShootingSystem.h"
#include "combat/TrackingSystem.h"
#include "combat/TurretAi.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/CoinCollectable.h"
#include "engine/ui/Label.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/OrbController.h"
#include "gameplay/PlayerController.h"
#include "hazards/BlockMovesHorizontal.h"
#include "hazards/PatrolScheme.h"

namespace {

using namespace eng;
using namespace game;

constexpr float kFrame = 1.f / 60.f;
constexpr float kStep = 1.f / 50.f;
constexpr int kFrames = 600;
constexpr float kPatrolForce = 240.f;  // N per second of frame time: about 4 N a frame
constexpr float kBallSpeed = 3.f;
constexpr float kRange = 8.f;
constexpr float kTurnSpeed = 3.f;  // degrees per second

// The settings our layer gives Bullet (src/engine/physics/detail/BulletWorld.h).
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupStillTrigger = 0x40;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger | kGroupStillTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskStillTrigger = kGroupDynamic | kGroupKinematic | kGroupTrigger;
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;
float dampingFor(float drag, float h) { return 1.f - std::pow(1.f + drag * h, -1.f / h); }

enum class Load { Patrol, Coins, Turrets };
const char* nameOf(Load l) { return l == Load::Patrol ? "patrol" : l == Load::Coins ? "coins" : "turrets"; }

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// ---- the world, laid out once for both ----

struct Layout {
    Vec3 groundPos{0.f}, groundSize{1.f};
    std::vector<Vec3> boxes, coins, balls, turrets;
    std::vector<float> signs;  // each box's first direction along z
};

std::vector<float> patrolSigns(int n);

Layout layoutFor(Load load, int n) {
    Layout L;
    if (load == Load::Coins) {
        // Rows of ten coins along x, a ball two units before each row, rows two units apart.
        const int rows = n / 10;
        const int columns = int(std::ceil(std::sqrt(double(rows))));
        for (int r = 0; r < rows; ++r) {
            const float x0 = float(r % columns) * 14.f, z = float(r / columns) * 2.f;
            for (int k = 0; k < 10; ++k) L.coins.push_back({x0 + float(k), 0.5f, z});
            L.balls.push_back({x0 - 2.f, 0.5f, z});
        }
        const float ex = float(columns) * 14.f + 40.f, ez = float((rows + columns - 1) / columns) * 2.f;
        L.groundPos = {ex * 0.5f - 10.f, -0.5f, ez * 0.5f};
        L.groundSize = {ex + 20.f, 1.f, ez + 20.f};
        return L;
    }
    const int side = int(std::ceil(std::sqrt(double(n))));
    const float spacing = 2.5f, extent = float(side) * spacing;
    L.groundPos = {extent * 0.5f, -0.5f, extent * 0.5f};
    L.groundSize = {extent + 10.f, 1.f, extent + 10.f};
    for (int i = 0; i < n; ++i) L.boxes.push_back({float(i % side) * spacing, 0.5f, float(i / side) * spacing});
    if (load == Load::Turrets) {
        const int turrets = n / 10;
        const int tside = int(std::ceil(std::sqrt(double(turrets))));
        const float tspacing = extent / float(tside);
        for (int i = 0; i < turrets; ++i)
            L.turrets.push_back({(float(i % tside) + 0.5f) * tspacing, 1.f, (float(i / tside) + 0.5f) * tspacing});
    }
    L.signs = patrolSigns(n);
    return L;
}

// Each box's first direction: the mover draws it from the game's random sequence on its first frame,
// in creation order, right after the engine was reset.
std::vector<float> patrolSigns(int n) {
    seedRandom(kDefaultRandomSeed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(patrol::startDirection(Vec3(0.f, 0.f, 1.f)).z);
    return out;
}

struct Work {
    int steps = 0;
    int collected = 0;
    long enters = 0;
    std::vector<float> positions;  // of the boxes, or of the balls
};

// ---- through the engine: templates instantiated into the running scene ----

// Counts the boxes that enter a turret's range, the way a game-side probe would.
class RangeProbe final : public Component {
public:
    static long enters;
    void onTriggerEnter(const Contact& c) override {
        if (c.object->compareTag("Enemy")) ++enters;
    }
    static void reflect(Reflector<RangeProbe>&) {}
};
long RangeProbe::enters = 0;
ENG_COMPONENT(RangeProbe, eng::Component)

// The coins' level keeps its manager for the score; the manager's own frame (camera, heads-up
// text) is no part of this workload, so it rests once it has wired itself up.
class ManagerAtRest final : public Component {
public:
    void onFirstFrame() override {
        if (auto* gsm = activeScene().findFirst<GameSceneManager>()) gsm->setEnabled(false);
    }
    static void reflect(Reflector<ManagerAtRest>&) {}
};
ENG_COMPONENT(ManagerAtRest, eng::Component)

class StepCounter final : public Component {
public:
    static int steps;
    void onPhysicsStep() override { ++steps; }
    static void reflect(Reflector<StepCounter>&) {}
};
int StepCounter::steps = 0;
ENG_COMPONENT(StepCounter, eng::Component)

std::shared_ptr<Template> boxTemplate() {
    auto t = std::make_shared<Template>("PatrolBlock");
    SceneObject& o = t->createObject("PatrolBlock");
    o.setTag("Enemy");
    o.addComponent<RigidBody>()->mass = 1.f;
    o.addComponent<BoxCollider>();
    o.addComponent<BlockMovesHorizontal>()->PATROL_FORCE = kPatrolForce;
    return t;
}

std::shared_ptr<Template> coinTemplate() {
    auto t = std::make_shared<Template>("Coin");
    SceneObject& o = t->createObject("Coin");
    auto* c = o.addComponent<SphereCollider>();
    c->radius = 0.5f;
    c->isTrigger = true;
    // As the levels' coins: a pickup that meets what can take it, never the ground or other pickups.
    c->setCollisionLayers(layers::Pickup, layers::Default | layers::Player);
    o.addComponent<CoinCollectable>();
    return t;
}

std::shared_ptr<Template> ballTemplate() {
    auto t = std::make_shared<Template>("Ball");
    SceneObject& o = t->createObject("Ball");
    o.setTag("Orb");  // what may take a coin
    o.addComponent<RigidBody>()->mass = 1.f;
    o.addComponent<SphereCollider>()->radius = 0.5f;
    return t;
}

std::shared_ptr<Template> turretTemplate() {
    auto t = std::make_shared<Template>("Turret");
    SceneObject& o = t->createObject("Turret");
    auto* c = o.addComponent<SphereCollider>();
    c->radius = kRange;
    c->isTrigger = true;
    // As the levels' turrets: the range meets what it watches, never the ground or other ranges.
    c->setCollisionLayers(layers::Enemy, layers::Default | layers::Player);
    o.addComponent<RangeChecker>()->tags = {"Enemy"};
    o.addComponent<TurretAi>();
    o.addComponent<TrackingSystem>()->speed = kTurnSpeed;
    o.addComponent<ShootingSystem>()->fieldOfView = 0.f;  // aims, never fires
    o.addComponent<RangeProbe>();
    return t;
}

class OurWorld {
public:
    OurWorld(Load load, const Layout& L) : m_load(load) {
        resetAll();
        AudioSystem::useSilent();
        physics();
        RangeProbe::enters = 0;
        StepCounter::steps = 0;
        Scene& s = activeScene();
        s.createObject("Clock").addComponent<StepCounter>();
        SceneObject& ground = s.createObject("Ground");
        ground.setPosition(L.groundPos);
        auto* g = ground.addComponent<BoxCollider>();
        g->size = L.groundSize;
        g->setCollisionLayers(layers::Ground, layers::All);
        if (!L.boxes.empty()) {
            auto tpl = boxTemplate();
            for (Vec3 p : L.boxes) m_movers.push_back(&s.instantiate(*tpl, p, Quat(1.f, 0.f, 0.f, 0.f)));
        }
        if (!L.turrets.empty()) {
            auto tpl = turretTemplate();
            for (Vec3 p : L.turrets) s.instantiate(*tpl, p, Quat(1.f, 0.f, 0.f, 0.f));
        }
        if (!L.coins.empty()) {
            // The coins' level: the avatar and the orb far away, the level manager the coins report to.
            SceneObject& avatar = s.createObject("Player");
            avatar.setTag("Player");
            avatar.setPosition(Vec3(0.f, 50.f, -500.f));
            auto* rb = avatar.addComponent<RigidBody>();
            rb->useGravity = false;
            rb->isKinematic = true;
            avatar.addComponent<SphereCollider>()->radius = 0.5f;
            avatar.addComponent<PlayerController>();
            SceneObject& orb = s.createObject("Orb");
            orb.setTag("Orb");
            orb.setPosition(Vec3(10.f, 50.f, -500.f));
            auto* orbTrigger = orb.addComponent<SphereCollider>();
            orbTrigger->isTrigger = true;
            orb.addComponent<OrbController>();
            SceneObject& canvas = s.createObject("Canvas");
            SceneObject& balls = s.createObject("Balls");
            SceneObject& gm = s.createObject("GameSceneManager");
            gm.setTag("GM");
            auto* gsm = gm.addComponent<GameSceneManager>();
            gsm->scoreText = Ref<Label>(s.createObject("ScoreText", &canvas).addComponent<Label>());
            gsm->gameOverText = Ref<Label>(s.createObject("GameOverText", &canvas).addComponent<Label>());
            gsm->bonusScoreText = Ref<Label>(s.createObject("BonusText", &canvas).addComponent<Label>());
            gsm->ballContainer = balls.ref();
            s.createObject("Rest").addComponent<ManagerAtRest>();
            auto coin = coinTemplate();
            for (Vec3 p : L.coins) s.instantiate(*coin, p, Quat(1.f, 0.f, 0.f, 0.f));
            m_coins = int(L.coins.size());
            auto ball = ballTemplate();
            for (Vec3 p : L.balls) {
                SceneObject& b = s.instantiate(*ball, p, Quat(1.f, 0.f, 0.f, 0.f));
                b.getComponent<RigidBody>()->setVelocity(Vec3(kBallSpeed, 0.f, 0.f));
                m_movers.push_back(&b);
            }
        }
    }
    ~OurWorld() { resetAll(); }
    void frame() { engine().frame(kFrame); }
    std::vector<float> signs() const {
        std::vector<float> out;
        for (SceneObject* o : m_movers)
            if (auto* m = o->getComponent<BlockMovesHorizontal>()) out.push_back(m->direction().z);
        return out;
    }
    Work work() const {
        Work w;
        w.steps = StepCounter::steps;
        w.enters = RangeProbe::enters;
        if (m_load == Load::Coins) w.collected = m_coins - int(activeScene().findAll<CoinCollectable>(true).size());
        for (SceneObject* o : m_movers) {
            Vec3 p = o->position();
            w.positions.insert(w.positions.end(), {p.x, p.y, p.z});
        }
        return w;
    }

private:
    Load m_load;
    std::vector<SceneObject*> m_movers;  // boxes or balls; none of them is destroyed
    int m_coins = 0;
};

// ---- the same world on Bullet alone, written as a program using Bullet directly would ----

class BareWorld {
public:
    BareWorld(Load load, const Layout& L) : m_load(load), m_signs(L.signs) {
        m_world.setGravity(btVector3(0.f, -9.81f, 0.f));
        m_world.setForceUpdateAllAabbs(false);
        m_groundShape = std::make_unique<btBoxShape>(bt(L.groundSize) * 0.5f);
        addStatic(*m_groundShape, L.groundPos, false, -1);
        // Objects go into Bullet in the order our layer puts them there: colliders without a body
        // first, then the bodies.
        for (size_t i = 0; i < L.turrets.size(); ++i) {
            m_turretPos.push_back(L.turrets[i]);
            addStatic(m_range, L.turrets[i], true, int(i));
        }
        for (size_t i = 0; i < L.coins.size(); ++i) m_coins.push_back(addStatic(m_coin, L.coins[i], true, int(i)));
        m_taken.assign(m_coins.size(), false);
        const float angularDamping = dampingFor(0.05f, kStep);
        auto addBody = [&](btCollisionShape& shape, Vec3 p) {
            btVector3 inertia;
            shape.calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(p));
            auto b = std::make_unique<btRigidBody>(info);
            b->setDamping(0.f, angularDamping);
            b->setSleepingThresholds(kSleepLinear, kSleepAngular);
            b->setUserIndex(-1);
            m_world.addRigidBody(b.get(), kGroupDynamic, kMaskDynamic);
            m_bodies.push_back(std::move(b));
        };
        for (Vec3 p : L.boxes) addBody(m_box, p);
        m_force.assign(m_bodies.size(), btVector3(0, 0, 0));
        m_timer.assign(m_bodies.size(), 0.f);
        for (Vec3 p : L.balls) addBody(m_ball, p);
        for (size_t i = L.boxes.size(); i < m_bodies.size(); ++i) m_bodies[i]->setLinearVelocity(btVector3(kBallSpeed, 0, 0));
        m_turretRot.assign(m_turretPos.size(), Quat(1.f, 0.f, 0.f, 0.f));
        m_inside.resize(m_turretPos.size());
        m_look.assign(m_turretPos.size(), Quat(0.f, 0.f, 0.f, 0.f));
        m_lastKnown.assign(m_turretPos.size(), Vec3(0.f));
        m_poses.resize(m_bodies.size());
    }
    ~BareWorld() {
        for (auto& b : m_bodies) m_world.removeRigidBody(b.get());
        for (auto& o : m_statics)
            if (o->getBroadphaseHandle()) m_world.removeCollisionObject(o.get());
    }

    void frame() {
        m_accumulator += double(kFrame);
        while (m_accumulator + 1e-9 >= double(kStep)) {
            m_accumulator -= double(kStep);
            step();
        }
        if (m_accumulator < 0) m_accumulator = 0;
        // Frame code: the patrol movers, then the turrets.
        for (size_t i = 0; i < m_force.size(); ++i) {
            m_timer[i] += kFrame;
            if (patrol::legOver(m_timer[i], 1.f)) {
                m_bodies[i]->setLinearVelocity(btVector3(0, 0, 0));
                m_bodies[i]->activate(true);
                m_timer[i] = 0.f;
                m_signs[i] = -m_signs[i];
            }
            m_force[i] += btVector3(0.f, 0.f, m_signs[i] * kPatrolForce * kFrame);
        }
        for (size_t t = 0; t < m_turretPos.size(); ++t) aim(t);
    }

    Work work() const {
        Work w;
        w.steps = m_steps;
        w.enters = m_enters;
        w.collected = m_collected;
        for (auto& b : m_bodies) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            w.positions.insert(w.positions.end(), {p.x(), p.y(), p.z()});
        }
        return w;
    }

private:
    static btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

    btCollisionObject* addStatic(btCollisionShape& shape, Vec3 p, bool trigger, int index) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(p)));
        o->setUserIndex(index);
        m_world.addCollisionObject(o.get(), trigger ? kGroupStillTrigger : kGroupStatic, trigger ? kMaskStillTrigger : kMaskStatic);
        o->forceActivationState(trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
        m_statics.push_back(std::move(o));
        return m_statics.back().get();
    }

    void step() {
        for (size_t i = 0; i < m_force.size(); ++i) {
            if (m_force[i].isZero()) continue;
            m_bodies[i]->applyCentralForce(m_force[i]);
            m_bodies[i]->activate(true);
            m_force[i].setZero();
        }
        m_world.stepSimulation(kStep, 1, kStep);
        ++m_steps;
        for (size_t i = 0; i < m_bodies.size(); ++i)
            if (m_bodies[i]->isActive()) m_poses[i] = m_bodies[i]->getWorldTransform();
        if (m_load == Load::Coins) takeCoins();
        if (m_load == Load::Turrets) watchRanges();
    }

    // Which static trigger (coin or range) a touching manifold has on one side, and the body on the other.
    template <class Fn>
    void forEachTriggerContact(Fn&& fn) {
        const int n = m_dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = m_dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() <= 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (btRigidBody::upcast(a)) std::swap(a, b);
            if (a->getUserIndex() < 0 || !btRigidBody::upcast(b)) continue;
            fn(a->getUserIndex(), b);
        }
    }

    void takeCoins() {
        m_goneNow.clear();
        forEachTriggerContact([&](int coin, const btCollisionObject*) {
            if (!m_taken[size_t(coin)]) {
                m_taken[size_t(coin)] = true;
                m_goneNow.push_back(coin);
            }
        });
        for (int c : m_goneNow) {
            m_world.removeCollisionObject(m_coins[size_t(c)]);
            ++m_collected;
        }
    }

    // Each range's bodies inside, in the order Bullet lists them; entries new since the last step count.
    void watchRanges() {
        m_pairs.clear();
        forEachTriggerContact([&](int turret, const btCollisionObject* body) {
            m_pairs.push_back((uint64_t(uint32_t(turret)) << 32) | uint32_t(bodyIndex(body)));
        });
        std::sort(m_pairs.begin(), m_pairs.end());
        m_pairs.erase(std::unique(m_pairs.begin(), m_pairs.end()), m_pairs.end());
        size_t j = 0;
        for (uint64_t k : m_pairs) {
            while (j < m_lastPairs.size() && m_lastPairs[j] < k) ++j;
            if (j == m_lastPairs.size() || m_lastPairs[j] != k) ++m_enters;
        }
        for (auto& list : m_inside) list.clear();
        for (uint64_t k : m_pairs) m_inside[size_t(k >> 32)].push_back(int(k & 0xffffffffu));
        m_lastPairs.swap(m_pairs);
    }

    // Bodies are numbered by their place in the list, kept in the second user index.
    static int bodyIndex(const btCollisionObject* o) { return o->getUserIndex2(); }

    // The nearest body inside, and a turn toward it of at most 3°·dt.
    void aim(size_t t) {
        const Vec3 p = m_turretPos[t];
        int best = -1;
        double bestDist = 0;
        for (int b : m_inside[t]) {
            const btVector3& q = m_poses[size_t(b)].getOrigin();
            const double d = distance(p, Vec3(q.x(), q.y(), q.z()));
            if (best < 0 || d < bestDist) {
                best = b;
                bestDist = d;
            }
        }
        if (best < 0) return;
        const btVector3& q = m_poses[size_t(best)].getOrigin();
        const Vec3 target(q.x(), q.y(), q.z());
        const bool unset = m_look[t] == Quat(0.f, 0.f, 0.f, 0.f);
        if (!approxEqual(target, m_lastKnown[t]) || unset) {
            m_lastKnown[t] = target;
            m_look[t] = lookRotation(target - p, kWorldUp);
        }
        if (!approxEqual(m_turretRot[t], m_look[t])) m_turretRot[t] = rotateTowards(m_turretRot[t], m_look[t], kTurnSpeed * kFrame);
    }

    Load m_load;
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
    std::unique_ptr<btBoxShape> m_groundShape;
    btBoxShape m_box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape m_ball{0.5f};
    btSphereShape m_coin{0.5f};
    btSphereShape m_range{kRange};
    std::vector<std::unique_ptr<btCollisionObject>> m_statics;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<btTransform> m_poses;
    std::vector<float> m_signs;
    std::vector<float> m_timer;
    std::vector<btVector3> m_force;
    std::vector<btCollisionObject*> m_coins;
    std::vector<bool> m_taken;
    std::vector<int> m_goneNow;
    std::vector<Vec3> m_turretPos;
    std::vector<Quat> m_turretRot, m_look;
    std::vector<Vec3> m_lastKnown;
    std::vector<std::vector<int>> m_inside;
    std::vector<uint64_t> m_pairs, m_lastPairs;
    double m_accumulator = 0;
    int m_steps = 0;
    int m_collected = 0;
    long m_enters = 0;

public:
    void numberBodies() {
        for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->setUserIndex2(int(i));
    }
};

// ---- measuring ----

long statusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t len = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, len, field) == 0) return std::atol(line.c_str() + len + 1);
    return -1;
}

// Builds one world alone in a child process and runs it through every frame: its peak resident
// memory above what the process held before building, in MB.
template <class World>
double peakMb(Load load, const Layout& L) {
    malloc_trim(0);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = statusKb("VmRSS:");
        {
            World w(load, L);
            if constexpr (std::is_same_v<World, BareWorld>) w.numberBodies();
            for (int f = 0; f <= kFrames; ++f) w.frame();
        }
        const long peak = statusKb("VmHWM:");
        const double mb = double(peak - before) / 1024.0;
        if (write(fds[1], &mb, sizeof mb) != sizeof mb) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double mb = -1;
    if (read(fds[0], &mb, sizeof mb) != sizeof mb) mb = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return mb;
}

// One world built and run through every frame, as peakMb's child does, without measuring.
template <class World>
void runAlone(Load load, const Layout& L) {
    World w(load, L);
    if constexpr (std::is_same_v<World, BareWorld>) w.numberBodies();
    for (int f = 0; f <= kFrames; ++f) w.frame();
}

struct Run {
    double ours = 0, bare = 0;  // ms per frame
    Work ourWork, bareWork;
    bool signsMatch = true;
};

Run timedRun(Load load, const Layout& L) {
    Run r;
    OurWorld ours(load, L);
    BareWorld bare(load, L);
    bare.numberBodies();
    ours.frame();  // builds our world and gives first frames
    bare.frame();
    r.signsMatch = load == Load::Coins || ours.signs() == L.signs;
    double tOurs = 0, tBare = 0;
    for (int f = 0; f < kFrames; ++f) {
        const double t0 = threadSeconds();
        ours.frame();
        const double t1 = threadSeconds();
        bare.frame();
        const double t2 = threadSeconds();
        tOurs += t1 - t0;
        tBare += t2 - t1;
    }
    r.ours = tOurs * 1e3 / kFrames;
    r.bare = tBare * 1e3 / kFrames;
    r.ourWork = ours.work();
    r.bareWork = bare.work();
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

bool report(Load load, int n, int reps) {
    const Layout L = layoutFor(load, n);
    const double memOurs = peakMb<OurWorld>(load, L);
    const double memBare = peakMb<BareWorld>(load, L);
    std::vector<double> ours, bare, ratios;
    Run last;
    for (int i = 0; i < reps; ++i) {
        last = timedRun(load, L);
        ours.push_back(last.ours);
        bare.push_back(last.bare);
        ratios.push_back(last.ours / last.bare);
    }
    const Work& a = last.ourWork;
    const Work& b = last.bareWork;
    bool same = a.steps == b.steps && last.signsMatch;
    std::string what = "steps " + std::to_string(a.steps) + "/" + std::to_string(b.steps);
    if (load == Load::Patrol) {
        const bool bits = a.positions == b.positions;
        what += bits ? ", end positions bit-identical" : ", end positions differ";
        same = same && bits;
    } else if (load == Load::Coins) {
        const int all = int(L.coins.size());
        what += ", coins collected " + std::to_string(a.collected) + "/" + std::to_string(all) + " and " +
                std::to_string(b.collected) + "/" + std::to_string(all);
        what += a.positions == b.positions ? ", balls bit-identical" : ", balls differ";
        same = same && a.collected == all && b.collected == all;
    } else {
        const double diff = std::abs(double(a.enters - b.enters)) / double(std::max(1L, b.enters));
        char buf[96];
        std::snprintf(buf, sizeof buf, ", enters %ld/%ld (%.2f %%)", a.enters, b.enters, diff * 100.0);
        what += buf;
        same = same && diff <= 0.01;
    }
    const double ratio = median(ratios);
    const double memRatio = memOurs / memBare;
    std::printf("%-8s N=%-5d ours %7.3f ms/frame  bare %7.3f ms/frame  ratio %.3f (goal <= 1.15)  peak %6.1f / %6.1f MB "
                "= %.2f (goal <= 1.5)  [%s]%s\n",
                nameOf(load), n, median(ours), median(bare), ratio, memOurs, memBare, memRatio, what.c_str(),
                same ? "" : "  SAME WORK FAILED");
    std::fflush(stdout);
    return same && ratio <= 1.15 && memRatio <= 1.5;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Load> loads;
    std::vector<int> sizes;
    int reps = 3;
    std::string alone;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "patrol") loads.push_back(Load::Patrol);
        else if (a == "coins") loads.push_back(Load::Coins);
        else if (a == "turrets") loads.push_back(Load::Turrets);
        else if (a == "--reps" && i + 1 < argc) reps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--alone" && i + 1 < argc && (std::string(argv[i + 1]) == "ours" || std::string(argv[i + 1]) == "bare"))
            alone = argv[++i];
        else if (a == "--n" && i + 1 < argc) {
            std::string list = argv[++i];
            for (size_t p = 0; p < list.size();) {
                size_t q = list.find(',', p);
                sizes.push_back(std::atoi(list.substr(p, q - p).c_str()));
                p = q == std::string::npos ? list.size() : q + 1;
            }
        } else {
            std::fprintf(stderr, "usage: %s [patrol|coins|turrets ...] [--n 1000,5000] [--reps 3]\n", argv[0]);
            return 2;
        }
    }
    if (loads.empty()) loads = {Load::Patrol, Load::Coins, Load::Turrets};
    if (sizes.empty()) sizes = {1000, 5000};
    resetAll();  // the engine's statics belong to the baseline of every child
    if (!alone.empty()) {
        for (Load l : loads)
            for (int n : sizes) {
                const Layout L = layoutFor(l, n);
                if (alone == "ours") runAlone<OurWorld>(l, L);
                else runAlone<BareWorld>(l, L);
            }
        return 0;
    }
    bool ok = true;
    for (Load l : loads)
        for (int n : sizes) ok = report(l, n, reps) && ok;
    std::printf("%s\n", ok ? "all workloads within their goals" : "some workload missed its goal");
    return ok ? 0 : 1;
}
