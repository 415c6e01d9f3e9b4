// Creation and enabling moments, deferred destruction (step 7) and the one teardown sequence.
#include "engine/core/Engine.h"

#include <algorithm>

#include <fmt/format.h>

namespace eng {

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
    ++m_destructionMarks;
    std::vector<SceneObject*> tree;
    collectTree(obj, tree);
    for (SceneObject* o : tree) {
        o->m_destroyed = true;
        o->markAnchor();
        for (auto& c : o->m_components) {
            c->markAnchor();
            c->refreshRunnable();
        }
    }
    m_toDestroy.push_back(&obj);
}

void Engine::markDestroyed(Component& c) {
    if (c.m_destroyed) return;
    ++m_destructionMarks;
    c.m_destroyed = true;
    c.markAnchor();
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
    // Holes left by what went are closed once they are half the lists (the walks skip them).
    m_scene->compactIfSparse();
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
    ++m_destructionMarks;
    // The one sequence for everything that goes (destroy, the scene swap, the engine's end): all are
    // marked first, then every enabled one gets onDisable, then every created one onDestroy.
    for (Component* c : going) {
        c->m_destroyed = true;
        c->markAnchor();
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
    c.releaseAnchor();
    if (!scene) return;
    scene->unindexComponent(c);
    scene->freeComponentSlot(c);
    // Only a component still waiting for its first frame is in that queue.
    if (c.m_pending) std::erase(scene->m_pendingFirstFrame, &c);
    c.m_pending = false;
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
    if (obj.m_parent) detail::erase(obj.m_parent->m_children, &obj);
    obj.m_parent = nullptr;
    for (SceneObject* o : tree) {
        o->releaseAnchor();
        for (auto& c : o->m_components) forgetComponent(scene, *c);
        if (scene) scene->unindexObject(*o);
    }
    // Each object frees its own slot: no pass over the scene's list.
    if (scene)
        for (SceneObject* o : tree) scene->freeObjectSlot(*o);
}

}  // namespace eng
