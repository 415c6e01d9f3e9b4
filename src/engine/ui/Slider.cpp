// Slider value rules and the fill.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Keeps a value inside its range and shows it as a fill: setValue clamps and stores, then
// applyFill writes the fraction from normalizedValue into the fill's right anchor.
ENG_COMPONENT(Slider, Component)

void Slider::reflect(Reflector<Slider>& r) {
    r.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("fillRect", &Slider::fillRect)
        .field("interactable", &Slider::interactable);
}

void Slider::onCreate() {
    engine().getOrAddSystem<UiSystem>();
    if (!object().getComponent<UiRect>()) object().addComponent<UiRect>();
    applyFill();
}

void Slider::setValue(float v) {
    // std::clamp needs the lower bound first, so a reversed range is sorted here. normalizedValue
    // keeps the direction instead: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // A health fraction of 0/0 (a maximum health of 0) arrives here as not-a-number.
    value = std::isnan(v) ? minValue : std::clamp(v, lo, hi);
    applyFill();
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // An empty range would divide by zero, and a not-a-number written straight into the field
    // would pass through the clamp.
    if (range == 0.f || std::isnan(value)) return 0.f;
    return std::clamp((value - minValue) / range, 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::applyFill() {
    SceneObject* fill = fillRect.get();
    if (!fill) return;
    UiRect* r = fill->getComponent<UiRect>();
    if (!r) return;
    float t = normalizedValue();
    if (r->anchorMax.x != t) r->anchorMax.x = t;
}

}  // namespace eng
