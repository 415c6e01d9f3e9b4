// A block that patrols along world Z (across the track), back and forth every second.
// It only moves: what touching it does is the avatar's rule (a spike marker on the hazard kills).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace game {

class BlockMovesHorizontal final : public eng::Component {
public:
    float PATROL_FORCE = 1500.f;  // force per second of frame time along the current direction (N·s/s)
    bool patrol = true;           // false: the mover does nothing (timer and direction freeze, the body coasts)

    void onFirstFrame() override;
    void onFrame() override;

    float patrolTimer() const { return m_patrolTimer; }  // scaled seconds since the last turn
    eng::Vec3 direction() const { return m_direction; }  // unit, world space; zero before the first frame

    static void reflect(eng::Reflector<BlockMovesHorizontal>& r);

private:
    static constexpr float PATROL_TIME = 1.f;  // seconds per leg; fixed
    float m_patrolTimer = 0.f;
    eng::Vec3 m_direction{0.f};
};

}  // namespace game
