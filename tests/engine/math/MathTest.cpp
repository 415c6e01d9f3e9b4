// Equality rules, normalising, interpolation and the rotation helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/math/Math.h"

namespace eng {
namespace {

// Checks each axis on its own against an absolute tolerance, and the checks are not fatal, so one
// failure can report all three axes. This differs from approxEqual, which judges the summed
// squared distance.
void expectNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(MathEquality, PositionsEqualBelowSquaredDistance1e10) {
    struct Case { Vec3 offset; bool equal; };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, true},
        {{9e-6f, 0.f, 0.f}, true},    // 8.1e-11
        {{1.1e-5f, 0.f, 0.f}, false},  // 1.21e-10
        {{6e-6f, 6e-6f, 6e-6f}, false},  // 1.08e-10: the sum counts, not each axis
        {{5e-6f, 5e-6f, 5e-6f}, true},   // 7.5e-11
    };
    // Small on purpose of precision: near 3, neighbouring floats are about 2.4e-7 apart, so the
    // offsets survive the addition. With a base in the thousands they would round away and every
    // case would compare equal.
    const Vec3 base(3.f, -2.f, 1.f);
    for (const Case& c : cases) {
        EXPECT_EQ(approxEqual(base, base + c.offset), c.equal) << c.offset.x << "," << c.offset.y;
        // The result must not depend on the order of the arguments.
        EXPECT_EQ(approxEqual(base + c.offset, base), c.equal);
    }
}

TEST(MathEquality, RotationsEqualWhenDotExceedsLimitEitherSign) {
    const Quat q = eulerDeg({10.f, 20.f, 30.f});
    EXPECT_TRUE(approxEqual(q, q));
    EXPECT_TRUE(approxEqual(q, -q));  // same rotation, opposite sign
    // dot = cos(angle / 2): 0.1 degrees apart is inside the limit, 0.2 degrees is not.
    EXPECT_TRUE(approxEqual(q, q * angleAxisDeg(0.1f, {0.f, 1.f, 0.f})));
    // The half angles are 0.05 and 0.1 degrees, which put the dot products about 3.8e-7 and 1.5e-6
    // below 1. The limit lies between them, so doing this in float leaves little room.
    EXPECT_FALSE(approxEqual(q, q * angleAxisDeg(0.2f, {0.f, 1.f, 0.f})));
    // Accepting either sign must not hide a real difference: the dot product is near -1 here, but
    // its size still falls short of the limit.
    EXPECT_FALSE(approxEqual(q, -(q * angleAxisDeg(0.2f, {0.f, 1.f, 0.f}))));
}

TEST(MathVector, NormalizedCutsOffAtOneHundredThousandth) {
    struct Case { Vec3 v; Vec3 expected; };
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {{1e-5f, 0.f, 0.f}, {0.f, 0.f, 0.f}},  // exactly at the cut-off: no direction
        {{0.f, 2e-5f, 0.f}, {0.f, 1.f, 0.f}},
        {{3.f, 0.f, 4.f}, {0.6f, 0.f, 0.8f}},
        {{0.f, -7.f, 0.f}, {0.f, -1.f, 0.f}},
    };
    // Vectors at or below the cut-off give zero, not a unit vector, so callers can pass a zero
    // vector without getting NaN.
    for (const Case& c : cases) expectNear(normalized(c.v), c.expected);
    EXPECT_FLOAT_EQ(magnitude({3.f, 0.f, 4.f}), 5.f);
    // The difference is (0, 3, 4), whose length is 5.
    EXPECT_FLOAT_EQ(distance({1.f, 1.f, 1.f}, {1.f, 4.f, 5.f}), 5.f);
}

TEST(MathVector, LerpClampsAndUnclampedExtrapolates) {
    const Vec3 a(0.f, 0.f, 0.f), b(10.f, -2.f, 4.f);
    expectNear(lerp(a, b, 0.25f), {2.5f, -0.5f, 1.f});
    // Factors outside 0 to 1 are clamped, so -1 gives the start and 2 the end. Only lerpUnclamped
    // goes on past b, to twice the distance.
    expectNear(lerp(a, b, -1.f), a);
    expectNear(lerp(a, b, 2.f), b);
    expectNear(lerpUnclamped(a, b, 2.f), {20.f, -4.f, 8.f});
    EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 0.5f), 3.f);
    EXPECT_FLOAT_EQ(lerp(2.f, 4.f, 3.f), 4.f);
    EXPECT_FLOAT_EQ(clamp01(-0.5f), 0.f);
    EXPECT_FLOAT_EQ(clamp01(1.5f), 1.f);
}

TEST(MathVector, MoveTowardsStepsAndStopsAtTarget) {
    expectNear(moveTowards(Vec3(0.f), Vec3(0.f, 0.f, 10.f), 3.f), {0.f, 0.f, 3.f});
    // The target is 5 away, so a step of 2.5 goes half way along the line. The step limits the
    // distance travelled, not each axis.
    expectNear(moveTowards(Vec3(0.f), Vec3(3.f, 4.f, 0.f), 2.5f), {1.5f, 2.f, 0.f});
    expectNear(moveTowards(Vec3(0.f), Vec3(3.f, 4.f, 0.f), 5.f), {3.f, 4.f, 0.f});
    expectNear(moveTowards(Vec3(1.f), Vec3(1.f), 0.f), Vec3(1.f));  // no division by zero
    EXPECT_FLOAT_EQ(moveTowards(1.f, 5.f, 1.5f), 2.5f);
    // The step is a size without direction: the value moves down from 1 to -0.5 because the target
    // is lower.
    EXPECT_FLOAT_EQ(moveTowards(1.f, -5.f, 1.5f), -0.5f);
    // Only 0.2 is left to go, so the larger step ends on the target instead of at 2.5.
    EXPECT_FLOAT_EQ(moveTowards(1.f, 1.2f, 1.5f), 1.2f);
}

TEST(MathVector, AngleBetweenDirections) {
    EXPECT_NEAR(angleDeg(Vec3(1.f, 0.f, 0.f), Vec3(0.f, 0.f, 5.f)), 90.f, 1e-4f);
    EXPECT_NEAR(angleDeg(Vec3(1.f, 0.f, 0.f), Vec3(-2.f, 0.f, 0.f)), 180.f, 1e-4f);
    EXPECT_NEAR(angleDeg(Vec3(1.f, 1.f, 0.f), Vec3(1.f, 0.f, 0.f)), 45.f, 1e-4f);
    // A zero vector has no direction; the answer is defined as 0 and compared exactly.
    EXPECT_EQ(angleDeg(Vec3(0.f), Vec3(1.f, 0.f, 0.f)), 0.f);
}

TEST(MathRotation, AngleBetweenRotationsIsZeroTo180) {
    const Quat base = eulerDeg({15.f, 40.f, -20.f});
    for (float deg : {0.f, 0.5f, 30.f, 90.f, 179.f, 180.f, 200.f, 300.f}) {
        const Quat other = base * angleAxisDeg(deg, {1.f, 2.f, 3.f});
        // Beyond a half turn the shorter way round counts: 200 degrees reads as 160, and 300 as
        // 60.
        const float expected = deg <= 180.f ? deg : 360.f - deg;
        EXPECT_NEAR(angleDeg(base, other), expected, 2e-3f) << deg;
        EXPECT_NEAR(angleDeg(other, -base), expected, 2e-3f) << deg;  // sign does not matter
    }
}

TEST(MathRotation, AngleAxisAndRotateFollowRightHandRule) {
    expectNear(rotate(angleAxisDeg(90.f, {0.f, 1.f, 0.f}), {0.f, 0.f, 1.f}), {1.f, 0.f, 0.f});
    // The axis has length 2, so it must be normalized inside for the turn to be a clean 90
    // degrees. A zero axis gives the identity.
    expectNear(rotate(angleAxisDeg(90.f, {0.f, 0.f, 2.f}), {1.f, 0.f, 0.f}), {0.f, 1.f, 0.f});
    EXPECT_TRUE(approxEqual(angleAxisDeg(45.f, Vec3(0.f)), Quat(1.f, 0.f, 0.f, 0.f)));
    const Quat q = eulerDeg({20.f, 50.f, 70.f});
    expectNear(rotate(inverse(q), rotate(q, {1.f, 2.f, 3.f})), {1.f, 2.f, 3.f}, 1e-5f);
}

TEST(MathRotation, LookRotationPointsZAlongForward) {
    const Vec3 forwards[] = {{1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {1.f, 1.f, 1.f}, {-3.f, 0.5f, 2.f}};
    // None of these directions is parallel to world up, so right and up are well defined. They are
    // not all unit length, hence the normalized expectation.
    for (Vec3 f : forwards) {
        const Quat q = lookRotation(f);
        expectNear(rotate(q, {0.f, 0.f, 1.f}), normalized(f));
        // Up stays in the plane of world up and forward, on world up's side; right is level.
        EXPECT_NEAR(rotate(q, {1.f, 0.f, 0.f}).y, 0.f, 1e-6f);
        EXPECT_GT(rotate(q, {0.f, 1.f, 0.f}).y, 0.f);
    }
    // Forward +X: +Z goes to +X, +Y stays up, +X goes to -Z.
    const Quat q = lookRotation({2.f, 0.f, 0.f});
    expectNear(rotate(q, {0.f, 1.f, 0.f}), {0.f, 1.f, 0.f});
    expectNear(rotate(q, {1.f, 0.f, 0.f}), {0.f, 0.f, -1.f});
}

TEST(MathRotation, LookRotationDegenerateInputs) {
    EXPECT_TRUE(approxEqual(lookRotation(Vec3(0.f)), Quat(1.f, 0.f, 0.f, 0.f)));
    // Shorter than the cut-off of normalized, so it counts as no direction and gives the identity,
    // just like zero.
    EXPECT_TRUE(approxEqual(lookRotation(Vec3(1e-6f, 0.f, 0.f)), Quat(1.f, 0.f, 0.f, 0.f)));
    // Forward along up: still faces forward.
    const std::pair<Vec3, Vec3> parallel[] = {{{0.f, 1.f, 0.f}, kWorldUp},
                                              {{0.f, -4.f, 0.f}, kWorldUp},
                                              {{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}},
                                              {{0.f, 0.f, -1.f}, {0.f, 0.f, 1.f}}};
    // With up parallel to forward their cross product is zero, and normalizing it blindly would
    // give NaN. Only the forward axis is checked, since the inputs do not determine the roll.
    for (auto [f, up] : parallel) {
        const Quat q = lookRotation(f, up);
        EXPECT_FALSE(std::isnan(q.w));
        expectNear(rotate(q, {0.f, 0.f, 1.f}), normalized(f));
    }
    // A custom up is honoured.
    const Quat q = lookRotation({0.f, 0.f, 1.f}, {1.f, 0.f, 0.f});
    expectNear(rotate(q, {0.f, 1.f, 0.f}), {1.f, 0.f, 0.f});
}

TEST(MathRotation, RotateTowardsIsLimitedAndNeverOvershoots) {
    const Quat from = eulerDeg({0.f, 10.f, 0.f});
    const Quat to = eulerDeg({0.f, 100.f, 0.f});
    // The two rotations are 90 degrees apart, from yaw 10 to yaw 100. A step of 30 therefore ends
    // at yaw 40 with 60 left, and a limit of 90 or more lands on the target.
    const Quat step = rotateTowards(from, to, 30.f);
    EXPECT_NEAR(angleDeg(from, step), 30.f, 1e-3f);
    EXPECT_NEAR(angleDeg(step, to), 60.f, 1e-3f);
    EXPECT_TRUE(approxEqual(step, eulerDeg({0.f, 40.f, 0.f})));
    EXPECT_TRUE(approxEqual(rotateTowards(from, to, 90.f), to));
    EXPECT_TRUE(approxEqual(rotateTowards(from, to, 500.f), to));
    EXPECT_TRUE(approxEqual(rotateTowards(from, to, 0.f), from));
    // The shorter way round, even when the target's quaternion has the other sign.
    const Quat near = rotateTowards(from, -to, 30.f);
    EXPECT_NEAR(angleDeg(from, near), 30.f, 1e-3f);
    EXPECT_NEAR(angleDeg(near, to), 60.f, 1e-3f);
}

TEST(MathRotation, SlerpMovesAlongTheShortArc) {
    const Quat a = eulerDeg({0.f, 0.f, 0.f});
    const Quat b = eulerDeg({0.f, 120.f, 0.f});
    EXPECT_TRUE(approxEqual(slerp(a, b, 0.25f), eulerDeg({0.f, 30.f, 0.f})));
    // Negating b keeps the rotation but makes the dot product negative. Without a sign correction,
    // the half-way point would lie on the long 240 degree arc instead of at yaw 60.
    EXPECT_TRUE(approxEqual(slerp(a, -b, 0.5f), eulerDeg({0.f, 60.f, 0.f})));
    EXPECT_TRUE(approxEqual(slerp(a, b, 2.f), b));
    EXPECT_TRUE(approxEqual(slerp(a, b, -1.f), a));
    // For nearly equal rotations the sine of the angle between them is close to zero, so dividing
    // by it is unreliable; the result must still have unit length.
    EXPECT_NEAR(glm::length(slerp(a, eulerDeg({0.f, 1e-4f, 0.f}), 0.5f)), 1.f, 1e-6f);
}

TEST(MathRotation, TrsMatrixTransformsPoints) {
    const Quat r = angleAxisDeg(90.f, {0.f, 1.f, 0.f});
    const Mat4 m = trsMatrix({1.f, 2.f, 3.f}, r, {2.f, 2.f, 2.f});
    // The w of 1 lets the translation apply, giving (2,0,0) + (1,2,3). Moving before turning or
    // scaling would give another point. The scale is uniform, so the order of scaling and turning
    // does not show here.
    const Vec4 p = m * Vec4(0.f, 0.f, 1.f, 1.f);  // scale to (0,0,2), turn to (2,0,0), move
    expectNear(Vec3(p), {3.f, 2.f, 3.f});
}

}  // namespace
}  // namespace eng
