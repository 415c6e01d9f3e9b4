// Euler angles: the z-x-y order, read-back in [0, 360), and read-add-write spins.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace eng {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Compares angles modulo 360.
void expectSameAngles(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(actual[i] - expected[i] + 540.f, 360.f) - 180.f;
        EXPECT_NEAR(d, 0.f, tol) << "axis " << i << ": " << actual[i] << " vs " << expected[i];
    }
}

TEST(MathEuler, SingleAxisTurns) {
    expectNear(rotate(eulerDeg({0.f, 90.f, 0.f}), {0.f, 0.f, 1.f}), {1.f, 0.f, 0.f});
    expectNear(rotate(eulerDeg({90.f, 0.f, 0.f}), {0.f, 0.f, 1.f}), {0.f, -1.f, 0.f});
    expectNear(rotate(eulerDeg({0.f, 0.f, 90.f}), {1.f, 0.f, 0.f}), {0.f, 1.f, 0.f});
}

TEST(MathEuler, AppliedAboutZThenXThenY) {
    const Vec3 angles(30.f, 45.f, 60.f);
    const Quat qx = angleAxisDeg(angles.x, {1.f, 0.f, 0.f});
    const Quat qy = angleAxisDeg(angles.y, {0.f, 1.f, 0.f});
    const Quat qz = angleAxisDeg(angles.z, {0.f, 0.f, 1.f});
    EXPECT_TRUE(approxEqual(eulerDeg(angles), qy * qx * qz));
    EXPECT_FALSE(approxEqual(eulerDeg(angles), qz * qx * qy));
    // With 90s the order is plain to see: +X -> (z 90) +Y -> (x 90) +Z -> (y 90) +X.
    expectNear(rotate(eulerDeg({90.f, 90.f, 90.f}), {1.f, 0.f, 0.f}), {1.f, 0.f, 0.f});
}

TEST(MathEuler, ReadBackRoundTripsInZeroTo360) {
    // Each triple is already the nearest-to-zero way of writing its rotation, so it reads back as is.
    const Vec3 table[] = {
        {0.f, 0.f, 0.f},     {10.f, 0.f, 0.f},    {0.f, 200.f, 0.f},   {0.f, 0.f, 359.f},
        {30.f, 45.f, 60.f},  {350.f, 10.f, 20.f}, {45.f, 300.f, 15.f}, {80.f, 60.f, 30.f},
        {271.f, 5.f, 5.f},   {120.f, 0.f, 0.f},   {180.f, 0.f, 0.f},   {0.f, 90.f, 90.f},
        {15.f, 359.5f, 0.5f}, {90.f, 30.f, 0.f},  {270.f, 45.f, 0.f},
    };
    for (Vec3 e : table) {
        const Vec3 back = toEulerDeg(eulerDeg(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        expectSameAngles(back, e);
    }
}

TEST(MathEuler, ReadBackAlwaysGivesTheSameRotation) {
    // Whatever triple comes back, it must rebuild the rotation it came from, gimbal points included.
    for (float x = -180.f; x <= 180.f; x += 22.5f)
        for (float y = -180.f; y <= 180.f; y += 45.f)
            for (float z = -180.f; z <= 180.f; z += 45.f) {
                const Quat q = eulerDeg({x, y, z});
                const Vec3 back = toEulerDeg(q);
                EXPECT_TRUE(approxEqual(eulerDeg(back), q)) << x << " " << y << " " << z;
                EXPECT_TRUE(back.x >= 0.f && back.x < 360.f && back.y >= 0.f && back.y < 360.f &&
                            back.z >= 0.f && back.z < 360.f);
            }
}

TEST(MathEuler, StraightUpOrDownKeepsTheHintedRoll) {
    // At pitch +-90 only y - z (or y + z) is fixed; the hint decides the split.
    const Vec3 written(90.f, 40.f, 10.f);
    expectSameAngles(toEulerDeg(eulerDeg(written), written), written);
    expectSameAngles(toEulerDeg(eulerDeg(written)), {90.f, 30.f, 0.f});
    const Vec3 down(270.f, 40.f, 10.f);
    expectSameAngles(toEulerDeg(eulerDeg(down), down), down);
    expectSameAngles(toEulerDeg(eulerDeg(down)), {270.f, 50.f, 0.f});
}

// Reads the angles, adds `delta`, writes them back, `steps` times; checks every step turned by
// exactly |delta| and the end matches the rotation built in one go.
void spin(Vec3 start, Vec3 delta, int steps, bool withHint) {
    Quat q = eulerDeg(start);
    Vec3 hint = start;
    for (int i = 0; i < steps; ++i) {
        Vec3 e = withHint ? toEulerDeg(q, hint) : toEulerDeg(q);
        e += delta;
        const Quat next = eulerDeg(e);
        ASSERT_NEAR(angleDeg(q, next), magnitude(delta), 1e-2f) << "step " << i;
        q = next;
        hint = e;
    }
    EXPECT_TRUE(approxEqual(q, eulerDeg(start + delta * static_cast<float>(steps))));
}

TEST(MathEuler, ReadAddWriteSpinsAboutEachAxis) {
    spin({0.f, 0.f, 0.f}, {0.f, 5.f, 0.f}, 100, false);
    spin({0.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, 100, false);  // through 90 and 270 without sticking
    spin({0.f, 0.f, 0.f}, {0.f, 0.f, 5.f}, 100, false);
    spin({0.f, 0.f, 0.f}, {-5.f, 0.f, 0.f}, 100, false);
    spin({20.f, 30.f, 0.f}, {0.f, 7.f, 0.f}, 100, false);
    // Pitching with a large yaw needs the angles the transform last wrote.
    spin({0.f, 100.f, 0.f}, {5.f, 0.f, 0.f}, 100, true);
    spin({10.f, 200.f, 150.f}, {3.f, 0.f, 0.f}, 150, true);
}

TEST(MathEuler, YawSpinWrapsInto360) {
    Quat q = eulerDeg(Vec3(0.f));
    for (int i = 0; i < 100; ++i) q = eulerDeg(toEulerDeg(q) + Vec3(0.f, 5.f, 0.f));
    expectNear(toEulerDeg(q), {0.f, 140.f, 0.f}, 1e-3f);
}

TEST(MathEuler, PitchSpinPassesStraightUp) {
    Quat q = eulerDeg(Vec3(0.f));
    float lastX = 0.f;
    for (int i = 1; i <= 40; ++i) {
        const Vec3 e = toEulerDeg(q) + Vec3(5.f, 0.f, 0.f);
        q = eulerDeg(e);
        const float x = toEulerDeg(q).x;
        EXPECT_NEAR(x, static_cast<float>(5 * i % 360), 1e-3f) << "step " << i;
        EXPECT_NE(x, lastX);
        lastX = x;
    }
}

}  // namespace
}  // namespace eng
