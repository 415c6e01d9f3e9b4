// A control that acts when clicked: pointer down and up on it (the topmost UI under the pointer),
// a tap of its keyboard shortcut, or, for a held button, every frame while a pointer or the key
// holds it. Each pointer (the mouse, every finger) presses on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Reflect.h"
#include "engine/core/RuntimeState.h"

namespace eng {

class Button final : public Component {
public:
    std::vector<Binding> onClick;  // bound operations from scene data, called in order
    Vec4 normalColor{1.f};         // tints an Image on the same object
    Vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // while not interactable
    bool interactable = true;
    bool held = false;  // acts every frame while pressed (the jetpack), not on release
    std::string key;    // keyboard shortcut by Input key name ("space", "g", "escape"); empty: none
    // Acts in the frame the finger goes down instead of on release (gameplay controls: Jump, Flip).
    bool actOnPress = false;
    // Hidden and inert while the time scale is 0 (paused, or the level ended): gameplay controls and
    // their keys. Menu buttons leave it off.
    bool pausable = false;
    // Clicked when the application loses focus, if active and interactable then (the pause control,
    // which is only shown while a level is being played).
    bool clickOnFocusLoss = false;

    // Listeners added by code at run time; called after onClick. Not copied with templates (an
    // Event's copy starts empty).
    Event clicked;

    void onCreate() override;
    void onEnable() override;

    void addListener(std::function<void()> listener) { clicked.subscribe(std::move(listener)); }
    // Acts once: the bound operations, then the listeners (what a click does).
    void click();

    // Changes the shortcut at run time (the key name is resolved here, not every frame).
    void setKey(std::string name);
    Key shortcut() const { return m_input->shortcut; }

    // Interactable, and not a pausable control while the game stands still.
    bool usable() const;

    // Held down by a pointer or the shortcut during the last input pass.
    bool isPressed() const { return m_input->pressed; }
    // The colour a sibling Image is multiplied by.
    Vec4 currentTint() const;

    // The UI system's view of the press (set once per frame).
    void setPressed(bool on) { m_input->pressed = on; }

    static void reflect(Reflector<Button>& r);

private:
    struct InputState {
        Key shortcut = Key::Unknown;
        bool pressed = false;
        std::string reportedKey;  // a bad key name already logged
    };
    void resolveKey();
    RuntimeState<InputState> m_input;
};

}  // namespace eng
