// Shows and sounds every hit an object takes: a puff on it and a sound for each DAMAGED of positive damage.
#pragma once

#include <string>

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class HitFeedback final : public eng::Component {
public:
    eng::TemplateRef hitEffect;
    std::string hitSound;

    void onFirstFrame() override;

    static void reflect(eng::Reflector<HitFeedback>& r);

private:
    void onMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);
};

}  // namespace game
