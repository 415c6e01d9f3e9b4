// The small level the navigation tests walk on (units; y up; the floor's top is at y = 0):
//   floor      20 x 20, x and z in [-10, 10]
//   wall       obstacle x in [-1, 1], z in [-3, 3], 2 high
//   step       platform x in [4, 8], z in [-8, -4], top at 0.3 (below the 0.4 climb)
//   high deck  platform x in [-8, -4], z in [4, 8], top at 1.5, reached only by
//   ramp       from (0, 0) up to (-4, 1.5) along -x, z in [5, 7] (about 20.6 degrees)
//   ledge      block x in [4, 8], z in [4, 8], top at 0.6 (above the climb: unreachable)
//   mud        area 3 pad x in [-8, -5], z in [-8, -6], top at 0.05
//   crate      obstacle x in [6.5, 7.5], z in [0.5, 1.5], 0.3 high (low enough to step onto)
#pragma once

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"

namespace navtest {

using namespace eng;

inline constexpr int kMudArea = 3;

inline SceneObject& box(Scene& s, const char* name, Vec3 center, Vec3 size, bool walkable = true, int area = 0) {
    SceneObject& o = s.createObject(name);
    o.setPosition(center);
    auto* w = o.addComponent<NavWalkable>();
    w->walkable = walkable;
    w->area = area;
    w->boxSize = size;
    return o;
}

// Degrees the ramp rises.
inline float rampAngleDeg() { return std::atan2(1.5f, 4.f) * 180.f / 3.14159265f; }

inline void buildLevel(Scene& s) {
    box(s, "Floor", {0.f, -0.1f, 0.f}, {20.f, 0.2f, 20.f});
    box(s, "Wall", {0.f, 1.f, 0.f}, {2.f, 2.f, 6.f}, false);
    box(s, "Step", {6.f, 0.15f, -6.f}, {4.f, 0.3f, 4.f});
    box(s, "Deck", {-6.f, 0.75f, 6.f}, {4.f, 1.5f, 4.f});
    box(s, "Ledge", {6.f, 0.3f, 6.f}, {4.f, 0.6f, 4.f});
    box(s, "Crate", {7.f, 0.15f, 1.f}, {1.f, 0.3f, 1.f}, false);
    box(s, "Mud", {-6.5f, 0.025f, -7.f}, {3.f, 0.05f, 2.f}, true, kMudArea);
    // The ramp's top face runs from (0, 0, z) to (-4, 1.5, z); the box hangs 0.2 below it.
    const float a = rampAngleDeg();
    const float rad = a * 3.14159265f / 180.f;
    const float length = std::sqrt(4.f * 4.f + 1.5f * 1.5f);
    SceneObject& ramp = box(s, "Ramp", {0.f, 0.f, 0.f}, {length, 0.2f, 2.f});
    ramp.setRotation(angleAxisDeg(-a, {0.f, 0.f, 1.f}));  // +x end goes down
    const Vec3 normal{std::sin(rad), std::cos(rad), 0.f};
    ramp.setPosition(Vec3(-2.f, 0.75f, 6.f) - normal * 0.1f);
}

inline NavAgent& agentAt(Scene& s, Vec3 at, const char* name = "Agent") {
    SceneObject& o = s.createObject(name);
    o.setPosition(at);
    return *o.addComponent<NavAgent>();
}

}  // namespace navtest
