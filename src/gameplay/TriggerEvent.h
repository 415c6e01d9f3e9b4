// A scene event on a trigger: when a collider whose object carries triggerTag enters (3D or 2D), the
// bound operations run, for example a finish line calling GameSceneManager.OnGameWin.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class TriggerEvent final : public eng::Component {
public:
    std::string triggerTag = "Player";  // "" accepts any collider
    std::vector<eng::Binding> onEnter;  // called in order
    bool once = true;                   // fire on the first matching entry only

    bool fired() const { return m_fired; }

    void onTriggerEnter(const eng::Contact& contact) override;
    void onTrigger2DEnter(const eng::Contact2D& contact) override;

    static void reflect(eng::Reflector<TriggerEvent>& r);

private:
    void enter(const eng::SceneObject& other);

    bool m_fired = false;
};

}  // namespace game
