// Contact events to components, in the components' order on their object.
#include "engine/physics/detail/ContactDelivery.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng::detail {

namespace {

bool canReceive(const SceneObject& o) { return !o.isDestroyed() && o.activeInHierarchy(); }

template <class Fn>
void forEachLiveComponent(SceneObject& o, Fn&& fn) {
    // A callback may add components (appended) but frees none before the frame's destruction
    // point, so indexing up to the count at the start is safe.
    const size_t n = o.components().size();
    // The list is indexed afresh each turn because an append may move its storage. With 3
    // components at the start, one added by the first callback sits at index 3 and is not reached.
    for (size_t i = 0; i < n && i < o.components().size(); ++i) {
        // Asked again before each component: a callback may destroy or deactivate the receiver,
        // and the rest then hear nothing.
        if (!canReceive(o)) return;
        Component* c = o.components()[i].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

void tellObject(SceneObject& receiver, ContactEvent e, const Contact& c) {
    if (!canReceive(receiver)) return;
    forEachLiveComponent(receiver, [&](Component& comp) {
        switch (e) {
            case ContactEvent::TriggerEnter: engine().guarded(comp, "onTriggerEnter", [&] { comp.onTriggerEnter(c); }); break;
            case ContactEvent::TriggerStay:
                // The same question objectHearsStay asks, so the two must change together or stays
                // get filtered differently from how they are delivered.
                if (comp.hearsTriggerStay()) engine().guarded(comp, "onTriggerStay", [&] { comp.onTriggerStay(c); });
                break;
            case ContactEvent::TriggerLeave: engine().guarded(comp, "onTriggerLeave", [&] { comp.onTriggerLeave(c); }); break;
            case ContactEvent::CollisionEnter:
                engine().guarded(comp, "onCollisionEnter", [&] { comp.onCollisionEnter(c); });
                break;
            // The 2D events end here without a call; they go through tellObject2D.
            default: break;
        }
    });
}

void tellObject2D(SceneObject& receiver, ContactEvent e, const Contact2D& c) {
    if (!canReceive(receiver)) return;
    forEachLiveComponent(receiver, [&](Component& comp) {
        if (e == ContactEvent::Trigger2DEnter) engine().guarded(comp, "onTrigger2DEnter", [&] { comp.onTrigger2DEnter(c); });
        else if (e == ContactEvent::Trigger2DStay) engine().guarded(comp, "onTrigger2DStay", [&] { comp.onTrigger2DStay(c); });
    });
}

namespace {
bool objectHearsStay(const SceneObject& o) {
    if (!canReceive(o)) return false;
    for (const auto& c : o.components())
        if (c->hearsTriggerStay() && c->isActiveAndEnabled()) return true;
    return false;
}
}  // namespace

// Looks at the same objects as tellSide, own object first, then a differing body object.
// `own.object` must not be null.
bool hearsStay(const ContactSide& own) {
    if (objectHearsStay(*own.object)) return true;
    return own.bodyObject && own.bodyObject != own.object && objectHearsStay(*own.bodyObject);
}

void tellSide(ContactEvent e, const ContactSide& own, const ContactSide& other) {
    Contact c;
    c.collider = other.collider;
    c.object = other.object;
    // Without a body object the collider's own object stands in, so receivers can read `body` as
    // they read `object`.
    c.body = other.bodyObject ? other.bodyObject : other.object;
    c.ownCollider = own.collider;
    tellObject(*own.object, e, c);
    // A collider on the body's own object has both pointers equal; without the comparison its
    // components would hear the event twice.
    if (own.bodyObject && own.bodyObject != own.object) tellObject(*own.bodyObject, e, c);
}

}  // namespace eng::detail
