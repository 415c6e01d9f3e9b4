// A turret's brain: every frame it picks one candidate of its range by strategy and hands it to the
// tracker and the shooter on the same object.
#pragma once

#include <cstdint>
#include <span>

#include "combat/RangeChecker.h"
#include "combat/ShootingSystem.h"
#include "combat/TrackingSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class TurretAi final : public eng::Component {
public:
    enum class AiStates : int32_t { NEAREST = 0, FURTHEST = 1, WEAKEST = 2, STRONGEST = 3 };

    AiStates aiState = AiStates::NEAREST;

    void onFirstFrame() override;
    void onFrame() override;

    static void reflect(eng::Reflector<TurretAi>& r);

private:
    void TargetNearest();
    void TargetFurthest();
    void TargetWeakest();
    void TargetStrongest();
    // The one scan: value(candidate) gives false for a candidate that cannot be ranked.
    template <class Value, class Beats>
    void scan(Value value, Beats beats);

    eng::Ref<TrackingSystem> m_tracker;
    eng::Ref<ShootingSystem> m_shooter;
    eng::Ref<RangeChecker> m_range;
};

std::span<const eng::EnumEntry<TurretAi::AiStates>> enumEntries(TurretAi::AiStates);

}  // namespace game
