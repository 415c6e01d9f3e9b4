// A scene object: name, tag, active flag, transform (parent/children, local and world) and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/InlineVector.h"
#include "engine/math/Types.h"

namespace eng {

class Scene;
class Template;
struct TypeInfo;

namespace detail {
// A name or tag shared by every object that carries the same one (a level's objects mostly carry
// a few): one word per object, the text counted in one process-wide table and freed with its last
// carrier.
class SharedName {
public:
    explicit SharedName(std::string text);
    SharedName(const SharedName&) = delete;
    SharedName& operator=(const SharedName&) = delete;
    ~SharedName();
    const std::string& str() const { return m_entry->first; }
    void assign(std::string text);

private:
    std::pair<const std::string, size_t>* m_entry;  // the text and how many carry it
};
}  // namespace detail

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // --- identity ---
    const std::string& name() const { return m_name.str(); }
    void setName(std::string name);  // lookups by name follow
    const std::string& tag() const { return m_tag.str(); }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return m_tag.str() == t; }
    // Path from the scene root ("Canvas/ScoreText"), for messages and the dump.
    std::string path() const;
    Ref<SceneObject> ref() const { return Ref<SceneObject>::fromAnchor(anchor()); }
    // Whether a handle to it was ever made (its anchor exists): copies map only such parts.
    bool hasAnchor() const { return m_anchor != nullptr; }
    Scene* scene() const { return m_scene; }
    uint64_t serial() const { return m_serial; }

    // --- activity ---
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool on);
    bool isDestroyed() const { return m_destroyed; }  // marked for destruction
    // Survives scene loads (moves into the next scene with its children).
    void setSurvivesLoad(bool on);
    bool survivesLoad() const { return m_survivesLoad; }

    // --- transform (world unless "local") ---
    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;  // world scale, ignoring shear
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const;            // world, degrees
    void setEulerAngles(Vec3 degrees);   // world, degrees (z, then x, then y)
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 forward() const;  // +Z
    Vec3 right() const;    // +X
    Vec3 up() const;       // +Y
    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rises whenever this object's or an ancestor's transform changes (bodies use it to see moves).
    uint64_t worldStamp() const;

    // --- hierarchy ---
    SceneObject* parent() const { return m_parent; }
    // keepWorld keeps world position, rotation and scale; otherwise the local values stay.
    void setParent(SceneObject* parent, bool keepWorld = true);
    using ChildList = detail::InlineVector<SceneObject*, 1>;
    const ChildList& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    SceneObject* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // "A/B/C" below this object; active or not.
    SceneObject* findChild(std::string_view path) const;
    bool isChildOf(const SceneObject& ancestor) const;
    SceneObject& root();

    // --- components ---
    // Adding to a scene object gives onCreate and onEnable at once, inside this call.
    template <class T> T* addComponent();
    Component* addComponent(const TypeInfo& type);
    Component* addComponentCopy(const Component& source);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInParent() const;  // this object, then its ancestors
    // This object, then its descendants depth-first in child order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    using ComponentList = detail::InlineVector<std::unique_ptr<Component>, 2>;
    const ComponentList& components() const { return m_components; }

private:
    friend class Scene;
    friend class Template;
    friend class Engine;
    friend class Component;

    SceneObject(std::string name);
    void attachComponent(std::unique_ptr<Component> c);
    // The anchor its handles share, made by the first handle: most objects never get one.
    const std::shared_ptr<detail::Anchor>& anchor() const;
    void markAnchor();     // marked for destruction: its handles read none from now on
    void releaseAnchor();  // its memory goes: its handles reach nothing
    void refreshActive();  // recompute the cached hierarchy flag below this object
    void touchTransform();
    void markWorldDirty();      // this object and every descendant whose world is still cached
    void updateWorld() const;   // recomputes the world cache (ancestors first) when it is stale
    template <class T, class Fn> bool walkDepthFirst(bool includeInactive, Fn&& fn) const;

    detail::SharedName m_name;
    detail::SharedName m_tag{"Untagged"};
    Scene* m_scene = nullptr;  // none while it belongs to a template
    SceneObject* m_parent = nullptr;
    ChildList m_children;
    ComponentList m_components;
    mutable detail::AnchorBlock* m_anchor = nullptr;  // none until a handle is made
    Vec3 m_localPosition{0.f};
    Quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 m_localScale{1.f};
    uint32_t m_slot = 0;  // in its scene's object list
    // One bit each, beside the slot: every object of a level carries them.
    mutable bool m_worldStale : 1 = true;
    bool m_activeSelf : 1 = true;
    bool m_activeInHierarchy : 1 = true;
    bool m_destroyed : 1 = false;
    bool m_survivesLoad : 1 = false;
    bool m_anchorMarked : 1 = false;    // what an anchor made from now on starts with
    bool m_anchorReleased : 1 = false;
    uint64_t m_stamp = 0;
    // The transform as world space sees it, computed on first use after a change to this object's
    // or an ancestor's transform and kept until the next (a still object costs nothing per frame).
    // A stale object's descendants are all stale, a current object's ancestors all current.
    // The values are the ones the ancestor chain gives when multiplied out from this object
    // upwards, so the cache changes no result.
    // The local matrix is not kept: it is made again from the local values when needed, the same
    // way each time. A root's world transform is its local one, so only objects with a parent keep
    // a world cache (made on first use; most objects of a large level are roots).
    struct WorldCache {
        Mat4 matrix{1.f};
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        Vec3 scale{1.f};
        uint64_t stamp = 0;
    };
    // The local angles last written, so read-add-write spins stay smooth: made by the first write
    // that turns the object (copies of unturned templates write none); without it they read as
    // zero angles written with no turn.
    struct EulerMemory {
        Vec3 degrees{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};  // the local rotation they were written with
    };
    // Both live in one block, made by the first of them an object needs: one word in every object.
    struct Extras {
        WorldCache world;
        EulerMemory euler;
        bool hasEuler = false;
    };
    Extras& extras() const {
        if (!m_extras) m_extras = std::make_unique<Extras>();
        return *m_extras;
    }
    mutable std::unique_ptr<Extras> m_extras;
    uint64_t m_serial = 0;
};

// ---- templates ----

template <class T>
T* Component::getComponent() const {
    return m_object ? m_object->getComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : m_components)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (!o->m_destroyed)
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T, class Fn>
bool SceneObject::walkDepthFirst(bool includeInactive, Fn&& fn) const {
    // A stack of its own, so a deep tree costs memory, not the call stack.
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o->m_destroyed) continue;
        if (!includeInactive && !o->m_activeInHierarchy) continue;
        for (auto& c : o->m_components)
            if (!c->isDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    if (!fn(t)) return false;
        for (size_t i = o->m_children.size(); i-- > 0;) stack.push_back(o->m_children[i]);
    }
    return true;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    walkDepthFirst<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    walkDepthFirst<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace eng

#include "engine/core/Type.h"
namespace eng {
template <class T>
T* SceneObject::addComponent() {
    return static_cast<T*>(addComponent(typeOf<T>()));
}
}  // namespace eng

namespace eng {
template <class T>
Ref<T>::Ref(T* target) {
    if (!target) return;
    if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>) {
        m_anchor = target->ref().anchorShared();
    } else {
        m_anchor = static_cast<const Component*>(target)->ref().anchorShared();
    }
}
}  // namespace eng
