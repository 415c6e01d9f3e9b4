// Trigger-driven scene events.
#include "gameplay/TriggerEvent.h"

#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// 3D and 2D trigger entries share one path, which filters by tag and then runs the onEnter list.
ENG_COMPONENT(TriggerEvent, eng::Component)

void TriggerEvent::reflect(Reflector<TriggerEvent>& r) {
    r.field("triggerTag", &TriggerEvent::triggerTag).field("onEnter", &TriggerEvent::onEnter).field("once", &TriggerEvent::once);
}

void TriggerEvent::onTriggerEnter(const Contact& contact) { enter(*contact.object); }

void TriggerEvent::onTrigger2DEnter(const Contact2D& contact) { enter(*contact.object); }

void TriggerEvent::enter(const SceneObject& other) {
    if (once && m_fired) return;
    if (!triggerTag.empty() && !other.compareTag(triggerTag)) return;
    // Set before the calls, so an entry they cause cannot fire a once trigger again; entries with
    // the wrong tag never use it up.
    m_fired = true;
    invokeAll(onEnter);
}

}  // namespace game
