// First-time hints.
#include "gameplay/FirstTimeHint.h"

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Shows a notice through the level manager on the avatar's first entry and marks it in the
// profile, so later entries return early.
ENG_COMPONENT(FirstTimeHint, eng::Component)

void FirstTimeHint::reflect(Reflector<FirstTimeHint>& r) {
    r.field("hintKey", &FirstTimeHint::hintKey).field("text", &FirstTimeHint::text).field("seconds", &FirstTimeHint::seconds);
}

void FirstTimeHint::onTriggerEnter(const Contact& contact) {
    if (!contact.object->compareTag("Player") || hintKey.empty()) return;
    std::string key = profileKey(hintKey);
    if (preferences().hasKey(key)) return;
    auto gsm = componentWithTag<GameSceneManager>("GM");
    if (!gsm) return;
    // Marked only once a manager has been found; a level without one leaves the hint unspent for
    // another place with the same key.
    preferences().setInt(key, 1);
    gsm->ShowNotice(text, seconds);
}

}  // namespace game
