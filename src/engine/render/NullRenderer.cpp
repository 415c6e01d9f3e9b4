// Counting instead of drawing.
#include "engine/render/NullRenderer.h"

namespace eng {

void NullRenderer::draw(const RenderFrame& frame) {
    ++m_frames;
    m_last.meshes = static_cast<int>(frame.meshes.size());
    m_last.lines = static_cast<int>(frame.lines.size());
    // RenderFrame::clear() leaves the overlay null, so a frame drawn without a 2D list counts as
    // zero quads.
    m_last.quads = frame.overlay ? static_cast<int>(frame.overlay->quads.size()) : 0;
    m_last.camera = frame.hasCamera;
}

}  // namespace eng
