// World transforms are kept between changes: every change to an object or any ancestor (move,
// turn, scale, new parent) shows at once in the world values read afterwards, which equal the
// chain multiplied out afresh.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

using namespace eng;

namespace {

Mat4 localOf(const SceneObject& o) {
    Mat4 m = glm::translate(Mat4(1.f), o.localPosition()) * glm::toMat4(o.localRotation());
    return glm::scale(m, o.localScale());
}

// The world values worked out from the local ones alone, nothing kept.
struct Fresh {
    Mat4 world;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Fresh fresh(const SceneObject& o) {
    Fresh f{localOf(o), o.localPosition(), o.localRotation(), o.localScale()};
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        f.world = localOf(*p) * f.world;
        f.rotation = p->localRotation() * f.rotation;
        f.scale *= p->localScale();
    }
    if (o.parent()) f.position = Vec3(fresh(*o.parent()).world * Vec4(o.localPosition(), 1.f));
    return f;
}

class TransformCache : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
};

TEST_F(TransformCache, EveryChangeUpTheChainShowsInTheWorldValuesReadAfterIt) {
    Scene& s = activeScene();
    SceneObject& base = s.createObject("Base");
    SceneObject& arm = s.createObject("Arm", &base);
    SceneObject& hand = s.createObject("Hand", &arm);
    SceneObject& other = s.createObject("Other");
    arm.setLocalPosition({0.f, 2.f, 0.f});
    hand.setLocalPosition({1.f, 0.f, 0.5f});
    other.setPosition({-4.f, 1.f, 3.f});
    other.setEulerAngles({0.f, 90.f, 0.f});

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"base moves", [&] { base.setPosition({3.f, 0.f, -1.f}); }},
        {"base turns", [&] { base.setEulerAngles({0.f, 30.f, 10.f}); }},
        {"base grows", [&] { base.setLocalScale({2.f, 1.f, 0.5f}); }},
        {"arm turns", [&] { arm.setLocalEulerAngles({45.f, 0.f, 0.f}); }},
        {"arm moves in world space", [&] { arm.setPosition({5.f, 5.f, 5.f}); }},
        {"hand moves", [&] { hand.setLocalPosition({0.f, 0.f, 2.f}); }},
        {"hand moves to Other, keeping its place", [&] { hand.setParent(&other, true); }},
        {"Other turns", [&] { other.setEulerAngles({0.f, -60.f, 0.f}); }},
        {"arm moves to Other as it is", [&] { arm.setParent(&other, false); }},
        {"base moves (no longer above anything)", [&] { base.setPosition({0.f, 9.f, 0.f}); }},
        {"arm back to the root, keeping its place", [&] { arm.setParent(nullptr, true); }},
        {"Other shrinks", [&] { other.setLocalScale(Vec3(0.25f)); }},
    };
    for (auto& [what, change] : changes) {
        for (SceneObject* o : {&base, &arm, &hand, &other}) (void)o->worldMatrix();  // all kept before the change
        change();
        for (SceneObject* o : {&hand, &arm, &base, &other}) {
            Fresh f = fresh(*o);
            EXPECT_EQ(o->worldMatrix(), f.world) << what << ": " << o->name();
            EXPECT_EQ(o->position(), f.position) << what << ": " << o->name();
            EXPECT_EQ(o->rotation(), f.rotation) << what << ": " << o->name();
            EXPECT_EQ(o->lossyScale(), f.scale) << what << ": " << o->name();
        }
    }
}

// Bodies follow game moves by this stamp: it must rise for a grandchild when its grandparent moves,
// however the reads and changes interleave.
TEST_F(TransformCache, WorldStampRisesWhenAnyAncestorMoves) {
    Scene& s = activeScene();
    SceneObject& top = s.createObject("Top");
    SceneObject& mid = s.createObject("Mid", &top);
    SceneObject& leaf = s.createObject("Leaf", &mid);
    uint64_t seen = leaf.worldStamp();
    EXPECT_EQ(leaf.worldStamp(), seen) << "nothing changed";
    top.setPosition({1.f, 0.f, 0.f});
    (void)mid.position();  // the middle is brought up to date, the leaf not yet
    top.setPosition({2.f, 0.f, 0.f});
    uint64_t now = leaf.worldStamp();
    EXPECT_GT(now, seen);
    EXPECT_EQ(leaf.position(), Vec3(2.f, 0.f, 0.f));
    mid.setLocalScale(Vec3(2.f));
    EXPECT_GT(leaf.worldStamp(), now);
}

}  // namespace
