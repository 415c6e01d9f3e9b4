// A health bar over an enemy, drawn in the world: hidden while the enemy is unhurt, a dark band with a
// coloured fill for the health left once it has been hit.
#pragma once

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"

namespace game {

class WorldHealthBar final : public eng::Component {
public:
    eng::Ref<eng::LineRenderer> back;  // the full-length band
    eng::Ref<eng::LineRenderer> fill;  // the health left, drawn in front of it
    eng::Vec3 offset{0.f, 1.3f, 0.f};  // from the object's position to the bar's middle, world units
    float length = 1.4f;               // units, at full health

    void onFirstFrame() override;
    void onFrame() override;
    float fraction() const { return m_fraction; }

    static void reflect(eng::Reflector<WorldHealthBar>& r);

private:
    void onMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);
    void show(bool on);

    float m_fraction = 1.f;
};

}  // namespace game
