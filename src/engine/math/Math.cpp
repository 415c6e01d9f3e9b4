// Vector and rotation helpers on GLM. Rotation read-backs work in double so that Euler angles
// survive being read, changed and written every frame without drifting.
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

using DQuat = glm::dquat;
using DVec3 = glm::dvec3;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
// Below this cos(x) the pitch counts as straight up or down: only y - z (or y + z) is defined.
// At this limit forcing the split moves a point by at most ~0.02 degrees.
constexpr double kGimbalCos = 1e-4;

// Angle folded into [-180, 180).
double wrap180(double deg) {
    double r = std::fmod(deg + 180.0, 360.0);
    if (r < 0.0) r += 360.0;
    return r - 180.0;
}

// Angle folded into [0, 360) after rounding to float, so 359.99999999 never prints as 360.
float wrap360f(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    return f >= 360.f ? 0.f : f;
}

double circularCost(DVec3 e, DVec3 near) {
    return std::abs(wrap180(e.x - near.x)) + std::abs(wrap180(e.y - near.y)) +
           std::abs(wrap180(e.z - near.z));
}

DQuat toDouble(Quat q) {
    DQuat d(q.w, q.x, q.y, q.z);
    double len = std::sqrt(glm::dot(d, d));
    return len > 0.0 ? d / len : DQuat(1.0, 0.0, 0.0, 0.0);
}

}  // namespace

bool approxEqual(Vec3 a, Vec3 b) { return sqrMagnitude(a - b) < kPositionEqualSqr; }

bool approxEqual(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > kRotationEqualDot; }

float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
float magnitude(Vec3 v) { return std::sqrt(glm::dot(v, v)); }
float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }
float distance(Vec3 a, Vec3 b) { return magnitude(a - b); }

Vec3 normalized(Vec3 v) {
    float len = magnitude(v);
    return len > kNormalizeCutoff ? v / len : Vec3(0.f);
}

float angleDeg(Vec3 from, Vec3 to) {
    Vec3 a = normalized(from);
    Vec3 b = normalized(to);
    if (a == Vec3(0.f) || b == Vec3(0.f)) return 0.f;
    // atan2 keeps precision for nearly parallel directions, where acos(dot) would not.
    return static_cast<float>(std::atan2(magnitude(cross(a, b)), dot(a, b)) * kRadToDeg);
}

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

float moveTowards(float current, float target, float maxDelta) {
    float diff = target - current;
    if (std::abs(diff) <= maxDelta) return target;
    return current + (diff > 0.f ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 diff = target - current;
    float dist = magnitude(diff);
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + diff / dist * maxDelta;
}

Quat angleAxisDeg(float deg, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3(0.f)) return Quat(1.f, 0.f, 0.f, 0.f);
    return glm::angleAxis(static_cast<float>(deg * kDegToRad), n);
}

Quat eulerDeg(Vec3 degrees) {
    DQuat qx = glm::angleAxis(degrees.x * kDegToRad, DVec3(1, 0, 0));
    DQuat qy = glm::angleAxis(degrees.y * kDegToRad, DVec3(0, 1, 0));
    DQuat qz = glm::angleAxis(degrees.z * kDegToRad, DVec3(0, 0, 1));
    DQuat q = qy * qx * qz;
    return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                static_cast<float>(q.z));
}

Vec3 toEulerDeg(Quat q) { return toEulerDeg(q, Vec3(0.f)); }

Vec3 toEulerDeg(Quat qf, Vec3 nearDegF) {
    const DQuat q = toDouble(qf);
    const DVec3 near(nearDegF);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // Entries of R = Ry(b) Rx(a) Rz(c) (row, column):
    //   m12 = -sin a, m02 = sin b cos a, m22 = cos b cos a, m10 = cos a sin c, m11 = cos a cos c.
    const double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z);
    const double m02 = 2 * (x * z + w * y), m10 = 2 * (x * y + w * z);
    const double m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    const double m22 = 1 - 2 * (x * x + y * y);
    const double cosA = std::hypot(m10, m11);

    DVec3 e;
    if (cosA < kGimbalCos) {
        // Pitch at +-90: only y - z (pitch +90) or y + z (pitch -90) is fixed. Keep z as near has
        // it and give y the rest, which reads back exactly what a transform last wrote.
        e.z = near.z;
        if (m12 < 0.0) {
            e.x = 90.0;
            e.y = std::atan2(m01, m00) * kRadToDeg + near.z;
        } else {
            e.x = -90.0;
            e.y = std::atan2(-m01, m00) * kRadToDeg - near.z;
        }
    } else {
        DVec3 a(std::atan2(-m12, cosA) * kRadToDeg, std::atan2(m02, m22) * kRadToDeg,
                std::atan2(m10, m11) * kRadToDeg);
        // The same rotation with the pitch beyond 90: (180 - x, y + 180, z + 180).
        DVec3 b(180.0 - a.x, a.y + 180.0, a.z + 180.0);
        e = circularCost(b, near) < circularCost(a, near) ? b : a;
    }
    return Vec3(wrap360f(e.x), wrap360f(e.y), wrap360f(e.z));
}

float angleDeg(Quat a, Quat b) {
    // Angle of the relative rotation a^-1 b; atan2 stays precise for small angles.
    DQuat r = glm::conjugate(toDouble(a)) * toDouble(b);
    double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * kRadToDeg);
}

Vec3 rotate(Quat q, Vec3 v) { return q * v; }

Quat inverse(Quat q) { return glm::inverse(q); }

Quat fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = normalized(from);
    Vec3 b = normalized(to);
    if (a == Vec3(0.f) || b == Vec3(0.f)) return Quat(1.f, 0.f, 0.f, 0.f);
    float d = dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis across a.
        Vec3 axis = cross(Vec3(1.f, 0.f, 0.f), a);
        if (sqrMagnitude(axis) < 1e-6f) axis = cross(Vec3(0.f, 1.f, 0.f), a);
        return angleAxisDeg(180.f, axis);
    }
    // Half-way quaternion: (1 + cos t, sin t * axis) normalised is the rotation by t.
    Vec3 c = cross(a, b);
    return glm::normalize(Quat(1.f + d, c.x, c.y, c.z));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3(0.f)) return Quat(1.f, 0.f, 0.f, 0.f);
    Vec3 r = normalized(cross(up, f));
    if (r == Vec3(0.f)) return fromToRotation(Vec3(0.f, 0.f, 1.f), f);
    Vec3 u = cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat slerp(Quat af, Quat bf, float tf) {
    const double t = clamp01(tf);
    DQuat a = toDouble(af);
    DQuat b = toDouble(bf);
    double d = glm::dot(a, b);
    if (d < 0.0) {  // take the shorter way round
        b = -b;
        d = -d;
    }
    DQuat r;
    if (d > 0.9999995) {
        r = glm::normalize(a * (1.0 - t) + b * t);
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        r = a * (std::sin((1.0 - t) * theta) / s) + b * (std::sin(t * theta) / s);
    }
    return Quat(static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y),
                static_cast<float>(r.z));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleDeg(from, to);
    if (angle <= maxDegrees) return to;
    if (maxDegrees <= 0.f) return from;
    return slerp(from, to, maxDegrees / angle);
}

Mat4 trsMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

}  // namespace eng
