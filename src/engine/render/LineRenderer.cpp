// Scene-data registration of the line and its points in world space.
#include "engine/render/LineRenderer.h"

namespace eng {

ENG_COMPONENT(LineRenderer, Component)

void LineRenderer::reflect(Reflector<LineRenderer>& r) {
    r.field("start", &LineRenderer::start)
        .field("end", &LineRenderer::end)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

Vec3 LineRenderer::worldStart() const { return useWorldSpace ? start : object().transformPoint(start); }
Vec3 LineRenderer::worldEnd() const { return useWorldSpace ? end : object().transformPoint(end); }

}  // namespace eng
