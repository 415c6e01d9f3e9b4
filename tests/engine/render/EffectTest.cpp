// Effects: puffs that grow, drift and fade, and an object that goes after its lifetime.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Effect.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;

namespace {

// Steps the engine in frames of 0.05 s and samples the child objects an effect makes for its
// puffs, comparing their distance, scale and alpha over time. Effects are configured after being
// added or through a template, and the puffs appear once the engine steps.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    static constexpr float kFrame = 1.f / 20.f;
};

struct PuffLook {
    float maxDistance = 0.f;
    float scale = 0.f;
    float alpha = 0.f;
};

// Distance is the largest over all children, but scale and alpha are those of the last child.
// Without children all three stay 0.
PuffLook look(const SceneObject& effect) {
    PuffLook l;
    for (SceneObject* c : effect.children()) {
        l.maxDistance = std::max(l.maxDistance, glm::length(c->localPosition()));
        l.scale = c->localScale().x;
        l.alpha = c->getComponent<MeshRenderer>()->color.a;
    }
    return l;
}

TEST_F(EffectTest, DustPuffsGrowDriftAndFadeThenTheObjectIsGone) {
    SceneObject& o = engine().scene().createObject("Dust");
    auto* fx = o.addComponent<Effect>();
    // Set after adding, as code does: the puffs follow these values.
    fx->puffs = 4;
    fx->lifetime = 0.5f;
    fx->spread = 1.f;
    fx->size = 0.4f;
    // Keeps a handle that can be tested after the object is destroyed, when `o` may no longer be
    // used.
    Ref<SceneObject> ref = o.ref();

    engine().step(kFrame);
    ASSERT_EQ(o.childCount(), 4);
    for (SceneObject* c : o.children()) EXPECT_EQ(c->getComponent<MeshRenderer>()->mesh, PrimitiveMesh::Sphere);
    PuffLook early = look(o);
    // One step came before, so this makes 6 · 0.05 = 0.3 s of the 0.5 s lifetime.
    engine().runFrames(5, kFrame);  // 0.3 s in
    PuffLook later = look(o);
    EXPECT_GT(later.maxDistance, early.maxDistance);
    EXPECT_GT(later.scale, early.scale);
    EXPECT_LT(later.alpha, early.alpha);
    EXPECT_LE(later.maxDistance, 1.f + 1e-5f);
    EXPECT_LE(later.scale, 0.4f + 1e-5f);

    // 12 steps in all, 0.6 s.
    engine().runFrames(6, kFrame);  // past 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(EffectTest, FlashStaysNearItsCentreAndEachTemplateCopyHasItsOwnPuffs) {
    Template tpl("MuzzleFlash");
    auto* proto = tpl.createObject("MuzzleFlash").addComponent<Effect>();
    proto->kind = EffectKind::Flash;
    proto->puffs = 3;
    proto->spread = 2.f;

    SceneObject& a = instantiate(tpl, {0.f, 0.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
    SceneObject& b = instantiate(tpl, {5.f, 0.f, 0.f}, Quat(1.f, 0.f, 0.f, 0.f));
    engine().runFrames(4, kFrame);
    EXPECT_EQ(a.childCount(), 3);
    EXPECT_EQ(b.childCount(), 3);
    // The prototype is never stepped, so it gains no puffs that copies could inherit.
    EXPECT_EQ(tpl.root().childCount(), 0);
    // A flash keeps within a quarter of its spread: 2 · 0.25 = 0.5.
    EXPECT_LE(look(a).maxDistance, 2.f * 0.25f + 1e-5f);
    EXPECT_GT(look(a).alpha, 0.f);
}

}  // namespace
