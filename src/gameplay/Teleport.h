// A teleport: the avatar entering its 3D or 2D trigger is moved to the level's exit (tag "CheckP").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class Teleport final : public eng::Component {
public:
    eng::Ref<eng::SceneObject> playerTransform;  // the object tagged "Player", found on the first frame
    eng::Ref<eng::SceneObject> TeleportExit;     // the object tagged "CheckP", found on the first frame

    void onFirstFrame() override;
    void onTriggerEnter(const eng::Contact& contact) override;
    void onTrigger2DEnter(const eng::Contact2D& contact) override;

    static void reflect(eng::Reflector<Teleport>& r);

private:
    void send(const eng::SceneObject& other, const char* logLine);
};

}  // namespace game
