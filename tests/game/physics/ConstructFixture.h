// A bare scene for the physics constructs: a fresh engine with the physics service, frames of one
// physics step each, and helpers for bodies and static colliders.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace constructs_test {

using namespace eng;

inline constexpr float kStep = 1.f / 50.f;  // one frame = one physics step of h = 0.02 s

class ConstructTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        physics();
    }
    void steps(int n, float dt = kStep) { engine().runFrames(n, dt); }

    // A body with a sphere collider at `at`; gravity off unless asked, so only the code under test moves it.
    RigidBody* body(const std::string& name, Vec3 at, bool gravity = false, float radius = 0.25f) {
        SceneObject& o = activeScene().createObject(name);
        o.setPosition(at);
        auto* rb = o.addComponent<RigidBody>();
        rb->useGravity = gravity;
        rb->freezeRotation = true;
        o.addComponent<SphereCollider>()->radius = radius;
        return rb;
    }
    // A plain transform, for anchors and rope links.
    SceneObject& point(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = activeScene().createObject(name, parent);
        o.setPosition(at);
        return o;
    }
};

inline void expectNear(Vec3 a, Vec3 b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace constructs_test
