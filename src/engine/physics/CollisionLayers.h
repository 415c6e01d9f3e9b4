// The game's collision layers: one bit each. A collider sits in the layers of its collisionGroup and
// meets the layers of its collisionMask; two colliders pair (contacts and trigger events) only when
// each one's group is in the other's mask. Ray casts take a mask of the layers they see.
// Scene data writes the same numbers (tools/levels/kit.py has them by name); -1 is every layer.
#pragma once

namespace eng::layers {

constexpr int Default = 1 << 0;     // anything not placed on another layer
constexpr int Ground = 1 << 1;      // static level geometry: floors, walls, ceilings
constexpr int Player = 1 << 2;      // the avatar's body and its collector
constexpr int Pickup = 1 << 3;      // triggers without a body: coins, keys, doors, checkpoints, spikes
constexpr int Projectile = 1 << 4;  // enemy bullets and projectiles
constexpr int Rope = 1 << 5;        // bodies a rope builder makes
constexpr int Enemy = 1 << 6;       // enemies, turrets and their range triggers
constexpr int PlayerShot = 1 << 7;  // projectiles fired by turrets on the player's side
constexpr int All = -1;             // every layer

}  // namespace eng::layers
