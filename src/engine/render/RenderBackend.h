// What the render system needs of a renderer: draw a gathered frame. Backends: GlRenderer (a window's
// OpenGL context) and NullRenderer (headless runs and tests).
#pragma once

#include "engine/render/RenderFrame.h"

namespace eng {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // When the render system takes the backend over / gives it up (GPU resources, the texture store).
    // A backend that cannot start is replaced by the null renderer.
    virtual bool start() { return true; }
    virtual void shutdown() {}
    virtual void draw(const RenderFrame& frame) = 0;
};

}  // namespace eng
