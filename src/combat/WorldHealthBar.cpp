// The bar over a hurt enemy.
#include "combat/WorldHealthBar.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Turns health messages into a bar drawn with two line renderers. onMessage stores the fraction
// left and shows or hides the lines; onFrame then places them again each frame so that they follow
// the object.
ENG_COMPONENT(WorldHealthBar, eng::Component)

void WorldHealthBar::reflect(Reflector<WorldHealthBar>& r) {
    r.field("back", &WorldHealthBar::back)
        .field("fill", &WorldHealthBar::fill)
        .field("offset", &WorldHealthBar::offset)
        .field("length", &WorldHealthBar::length);
}

void WorldHealthBar::onFirstFrame() {
    show(false);
    // Without a MessageHandler on this object no message arrives and the bar stays hidden.
    if (auto* h = getComponent<MessageHandler>()) h->RegisterDelegate(MessageDelegate::bind<WorldHealthBar, &WorldHealthBar::onMessage>(*this));
}

void WorldHealthBar::show(bool on) {
    if (back) back->setEnabled(on);
    if (fill) fill->setEnabled(on);
}

void WorldHealthBar::onMessage(MessageType msgType, SceneObject*, const MessageData* msgData) {
    // The cast gives null for missing data or data of another kind, and the message is then
    // ignored.
    auto* h = dynamic_cast<const HealthData*>(msgData);
    if (msgType != MessageType::HEALTHCHANGED || !h) return;
    // Health 30 of 40 gives 0.75, so a bar of length 1.4 gets a fill of 1.05. A maximum of zero or
    // less counts as empty, which also avoids dividing by zero.
    m_fraction = h->maxHealth > 0 ? std::clamp(static_cast<float>(h->curHealth) / static_cast<float>(h->maxHealth), 0.f, 1.f) : 0.f;
    show(m_fraction < 1.f);
}

void WorldHealthBar::onFrame() {
    if (!back || !back->enabled()) return;
    // Level tracks run along +x and the camera looks along +z, so the bar lies along x, the fill nearer.
    Vec3 left = object().position() + offset - Vec3(length * 0.5f, 0.f, 0.f);
    back->setPosition(0, left);
    back->setPosition(1, left + Vec3(length, 0.f, 0.f));
    if (fill) {
        Vec3 near = left + Vec3(0.f, 0.f, -0.05f);
        fill->setPosition(0, near);
        // The small minimum keeps the two ends of the line apart when no health is left.
        fill->setPosition(1, near + Vec3(std::max(length * m_fraction, 0.001f), 0.f, 0.f));
    }
}

}  // namespace game
