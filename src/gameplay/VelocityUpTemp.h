// The upward push: a level control or event calls JumpFunc to push the avatar up, in the air too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class RigidBody;
}

namespace game {

class VelocityUpTemp final : public eng::Component {
public:
    float jumpForce = 0.f;            // newtons for one physics step (continuous mode); set by the level
    eng::Ref<eng::RigidBody> rigbod;  // body of the object tagged "Player", found on the first frame

    void JumpFunc();

    void onFirstFrame() override;

    static void reflect(eng::Reflector<VelocityUpTemp>& r);
};

}  // namespace game
