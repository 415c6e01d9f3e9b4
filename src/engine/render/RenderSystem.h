// The engine's drawing service (frame step 8, after the UI has filled the 2D list): gathers the
// active camera, light, shapes and lines of the scene, hands them and the 2D list to its backend, and
// empties the 2D list for the next frame.
#pragma once

#include <memory>

#include "engine/core/System.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class RenderSystem final : public System {
public:
    // The light used when the scene has no active DirectionalLight: from above, a little in front
    // and to the left, so an unlit scene still reads in 3D.
    static constexpr Vec3 kDefaultLightDirection{0.35f, -0.8f, 0.5f};
    // Shapes start fading into the sky at this share of the way to the camera's far clip.
    static constexpr float kHazeStartShare = 0.3f;

    RenderSystem();  // starts with the null renderer
    ~RenderSystem() override;

    // Takes over `backend` (null: the null renderer) after shutting the old one down. A backend that
    // fails to start is dropped for the null renderer and false is returned.
    bool setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *m_backend; }

    // The frame handed to the backend last (its 2D list pointer is stale once render() returned).
    const RenderFrame& lastFrame() const { return m_frame; }

    void render() override;
    // Computes the new scene's world matrices while it loads, so its first gather only recomputes
    // those of what moved since.
    void sceneStarted(Scene& scene) override;
    int order() const override { return 100; }

private:
    void gather();

    std::unique_ptr<RenderBackend> m_backend;
    RenderFrame m_frame;  // kept between frames so its lists keep their memory
};

}  // namespace eng
