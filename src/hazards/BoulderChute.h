// The top of a chute: lets a boulder go every `interval` seconds of scaled time and clears each one
// away `lifetime` seconds later, so a level's chute keeps rolling for as long as the level runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class BoulderChute final : public eng::Component {
public:
    eng::TemplateRef boulder;  // copied at this object's position and rotation
    float firstDelay = 0.f;    // seconds before the first boulder
    float interval = 3.f;      // seconds between boulders
    float lifetime = 8.f;      // seconds a boulder lives; 0 or less keeps it for good

    void onFrame() override;

    int released() const { return m_released; }

    static void reflect(eng::Reflector<BoulderChute>& r);

private:
    float m_clock = 0.f;  // scaled seconds since the first frame
    int m_released = 0;
};

}  // namespace game
