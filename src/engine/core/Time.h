// The game's clocks. Everything in the game reads time from here, never from the operating system.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    float timeScale = 1.f;
    float deltaTime = 0.f;          // scaled frame time; the physics step length inside onPhysicsStep
    float unscaledDeltaTime = 0.f;  // the frame's real length after the cap
    float fixedDeltaTime = 1.f / 50.f;
    float maxFrameTime = 1.f / 3.f;  // cap applied to real frames
    double clock = 0.0;              // game clock: scaled seconds since start
    double realClock = 0.0;          // unscaled seconds since start (outside services)
    uint64_t frame = 0;              // frames run so far
    bool inPhysicsStep = false;
    double physicsAccumulator = 0.0;
};

}  // namespace eng
