// Scene-data registration of the sun (the first active one lights the scene).
#include "engine/render/DirectionalLight.h"

namespace eng {

ENG_COMPONENT(DirectionalLight, Component)

void DirectionalLight::reflect(Reflector<DirectionalLight>& r) {
    r.field("color", &DirectionalLight::color)
        .field("intensity", &DirectionalLight::intensity)
        .field("ambient", &DirectionalLight::ambient);
}

}  // namespace eng
