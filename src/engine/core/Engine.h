// The engine's runtime: the active scene, the clocks, the frame in its fixed order, routines, timed
// calls, deferred destruction, scene loads, input, the debug log and the services (systems).
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSource.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace eng {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The process's engine (tests make a fresh one per fixture with resetAll()).
    static Engine& current();

    // --- the frame (docs/engine.md lists the order) ---
    // A real frame: its length is capped at Time::maxFrameTime before scaling.
    void frame(float realSeconds);
    // A stepped frame of exactly this length (tests, --dt): no cap.
    void step(float seconds);
    void runFrames(int n, float seconds) {
        for (int i = 0; i < n; ++i) step(seconds);
    }

    Time& time() { return m_time; }
    Input& input() { return m_input; }
    Log& log() { return m_log; }
    Scene& scene() { return *m_scene; }

    // --- scenes ---
    void setSceneSource(std::shared_ptr<SceneSource> source) { m_source = std::move(source); }
    SceneSource* sceneSource() const { return m_source.get(); }
    // Plain loads take effect at the end of this frame (so "the next frame" runs the new scene).
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    // Asynchronous loads swap a fixed number of frames later; the scene is read and checked in the
    // frame that swaps it in (a name not in the build is refused at once).
    bool loadSceneAsync(int buildIndex);
    bool loadSceneAsync(std::string_view name);
    // Swaps at once (start-up and tests).
    bool loadSceneNow(std::string_view name);
    void loadSceneNow(std::unique_ptr<PreparedScene> prepared);
    bool isLoadPending() const { return m_pendingLoad != nullptr; }
    int asyncLoadFrames = 2;  // frames between an asynchronous request and its swap
    std::string lastLoadError;

    // --- objects ---
    void destroy(SceneObject& obj, float delaySeconds = 0.f);
    void destroy(Component& c, float delaySeconds = 0.f);

    // --- errors thrown by game code ---
    // An exception thrown from one component's moment, bound operation, timed call or routine, or
    // from a system's hook (UI layout and drawing, audio, physics, the renderer), is logged once
    // (object path and component type, or the system; the moment) and that one call is dropped; with strict
    // errors (the default, so tests fail on it; `--strict` on the command line) it is logged and
    // then passed on to the caller of the frame.
    void setStrictErrors(bool on) { m_strictErrors = on; }
    bool strictErrors() const { return m_strictErrors; }
    // Calls fn as `moment` of c under that rule; false when it threw (and errors are not strict).
    template <class Fn> bool guarded(Component& c, std::string_view moment, Fn&& fn);
    // Exceptions caught and dropped so far (each logged only the first time).
    int droppedErrors() const { return m_droppedErrors; }

    // An operation reaching a component before its first frame (a click in step 1 on the first frame
    // of a level, a timed call on a component made late in a frame) runs that first frame first.
    void ensureFirstFrame(Component& c);

    // --- quitting ---
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // --- services ---
    template <class T> T* system() const;
    template <class T> T& getOrAddSystem();
    void addSystem(std::unique_ptr<System> s);

    // --- used by components and routines ---
    void startRoutine(Component& owner, std::string name, Routine r);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    void schedule(Component& owner, std::string_view op, float delay, float period, bool repeating);
    bool isScheduled(const Component& owner, std::string_view op) const;
    void cancel(const Component& owner, std::string_view op, bool all);
    size_t routineCount() const { return m_routines.size(); }

    // Lifecycle dispatch shared by scene swaps, instantiate and addComponent.
    void dispatchCreate(const std::vector<Component*>& made);
    void notifyActiveChanged(SceneObject& root, bool wasActive);
    void markDestroyed(SceneObject& obj);
    void markDestroyed(Component& c);
    uint64_t nextSerial() { return ++m_serial; }
    // Rises whenever something is marked for destruction: services that drop what is marked can
    // skip their sweep while it stays the same.
    uint64_t destructionMarks() const { return m_destructionMarks; }
    bool isDispatching() const { return m_walkDepth > 0; }

private:
    struct RoutineEntry {
        Ref<Component> owner;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct TimedCall {
        Ref<Component> owner;
        std::string op;
        double due = 0;
        float period = 0;
        bool repeating = false;
        bool cancelled = false;
        uint64_t lastFrame = 0;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due = 0;
    };

    // The whole frame, steps 1 to 9 (docs/engine.md).
    void runFrame(float scaledDelta, float unscaledDelta);
    void reportError(Component& c, std::string_view moment, std::exception_ptr error);
    void reportSystemError(System& s, std::string_view moment, std::exception_ptr error);
    void reportError(const std::string& who, std::string_view moment, std::exception_ptr error);
    void runFirstFrames();
    void runPhysicsSteps();
    void runFrameWalk();
    void runRoutines();
    void runTimedCalls();
    void flushDestruction();
    void applyPendingLoad();
    void swapTo(std::unique_ptr<PreparedScene> prepared);
    void destroyNow(SceneObject& obj);
    void freeComponent(Component& c);
    void tearDown(const std::vector<Component*>& going);
    static void forgetComponent(Scene* scene, Component& c);
    static void collectTree(SceneObject& root, std::vector<SceneObject*>& out);
    static std::vector<Component*> componentsOf(const std::vector<SceneObject*>& objects);
    bool resumeRoutine(RoutineEntry& e);
    void sortSystems();
    // Calls fn on every system as `moment` (the hook's name), each call guarded like a component's.
    template <class Fn> void forEachSystem(std::string_view moment, Fn&& fn);
    bool requestLoad(int index, std::string_view name, bool async);

    Time m_time;
    Input m_input;
    Log m_log;
    std::unique_ptr<Scene> m_scene;
    std::shared_ptr<SceneSource> m_source;
    std::unique_ptr<PreparedScene> m_pendingLoad;
    int m_pendingLoadFrames = 0;
    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<std::type_index, System*> m_systemByType;
    std::vector<RoutineEntry> m_routines;
    std::vector<TimedCall> m_calls;
    std::vector<DelayedDestroy> m_delayed;
    std::vector<SceneObject*> m_toDestroy;
    std::vector<Component*> m_componentsToDestroy;
    uint64_t m_serial = 0;
    uint64_t m_destructionMarks = 0;
    int m_walkDepth = 0;
    bool m_quitRequested = false;
    bool m_strictErrors = true;
    int m_droppedErrors = 0;
    std::unordered_set<std::string> m_reportedErrors;  // "path|type|moment", logged once each
    std::exception_ptr m_lastReported;                 // a strict error passing through nested guards
};

// Short forms for game code.
inline Engine& engine() { return Engine::current(); }
inline Time& gameTime() { return Engine::current().time(); }
inline float deltaTime() { return Engine::current().time().deltaTime; }
inline float timeScale() { return Engine::current().time().timeScale; }
inline void setTimeScale(float s) { Engine::current().time().timeScale = s; }
inline Scene& activeScene() { return Engine::current().scene(); }
inline SceneObject* findWithTag(std::string_view tag) { return activeScene().findWithTag(tag); }
inline SceneObject* findObject(std::string_view name) { return activeScene().find(name); }
template <class T> T* findFirst() { return activeScene().template findFirst<T>(); }
// The T on the first active object with the tag (creation order), or none when no object carries the
// tag or it has no T: a holder that uses it unchecked fails clearly (DeadHandleError) at its first use.
template <class T>
Ref<T> componentWithTag(std::string_view tag) {
    SceneObject* o = findWithTag(tag);
    return Ref<T>(o ? o->getComponent<T>() : nullptr);
}
inline Ref<SceneObject> objectWithTag(std::string_view tag) {
    SceneObject* o = findWithTag(tag);
    return o ? o->ref() : Ref<SceneObject>();
}
inline void destroy(SceneObject& o, float delay = 0.f) { Engine::current().destroy(o, delay); }
inline void destroy(Component& c, float delay = 0.f) { Engine::current().destroy(c, delay); }
inline void logDebug(std::string line) { Engine::current().log().debug(std::move(line)); }
SceneObject& instantiate(const Template& tpl, SceneObject* parent = nullptr);
SceneObject& instantiate(const Template& tpl, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

// Resets every class-wide state (static resets, world gravity) and makes a fresh engine with an
// empty scene. Every test fixture calls it.
Engine& resetAll();

template <class Fn>
void Engine::forEachSystem(std::string_view moment, Fn&& fn) {
    // By index over a snapshot of the order: a hook may add a system (it joins from the next call).
    std::vector<System*> order;
    order.reserve(m_systems.size());
    for (auto& s : m_systems) order.push_back(s.get());
    // A hook that throws (a layout, a draw, an audio update) loses that one call, as a component's
    // moment does; the other systems and the rest of the frame go on.
    for (System* s : order) {
        try {
            fn(*s);
        } catch (...) {
            reportSystemError(*s, moment, std::current_exception());
        }
    }
}

template <class Fn>
bool Engine::guarded(Component& c, std::string_view moment, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportError(c, moment, std::current_exception());
        return false;
    }
}

template <class T>
T* Engine::system() const {
    auto it = m_systemByType.find(typeid(T));
    return it == m_systemByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& Engine::getOrAddSystem() {
    if (T* s = system<T>()) return *s;
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    m_systemByType[typeid(T)] = owned.get();
    addSystem(std::move(owned));
    return ref;
}

}  // namespace eng
