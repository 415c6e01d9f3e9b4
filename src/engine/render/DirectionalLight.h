// The scene's sun: parallel light along its object's forward (+Z), plus the ambient share that keeps
// the shaded sides from going black.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

class DirectionalLight final : public Component {
public:
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    float intensity = 1.f;   // multiplies color on lit sides
    float ambient = 0.35f;   // light every side gets, 0..1, tinted by the sky

    static void reflect(Reflector<DirectionalLight>& r);
};

}  // namespace eng
