// Mirroring swaps the anchors and offsets along x; scaling grows each control about its own centre
// and moves it away from its corner by the same factor, so a bigger control never slides off screen.
#include "feel/ControlLayout.h"

#include "engine/ui/UiRect.h"
#include "feel/Settings.h"

namespace game {

using namespace eng;

ENG_COMPONENT(ControlLayout, eng::Component)

void ControlLayout::reflect(Reflector<ControlLayout>& r) { r.field("controls", &ControlLayout::controls); }

void ControlLayout::onFirstFrame() {
    for (auto& c : controls) {
        UiRect* r = c ? c->getComponent<UiRect>() : nullptr;
        if (!r) continue;
        m_placed.push_back({c, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta});
    }
    apply();
}

void ControlLayout::onFrame() {
    if (m_version != Settings::version()) apply();
}

void ControlLayout::apply() {
    m_version = Settings::version();
    const Settings s = Settings::load();
    const float k = static_cast<float>(s.controlSize) / 100.f;
    for (const Placed& p : m_placed) {
        UiRect* r = p.control ? p.control->getComponent<UiRect>() : nullptr;
        if (!r) continue;
        Vec2 amin = p.anchorMin, amax = p.anchorMax, pivot = p.pivot, pos = p.position * k;
        if (s.leftHanded) {
            amin.x = 1.f - p.anchorMax.x;
            amax.x = 1.f - p.anchorMin.x;
            pivot.x = 1.f - p.pivot.x;
            pos.x = -pos.x;
        }
        r->setAnchors(amin, amax);
        r->setPivot(pivot);
        r->setAnchoredPosition(pos);
        r->setSizeDelta(p.size * k);
    }
}

}  // namespace game
