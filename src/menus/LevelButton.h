// One level on the level selection: its stars, best time and lock, and the click that starts it from
// its beginning (a locked level does not start).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class Label;
}

namespace game {

class LevelButton final : public eng::Component {
public:
    std::string levelName;                // the scene it starts
    eng::Ref<eng::Label> starsText;       // "★★☆"
    eng::Ref<eng::Label> bestText;        // "Best 0:45.2", or "Not won yet"
    eng::Ref<eng::SceneObject> lockSign;  // shown while the level is locked

    bool unlocked() const { return m_unlocked; }

    // Bound to the button: starts the level from its beginning, unless it is locked.
    void Play();

    void onFirstFrame() override;

    static void reflect(eng::Reflector<LevelButton>& r);

private:
    bool m_unlocked = false;
};

}  // namespace game
