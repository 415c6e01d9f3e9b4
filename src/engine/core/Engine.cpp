// The frame in its fixed order, and everything the frame drives.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "engine/math/Random.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 100000;  // real frames are capped at 1/3 s long before this
constexpr int kMaxRepeatsPerFrame = 100000;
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
        for (auto& o : m_scene->m_objects) all.push_back(o.get());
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
    beginFrame(unscaled * m_time.timeScale, unscaled);
}

void Engine::step(float seconds) { beginFrame(seconds * m_time.timeScale, seconds); }

void Engine::beginFrame(float scaledDelta, float unscaledDelta) {
    // 1. Frame time, input, UI clicks.
    ++m_time.frame;
    m_time.deltaTime = scaledDelta;
    m_time.unscaledDeltaTime = unscaledDelta;
    m_time.clock += scaledDelta;
    m_time.realClock += unscaledDelta;
    m_input.latch();
    forEachSystem([&](System& s) { s.beginFrame(); });
    // 2. First frames.
    runFirstFrames();
    // 3. Physics steps.
    runPhysicsSteps();
    // 4. First frames of what the steps made, then every onFrame.
    runFirstFrames();
    runFrameWalk();
    // 5. Navigation agents.
    forEachSystem([&](System& s) { s.afterFrame(); });
    // 6. Routines and timed calls.
    runRoutines();
    runTimedCalls();
    // 7. Deferred destruction.
    flushDestruction();
    // 8. Rendering and UI.
    forEachSystem([&](System& s) { s.render(); });
    // 9. Scene swap.
    applyPendingLoad();
    forEachSystem([&](System& s) { s.endFrame(); });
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
        if (!c || c->m_started || c->m_destroyed || c->m_object->isDestroyed()) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(c);  // inactive: gets its first frame when it first runs
            continue;
        }
        c->m_started = true;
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
        size_t n = comps.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = comps[i];
            if (c && c->m_runnable) guarded(*c, "onPhysicsStep", [c] { c->onPhysicsStep(); });
        }
        --m_walkDepth;
        forEachSystem([&](System& s) { s.prePhysicsStep(m_time.fixedDeltaTime); });
        forEachSystem([&](System& s) { s.simulate(m_time.fixedDeltaTime); });
        forEachSystem([&](System& s) { s.deliverContacts(); });
        m_time.inPhysicsStep = false;
        m_time.deltaTime = frameDelta;
    }
    if (m_time.physicsAccumulator < 0) m_time.physicsAccumulator = 0;
}

void Engine::runFrameWalk() {
    ++m_walkDepth;
    auto& comps = m_scene->m_components;
    size_t n = comps.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        if (c && c->m_runnable) guarded(*c, "onFrame", [c] { c->onFrame(); });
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
        std::string path = c.m_object ? c.m_object->path() : std::string("(no object)");
        const std::string& type = c.m_type ? c.m_type->name : std::string("Component");
        if (m_reportedErrors.insert(fmt::format("{}|{}|{}", path, type, moment)).second)
            m_log.error(fmt::format("{}: {} {} threw: {}{}", path, type, moment, what,
                                    m_strictErrors ? "" : " (that call is dropped; the game goes on)"));
        if (!m_strictErrors) ++m_droppedErrors;
    }
    if (m_strictErrors) {
        m_lastReported = error;
        std::rethrow_exception(error);
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.resumeAtClock = engine().time().clock + static_cast<double>(seconds);
    p.suspendedFrame = engine().time().frame;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.suspendedFrame = engine().time().frame;
}

void Engine::startRoutine(Component& owner, std::string name, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    m_routines.push_back({owner.ref(), std::move(name), h, false});
    size_t index = m_routines.size() - 1;
    // Runs up to its first wait inside this call.
    h.resume();
    if (h.promise().error) {
        auto err = h.promise().error;
        m_routines[index].handle = nullptr;
        h.destroy();
        std::rethrow_exception(err);
    }
    if (h.done()) {
        m_routines[index].handle = nullptr;
        h.destroy();
    }
}

void Engine::stopRoutine(Component& owner, std::string_view name) {
    for (auto& e : m_routines)
        if (e.owner.get() == &owner && e.name == name) e.stopped = true;
}

void Engine::stopAllRoutines(Component& owner) {
    for (auto& e : m_routines)
        if (e.owner.get() == &owner) e.stopped = true;
}

void Engine::runRoutines() {
    size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = m_routines[i].handle;
        if (!h || m_routines[i].stopped) continue;
        Component* owner = m_routines[i].owner.get();
        if (!owner || owner->isDestroyed() || owner->object().isDestroyed()) {
            m_routines[i].stopped = true;
            continue;
        }
        auto& p = h.promise();
        if (p.suspendedFrame >= m_time.frame) continue;
        if (p.wait == Routine::promise_type::Wait::Seconds && m_time.clock < p.resumeAtClock) continue;
        h.resume();  // may start routines: m_routines may grow, so only index it from here on
        if (h.promise().error) {
            // The routine ends; the rest of the frame goes on (or, with strict errors, stops here).
            auto err = h.promise().error;
            m_routines[i].stopped = true;
            reportError(*owner, m_routines[i].name.empty() ? std::string("routine") : "routine " + m_routines[i].name, err);
        }
        if (h.done()) m_routines[i].stopped = true;
    }
    // Drop what ended or was stopped.
    std::erase_if(m_routines, [](RoutineEntry& e) {
        if (!e.stopped && e.handle && e.owner) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Timed calls

void Engine::schedule(Component& owner, std::string_view op, float delay, float period, bool repeating) {
    TimedCall call;
    call.owner = owner.ref();
    call.op = std::string(op);
    call.due = m_time.clock + static_cast<double>(delay);
    call.period = period;
    call.repeating = repeating;
    if (!owner.type().findOp(op)) m_log.error(fmt::format("no operation \"{}\" on {} to call", op, owner.type().name));
    m_calls.push_back(std::move(call));
}

bool Engine::isScheduled(const Component& owner, std::string_view op) const {
    for (auto& c : m_calls)
        if (!c.cancelled && c.owner.get() == &owner && (op.empty() || c.op == op)) return true;
    return false;
}

void Engine::cancel(const Component& owner, std::string_view op, bool all) {
    for (auto& c : m_calls)
        if (c.owner.get() == &owner && (all || c.op == op)) c.cancelled = true;
}

void Engine::runTimedCalls() {
    size_t n = m_calls.size();
    for (size_t i = 0; i < n; ++i) {
        int repeats = 0;
        while (repeats++ < kMaxRepeatsPerFrame) {
            TimedCall& call = m_calls[i];
            Component* owner = call.owner.get();
            if (call.cancelled || !owner || owner->isDestroyed() || owner->object().isDestroyed()) {
                call.cancelled = true;
                break;
            }
            if (m_time.clock < call.due) break;
            bool perFrame = call.repeating && call.period <= 0.f;
            if (perFrame && call.lastFrame == m_time.frame) break;
            const OpInfo* op = owner->type().findOp(call.op);
            if (!op) {
                call.cancelled = true;
                break;
            }
            if (!call.repeating) call.cancelled = true;
            else if (perFrame) call.lastFrame = m_time.frame;
            else call.due += static_cast<double>(call.period);
            // Both may schedule or cancel, so m_calls may grow: `call` is not used after this.
            ensureFirstFrame(*owner);
            if (!owner->isDestroyed()) guarded(*owner, op->name, [&] { op->call(*owner, {}); });
            if (perFrame || !m_calls[i].repeating) break;
        }
    }
    std::erase_if(m_calls, [](const TimedCall& c) { return c.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::dispatchCreate(const std::vector<Component*>& made) {
    ++m_walkDepth;
    for (Component* c : made) {
        if (c->m_destroyed || c->m_object->isDestroyed() || c->m_created) continue;
        c->m_created = true;
        guarded(*c, "onCreate", [c] { c->onCreate(); });
    }
    for (Component* c : made) {
        if (!c->m_created || c->m_enabledCalled || !c->isActiveAndEnabled()) continue;
        c->m_enabledCalled = true;
        guarded(*c, "onEnable", [c] { c->onEnable(); });
    }
    --m_walkDepth;
}

void Engine::notifyActiveChanged(SceneObject& root, bool /*wasActive*/) {
    // Visit the subtree; each component's onEnable/onDisable follows its own effective state.
    std::vector<SceneObject*> stack{&root};
    std::vector<Component*> comps;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->m_components) comps.push_back(c.get());
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
    }
    for (Component* c : comps) {
        if (!c->m_created || c->m_destroyed) continue;
        bool should = c->isActiveAndEnabled();
        if (should && !c->m_enabledCalled) {
            c->m_enabledCalled = true;
            guarded(*c, "onEnable", [c] { c->onEnable(); });
        } else if (!should && c->m_enabledCalled) {
            c->m_enabledCalled = false;
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
    }
}

void Engine::destroy(SceneObject& obj, float delaySeconds) {
    if (obj.isDestroyed()) return;
    if (delaySeconds > 0.f) {
        m_delayed.push_back({obj.ref(), {}, m_time.clock + static_cast<double>(delaySeconds)});
        return;
    }
    markDestroyed(obj);
}

void Engine::destroy(Component& c, float delaySeconds) {
    if (c.isDestroyed()) return;
    if (delaySeconds > 0.f) {
        m_delayed.push_back({{}, c.ref(), m_time.clock + static_cast<double>(delaySeconds)});
        return;
    }
    markDestroyed(c);
}

void Engine::markDestroyed(SceneObject& obj) {
    if (obj.m_destroyed) return;
    std::vector<SceneObject*> tree;
    collectTree(obj, tree);
    for (SceneObject* o : tree) {
        o->m_destroyed = true;
        o->m_anchor->marked = true;
        for (auto& c : o->m_components) {
            c->m_anchor->marked = true;
            c->refreshRunnable();
        }
    }
    m_toDestroy.push_back(&obj);
}

void Engine::markDestroyed(Component& c) {
    if (c.m_destroyed) return;
    c.m_destroyed = true;
    c.m_anchor->marked = true;
    c.refreshRunnable();
    m_componentsToDestroy.push_back(&c);
}

void Engine::flushDestruction() {
    for (auto& d : m_delayed) {
        if (m_time.clock < d.due) continue;
        if (SceneObject* o = d.object.get()) markDestroyed(*o);
        if (Component* c = d.component.get()) markDestroyed(*c);
        d.due = -1;
    }
    std::erase_if(m_delayed, [](const DelayedDestroy& d) { return d.due < 0 || (!d.object && !d.component); });

    // onDestroy may destroy more: loop until nothing is left. The lists hold handles, as freeing one
    // tree may free another entry (a child marked before its parent).
    while (!m_toDestroy.empty() || !m_componentsToDestroy.empty()) {
        std::vector<Ref<SceneObject>> objs;
        for (SceneObject* o : m_toDestroy) objs.push_back(o->ref());
        m_toDestroy.clear();
        std::vector<Ref<Component>> comps;
        for (Component* c : m_componentsToDestroy) comps.push_back(c->ref());
        m_componentsToDestroy.clear();
        for (auto& r : comps)
            if (Component* c = r.target()) freeComponent(*c);
        for (auto& r : objs)
            if (SceneObject* o = r.target()) destroyNow(*o);
    }
    auto& comps = m_scene->m_components;
    std::erase(comps, nullptr);
}

void Engine::collectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    // Depth first in child order.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
    }
}

std::vector<Component*> Engine::componentsOf(const std::vector<SceneObject*>& objects) {
    std::vector<Component*> out;
    for (SceneObject* o : objects)
        for (auto& c : o->m_components) out.push_back(c.get());
    return out;
}

void Engine::tearDown(const std::vector<Component*>& going) {
    // The one sequence for everything that goes (destroy, the scene swap, the engine's end): all are
    // marked first, then every enabled one gets onDisable, then every created one onDestroy.
    for (Component* c : going) {
        c->m_destroyed = true;
        c->m_anchor->marked = true;
        c->refreshRunnable();
    }
    ++m_walkDepth;
    for (Component* c : going)
        if (c->m_created && c->m_enabledCalled) {
            c->m_enabledCalled = false;
            guarded(*c, "onDisable", [c] { c->onDisable(); });
        }
    for (Component* c : going)
        if (c->m_created) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
    --m_walkDepth;
}

void Engine::forgetComponent(Scene* scene, Component& c) {
    c.m_anchor->component = nullptr;
    if (!scene) return;
    scene->unindexComponent(c);
    std::replace(scene->m_components.begin(), scene->m_components.end(), &c, static_cast<Component*>(nullptr));
    std::erase(scene->m_pendingFirstFrame, &c);
}

void Engine::freeComponent(Component& c) {
    tearDown({&c});
    SceneObject& o = *c.m_object;
    forgetComponent(o.m_scene, c);
    auto it = std::find_if(o.m_components.begin(), o.m_components.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.m_components.end()) o.m_components.erase(it);
}

void Engine::destroyNow(SceneObject& obj) {
    std::vector<SceneObject*> tree;
    collectTree(obj, tree);
    tearDown(componentsOf(tree));
    Scene* scene = obj.m_scene;
    if (obj.m_parent) std::erase(obj.m_parent->m_children, &obj);
    obj.m_parent = nullptr;
    std::unordered_set<SceneObject*> dead;
    for (SceneObject* o : tree) {
        dead.insert(o);
        o->m_anchor->object = nullptr;
        for (auto& c : o->m_components) forgetComponent(scene, *c);
        if (scene) scene->unindexObject(*o);
    }
    if (scene)
        std::erase_if(scene->m_objects, [&](const std::unique_ptr<SceneObject>& p) { return dead.count(p.get()) > 0; });
}

// ---------------------------------------------------------------------------------------------
// Scene loads

bool Engine::requestLoad(int index, std::string_view name, bool async) {
    if (!m_source) {
        m_log.error("no scenes are known to the engine");
        return false;
    }
    if (!name.empty()) {
        index = m_source->buildIndexOf(name);
        if (index < 0) {
            lastLoadError = fmt::format("there is no scene named \"{}\" in the build", name);
            m_log.error(lastLoadError);
            return false;
        }
    }
    std::string sceneName = m_source->nameAt(index);
    if (sceneName.empty()) {
        lastLoadError = fmt::format("there is no scene at build index {}", index);
        m_log.error(lastLoadError);
        return false;
    }
    std::string error;
    auto prepared = m_source->prepare(sceneName, error);
    if (!prepared) {
        // Bad data: say so and fall back to the main menu rather than leaving the player stuck.
        lastLoadError = error;
        m_log.error(error);
        if (index != 0) {
            std::string fallbackError;
            prepared = m_source->prepare(m_source->nameAt(0), fallbackError);
        }
        if (!prepared) return false;
    }
    m_pendingLoad = std::move(prepared);
    m_pendingLoadFrames = async ? asyncLoadFrames : 0;
    return true;
}

bool Engine::loadScene(int buildIndex) { return requestLoad(buildIndex, {}, false); }
bool Engine::loadScene(std::string_view name) { return requestLoad(-1, name, false); }
bool Engine::loadSceneAsync(int buildIndex) { return requestLoad(buildIndex, {}, true); }
bool Engine::loadSceneAsync(std::string_view name) { return requestLoad(-1, name, true); }

bool Engine::loadSceneNow(std::string_view name) {
    if (!requestLoad(-1, name, false)) return false;
    auto p = std::move(m_pendingLoad);
    swapTo(std::move(p));
    return true;
}

void Engine::loadSceneNow(std::unique_ptr<PreparedScene> prepared) { swapTo(std::move(prepared)); }

void Engine::applyPendingLoad() {
    if (!m_pendingLoad) return;
    if (m_pendingLoadFrames > 0) {
        --m_pendingLoadFrames;
        return;
    }
    auto p = std::move(m_pendingLoad);
    swapTo(std::move(p));
}

void Engine::swapTo(std::unique_ptr<PreparedScene> prepared) {
    // The old scene stays the active one while its components are told it goes.
    Scene* old = m_scene.get();
    forEachSystem([&](System& s) { s.sceneUnloading(*old); });

    // 1. The old scene goes (survivors stay): every component is told, handles go dead.
    std::vector<SceneObject*> survivors;
    for (auto& o : old->m_objects)
        if (!o->m_parent && o->m_survivesLoad && !o->m_destroyed) survivors.push_back(o.get());
    // Everything else goes with the old scene: tell each component, then clear the anchors at once;
    // the memory goes when the old scene is dropped below (no per-object bookkeeping).
    std::vector<SceneObject*> doomed;
    for (auto& o : old->m_objects) {
        if (std::find(survivors.begin(), survivors.end(), &o->root()) != survivors.end()) continue;
        doomed.push_back(o.get());
    }
    for (SceneObject* o : doomed) {
        o->m_destroyed = true;
        o->m_anchor->marked = true;
    }
    tearDown(componentsOf(doomed));
    for (SceneObject* o : doomed) {
        o->m_anchor->object = nullptr;
        for (auto& c : o->m_components) c->m_anchor->component = nullptr;
    }
    // What was marked in the old scene goes with it; marked parts of survivors wait for step 7.
    std::erase_if(m_toDestroy, [](SceneObject* o) { return o->m_anchor->object == nullptr; });
    std::erase_if(m_componentsToDestroy, [](Component* c) { return c->m_anchor->component == nullptr; });
    std::erase_if(m_delayed, [](const DelayedDestroy& d) { return !d.object && !d.component; });

    auto next = std::make_unique<Scene>(prepared->name(), prepared->buildIndex());
    // Survivors move over with their indexes, components and pending first frames.
    for (auto& o : old->m_objects) {
        if (!o) continue;
        SceneObject& root = o->root();
        if (std::find(survivors.begin(), survivors.end(), &root) == survivors.end()) continue;
        o->m_scene = next.get();
        next->indexObject(*o);
        for (auto& c : o->m_components) next->indexComponent(*c);
        next->m_objects.push_back(std::move(o));
    }
    for (Component* c : old->m_components)
        if (c && c->m_object->m_scene == next.get()) next->m_components.push_back(c);
    for (Component* c : old->m_pendingFirstFrame)
        if (c && c->m_object->m_scene == next.get()) next->m_pendingFirstFrame.push_back(c);
    m_scene.reset();
    std::erase_if(m_routines, [](RoutineEntry& e) {
        if (e.owner) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    std::erase_if(m_calls, [](const TimedCall& c) { return !c.owner; });

    // 2. The new scene's objects and components are all made, with the new scene already active.
    m_scene = std::move(next);
    size_t firstNew = m_scene->m_components.size();
    m_scene->m_building = true;
    prepared->build(*m_scene);
    m_scene->m_building = false;
    forEachSystem([&](System& s) { s.sceneBuilt(*m_scene); });

    // 3. onCreate in scene order (types that others look up first), then onEnable.
    std::vector<Component*> made(m_scene->m_components.begin() + static_cast<long>(firstNew), m_scene->m_components.end());
    std::stable_sort(made.begin(), made.end(), [](Component* a, Component* b) { return a->type().createOrder < b->type().createOrder; });
    dispatchCreate(made);
    forEachSystem([&](System& s) { s.sceneStarted(*m_scene); });
}

// ---------------------------------------------------------------------------------------------
// Systems

template <class Fn>
void Engine::forEachSystem(Fn&& fn) {
    // By index over a snapshot of the order: a hook may add a system (it joins from the next call).
    std::vector<System*> order;
    order.reserve(m_systems.size());
    for (auto& s : m_systems) order.push_back(s.get());
    for (System* s : order) fn(*s);
}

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
