// The player's settings, kept in the profile under keys of our own ("Settings.*"); a profile reset
// deletes them with everything else, and the defaults below come back.
#pragma once

namespace game {

struct Settings {
    int musicVolume = 70;    // percent
    int soundVolume = 100;   // percent
    bool leftHanded = false; // the gameplay controls change sides
    int controlSize = 100;   // percent of the gameplay controls' size
    bool vibration = true;   // used only where the platform has a vibration motor

    static constexpr int kMinControlSize = 80;
    static constexpr int kMaxControlSize = 130;

    // The profile's values; a missing key (a new profile, or after a reset) gives the default, a
    // value out of range is clamped.
    static Settings load();
    // Writes every value (clamped) to the profile; committed with the frame.
    void save() const;
    // Sets the audio buses' volumes from these settings.
    void applyAudio() const;
    // Bumped by every save and by a profile reset seen through resetProfile(): layouts re-read.
    static int version();
    // The profile was just reset (every key deleted): the defaults apply from now on.
    static void profileWasReset();

    bool operator==(const Settings&) const = default;
};

}  // namespace game
