// Vector and rotation helpers the game uses, with the game's own equality and cut-off rules.
// Space: Y up, Z forward, X right. Angles in degrees unless a name says otherwise.
#pragma once

#include "engine/math/Types.h"

namespace eng {

// Two positions are the same when their squared distance is below this (units²).
inline constexpr float kPositionEqualSqr = 1e-10f;
// Two rotations are the same when |dot| of their quaternions exceeds this.
inline constexpr float kRotationEqualDot = 0.999999f;
// Vectors this long or shorter have no direction: normalising gives zero (units).
inline constexpr float kNormalizeCutoff = 1e-5f;

bool approxEqual(Vec3 a, Vec3 b);
// q and -q are the same rotation, and slerp, lookRotation and products hand out either sign, so the
// rule is applied to |dot|: a plain dot would call a rotation different from itself.
bool approxEqual(Quat a, Quat b);

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
float distance(Vec3 a, Vec3 b);
// Unit vector along v, or zero when |v| <= kNormalizeCutoff.
Vec3 normalized(Vec3 v);
// Unsigned angle between two directions, 0..180; 0 when either has no direction.
float angleDeg(Vec3 from, Vec3 to);

float clamp01(float t);
float lerp(float a, float b, float t);  // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped to 0..1
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
// Steps from current toward target by at most maxDelta and never past it (a negative maxDelta
// moves away).
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);

// Rotation of deg degrees about axis (right-handed); identity for a zero axis.
Quat angleAxisDeg(float deg, Vec3 axis);
// Euler angles in degrees, applied about z first, then x, then y: qy * qx * qz.
Quat eulerDeg(Vec3 degrees);
// Reads Euler angles back, each in [0, 360). Of the triples that give q, the one nearest (0, 0, 0)
// is returned, so spinning about any single axis from rest reads, adds and writes back smoothly.
Vec3 toEulerDeg(Quat q);
// As above, but returns the triple nearest `nearDeg`. A transform that remembers the angles it was
// last given passes them here, so read-add-write about x also goes smoothly through 90 when the
// other angles are far from zero.
Vec3 toEulerDeg(Quat q, Vec3 nearDeg);
// Unsigned angle between two rotations, 0..180.
float angleDeg(Quat a, Quat b);
Vec3 rotate(Quat q, Vec3 v);
Quat inverse(Quat q);
// Shortest rotation taking direction `from` to direction `to`; identity if either is zero.
Quat fromToRotation(Vec3 from, Vec3 to);
// Rotation whose +Z points along forward and whose +Y leans toward up. Zero forward gives identity;
// a forward parallel to up uses the shortest turn from +Z instead.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
// Spherical interpolation along the shorter arc, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
// Turns from toward to by at most maxDegrees (never past it; maxDegrees <= 0 stays at from).
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

// Translation * rotation * scale, the usual object-to-parent matrix.
Mat4 trsMatrix(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace eng
