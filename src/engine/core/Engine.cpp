// The engine: its making and reset, the frame in its fixed order, errors thrown by game code, the
// systems. Routines and timed calls, the lifecycle and destruction, and scene loads have files of their own.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/math/Random.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

// "UiSystem" for eng::UiSystem: the class name without its namespace, for error lines.
std::string systemName(const System& s) {
    const char* mangled = typeid(s).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}
constexpr int kMaxPhysicsStepsPerFrame = 100000;  // real frames are capped at 1/3 s long before this
}  // namespace

Engine::Engine() : m_scene(std::make_unique<Scene>("Untitled", -1)) {}

Engine::~Engine() {
    Engine* previous = g_engine;
    g_engine = this;  // components' onDestroy may reach the engine while it goes
    for (auto& e : m_routines)
        if (e.handle) e.handle.destroy();
    m_routines.clear();
    m_calls.clear();
    m_strictErrors = false;  // nothing may leave a destructor
    if (m_scene) {
        std::vector<SceneObject*> all;
        for (auto& o : m_scene->m_objects)
            if (o) all.push_back(o.get());
        tearDown(componentsOf(all));
        m_scene.reset();
    }
    m_systems.clear();
    g_engine = previous == this ? nullptr : previous;
}

Engine& Engine::current() {
    if (!g_engine) g_engine = new Engine();
    return *g_engine;
}

Engine& resetAll() {
    runStaticResets();
    seedRandom(kDefaultRandomSeed);
    if (g_engine) {
        Engine* old = g_engine;
        delete old;
        g_engine = nullptr;
    }
    return Engine::current();
}

SceneObject& instantiate(const Template& tpl, SceneObject* parent) { return activeScene().instantiate(tpl, parent); }
SceneObject& instantiate(const Template& tpl, Vec3 position, Quat rotation, SceneObject* parent) {
    return activeScene().instantiate(tpl, position, rotation, parent);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::frame(float realSeconds) {
    float unscaled = std::min(std::max(realSeconds, 0.f), m_time.maxFrameTime);
    runFrame(unscaled * m_time.timeScale, unscaled);
}

void Engine::step(float seconds) { runFrame(seconds * m_time.timeScale, seconds); }

void Engine::runFrame(float scaledDelta, float unscaledDelta) {
    // 1. Frame time, input, UI clicks.
    ++m_time.frame;
    m_time.deltaTime = scaledDelta;
    m_time.unscaledDeltaTime = unscaledDelta;
    m_time.clock += scaledDelta;
    m_time.realClock += unscaledDelta;
    m_input.latch();
    forEachSystem("beginFrame", [&](System& s) { s.beginFrame(); });
    // 2. First frames.
    runFirstFrames();
    // 3. Physics steps.
    runPhysicsSteps();
    // 4. First frames of what the steps made, then every onFrame.
    runFirstFrames();
    runFrameWalk();
    // 5. Navigation agents.
    forEachSystem("afterFrame", [&](System& s) { s.afterFrame(); });
    // 6. Routines and timed calls.
    runRoutines();
    runTimedCalls();
    // 7. Deferred destruction.
    flushDestruction();
    // 8. Rendering and UI.
    forEachSystem("render", [&](System& s) { s.render(); });
    // 9. Scene swap.
    applyPendingLoad();
    forEachSystem("endFrame", [&](System& s) { s.endFrame(); });
}

void Engine::runFirstFrames() {
    Scene& scene = *m_scene;
    ++m_walkDepth;
    // Components made during this pass join the next one.
    std::vector<Component*> pending;
    pending.swap(scene.m_pendingFirstFrame);
    std::vector<Component*> waiting;
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c) continue;
        if (c->m_started || c->m_destroyed || c->m_object->isDestroyed()) {
            c->m_pending = false;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(c);  // inactive: gets its first frame when it first runs
            continue;
        }
        c->m_started = true;
        c->m_pending = false;
        c->refreshRunnable();
        guarded(*c, "onFirstFrame", [c] { c->onFirstFrame(); });
        // The pass may have freed nothing (destruction waits for step 7), so pending stays valid.
    }
    --m_walkDepth;
    waiting.insert(waiting.end(), scene.m_pendingFirstFrame.begin(), scene.m_pendingFirstFrame.end());
    scene.m_pendingFirstFrame.swap(waiting);
}

void Engine::runPhysicsSteps() {
    const double h = static_cast<double>(m_time.fixedDeltaTime);
    m_time.physicsAccumulator += static_cast<double>(m_time.deltaTime);
    float frameDelta = m_time.deltaTime;
    int steps = 0;
    // A tiny tolerance absorbs float rounding of frame times that sum to whole steps.
    while (m_time.physicsAccumulator + 1e-9 >= h && steps < kMaxPhysicsStepsPerFrame) {
        // Read again before each step: a step that stopped time is the last one.
        if (m_time.timeScale == 0.f) break;
        m_time.physicsAccumulator -= h;
        ++steps;
        m_time.inPhysicsStep = true;
        m_time.deltaTime = m_time.fixedDeltaTime;
        ++m_walkDepth;
        auto& comps = m_scene->m_components;
        auto& skips = m_scene->m_walkSkips;
        size_t n = comps.size();
        for (size_t i = 0; i < n; ++i) {
            if (skips[i] & Scene::kSkipsPhysicsStep) continue;
            Component* c = comps[i];
            if (c && c->m_runnable) {
                guarded(*c, "onPhysicsStep", [c] { c->onPhysicsStep(); });
                if (c->m_noPhysicsStep) skips[i] |= Scene::kSkipsPhysicsStep;
            }
        }
        --m_walkDepth;
        forEachSystem("prePhysicsStep", [&](System& s) { s.prePhysicsStep(m_time.fixedDeltaTime); });
        forEachSystem("simulate", [&](System& s) { s.simulate(m_time.fixedDeltaTime); });
        forEachSystem("deliverContacts", [&](System& s) { s.deliverContacts(); });
        m_time.inPhysicsStep = false;
        m_time.deltaTime = frameDelta;
    }
    if (m_time.physicsAccumulator < 0) m_time.physicsAccumulator = 0;
}

void Engine::runFrameWalk() {
    ++m_walkDepth;
    auto& comps = m_scene->m_components;
    auto& skips = m_scene->m_walkSkips;
    size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        if (skips[i] & Scene::kSkipsFrame) continue;
        Component* c = comps[i];
        if (c && c->m_runnable) {
            guarded(*c, "onFrame", [c] { c->onFrame(); });
            if (c->m_noFrame) skips[i] |= Scene::kSkipsFrame;
        }
    }
    --m_walkDepth;
}

void Engine::ensureFirstFrame(Component& c) {
    if (c.m_started || !c.m_inScene || !c.m_created || !c.isActiveAndEnabled()) return;
    c.m_started = true;
    c.refreshRunnable();
    ++m_walkDepth;
    guarded(c, "onFirstFrame", [&c] { c.onFirstFrame(); });
    --m_walkDepth;
}

// ---------------------------------------------------------------------------------------------
// Errors thrown by game code

void Engine::reportError(Component& c, std::string_view moment, std::exception_ptr error) {
    std::string path = c.m_object ? c.m_object->path() : std::string("(no object)");
    const std::string& type = c.m_type ? c.m_type->name : std::string("Component");
    reportError(path + ": " + type, moment, std::move(error));
}

void Engine::reportSystemError(System& s, std::string_view moment, std::exception_ptr error) {
    reportError(systemName(s), moment, std::move(error));
}

void Engine::reportError(const std::string& who, std::string_view moment, std::exception_ptr error) {
    // With strict errors the same exception passes outward through every guard: log it once.
    if (error != m_lastReported) {
        std::string what;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "an exception of an unknown type";
        }
        if (m_reportedErrors.insert(fmt::format("{}|{}", who, moment)).second)
            m_log.error(fmt::format("{} {} threw: {}{}", who, moment, what,
                                    m_strictErrors ? "" : " (that call is dropped; the game goes on)"));
        if (!m_strictErrors) ++m_droppedErrors;
    }
    if (m_strictErrors) {
        m_lastReported = error;
        std::rethrow_exception(error);
    }
}

// ---------------------------------------------------------------------------------------------
// Systems

void Engine::addSystem(std::unique_ptr<System> s) {
    System& ref = *s;
    m_systemByType[typeid(ref)] = s.get();
    m_systems.push_back(std::move(s));
    sortSystems();
}

void Engine::sortSystems() {
    std::stable_sort(m_systems.begin(), m_systems.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

}  // namespace eng
