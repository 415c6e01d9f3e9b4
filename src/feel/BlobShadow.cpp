// The disc is an object of its own, not a child, so it neither rolls with the ball nor scales with it.
#include "feel/BlobShadow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BlobShadow, eng::Component)

void BlobShadow::reflect(Reflector<BlobShadow>& r) {
    r.field("size", &BlobShadow::size).field("maxHeight", &BlobShadow::maxHeight).field("darkness", &BlobShadow::darkness);
}

void BlobShadow::onFirstFrame() {
    Scene& scene = *object().scene();
    SceneObject& disc = scene.createObject(object().name() + " Shadow");
    auto* outer = disc.addComponent<MeshRenderer>();
    outer->mesh = PrimitiveMesh::Cylinder;
    SceneObject& core = scene.createObject("Core", &disc);
    core.setLocalPosition(Vec3(0.f, 0.5f, 0.f));
    core.setLocalScale(Vec3(0.6f, 1.f, 0.6f));
    auto* inner = core.addComponent<MeshRenderer>();
    inner->mesh = PrimitiveMesh::Cylinder;
    m_disc = disc.ref();
    m_outer = Ref<MeshRenderer>(outer);
    m_inner = Ref<MeshRenderer>(inner);
    // Placed by onFrame, which follows in this same frame (the frame walk comes after every first
    // frame) and sets everything about the disc before it is drawn.
}

void BlobShadow::onFrame() {
    if (!m_disc) return;
    const Vec3 s = object().lossyScale();
    const float extent = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // Down from the centre (a ball resting on a slope has the ground less than its radius below its
    // lowest point's height); the object's own colliders are passed through.
    Vec3 from = object().position();
    std::optional<RayHit> hit;
    for (int i = 0; i < 3; ++i) {
        hit = physics().raycast(from, Vec3(0.f, -1.f, 0.f), maxHeight + extent);
        if (!hit || hit->bodyObject != &object()) break;
        from = hit->point - Vec3(0.f, 0.01f, 0.f);
        hit.reset();
    }
    if (!hit || hit->normal.y < 0.2f) {
        m_disc->setActive(false);
        return;
    }
    m_disc->setActive(true);
    const float above = object().position().y - extent * 0.5f - hit->point.y;  // gap below the object
    const float h = std::clamp(above / std::max(maxHeight, 1e-3f), 0.f, 1.f);
    const float d = size * extent * (1.f - 0.45f * h);
    m_disc->setPosition(hit->point + hit->normal * 0.03f);
    m_disc->setRotation(fromToRotation(Vec3(0.f, 1.f, 0.f), hit->normal));
    m_disc->setLocalScale(Vec3(d, 0.01f, d));
    const float a = darkness * (1.f - h);
    if (m_outer) m_outer->color = Vec4(0.f, 0.f, 0.05f, a * 0.45f);
    if (m_inner) m_inner->color = Vec4(0.f, 0.f, 0.05f, a * 0.6f);
}

void BlobShadow::onDestroy() {
    if (m_disc && !m_disc->isDestroyed()) destroy(*m_disc);
}

}  // namespace game
