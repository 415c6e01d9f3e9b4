// A loaded scene: owns its objects, keeps creation order and the lookup indexes (tag, name, type).
#pragma once

#include <cstdint>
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

// A lookup list kept in creation order (by serial). Taking an item out clears its entry in place
// (found by binary search on the serial); cleared entries are swept once they make up half the
// list, so removal costs no pass over the list however large the scene.
template <class T>
class SerialList {
public:
    // One word on a 64-bit machine (two on the web's 32-bit one): the item (whose serial it reads),
    // or once taken out the serial it had, shifted up with the low bit set (an item's address never
    // has it). Items in a list are alive.
    class Entry {
    public:
        explicit Entry(T* item) : m_bits(uint64_t(reinterpret_cast<uintptr_t>(item))) {}
        T* item() const { return (m_bits & 1u) ? nullptr : reinterpret_cast<T*>(uintptr_t(m_bits)); }
        uint64_t serial() const { return (m_bits & 1u) ? (m_bits >> 1) : item()->serial(); }
        void clear() { m_bits = (serial() << 1) | 1u; }

    private:
        uint64_t m_bits;
    };
    void insert(T* item, uint64_t serial);
    void remove(T* item, uint64_t serial);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    size_t m_holes = 0;
};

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
    // Every object, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const {
        compactObjects();
        return m_objects;
    }
    size_t componentCount() const { return m_components.size() - m_componentHoles; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Component;

    void indexObject(SceneObject& o);
    void unindexObject(SceneObject& o);
    void indexComponent(Component& c);
    void unindexComponent(Component& c);
    const SerialList<Component>* componentsOfType(const TypeInfo& t) const;
    // Destroyed objects and components leave holes in these lists (the frame walks skip them);
    // they are closed here, at safe points, once they are half the list.
    void addObject(std::unique_ptr<SceneObject> o);
    void addComponentSlot(Component& c);
    void freeObjectSlot(SceneObject& o);
    void freeComponentSlot(Component& c);
    void compactObjects() const;
    void compactComponents();
    void compactIfSparse();
    SceneObject& instantiateAt(const Template& tpl, SceneObject* parent, const Vec3* position, const Quat* rotation);

    std::string m_name;
    int m_buildIndex = -1;
    bool m_building = false;  // a loader is filling it; moments wait for the swap
    // Creation order; a destroyed object leaves an empty slot until compactObjects (objects() and
    // the scene's own walks never show one).
    mutable std::vector<std::unique_ptr<SceneObject>> m_objects;
    mutable size_t m_objectHoles = 0;
    std::vector<Component*> m_components;  // creation order; holes (none) closed by compactComponents
    size_t m_componentHoles = 0;
    // Beside m_components, slot for slot: the moments the component's class leaves empty, learnt
    // from its first call, so the walks pass it by without reaching into its memory.
    static constexpr uint8_t kSkipsFrame = 1, kSkipsPhysicsStep = 2;
    std::vector<uint8_t> m_walkSkips;
    std::vector<Component*> m_pendingFirstFrame;
    std::unordered_map<std::string, SerialList<SceneObject>> m_byTag;
    std::unordered_map<std::string, SerialList<SceneObject>> m_byName;
    std::unordered_map<const TypeInfo*, SerialList<Component>> m_byType;
};

template <class T>
T* Scene::findFirst() const {
    if constexpr (std::is_same_v<T, Component>) {
        for (Component* c : m_components)
            if (c && c->isActiveAndEnabled()) return c;
        return nullptr;
    }
    if (auto* list = componentsOfType(typeOf<T>()))
        for (const auto& e : list->entries())
            if (Component* c = e.item(); c && c->isActiveAndEnabled()) return static_cast<T*>(c);
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findAll(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (std::is_same_v<T, Component>) {
        // Not indexed by type: the component list is in creation order too.
        for (Component* c : m_components)
            if (c && !c->isDestroyed() && (includeInactive || c->isActiveAndEnabled())) out.push_back(c);
        return out;
    }
    if (auto* list = componentsOfType(typeOf<T>()))
        for (const auto& e : list->entries())
            if (Component* c = e.item(); c && !c->isDestroyed() && (includeInactive || c->isActiveAndEnabled()))
                out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace eng
