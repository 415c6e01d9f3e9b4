// The health bar of one object.
#include "combat/HealthUi.h"

#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

ENG_COMPONENT(HealthUi, eng::Component)

void HealthUi::reflect(Reflector<HealthUi>& r) { r.field("slider", &HealthUi::slider); }

void HealthUi::onFirstFrame() {
    if (auto* h = getComponent<MessageHandler>()) h->RegisterDelegate(MessageDelegate::bind<HealthUi, &HealthUi::RecieveMessage>(*this));
}

void HealthUi::RecieveMessage(MessageType msgType, SceneObject*, const MessageData* msgData) {
    if (msgType != MessageType::HEALTHCHANGED) return;
    if (auto* h = dynamic_cast<const HealthData*>(msgData)) UpdateUi(h->maxHealth, h->curHealth);
}

void HealthUi::UpdateUi(int32_t maxHealth, int32_t curHealth) {
    // No health to have: the bar shows empty rather than a fraction of nothing.
    if (maxHealth == 0) {
        slider->setValue(0.f);
        return;
    }
    slider->setValue((1.f / static_cast<float>(maxHealth)) * static_cast<float>(curHealth));
}

}  // namespace game
