// Scenes: object ownership, template copies and the lookup indexes.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/TreeCopy.h"

namespace eng {

Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Clear every anchor first so no handle sees a half-destroyed object.
    for (auto& o : m_objects) {
        if (!o) continue;  // moved into the next scene
        o->m_anchor->object = nullptr;
        for (auto& c : o->m_components)
            if (c->m_anchor) c->m_anchor->component = nullptr;
    }
    m_objects.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    obj->m_scene = this;
    obj->m_serial = engine().nextSerial();
    SceneObject& ref = *obj;
    m_objects.push_back(std::move(obj));
    indexObject(ref);
    if (parent) {
        assert(parent->m_scene == this);
        ref.m_parent = parent;
        parent->m_children.push_back(&ref);
        ref.m_activeInHierarchy = parent->m_activeInHierarchy && ref.m_activeSelf;
    }
    return ref;
}

SceneObject& Scene::instantiate(const Template& tpl, SceneObject* parent) {
    return instantiateAt(tpl, parent, nullptr, nullptr);
}

SceneObject& Scene::instantiate(const Template& tpl, Vec3 position, Quat rotation, SceneObject* parent) {
    return instantiateAt(tpl, parent, &position, &rotation);
}

SceneObject& Scene::instantiateAt(const Template& tpl, SceneObject* parent, const Vec3* position, const Quat* rotation) {
    RefRemap remap;
    std::vector<Component*> made;
    // Components are attached without moments; they get them once the whole tree exists.
    bool wasBuilding = m_building;
    m_building = true;
    SceneObject& root = copyTree(tpl.root(), *this, nullptr, remap, made);
    m_building = wasBuilding;
    remapFields(made, remap);
    if (parent) root.setParent(parent, false);
    // Placed before the components are created, so onCreate already sees the final pose.
    if (position) root.setPosition(*position);
    if (rotation) root.setRotation(*rotation);
    if (!m_building) engine().dispatchCreate(made);
    return root;
}

// ---- lookups ----

SceneObject* Scene::findWithTag(std::string_view tag) const {
    auto it = m_byTag.find(std::string(tag));
    if (it == m_byTag.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->m_activeInHierarchy && !o->m_destroyed) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = m_byTag.find(std::string(tag));
    if (it == m_byTag.end()) return out;
    for (SceneObject* o : it->second)
        if (o->m_activeInHierarchy && !o->m_destroyed) out.push_back(o);
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->m_activeInHierarchy && !o->m_destroyed) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : m_objects)
        if (!o->m_parent) out.push_back(o.get());
    return out;
}

// Index lists stay in creation order (serials), also for survivors moved in from another scene.
namespace {
template <class T>
void insertBySerial(std::vector<T*>& list, T* item) {
    auto pos = std::upper_bound(list.begin(), list.end(), item,
                                [](const T* a, const T* b) { return a->serial() < b->serial(); });
    list.insert(pos, item);
}
}  // namespace

void Scene::indexObject(SceneObject& o) {
    insertBySerial(m_byTag[o.m_tag], &o);
    insertBySerial(m_byName[o.m_name], &o);
}

void Scene::unindexObject(SceneObject& o) {
    if (auto it = m_byTag.find(o.m_tag); it != m_byTag.end()) std::erase(it->second, &o);
    if (auto it = m_byName.find(o.m_name); it != m_byName.end()) std::erase(it->second, &o);
}

void Scene::indexComponent(Component& c) {
    for (const TypeInfo* t = c.m_type; t; t = t->base) {
        auto& list = m_byType[t];
        list.push_back(&c);  // creation order: components are indexed as they are made
    }
}

void Scene::unindexComponent(Component& c) {
    for (const TypeInfo* t = c.m_type; t; t = t->base)
        if (auto it = m_byType.find(t); it != m_byType.end()) std::erase(it->second, &c);
}

const std::vector<Component*>* Scene::componentsOfType(const TypeInfo& t) const {
    auto it = m_byType.find(&t);
    return it == m_byType.end() ? nullptr : &it->second;
}

}  // namespace eng
