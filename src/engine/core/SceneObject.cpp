// Scene objects: transform, hierarchy, activity and components.
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace eng {

namespace {
// Keeps each object's place in the tree, its local transform and its active state, and derives
// world values on demand. A local change takes a new number from this counter and marks the
// subtree stale; the next read of a world value refreshes the ancestors and caches the result.
// Roots need no cache, as their local transform is the world one. Active state is instead pushed
// down the subtree at once. Names and tags are pooled, so objects with equal text share one
// string.
uint64_t g_transformStamp = 0;

// Every name and tag in use, with how many objects carry it. Never destroyed, so objects that
// outlive static destruction still let go of theirs safely.
std::unordered_map<std::string, size_t>& sharedNames() {
    static auto* names = new std::unordered_map<std::string, size_t>();
    return *names;
}
}  // namespace

namespace detail {

SharedName::SharedName(std::string text) {
    auto& names = sharedNames();
    auto it = names.try_emplace(std::move(text), 0).first;
    ++it->second;
    m_entry = &*it;
}

SharedName::~SharedName() {
    // Only the last holder erases the entry: with three objects named Crate the count goes from 3
    // to 2 to 1, and the text stays until the third lets go.
    if (--m_entry->second > 0) return;
    auto& names = sharedNames();
    names.erase(names.find(m_entry->first));
}

void SharedName::assign(std::string text) {
    if (text == m_entry->first) return;
    SharedName next(std::move(text));
    std::swap(m_entry, next.m_entry);  // `next` lets go of the old text
}

}  // namespace detail

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) { m_stamp = ++g_transformStamp; }

SceneObject::~SceneObject() {
    releaseAnchor();
    for (auto& c : m_components) c->releaseAnchor();
    detail::AnchorBlock::drop(m_anchor);
}

const std::shared_ptr<detail::Anchor>& SceneObject::anchor() const {
    // Built on first request. If the object was released before that, the new anchor starts out
    // empty, so a late handle finds no object either.
    if (!m_anchor) {
        m_anchor = detail::AnchorBlock::make();
        m_anchor->anchor.object = m_anchorReleased ? nullptr : const_cast<SceneObject*>(this);
        m_anchor->anchor.marked = m_anchorMarked;
    }
    return m_anchor->self;
}

void SceneObject::markAnchor() {
    m_anchorMarked = true;
    if (m_anchor) m_anchor->anchor.marked = true;
}

void SceneObject::releaseAnchor() {
    m_anchorReleased = true;
    if (m_anchor) m_anchor->anchor.object = nullptr;
}

void SceneObject::setName(std::string name) {
    // Must come before the change: unindexObject searches under the current name, and the entry
    // would otherwise stay listed under the old one. The serial is kept, so the object returns to
    // the same place in creation order.
    if (m_scene) m_scene->unindexObject(*this);
    m_name.assign(std::move(name));
    if (m_scene) m_scene->indexObject(*this);
}

void SceneObject::setTag(std::string tag) {
    if (m_scene) m_scene->unindexObject(*this);
    m_tag.assign(std::move(tag));
    if (m_scene) m_scene->indexObject(*this);
}

std::string SceneObject::path() const {
    // Root first; built in one pass, so a deep object costs its path's length, not the square of it.
    std::vector<const SceneObject*> chain;
    size_t length = 0;
    for (const SceneObject* o = this; o; o = o->m_parent) {
        chain.push_back(o);
        // One extra for each separator: World, Enemy and Gun give 6 + 6 + 4 = 16, enough for the
        // 15 characters of World/Enemy/Gun.
        length += o->name().size() + 1;
    }
    std::string p;
    p.reserve(length);
    for (size_t i = chain.size(); i-- > 0;) {
        p += chain[i]->name();
        if (i) p += '/';
    }
    return p;
}

// ---- activity ----

void SceneObject::setActive(bool on) {
    if (m_activeSelf == on) return;
    bool was = m_activeInHierarchy;
    m_activeSelf = on;
    refreshActive();
    // Under an inactive parent the object's own flag changes but its effective state does not, so
    // no notification goes out.
    if (m_scene && was != m_activeInHierarchy) engine().notifyActiveChanged(*this, was);
}

// Works from the top down: a child reads its parent's m_activeInHierarchy, which must be final by
// then.
void SceneObject::refreshActive() {
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto& c : m_components) c->refreshRunnable();
    for (SceneObject* ch : m_children) ch->refreshActive();
}

void SceneObject::setSurvivesLoad(bool on) {
    // Survival is a property of a whole tree: it is the root that moves into the next scene.
    root().m_survivesLoad = on;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

// ---- transform ----

void SceneObject::touchTransform() {
    m_stamp = ++g_transformStamp;
    markWorldDirty();
}

void SceneObject::markWorldDirty() {
    // A stale object's subtree is stale already, so the walk stops there: moving a parent every
    // frame costs its children one flag each until someone reads their world transform.
    if (m_worldStale) return;
    m_worldStale = true;
    for (SceneObject* ch : m_children) ch->markWorldDirty();
}

void SceneObject::updateWorld() const {
    if (!m_worldStale) return;
    if (!m_parent) {
        m_worldStale = false;  // a root's world is its local transform: nothing to keep
        return;
    }
    m_parent->updateWorld();
    WorldCache& world = extras().world;
    // Multiplied out from this object upwards, as the transform has always been composed.
    Mat4 m = localMatrix();
    Quat q = m_localRotation;
    Vec3 s = m_localScale;
    for (const SceneObject* o = m_parent; o; o = o->m_parent) {
        m = o->localMatrix() * m;
        q = o->m_localRotation * q;
        s *= o->m_localScale;
    }
    world.matrix = m;
    world.rotation = q;
    world.scale = s;
    world.position = Vec3(m_parent->worldMatrix() * Vec4(m_localPosition, 1.f));
    world.stamp = std::max(m_stamp, m_parent->worldStamp());
    m_worldStale = false;
}

uint64_t SceneObject::worldStamp() const {
    if (!m_parent) return m_stamp;
    updateWorld();
    return m_extras->world.stamp;
}

void SceneObject::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    touchTransform();
}
void SceneObject::setLocalRotation(Quat q) {
    m_localRotation = q;
    touchTransform();
}
void SceneObject::setLocalScale(Vec3 s) {
    m_localScale = s;
    touchTransform();
}

Mat4 SceneObject::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), m_localPosition);
    m = m * glm::toMat4(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 SceneObject::worldMatrix() const {
    updateWorld();
    return m_parent ? m_extras->world.matrix : localMatrix();
}

Vec3 SceneObject::position() const {
    if (!m_parent) return m_localPosition;
    updateWorld();
    return m_extras->world.position;
}

Quat SceneObject::rotation() const {
    if (!m_parent) return m_localRotation;
    updateWorld();
    return m_extras->world.rotation;
}

Vec3 SceneObject::lossyScale() const {
    if (!m_parent) return m_localScale;
    updateWorld();
    return m_extras->world.scale;
}

void SceneObject::setPosition(Vec3 p) {
    if (!m_parent) {
        setLocalPosition(p);
        return;
    }
    // Converts into the parent's space: with an unturned parent at x 10 and scale 2, a world x of
    // 16 becomes a local 3.
    setLocalPosition(Vec3(glm::inverse(m_parent->worldMatrix()) * Vec4(p, 1.f)));
}

void SceneObject::setRotation(Quat q) {
    if (!m_parent) {
        setLocalRotation(q);
        return;
    }
    setLocalRotation(glm::normalize(glm::inverse(m_parent->rotation()) * q));
}

void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 SceneObject::eulerAngles() const { return toEulerDeg(rotation()); }
void SceneObject::setEulerAngles(Vec3 degrees) { setRotation(eulerDeg(degrees)); }
Vec3 SceneObject::localEulerAngles() const {
    const EulerMemory last = m_extras && m_extras->hasEuler ? m_extras->euler : EulerMemory{};
    if (m_localRotation == last.rotation) return last.degrees;
    return toEulerDeg(m_localRotation, last.degrees);
}
void SceneObject::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(eulerDeg(degrees));
    const EulerMemory written{toEulerDeg(m_localRotation, degrees), m_localRotation};
    if (!m_extras || !m_extras->hasEuler) {
        // Writing no turn at all (as every copy of an unturned template does) needs none: the
        // object reads zero angles, as its original does (a -0 written reads as 0).
        const EulerMemory none{};
        if (written.degrees == none.degrees && written.rotation == none.rotation) return;
        extras().hasEuler = true;
    }
    m_extras->euler = written;
}

Vec3 SceneObject::forward() const { return rotation() * Vec3(0.f, 0.f, 1.f); }
Vec3 SceneObject::right() const { return rotation() * Vec3(1.f, 0.f, 0.f); }
Vec3 SceneObject::up() const { return rotation() * Vec3(0.f, 1.f, 0.f); }

Vec3 SceneObject::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1.f)); }
Vec3 SceneObject::inverseTransformPoint(Vec3 world) const { return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.f)); }

// ---- hierarchy ----

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    assert(parent != this && (!parent || !parent->isChildOf(*this)) && "setParent would make a cycle");
    assert((!parent || parent->m_scene == m_scene) && "parent must be in the same scene");
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = m_activeInHierarchy;
    if (m_parent) detail::erase(m_parent->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (keepWorld) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1.f);
        m_localScale = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        setRotation(wr);
        setPosition(wp);
    }
    touchTransform();
    refreshActive();
    if (m_scene && wasActive != m_activeInHierarchy) engine().notifyActiveChanged(*this, wasActive);
}

SceneObject* SceneObject::child(int index) const {
    return index >= 0 && index < childCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

int SceneObject::siblingIndex() const {
    if (!m_parent) {
        if (!m_scene) return 0;
        auto roots = m_scene->roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return static_cast<int>(it - roots.begin());
    }
    auto& sib = m_parent->m_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void SceneObject::setSiblingIndex(int index) {
    if (!m_parent) return;  // root order is creation order
    auto& sib = m_parent->m_children;
    detail::erase(sib, this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes one name at a time: for Arm/Hand, the first live child Arm, then Hand below it, without
// going back to try a second Arm. An empty path gives this object, a missing part null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* ch : cur->m_children)
            if (ch->name() == part && !ch->m_destroyed) {
                next = ch;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

// ---- components ----

void SceneObject::attachComponent(std::unique_ptr<Component> c) {
    c->m_object = this;
    if (!c->m_type) {
        const Component& dynamic = *c;  // typeid of a plain reference: clang warns on *c
        c->m_type = TypeRegistry::get().find(typeid(dynamic));
    }
    // A fresh identity: handles to it are made from here on.
    detail::AnchorBlock::drop(c->m_anchor);
    c->m_anchorMarked = false;
    c->m_anchorReleased = false;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    if (m_scene) {
        raw->m_inScene = true;
        raw->m_serial = engine().nextSerial();
        // Needs m_type and m_serial, both set above: it walks the type's bases and files the
        // component by serial.
        m_scene->indexComponent(*raw);
        m_scene->addComponentSlot(*raw);
        m_scene->m_pendingFirstFrame.push_back(raw);
        raw->m_pending = true;
        // During a build the moment waits: instantiateAt dispatches once for the whole copied
        // tree, or leaves it to the loader.
        if (!m_scene->m_building) engine().dispatchCreate({raw});
    }
    raw->refreshRunnable();
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    assert(type.create && "component type cannot be created (abstract or not registered)");
    auto c = type.create();
    c->m_type = &type;
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

Component* SceneObject::addComponentCopy(const Component& source) {
    assert(source.m_type && source.m_type->clone && "component type cannot be copied");
    // The clone has the source's concrete type; attachComponent then resets its anchor state and
    // gives it a serial of its own if the object is in a scene.
    auto c = source.m_type->clone(source);
    c->m_type = source.m_type;
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

}  // namespace eng
