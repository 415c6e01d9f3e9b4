// Scene-data registration of the shape renderer (the render system reads it each frame).
#include "engine/render/MeshRenderer.h"

namespace eng {

ENG_COMPONENT(MeshRenderer, Component)

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
    r.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
}

}  // namespace eng
