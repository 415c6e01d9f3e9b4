// A short hint where a level introduces something new, shown the first time the avatar enters this
// trigger and never again for the same profile (remembered under "Hint_<hintKey>").
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class FirstTimeHint final : public eng::Component {
public:
    std::string hintKey;   // names the hint in the profile; hints with the same key show once in all
    std::string text;      // what the notice label says
    float seconds = 4.f;   // how long it shows, in game time

    // The profile key that remembers the hint was shown.
    static std::string profileKey(const std::string& hintKey) { return "Hint_" + hintKey; }

    void onTriggerEnter(const eng::Contact& contact) override;

    static void reflect(eng::Reflector<FirstTimeHint>& r);
};

}  // namespace game
