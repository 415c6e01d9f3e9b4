// Hands contact events to the components of an object. Library-free.
#pragma once

#include "engine/core/Contact.h"

namespace eng {
class SceneObject;
class Component;
}  // namespace eng

namespace eng::detail {

enum class ContactEvent { TriggerEnter, TriggerStay, TriggerLeave, CollisionEnter, Trigger2DEnter, Trigger2DStay };

// One side of a contact as its partner is told about it.
struct ContactSide {
    Component* collider = nullptr;
    SceneObject* object = nullptr;      // the collider's own object
    SceneObject* bodyObject = nullptr;  // the object of the collider's body, or `object`
};

// Tells `receiver` that it touches `other` through `own`: the components of own's object, then
// (for a collider on a child of a body) those of the body's object. Inactive or destroyed objects
// and disabled components are skipped; components added by a callback are not called this time.
void tellSide(ContactEvent e, const ContactSide& own, const ContactSide& other);

// Whether a stay through `own` would reach any component (one whose class handles stays).
bool hearsStay(const ContactSide& own);

void tellObject(SceneObject& receiver, ContactEvent e, const Contact& c);
void tellObject2D(SceneObject& receiver, ContactEvent e, const Contact2D& c);

}  // namespace eng::detail
