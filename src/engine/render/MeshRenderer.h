// Draws one of the built-in shapes with its object's world transform, lit by the scene's light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/PrimitiveMesh.h"

namespace eng {

class MeshRenderer final : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vec4 color{1.f, 1.f, 1.f, 1.f};  // alpha below 1 is drawn see-through, after the solid shapes

    static void reflect(Reflector<MeshRenderer>& r);
};

}  // namespace eng
