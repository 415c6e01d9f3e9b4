// Shows an object's health fraction on a slider: it listens for HEALTHCHANGED on the object's handler.
#pragma once

#include <cstdint>

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"

namespace game {

class HealthUi final : public eng::Component {
public:
    eng::Ref<eng::Slider> slider;  // scene data; keeps its own value until the first HEALTHCHANGED

    void onFirstFrame() override;

    static void reflect(eng::Reflector<HealthUi>& r);

private:
    void RecieveMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);
    void UpdateUi(int32_t maxHealth, int32_t curHealth);
};

}  // namespace game
