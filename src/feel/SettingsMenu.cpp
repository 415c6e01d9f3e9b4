// Settings panel: every change is written to the profile at once and heard or seen at once.
#include "feel/SettingsMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace game {

using namespace eng;

// Runs the settings panel on m_settings, a copy of what the profile holds. Buttons edit a copy of
// it and pass that to change, while onFrame polls the sliders and calls change when a rounded
// value differs. change saves, reads back, applies the audio and redraws through show. Sliders are
// both input and output here, so whenever m_settings is replaced, show has to run before the next
// poll.
ENG_COMPONENT(SettingsMenu, eng::Component)

void SettingsMenu::reflect(Reflector<SettingsMenu>& r) {
    r.field("panel", &SettingsMenu::panel)
        .field("musicSlider", &SettingsMenu::musicSlider)
        .field("soundSlider", &SettingsMenu::soundSlider)
        .field("leftHandedLabel", &SettingsMenu::leftHandedLabel)
        .field("controlSizeLabel", &SettingsMenu::controlSizeLabel)
        .field("vibrationRow", &SettingsMenu::vibrationRow)
        .field("vibrationLabel", &SettingsMenu::vibrationLabel)
        .field("resetConfirm", &SettingsMenu::resetConfirm)
        .field("controlSizeStep", &SettingsMenu::controlSizeStep)
        .op("Open", &SettingsMenu::Open)
        .op("Close", &SettingsMenu::Close)
        .op("ToggleLeftHanded", &SettingsMenu::ToggleLeftHanded)
        .op("ControlSmaller", &SettingsMenu::ControlSmaller)
        .op("ControlBigger", &SettingsMenu::ControlBigger)
        .op("ToggleVibration", &SettingsMenu::ToggleVibration)
        .op("AskReset", &SettingsMenu::AskReset)
        .op("CancelReset", &SettingsMenu::CancelReset)
        .op("ProfileWasReset", &SettingsMenu::ProfileWasReset);
}

void SettingsMenu::onFirstFrame() {
    m_settings = Settings::load();
    m_settings.applyAudio();
    if (vibrationRow) vibrationRow->setActive(hapticsAvailable());
    if (panel) panel->setActive(false);
    if (resetConfirm) resetConfirm->setActive(false);
    show();
}

void SettingsMenu::onFrame() {
    if (!panel || !panel->activeInHierarchy()) return;
    // The sliders are dragged by the UI; their values become settings as they move.
    Settings s = m_settings;
    // Rounding filters out tiny drags: 70.4 gives 70, equal to the current value, so nothing is
    // saved, while 70.6 gives 71 and goes through change. Without a slider the current value
    // stands.
    if (musicSlider) s.musicVolume = static_cast<int>(std::lround(musicSlider->value));
    if (soundSlider) s.soundVolume = static_cast<int>(std::lround(soundSlider->value));
    if (!(s == m_settings)) change(s);
}

void SettingsMenu::change(Settings s) {
    m_settings = s;
    m_settings.save();
    m_settings = Settings::load();  // clamped as stored
    m_settings.applyAudio();
    show();
}

// Setting the sliders also snaps them to whole percents, so the next poll in onFrame reads the
// same numbers back and sees no change.
void SettingsMenu::show() {
    if (musicSlider) musicSlider->setValue(static_cast<float>(m_settings.musicVolume));
    if (soundSlider) soundSlider->setValue(static_cast<float>(m_settings.soundVolume));
    if (leftHandedLabel) leftHandedLabel->setText(m_settings.leftHanded ? "Left-handed: on" : "Left-handed: off");
    if (controlSizeLabel) controlSizeLabel->setText("Controls " + std::to_string(m_settings.controlSize) + "%");
    if (vibrationLabel) vibrationLabel->setText(m_settings.vibration ? "Vibration: on" : "Vibration: off");
}

void SettingsMenu::Open() {
    // Reads again because the profile may have changed since this panel last looked. The sliders
    // are set before the panel becomes active, or onFrame could take their old positions for a
    // drag and save them over the newer values.
    m_settings = Settings::load();
    show();
    if (panel) panel->setActive(true);
}

void SettingsMenu::Close() {
    if (panel) panel->setActive(false);
}

void SettingsMenu::ToggleLeftHanded() {
    Settings s = m_settings;
    s.leftHanded = !s.leftHanded;
    change(s);
}

void SettingsMenu::ControlSmaller() {
    Settings s = m_settings;
    // A step past the bound stops on it: 85 less 10 gives 80, not 75.
    s.controlSize = std::max(Settings::kMinControlSize, s.controlSize - controlSizeStep);
    change(s);
}

void SettingsMenu::ControlBigger() {
    Settings s = m_settings;
    s.controlSize = std::min(Settings::kMaxControlSize, s.controlSize + controlSizeStep);
    change(s);
}

void SettingsMenu::ToggleVibration() {
    Settings s = m_settings;
    s.vibration = !s.vibration;
    change(s);
    // Tested after change, so it is the new state: switching on buzzes, switching off stays still.
    if (m_settings.vibration) vibrate(0.08f);  // what it feels like
}

void SettingsMenu::AskReset() {
    if (resetConfirm) resetConfirm->setActive(true);
}

void SettingsMenu::CancelReset() {
    if (resetConfirm) resetConfirm->setActive(false);
}

void SettingsMenu::ProfileWasReset() {
    Settings::profileWasReset();
    m_settings = Settings::load();
    // Puts the sliders on the defaults. Left where they were, they would look like a drag to
    // onFrame, which would write the old volumes back into the fresh profile.
    show();
    if (resetConfirm) resetConfirm->setActive(false);
}

}  // namespace game
