// Settings in the profile and their effect on the audio buses.
#include "feel/Settings.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace game {

namespace {
// Reads and writes the player's options as integers in the profile, and turns the two volumes into
// bus levels. Numbers are clamped both on load and on save, so callers get usable ones whatever
// was stored. Saving leaves the audio alone: a caller that wants a change heard calls applyAudio
// as well. g_version goes up on a save or a reset, so a reader can compare it with the last number
// it saw.
constexpr const char* kMusic = "Settings.MusicVolume";
constexpr const char* kSound = "Settings.SoundVolume";
constexpr const char* kLeftHanded = "Settings.LeftHanded";
constexpr const char* kControlSize = "Settings.ControlSize";
constexpr const char* kVibration = "Settings.Vibration";
int g_version = 0;
eng::StaticResetRegistrar s_reset([] { g_version = 0; });

// With bounds 80 and 130, a stored 150 comes back as 130. The fallback is returned without
// clamping.
int read(const char* key, int fallback, int lo, int hi) {
    auto& p = eng::preferences();
    return p.hasKey(key) ? std::clamp(p.getInt(key), lo, hi) : fallback;
}
}  // namespace

Settings Settings::load() {
    Settings d;
    Settings s;
    s.musicVolume = read(kMusic, d.musicVolume, 0, 100);
    s.soundVolume = read(kSound, d.soundVolume, 0, 100);
    s.leftHanded = read(kLeftHanded, d.leftHanded ? 1 : 0, 0, 1) != 0;
    s.controlSize = read(kControlSize, d.controlSize, kMinControlSize, kMaxControlSize);
    s.vibration = read(kVibration, d.vibration ? 1 : 0, 0, 1) != 0;
    return s;
}

void Settings::save() const {
    auto& p = eng::preferences();
    p.setInt(kMusic, std::clamp(musicVolume, 0, 100));
    p.setInt(kSound, std::clamp(soundVolume, 0, 100));
    p.setInt(kLeftHanded, leftHanded ? 1 : 0);
    p.setInt(kControlSize, std::clamp(controlSize, kMinControlSize, kMaxControlSize));
    p.setInt(kVibration, vibration ? 1 : 0);
    ++g_version;
}

void Settings::applyAudio() const {
    auto& audio = eng::engine().getOrAddSystem<eng::AudioSystem>();
    audio.setBusVolume(eng::AudioBus::Music, static_cast<float>(musicVolume) / 100.f);
    audio.setBusVolume(eng::AudioBus::Effects, static_cast<float>(soundVolume) / 100.f);
}

int Settings::version() { return g_version; }

void Settings::profileWasReset() {
    ++g_version;
    // With the keys gone, load gives the defaults, so the buses go back to 0.7 and 1.
    load().applyAudio();
}

}  // namespace game
