// Canvas scaling: a blend of the width and height ratios in log space, as common UI scalers do,
// so that 0.5 gives the same scale to a screen twice as wide as to one twice as tall.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_COMPONENT(Canvas, Component)

void Canvas::reflect(Reflector<Canvas>& r) {
    r.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("sortOrder", &Canvas::sortOrder);
}

void Canvas::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
}

float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(logW + (logH - logW) * t);
}

UiRect& Canvas::rect() const {
    UiRect* r = object().getComponent<UiRect>();
    if (!r) r = object().addComponent<UiRect>();
    return *r;
}

}  // namespace eng
