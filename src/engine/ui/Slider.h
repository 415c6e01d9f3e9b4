// A value between minValue and maxValue shown by a fill rectangle whose right anchor follows the
// value's fraction (the health bar); optionally dragged by a pointer.
#pragma once

#include "engine/core/Reflect.h"

namespace eng {

class Slider final : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    Ref<SceneObject> fillRect;  // its UiRect's anchorMax.x is set to the fraction
    bool interactable = false;  // pointers may drag it

    void onCreate() override;

    // Clamps into [minValue, maxValue] (either order); not-a-number gives minValue.
    void setValue(float v);
    // The value's fraction 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Moves the fill to the current value (the UI system calls it every layout pass too, so a
    // value written straight into the field shows as well).
    void applyFill();

    static void reflect(Reflector<Slider>& r);
};

}  // namespace eng
