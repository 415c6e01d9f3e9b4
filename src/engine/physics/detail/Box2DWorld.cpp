// 2D trigger contacts on Box2D.
#include "engine/physics/detail/Box2DWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/detail/ContactDelivery.h"

namespace eng::detail {

namespace {

// Mirrors 2D colliders as Box2D sensor bodies and turns their overlaps into trigger enter and stay
// events. A physics step needs sync(), step() and deliver() in that order: the mirrors are brought
// up to date, Box2D finds the overlaps, and the touching pairs are compared with those already
// known. Fixtures and tracked pairs hold raw proxy pointers, so a removed proxy stays allocated
// until the next comparison is done.
constexpr float kMinExtent = 1e-3f;  // Box2D needs shapes with some size (units)

Collider2DProxy* proxyOf(b2Fixture* f) { return reinterpret_cast<Collider2DProxy*>(f->GetUserData().pointer); }

// Asked again before each callback, because an earlier callback may have disabled or removed
// either side.
bool sideAlive(const Collider2DProxy& p) { return p.alive && p.collider->isActiveAndEnabled(); }

void tell(ContactEvent e, const Collider2DProxy& own, const Collider2DProxy& other) {
    Contact2D c;
    c.collider = other.collider;
    c.object = other.object;
    c.ownCollider = own.collider;
    tellObject2D(*own.object, e, c);
}

}  // namespace

bool Box2DWorld::Filter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Fixtures that pass the object test still go through Box2D's own filter.
    return proxyOf(a)->object != proxyOf(b)->object && b2ContactFilter::ShouldCollide(a, b);
}

Box2DWorld::Box2DWorld() : m_world(b2Vec2(0.f, 0.f)) { m_world.SetContactFilter(&m_filter); }

// The components are gone before the engine's services (see BulletWorld): touch none of them.
Box2DWorld::~Box2DWorld() = default;

void Box2DWorld::addCollider(Collider2D& c) {
    if (c.m_link.proxy) return;
    auto p = std::make_unique<Collider2DProxy>();
    p->collider = &c;
    p->object = &c.object();
    // No body is made here; `built` is still false, so the next sync() creates it.
    p->id = m_nextId++;
    p->index = m_colliders.size();
    c.m_link.proxy = p.get();
    m_colliders.push_back(std::move(p));
}

void Box2DWorld::removeCollider(Collider2D& c) {
    if (c.m_link.proxy) kill(*c.m_link.proxy);
}

void Box2DWorld::kill(Collider2DProxy& p) {
    p.alive = false;
    p.collider->m_link.proxy = nullptr;
    if (p.body) m_world.DestroyBody(p.body);
    p.body = nullptr;
    // Swap and pop keeps the list dense: removing index 0 of three moves the last proxy to slot 0,
    // and its stored index must follow. The removed proxy moves to m_dead because tracked pairs
    // may still point to it.
    size_t i = p.index;
    std::swap(m_colliders[i], m_colliders.back());
    m_colliders[i]->index = i;
    m_dead.push_back(std::move(m_colliders.back()));
    m_colliders.pop_back();
}

void Box2DWorld::sync() {
    for (size_t i = 0; i < m_colliders.size();) {
        Collider2DProxy& p = *m_colliders[i];
        if (!p.collider->isActiveAndEnabled()) {
            kill(p);
            // kill() has moved the last proxy into slot i, so i must not advance or that one would
            // be skipped.
            continue;
        }
        ++i;
        const Collider2DShape s = p.collider->shapeDesc();
        const uint64_t stamp = p.object->worldStamp();
        bool changed = !p.built || s != p.shape || p.collider->isTrigger != p.trigger;
        // The world scale is read only when the object's stamp has moved, which spares objects
        // that stayed still.
        if (!changed && stamp != p.stamp) {
            Vec3 ws = p.object->lossyScale();
            changed = Vec2(ws.x, ws.y) != p.scale;
        }
        if (changed) rebuild(p);
        // A rebuilt body starts at the origin, so it has to be placed even when the stamp is
        // unchanged.
        if (stamp != p.stamp || changed) place(p);
        p.stamp = stamp;
    }
}

void Box2DWorld::rebuild(Collider2DProxy& p) {
    if (p.body) m_world.DestroyBody(p.body);
    p.shape = p.collider->shapeDesc();
    p.trigger = p.collider->isTrigger;
    const Vec3 ws = p.object->lossyScale();
    p.scale = Vec2(ws.x, ws.y);
    p.built = true;

    b2BodyDef def;
    // Box2D makes no contact between two bodies when neither is dynamic, so static or kinematic
    // mirrors would never meet.
    def.type = b2_dynamicBody;
    def.gravityScale = 0.f;
    def.fixedRotation = true;
    def.allowSleep = false;  // a sleeping pair is never updated, and mirrors never move by themselves
    def.userData.pointer = reinterpret_cast<uintptr_t>(&p);
    p.body = m_world.CreateBody(&def);

    // Sizes use the absolute scale but the offset keeps its sign. With scale (-2, 1), a unit box
    // at offset (0.5, 0) gets half extents (1, 0.5) and offset (-1, 0).
    const Vec2 k = glm::abs(p.scale);
    const Vec2 offset = p.shape.offset * p.scale;
    b2FixtureDef fix;
    // Every fixture is a sensor: mirrors must not push each other, and which pairs count is ours to say.
    fix.isSensor = true;
    fix.density = 1.f;
    fix.userData.pointer = reinterpret_cast<uintptr_t>(&p);
    if (p.shape.kind == Collider2DShape::Kind::Circle) {
        b2CircleShape circle;
        circle.m_p.Set(offset.x, offset.y);
        // A circle cannot become an ellipse, so the larger axis counts: radius 0.5 under scale (2,
        // 3) gives 1.5.
        circle.m_radius = std::max(std::abs(p.shape.radius) * std::max(k.x, k.y), kMinExtent);
        fix.shape = &circle;
        p.body->CreateFixture(&fix);
    } else {
        b2PolygonShape box;
        Vec2 half = glm::max(glm::abs(p.shape.size) * k * 0.5f, Vec2(kMinExtent));
        box.SetAsBox(half.x, half.y, b2Vec2(offset.x, offset.y), 0.f);
        fix.shape = &box;
        p.body->CreateFixture(&fix);
    }
}

void Box2DWorld::place(Collider2DProxy& p) {
    const Vec3 pos = p.object->position();
    const Vec3 right = p.object->right();
    // The angle about z comes from where the object's right axis points in the xy plane: (0, 1)
    // gives a quarter turn.
    p.body->SetTransform(b2Vec2(pos.x, pos.y), std::atan2(right.y, right.x));
}

void Box2DWorld::step(float h) {
    if (m_colliders.empty()) return;
    // Sensors produce no collision response, so a single solver iteration of each kind is enough.
    m_world.Step(h, 1, 1);
}

void Box2DWorld::deliver() {
    m_pairs.beginStep();
    for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2DProxy* a = proxyOf(c->GetFixtureA());
        Collider2DProxy* b = proxyOf(c->GetFixtureB());
        // Two solid 2D colliders report nothing: only 2D trigger events exist.
        if (a->trigger || b->trigger) m_pairs.add(a, b, true);
    }
    // Must run before m_dead is cleared, since the old pairs may still refer to proxies held
    // there.
    m_pairs.diff();
    m_dead.clear();
    using Pair = PairTracker<Collider2DProxy>::Pair;
    auto live = [](const Pair& p) { return sideAlive(*p.a) && sideAlive(*p.b); };
    auto tellBoth = [](ContactEvent e, const Pair& p) {
        if (sideAlive(*p.a)) tell(e, *p.a, *p.b);
        if (sideAlive(*p.b)) tell(e, *p.b, *p.a);
    };
    for (size_t i : m_pairs.enters()) {
        Pair& p = m_pairs.pairs()[i];
        // A pair skipped here is not marked as entered.
        if (!live(p)) continue;
        p.entered = true;
        tellBoth(ContactEvent::Trigger2DEnter, p);
    }
    // Sorting a copy of the indices gives the callbacks a fixed order and leaves the tracker's own
    // list as it is.
    m_stayOrder.assign(m_pairs.stays().begin(), m_pairs.stays().end());
    m_pairs.sortByKey(m_stayOrder);
    for (size_t i : m_stayOrder) {
        const Pair& p = m_pairs.pairs()[i];
        // Checked once more, as an enter or an earlier stay callback may have switched a side off.
        if (live(p)) tellBoth(ContactEvent::Trigger2DStay, p);
    }
}

}  // namespace eng::detail
