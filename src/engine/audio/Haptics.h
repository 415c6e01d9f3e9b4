// Vibration where the device has a motor (a phone, a rumble pad), through SDL's haptic rumble.
// Headless runs and machines without one have none: a request then does nothing.
#pragma once

namespace eng {

// True when a rumble motor was found (looked for once, on first use; never in silent runs).
bool hapticsAvailable();
// Rumbles for `seconds` of real time at strength 0..1; nothing without a motor.
void vibrate(float seconds, float strength = 0.6f);

}  // namespace eng
