// Dust and flash puffs: spheres that grow, drift and fade, then go with their effect's object.
#include "engine/render/Effect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

ENG_COMPONENT(Effect, Component)

std::span<const EnumEntry<EffectKind>> enumEntries(EffectKind) {
    static constexpr std::array<EnumEntry<EffectKind>, 2> kEntries{{{EffectKind::Dust, "Dust"}, {EffectKind::Flash, "Flash"}}};
    return kEntries;
}

void Effect::reflect(Reflector<Effect>& r) {
    r.field("lifetime", &Effect::lifetime)
        .field("puffs", &Effect::puffs)
        .field("spread", &Effect::spread)
        .field("size", &Effect::size)
        .field("color", &Effect::color)
        .field("kind", &Effect::kind)
        .field("unscaledTime", &Effect::unscaledTime);
}

void Effect::onFirstFrame() {
    spawnPuffs();
    show(0.f);
    if (!unscaledTime) engine().destroy(object(), std::max(lifetime, 0.f));
}

void Effect::onFrame() {
    m_state->age += unscaledTime ? engine().time().unscaledDeltaTime : deltaTime();
    show(lifetime > 0.f ? std::clamp(m_state->age / lifetime, 0.f, 1.f) : 1.f);
    // Scaled delays stand still with the game, so a real-time effect ends itself.
    if (unscaledTime && m_state->age >= lifetime && !object().isDestroyed()) engine().destroy(object());
}

void Effect::spawnPuffs() {
    // Directions spread evenly over the upper half of a sphere by the golden angle: every cloud looks
    // alike and the game's random sequence (which replays depend on) is left alone.
    const int n = std::clamp(puffs, 0, 64);
    const float goldenAngle = 2.39996323f;
    Scene& scene = *object().scene();
    for (int i = 0; i < n; ++i) {
        float y = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * 0.8f;
        float r = std::sqrt(1.f - y * y);
        float phi = goldenAngle * static_cast<float>(i);
        SceneObject& o = scene.createObject("Puff", &object());
        auto* mr = o.addComponent<MeshRenderer>();
        mr->mesh = PrimitiveMesh::Sphere;
        m_state->puffs.push_back({o.ref(), Ref<MeshRenderer>(mr), Vec3(r * std::cos(phi), y, r * std::sin(phi))});
    }
}

void Effect::show(float t) {
    float easeOut = 1.f - (1.f - t) * (1.f - t);
    Vec3 tint(color);
    float alpha, scale, travel;
    if (kind == EffectKind::Flash) {
        // White-hot at first, cooling to the colour; most of it is gone in the first third.
        tint = glm::mix(tint, Vec3(1.f), 0.6f * (1.f - t));
        alpha = color.a * (1.f - t) * (1.f - t) * (1.f - t);
        scale = size * (0.5f + 0.5f * std::sqrt(t));
        travel = spread * 0.25f * easeOut;
    } else {
        alpha = color.a * (1.f - t);
        scale = size * (0.4f + 0.6f * easeOut);
        travel = spread * easeOut;
    }
    for (Puff& p : m_state->puffs) {
        if (!p.object) continue;
        p.object->setLocalPosition(p.direction * travel);
        p.object->setLocalScale(Vec3(scale));
        if (p.renderer) p.renderer->color = Vec4(tint, alpha);
    }
}

}  // namespace eng
