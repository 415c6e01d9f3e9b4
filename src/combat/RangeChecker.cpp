// The turret's candidate list.
#include "combat/RangeChecker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

using namespace eng;

// Keeps the list of tagged objects inside this object's trigger, changed only by trigger events.
// An enter appends and a leave takes one entry out, both after clearing entries whose object has
// gone. Readers between events must therefore expect dead entries.
ENG_COMPONENT(RangeChecker, eng::Component)

void RangeChecker::reflect(Reflector<RangeChecker>& r) { r.field("tags", &RangeChecker::tags); }

bool RangeChecker::InRange(SceneObject* go) const {
    return go && std::any_of(m_targets.begin(), m_targets.end(), [go](const Ref<SceneObject>& t) { return t.get() == go; });
}

// Only the range trigger counts: a solid collider of the turret touching someone's trigger does not.
bool RangeChecker::throughOwnTrigger(const Contact& contact) {
    auto* own = dynamic_cast<Collider*>(contact.ownCollider);
    return own && own->isTrigger;
}

void RangeChecker::dropGone() {
    // The empty test comes first, since an empty reference has no object to ask.
    std::erase_if(m_targets, [](const Ref<SceneObject>& t) { return !t || t->isDestroyed(); });
}

void RangeChecker::onTriggerEnter(const Contact& contact) {
    if (!throughOwnTrigger(contact)) return;
    dropGone();
    SceneObject& other = *contact.object;
    for (const std::string& tag : tags)
        if (other.compareTag(tag)) {
            m_targets.push_back(other.ref());
            // Stops at the first matching tag, so an object matching two listed tags gets one
            // entry per entering collider.
            return;
        }
}

void RangeChecker::onTriggerLeave(const Contact& contact) {
    if (!throughOwnTrigger(contact)) return;
    dropGone();
    auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](const Ref<SceneObject>& t) { return t.get() == contact.object; });
    // Erases a single entry: an object with two colliders inside stays a candidate until the
    // second one leaves.
    if (it != m_targets.end()) m_targets.erase(it);
}

}  // namespace game
