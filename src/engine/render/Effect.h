// A short-lived visual effect that cleans up after itself: a dust cloud where a coin was taken, a
// muzzle flash. Usable as a template: each copy makes its own puffs on its first frame (not in
// onCreate, so code that adds the component and then sets its fields gets what it set).
#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {

class MeshRenderer;

enum class EffectKind {
    Dust,   // puffs drift outward and up, grow and fade
    Flash,  // puffs swell at the centre, bright, and are gone quickly
};
std::span<const EnumEntry<EffectKind>> enumEntries(EffectKind);

class Effect final : public Component {
public:
    float lifetime = 0.6f;  // seconds of scaled time; the object destroys itself then
    int puffs = 6;          // spheres made on creation (children of this object)
    float spread = 0.6f;    // units: how far a dust puff travels over its life (a flash a quarter of it)
    float size = 0.35f;     // units: a puff's diameter at its largest
    Vec4 color{0.92f, 0.88f, 0.78f, 0.85f};  // alpha fades to 0 over the life
    EffectKind kind = EffectKind::Dust;
    // Runs on real time: an effect that plays out while the game stands still (a death burst at the
    // moment the level ends).
    bool unscaledTime = false;

    // A copy (templates) takes the settings only; its puffs are its own, made at its first frame.
    void onFirstFrame() override;
    void onFrame() override;

    float age() const { return m_state->age; }  // scaled seconds since its first frame

    static void reflect(Reflector<Effect>& r);

private:
    struct Puff {
        Ref<SceneObject> object;
        Ref<MeshRenderer> renderer;
        Vec3 direction;  // unit, in this object's space
    };
    void spawnPuffs();
    void show(float t);  // t: 0 at creation, 1 at the end of the life

    struct State {
        std::vector<Puff> puffs;  // made at the first frame
        float age = 0.f;          // seconds of scaled time
    };
    RuntimeState<State> m_state;
};

}  // namespace eng
