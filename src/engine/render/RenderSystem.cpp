// Gathering a frame from the scene and handing it to the backend.
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"

namespace eng {

RenderSystem::RenderSystem() : m_backend(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() { m_backend->shutdown(); }

bool RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    // The old backend gives up its resources before the new one starts. m_backend is never null
    // here, since the constructor and this method both install a null renderer when there is
    // nothing else.
    m_backend->shutdown();
    m_backend = backend ? std::move(backend) : std::make_unique<NullRenderer>();
    if (m_backend->start()) return true;
    // The name is read before the assignment below destroys the failed backend. That backend gets
    // no shutdown() call, so whatever a failing start() acquired must be released by start()
    // itself or by the destructor.
    engine().log().error(std::string("renderer ") + m_backend->name() + " failed to start; drawing nothing");
    m_backend = std::make_unique<NullRenderer>();
    return false;
}

void RenderSystem::sceneStarted(Scene& scene) {
    for (const auto& o : scene.objects())
        if (!o->isDestroyed()) o->worldMatrix();
}

void RenderSystem::render() {
    gather();
    m_backend->draw(m_frame);
    // Cleared only after draw(), because the frame points at this list rather than holding a copy.
    overlayList().clear();
}

void RenderSystem::gather() {
    m_frame.clear();
    m_frame.viewport = screenSize();
    m_frame.overlay = &overlayList();

    Scene& scene = engine().scene();
    Camera* camera = scene.findFirst<Camera>();
    if (!camera) return;
    m_frame.hasCamera = true;
    m_frame.view = camera->viewMatrix();
    // The floor of 1 avoids dividing by zero when the drawable has no height: 1280 x 720 gives
    // 1.78, 1280 x 0 gives 1280.
    m_frame.projection = camera->projectionMatrix(m_frame.viewport.x / std::max(m_frame.viewport.y, 1.f));
    m_frame.eye = camera->object().position();
    m_frame.viewForward = glm::normalize(camera->object().forward());
    m_frame.clearColor = camera->backgroundColor;
    // Keeps the fade range longer than zero even if the far clip is not beyond the near one. With
    // near 0.1 and far 500 the haze ends at 500 and starts at 0.1 + 499.9 * 0.3, about 150.
    m_frame.hazeEnd = std::max(camera->farClip, camera->nearClip + 1e-3f);
    m_frame.hazeStart = camera->nearClip + (m_frame.hazeEnd - camera->nearClip) * kHazeStartShare;

    if (DirectionalLight* light = scene.findFirst<DirectionalLight>()) {
        Vec3 dir = light->object().forward();
        // Normalizing a zero-length vector would give NaN, so such a direction falls back to the
        // default.
        m_frame.light.direction = glm::dot(dir, dir) > 1e-12f ? glm::normalize(dir) : glm::normalize(kDefaultLightDirection);
        m_frame.light.color = Vec3(light->color) * light->intensity;
        m_frame.light.ambient = light->ambient;
    } else {
        m_frame.light = SceneLight{glm::normalize(kDefaultLightDirection), Vec3(1.f), 0.35f};
    }

    for (MeshRenderer* mr : scene.findAll<MeshRenderer>()) {
        if (mr->color.a <= 0.f) continue;  // fully faded: nothing to see
        m_frame.meshes.push_back({mr->mesh, mr->object().worldMatrix(), mr->color});
    }
    for (LineRenderer* lr : scene.findAll<LineRenderer>()) {
        if (lr->width <= 0.f || lr->color.a <= 0.f) continue;
        m_frame.lines.push_back({lr->worldStart(), lr->worldEnd(), lr->width, lr->color});
    }
}

}  // namespace eng
