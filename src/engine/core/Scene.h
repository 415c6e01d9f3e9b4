// A loaded scene: owns its objects, keeps creation order and the lookup indexes (tag, name, type).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Type.h"

namespace eng {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }

    // An empty object (no components). While the scene is being built by a loader its components
    // get their moments at the swap; afterwards addComponent gives them at once.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);

    // Deep copy of a template; internal references point into the copy. Without a position the
    // template's own transform is kept. Components get onCreate and onEnable inside this call.
    SceneObject& instantiate(const Template& tpl, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& tpl, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

    // --- lookups: skip objects marked for destruction ---
    SceneObject* findWithTag(std::string_view tag) const;  // first active in creation order
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    SceneObject* find(std::string_view name) const;        // first active object with the name
    // First active-and-enabled component of T or a subtype, in creation order.
    template <class T> T* findFirst() const;
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const;
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
    size_t componentCount() const { return m_components.size(); }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;

    void indexObject(SceneObject& o);
    void unindexObject(SceneObject& o);
    void indexComponent(Component& c);
    void unindexComponent(Component& c);
    const std::vector<Component*>* componentsOfType(const TypeInfo& t) const;
    SceneObject& instantiateAt(const Template& tpl, SceneObject* parent, const Vec3* position, const Quat* rotation);

    std::string m_name;
    int m_buildIndex = -1;
    bool m_building = false;  // a loader is filling it; moments wait for the swap
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<Component*> m_components;       // creation order; holes compacted after destruction
    std::vector<Component*> m_pendingFirstFrame;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_byTag;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_byName;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> m_byType;
};

template <class T>
T* Scene::findFirst() const {
    if (auto* list = componentsOfType(typeOf<T>()))
        for (Component* c : *list)
            if (c->isActiveAndEnabled()) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findAll(bool includeInactive) const {
    std::vector<T*> out;
    if (auto* list = componentsOfType(typeOf<T>()))
        for (Component* c : *list)
            if (!c->isDestroyed() && (includeInactive || c->isActiveAndEnabled())) out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace eng
