// Scenes: object ownership, template copies and the lookup indexes.
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/TreeCopy.h"

namespace eng {

// Owns the scene's objects in one flat list and answers lookups from lists sorted by serial, the
// number that stands for creation order. A new object gets its slot and serial first and only then
// enters the tag and name indexes, which sort by that serial. Freeing a slot just leaves a hole;
// holes are closed later by moving the rest down and renumbering them. Templates are copied as a
// whole tree before creation is dispatched to the copied components.
Scene::Scene(std::string name, int buildIndex) : m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() {
    // Clear every anchor first so no handle sees a half-destroyed object.
    for (auto& o : m_objects) {
        if (!o) continue;  // moved into the next scene
        o->releaseAnchor();
        for (auto& c : o->m_components) c->releaseAnchor();
    }
    m_objects.clear();
}

// The flat list owns the object; parent and child links are plain pointers. With no components on
// it yet, its active state can be set directly, without a notification.
SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    obj->m_scene = this;
    obj->m_serial = engine().nextSerial();
    SceneObject& ref = *obj;
    addObject(std::move(obj));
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
    // While this is set, attachComponent leaves out its own dispatchCreate. Afterwards the old
    // value is put back rather than false, so a copy made during a loader's build does not end
    // that build.
    m_building = true;
    SceneObject& root = copyTree(tpl.root(), *this, nullptr, remap, made);
    m_building = wasBuilding;
    // Runs after the whole tree is copied, since a field may refer to an object copied later than
    // its own.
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
    // Entries run in serial order, so the first hit is the oldest match; a cleared entry gives a
    // null item and is passed over.
    for (const auto& e : it->second.entries())
        if (SceneObject* o = e.item(); o && o->m_activeInHierarchy && !o->m_destroyed) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = m_byTag.find(std::string(tag));
    if (it == m_byTag.end()) return out;
    for (const auto& e : it->second.entries())
        if (SceneObject* o = e.item(); o && o->m_activeInHierarchy && !o->m_destroyed) out.push_back(o);
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    if (it == m_byName.end()) return nullptr;
    for (const auto& e : it->second.entries())
        if (SceneObject* o = e.item(); o && o->m_activeInHierarchy && !o->m_destroyed) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : m_objects)
        if (o && !o->m_parent) out.push_back(o.get());
    return out;
}

// ---- the object and component lists ----

void Scene::addObject(std::unique_ptr<SceneObject> o) {
    o->m_slot = uint32_t(m_objects.size());
    m_objects.push_back(std::move(o));
}

void Scene::addComponentSlot(Component& c) {
    c.m_slot = uint32_t(m_components.size());
    m_components.push_back(&c);
    m_walkSkips.push_back(0);
}

void Scene::freeObjectSlot(SceneObject& o) {
    // An object that was moved out or already freed is no longer in its slot, so no hole is
    // counted twice. The reset destroys the object: `o` must not be used after it.
    if (o.m_slot < m_objects.size() && m_objects[o.m_slot].get() == &o) {
        m_objects[o.m_slot].reset();
        ++m_objectHoles;
    }
}

void Scene::freeComponentSlot(Component& c) {
    if (c.m_slot < m_components.size() && m_components[c.m_slot] == &c) {
        m_components[c.m_slot] = nullptr;
        ++m_componentHoles;
    }
}

void Scene::compactObjects() const {
    if (m_objectHoles == 0) return;
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    // Slots must match positions again, or freeObjectSlot would not recognise the object and would
    // leave it alive.
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = uint32_t(i);
    m_objectHoles = 0;
}

void Scene::compactComponents() {
    if (m_componentHoles == 0) return;
    // Both lists shift together to stay paired: with a hole in slot 1 of 3, the component in slot
    // 2 and its skip flags move to slot 1, and both lists end at length 2.
    size_t kept = 0;
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (!m_components[i]) continue;
        m_components[kept] = m_components[i];
        m_walkSkips[kept] = m_walkSkips[i];
        m_components[kept]->m_slot = uint32_t(kept);
        ++kept;
    }
    m_components.resize(kept);
    m_walkSkips.resize(kept);
    m_componentHoles = 0;
}

void Scene::compactIfSparse() {
    // With 10 slots, 5 holes are left alone and a sixth gets them closed.
    if (2 * m_objectHoles > m_objects.size()) compactObjects();
    if (2 * m_componentHoles > m_components.size()) compactComponents();
}

// ---- lookup indexes: creation order (serials), also for survivors moved in from another scene ----

template <class T>
void SerialList<T>::insert(T* item, uint64_t serial) {
    assert(item->serial() == serial);
    // Most items are the newest yet: they go at the end without a search.
    if (m_entries.empty() || m_entries.back().serial() < serial) {
        m_entries.push_back(Entry(item));
        return;
    }
    auto pos = std::lower_bound(m_entries.begin(), m_entries.end(), serial,
                                [](const Entry& e, uint64_t s) { return e.serial() < s; });
    // Taken out and put back (renamed back, or its tag set back): its cleared entry comes alive
    // again, so no serial is ever listed twice and removal always finds the live entry.
    if (pos != m_entries.end() && pos->serial() == serial && !pos->item()) {
        *pos = Entry(item);
        --m_holes;
        return;
    }
    // Reached by survivors from an earlier scene, whose serials are older: 5 goes into 3, 7, 9
    // just ahead of the 7.
    m_entries.insert(pos, Entry(item));
}

template <class T>
void SerialList<T>::remove(T* item, uint64_t serial) {
    auto pos = std::lower_bound(m_entries.begin(), m_entries.end(), serial,
                                [](const Entry& e, uint64_t s) { return e.serial() < s; });
    if (pos == m_entries.end() || pos->item() != item) return;
    // The cleared entry keeps its serial, so the list stays sorted for later binary searches.
    // Among 4 entries two holes stay; the third triggers the sweep.
    pos->clear();
    if (2 * ++m_holes > m_entries.size()) {
        std::erase_if(m_entries, [](const Entry& e) { return !e.item(); });
        m_holes = 0;
    }
}

// The member bodies are in this .cpp, so these instantiations supply them to code that only
// includes the header.
template class SerialList<SceneObject>;
template class SerialList<Component>;

void Scene::indexObject(SceneObject& o) {
    m_byTag[o.tag()].insert(&o, o.m_serial);
    m_byName[o.name()].insert(&o, o.m_serial);
}

// Looks under the current tag and name, so it must run before either one changes.
void Scene::unindexObject(SceneObject& o) {
    if (auto it = m_byTag.find(o.tag()); it != m_byTag.end()) it->second.remove(&o, o.m_serial);
    if (auto it = m_byName.find(o.name()); it != m_byName.end()) it->second.remove(&o, o.m_serial);
}

// Every type of the component's line but Component itself: the component list answers that one.
void Scene::indexComponent(Component& c) {
    const TypeInfo* root = &typeOf<Component>();
    // A Door derived from Prop is listed under both types, so a lookup for Prop finds its subtypes
    // without testing each component.
    for (const TypeInfo* t = c.m_type; t && t != root; t = t->base) m_byType[t].insert(&c, c.m_serial);
}

void Scene::unindexComponent(Component& c) {
    const TypeInfo* root = &typeOf<Component>();
    for (const TypeInfo* t = c.m_type; t && t != root; t = t->base)
        if (auto it = m_byType.find(t); it != m_byType.end()) it->second.remove(&c, c.m_serial);
}

// Null if no component of this type was ever indexed here; once made, a list stays, even when
// empty.
const SerialList<Component>* Scene::componentsOfType(const TypeInfo& t) const {
    auto it = m_byType.find(&t);
    return it == m_byType.end() ? nullptr : &it->second;
}

}  // namespace eng
