// Button actions and look; which pointer presses which button is the UI system's business.
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Keeps a button's shortcut and pressed flag in run-time state and runs its actions. The shortcut
// name is turned into a key at creation, at every enable and in setKey(), so code that assigns the
// key field directly must wait for one of these. click() runs the bound operations before the
// listeners, and currentTint() picks a colour from usable() and the flag that setPressed() stored.
ENG_COMPONENT(Button, Component)

void Button::reflect(Reflector<Button>& r) {
    r.field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("interactable", &Button::interactable)
        .field("held", &Button::held)
        .field("key", &Button::key)
        .field("actOnPress", &Button::actOnPress)
        .field("pausable", &Button::pausable)
        .field("clickOnFocusLoss", &Button::clickOnFocusLoss);
}

void Button::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
    resolveKey();
}

void Button::onEnable() { resolveKey(); }

void Button::setKey(std::string name) {
    key = std::move(name);
    resolveKey();
}

void Button::resolveKey() {
    Key k = key.empty() ? Key::Unknown : keyFromName(key);
    // An unknown name leaves the shortcut at Key::Unknown, as an empty one does, but only the
    // unknown name is logged.
    if (k == Key::Unknown && !key.empty() && m_input->reportedKey != key) {
        m_input->reportedKey = key;  // once per name, not at every enable
        engine().log().error(object().path() + ": Button key \"" + key + "\" is not a key name");
    }
    m_input->shortcut = k;
}

void Button::click() {
    invokeAll(onClick);
    engine().guarded(*this, "clicked", [this] { clicked.raise(); });
}

bool Button::usable() const { return interactable && !(pausable && timeScale() == 0.f); }

Vec4 Button::currentTint() const {
    // Unusable wins over pressed, so a pausable button held at time scale 0 shows the disabled
    // colour.
    if (!usable()) return disabledColor;
    return m_input->pressed ? pressedColor : normalColor;
}

}  // namespace eng
