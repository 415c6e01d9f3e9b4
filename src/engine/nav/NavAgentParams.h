// What the crowd needs to know of one agent (copied from NavAgent's fields when they change).
#pragma once

namespace eng {

struct NavAgentParams {
    float radius = 0.5f;        // units
    float height = 2.f;         // units
    float speed = 3.5f;         // units per second
    float acceleration = 8.f;   // units per second²
    int areaMask = -1;          // bit (1 << area)

    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

}  // namespace eng
