// Scene loads: requests, the asynchronous delay and the swap (step 9).
#include "engine/core/Engine.h"

#include <algorithm>

#include <fmt/format.h>

namespace eng {

namespace {
// An asynchronous load whose scene is not read yet: the request only checks that the scene is in
// the build, and its file is read and checked in the frame that swaps it in, so the frame that asks
// (a tap on "Next level") costs no more than any other.
class UnreadScene final : public PreparedScene {
public:
    UnreadScene(std::string name, int index) : m_name(std::move(name)), m_index(index) {}
    const std::string& name() const override { return m_name; }
    int buildIndex() const override { return m_index; }
    void build(Scene&) override {}  // never built: read first, at the swap

private:
    std::string m_name;
    int m_index;
};
}  // namespace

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
    if (async) {
        m_pendingLoad = std::make_unique<UnreadScene>(std::move(sceneName), index);
        m_pendingLoadFrames = asyncLoadFrames;
        return true;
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
    m_pendingLoadFrames = 0;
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
    if (auto* unread = dynamic_cast<UnreadScene*>(m_pendingLoad.get())) {
        // Read now, as a load in this frame would be: bad data falls back to the main menu, and a
        // scene that cannot be read at all leaves the old one running.
        const int index = unread->buildIndex();
        m_pendingLoad.reset();
        if (!requestLoad(index, {}, false)) return;
    }
    auto p = std::move(m_pendingLoad);
    swapTo(std::move(p));
}

void Engine::swapTo(std::unique_ptr<PreparedScene> prepared) {
    // The old scene stays the active one while its components are told it goes.
    Scene* old = m_scene.get();
    forEachSystem("sceneUnloading", [&](System& s) { s.sceneUnloading(*old); });

    // 1. The old scene goes (survivors stay): every component is told, handles go dead.
    std::vector<SceneObject*> survivors;
    for (auto& o : old->m_objects)
        if (o && !o->m_parent && o->m_survivesLoad && !o->m_destroyed) survivors.push_back(o.get());
    // Everything else goes with the old scene: tell each component, then clear the anchors at once;
    // the memory goes when the old scene is dropped below (no per-object bookkeeping).
    std::vector<SceneObject*> doomed;
    for (auto& o : old->m_objects) {
        if (!o || std::find(survivors.begin(), survivors.end(), &o->root()) != survivors.end()) continue;
        doomed.push_back(o.get());
    }
    for (SceneObject* o : doomed) {
        o->m_destroyed = true;
        o->markAnchor();
    }
    tearDown(componentsOf(doomed));
    for (SceneObject* o : doomed) {
        o->releaseAnchor();
        for (auto& c : o->m_components) c->releaseAnchor();
    }
    // What was marked in the old scene goes with it; marked parts of survivors wait for step 7.
    std::erase_if(m_toDestroy, [](SceneObject* o) { return o->m_anchorReleased; });
    std::erase_if(m_componentsToDestroy, [](Component* c) { return c->m_anchorReleased; });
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
        next->addObject(std::move(o));
    }
    for (Component* c : old->m_components)
        if (c && c->m_object->m_scene == next.get()) next->addComponentSlot(*c);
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
    forEachSystem("sceneBuilt", [&](System& s) { s.sceneBuilt(*m_scene); });

    // 3. onCreate in scene order (types that others look up first), then onEnable.
    std::vector<Component*> made(m_scene->m_components.begin() + static_cast<long>(firstNew), m_scene->m_components.end());
    std::stable_sort(made.begin(), made.end(), [](Component* a, Component* b) { return a->type().createOrder < b->type().createOrder; });
    dispatchCreate(made);
    forEachSystem("sceneStarted", [&](System& s) { s.sceneStarted(*m_scene); });
}

}  // namespace eng
