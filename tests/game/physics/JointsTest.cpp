// The friction joint's per-step loss and the distance joint's position correction and velocity rule,
// measured on real bodies at h = 0.02 s (their own gravity off, so only the joint changes them).
#include "game/physics/ConstructFixture.h"
#include "physics/DistanceJoint3D.h"
#include "physics/FrictionJoint3D.h"

namespace constructs_test {
namespace {

using constructs::DistanceJoint3D;
using constructs::FrictionJoint3D;

using Joints = ConstructTest;

TEST_F(Joints, FrictionRemovesItsFractionOfBothVelocitiesEachStep) {
    struct Case {
        float friction;
        float keptAfterTwoSteps;
    };
    for (const Case c : {Case{0.f, 1.f}, Case{0.5f, 0.25f}, Case{1.f, 0.f}}) {
        resetAll();
        physics();
        RigidBody* rb = body("Box", Vec3(0.f));
        rb->freezeRotation = false;
        rb->angularDrag = 0.f;
        rb->object().addComponent<FrictionJoint3D>()->Friction = c.friction;
        rb->setVelocity(Vec3(4.f, -2.f, 1.f));
        rb->setAngularVelocity(Vec3(0.f, 2.f, 0.f));
        steps(2);
        expectNear(rb->velocity(), Vec3(4.f, -2.f, 1.f) * c.keptAfterTwoSteps, 1e-4f, "linear");
        expectNear(rb->angularVelocity(), Vec3(0.f, 2.f, 0.f) * c.keptAfterTwoSteps, 1e-4f, "angular");
    }
}

class DistanceJoint : public ConstructTest {
protected:
    // A body hanging from an anchor at the origin; the joint's distance is set by hand.
    DistanceJoint3D* joint(Vec3 bodyAt, float dist, float spring = 0.f) {
        SceneObject& anchor = point("Anchor", Vec3(0.f));
        m_body = body("Bob", bodyAt);
        auto* j = m_body->object().addComponent<DistanceJoint3D>();
        j->ConnectedRigidbody = anchor.ref();
        j->DetermineDistanceOnStart = false;
        j->Distance = dist;
        j->Spring = spring;
        return j;
    }
    RigidBody* m_body = nullptr;
};

TEST_F(DistanceJoint, PutsTheBodyAtDistanceInTheFirstStep) {
    // Closer, farther and off-axis starts all land on the sphere of radius 2, along the same line.
    for (Vec3 start : {Vec3(0.f, -0.5f, 0.f), Vec3(0.f, -5.f, 0.f), Vec3(3.f, 4.f, 0.f)}) {
        resetAll();
        physics();
        joint(start, 2.f);
        steps(1);
        expectNear(m_body->object().position(), normalized(start) * 2.f, 1e-5f);
        expectNear(m_body->velocity(), Vec3(0.f), 1e-6f);
    }
}

TEST_F(DistanceJoint, KeepsOnlyTheVelocityAcrossTheConnectionDividedByOnePlusDamperH) {
    // Defaults: Spring 0.1 adds 0.1·g, Damper 5 at h = 0.02 divides by 1.1.
    DistanceJoint3D* j = joint(Vec3(0.f, -2.f, 0.f), 2.f, 0.1f);
    ASSERT_FLOAT_EQ(j->Damper, 5.f);
    m_body->setVelocity(Vec3(3.f, 4.f, -1.f));
    steps(1);
    // v + 0.1·g = (3, 3.019, -1); along the connection (y) goes; the rest over 1.1.
    expectNear(m_body->velocity(), Vec3(3.f, 0.f, -1.f) / 1.1f, 1e-5f);
    // The body was put on the sphere, then moved by that velocity for one step.
    expectNear(m_body->object().position(), Vec3(0.f, -2.f, 0.f) + Vec3(3.f, 0.f, -1.f) / 1.1f * kStep, 1e-5f);
}

TEST_F(DistanceJoint, SpringIsAFactorOfGravityNotAStiffness) {
    // Hanging sideways, the whole gravity term lies across the connection: Δv = 0.5 · g, over 1.1.
    joint(Vec3(2.f, 0.f, 0.f), 2.f, 0.5f);
    steps(1);
    expectNear(m_body->velocity(), Vec3(0.f, -9.81f * 0.5f, 0.f) / 1.1f, 1e-5f);
}

TEST_F(DistanceJoint, AZeroConnectionGetsNoCorrectionAndNoProjection) {
    joint(Vec3(0.f), 2.f, 0.1f);
    m_body->setVelocity(Vec3(1.f, 2.f, 3.f));
    steps(1);
    const Vec3 expected = (Vec3(1.f, 2.f, 3.f) + Vec3(0.f, -0.981f, 0.f)) / 1.1f;
    expectNear(m_body->velocity(), expected, 1e-5f);
    expectNear(m_body->object().position(), expected * kStep, 1e-6f);
}

TEST_F(DistanceJoint, DistanceZeroPutsTheBodyOntoTheAnchorEveryStep) {
    joint(Vec3(1.f, 1.f, 0.f), 0.f);
    for (int i = 0; i < 3; ++i) {
        steps(1);
        expectNear(m_body->object().position(), Vec3(0.f), 1e-5f);
    }
}

TEST_F(DistanceJoint, MeasuresOnTheFirstFrameOnlyWhenAsked) {
    DistanceJoint3D* measured = joint(Vec3(0.f, -3.f, 0.f), 0.f);
    measured->DetermineDistanceOnStart = true;
    steps(1);
    EXPECT_FLOAT_EQ(measured->Distance, 3.f);
    expectNear(m_body->object().position(), Vec3(0.f, -3.f, 0.f), 1e-5f);

    // Without a connected transform nothing is measured and the body is left alone.
    resetAll();
    physics();
    RigidBody* loose = body("Loose", Vec3(1.f, 2.f, 3.f));
    auto* j = loose->object().addComponent<DistanceJoint3D>();
    loose->setVelocity(Vec3(1.f, 0.f, 0.f));
    steps(1);
    EXPECT_FLOAT_EQ(j->Distance, 0.f);
    expectNear(loose->velocity(), Vec3(1.f, 0.f, 0.f), 1e-6f);
}

}  // namespace
}  // namespace constructs_test
