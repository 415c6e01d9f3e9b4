// The arithmetic every patrol mover shares: a body pushed along one world axis, turning back each leg.
// A plain helper, not a base class: each mover keeps its own fields and defaults.
#pragma once

#include "engine/math/Types.h"

namespace eng {
class RigidBody;
}

namespace game::patrol {

// Whether `timer` seconds, summed frame by frame in single precision, have reached a leg of
// `legSeconds`. Sixty frames of 1/60 s add up to just under 1 s and a hundred steps of 0.02 s to just
// under 2 s, so a plain >= would make every leg one frame longer; 0.1 ms of slack absorbs the rounding
// and is far shorter than any frame.
bool legOver(float timer, float legSeconds);

// The starting sign from a uniform draw in [0, 1]: +1 above one half, -1 otherwise (one half included).
float signFromDraw(float r);

// The first frame: the axis with a sign drawn from the game's random sequence.
eng::Vec3 startDirection(eng::Vec3 axis);

// One frame of t scaled seconds. When the leg is over (timer >= legSeconds) the body stops, the timer
// restarts at 0 (the excess is dropped) and the direction turns; in every frame, a turning one
// included, a force of direction × force × t (continuous mode) is added along the new direction.
void frame(eng::RigidBody& body, float& timer, eng::Vec3& direction, float legSeconds, float force, float t);

}  // namespace game::patrol
