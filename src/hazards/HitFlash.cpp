// A hazard's hit, made visible and audible.
#include "hazards/HitFlash.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace game {

using namespace eng;

// Counts each entry of the tagged avatar into the trigger and answers it with an optional effect
// and sound; it changes nothing on the avatar.
ENG_COMPONENT(HitFlash, eng::Component)

void HitFlash::reflect(Reflector<HitFlash>& r) { r.field("flash", &HitFlash::flash); }

void HitFlash::onTriggerEnter(const Contact& contact) {
    const SceneObject& other = *contact.object;
    if (!other.compareTag("Player")) return;
    ++m_hits;
    // Identity rotation: the effect ignores which way the avatar faces.
    if (flash) instantiate(*flash, other.position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (auto* sound = getComponent<AudioSource>()) sound->play();
}

}  // namespace game
