// Places a level's gameplay controls by the player's settings: mirrored to the other side for the
// left-handed, and scaled by the control size (captions fill their control).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class ControlLayout final : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> controls;  // as laid out for the right hand at 100%

    void onFirstFrame() override;
    void onFrame() override;  // re-applies when the settings changed (an int compare otherwise)

    static void reflect(eng::Reflector<ControlLayout>& r);

private:
    struct Placed {
        eng::Ref<eng::SceneObject> control;
        eng::Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    void apply();

    std::vector<Placed> m_placed;
    int m_version = -1;
};

}  // namespace game
