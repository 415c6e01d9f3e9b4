// The window's renderer: draws a gathered frame with OpenGL 3.3 core or OpenGL ES 3.0 in the context
// that is current when it starts (a Window's). Shapes are drawn instanced, one call per shape kind.
#pragma once

#include <memory>
#include <string>

#include "engine/render/GlProfile.h"
#include "engine/render/RenderBackend.h"

namespace eng {

class Window;

class GlRenderer final : public RenderBackend {
public:
    explicit GlRenderer(GlProfile profile);
    // For the window's context (its profile); the window must be open and stay open while this draws.
    explicit GlRenderer(const Window& window);
    ~GlRenderer() override;

    const char* name() const override { return "opengl"; }
    // Loads the GL entry points, builds shaders and shapes, installs the GPU texture store.
    bool start() override;
    // Frees GPU resources (textures of the 2D layer included) and restores the headless texture store.
    void shutdown() override;
    void draw(const RenderFrame& frame) override;

    const std::string& error() const { return m_error; }  // why start() failed
    int drawCalls() const { return m_drawCalls; }         // in the last frame

private:
    struct State;
    void drawMeshes(const RenderFrame& frame);
    void drawLines(const RenderFrame& frame);
    void drawOverlay(const RenderFrame& frame);

    GlProfile m_profile;
    std::unique_ptr<State> m_state;
    std::string m_error;
    int m_drawCalls = 0;
};

}  // namespace eng
