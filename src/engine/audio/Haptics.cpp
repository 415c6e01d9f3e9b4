// SDL haptic rumble on the first device that offers it.
#include "engine/audio/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace eng {

namespace {

// Searches for a rumble motor on first use and keeps the result in static variables for the rest
// of the run, so both public calls share one answer, a failed search included. Silence must be
// requested before that first call to have an effect here.
SDL_Haptic* motor() {
    static bool looked = false;
    static SDL_Haptic* haptic = nullptr;
    if (looked) return haptic;
    looked = true;
    if (AudioSystem::silentRequested()) return nullptr;  // headless: no devices are touched
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    return haptic;
}

}  // namespace

bool hapticsAvailable() { return motor() != nullptr; }

void vibrate(float seconds, float strength) {
    SDL_Haptic* h = motor();
    // Written as a negated comparison so that a NaN duration is turned away too.
    if (!h || !(seconds > 0.f)) return;
    // 0.25 s becomes 250 ms; 60 s is cut to 5000 ms.
    SDL_HapticRumblePlay(h, std::clamp(strength, 0.f, 1.f), static_cast<Uint32>(std::min(seconds, 5.f) * 1000.f));
}

}  // namespace eng
