// The settings panel, in the main menu and in a level's pause menu: music and sound volume sliders
// (heard at once), left-handed controls, control size, vibration (only where the platform has a
// motor), and in the main menu the profile reset behind a confirmation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "feel/Settings.h"

namespace eng {
class Label;
class Slider;
}  // namespace eng

namespace game {

class SettingsMenu final : public eng::Component {
public:
    eng::Ref<eng::SceneObject> panel;          // shown by Open, hidden by Close
    eng::Ref<eng::Slider> musicSlider;         // 0..100
    eng::Ref<eng::Slider> soundSlider;         // 0..100
    eng::Ref<eng::Label> leftHandedLabel;      // the toggle's caption
    eng::Ref<eng::Label> controlSizeLabel;     // "Controls 100%"
    eng::Ref<eng::SceneObject> vibrationRow;   // hidden without a vibration motor
    eng::Ref<eng::Label> vibrationLabel;
    eng::Ref<eng::SceneObject> resetConfirm;   // "Reset profile?" panel (main menu only)
    int controlSizeStep = 10;                  // percent per press

    // --- bound to the panel's controls ---
    void Open();
    void Close();
    void ToggleLeftHanded();
    void ControlSmaller();
    void ControlBigger();
    void ToggleVibration();
    void AskReset();
    void CancelReset();
    // Bound after GameManager.ResetValues on the confirmation's button: the defaults apply again.
    void ProfileWasReset();

    void onFirstFrame() override;
    void onFrame() override;

    const Settings& current() const { return m_settings; }

    static void reflect(eng::Reflector<SettingsMenu>& r);

private:
    void change(Settings s);
    void show();  // sliders and captions from m_settings

    Settings m_settings;
};

}  // namespace game
