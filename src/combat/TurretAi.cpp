// The turret's brain.
#include "combat/TurretAi.h"

#include <optional>

#include "combat/Health.h"
#include "engine/math/Math.h"

namespace game {

using namespace eng;

// Ranks the candidates held by RangeChecker and gives the winner to TrackingSystem and
// ShootingSystem on the same object. The strategies differ only in the value they measure and the
// comparison they pass to scan, which does the choosing. The choice is made afresh every frame, so
// nothing is remembered between frames but the three sibling references.
ENG_COMPONENT(TurretAi, eng::Component)

namespace {
// Pairs each strategy with its text name. A new strategy needs a row here as well as a case in
// onFrame.
constexpr EnumEntry<TurretAi::AiStates> kStates[] = {{TurretAi::AiStates::NEAREST, "NEAREST"},
                                                      {TurretAi::AiStates::FURTHEST, "FURTHEST"},
                                                      {TurretAi::AiStates::WEAKEST, "WEAKEST"},
                                                      {TurretAi::AiStates::STRONGEST, "STRONGEST"}};
}

std::span<const EnumEntry<TurretAi::AiStates>> enumEntries(TurretAi::AiStates) { return kStates; }

void TurretAi::reflect(Reflector<TurretAi>& r) { r.field("aiState", &TurretAi::aiState); }

void TurretAi::onFirstFrame() {
    m_tracker = Ref<TrackingSystem>(getComponent<TrackingSystem>());
    m_shooter = Ref<ShootingSystem>(getComponent<ShootingSystem>());
    m_range = Ref<RangeChecker>(getComponent<RangeChecker>());
}

void TurretAi::onFrame() {
    // All three siblings are required; if one is missing, no target is handed out and the others
    // keep the one they have.
    if (!m_tracker || !m_shooter || !m_range) return;
    switch (aiState) {
        case AiStates::NEAREST: TargetNearest(); break;
        case AiStates::FURTHEST: TargetFurthest(); break;
        case AiStates::WEAKEST: TargetWeakest(); break;
        case AiStates::STRONGEST: TargetStrongest(); break;
    }
}

// Keeps the best candidate seen so far in one pass. For nearest with distances 5, 3, 3 it holds
// the first entry, moves to the second as 3 < 5, and stays there as 3 < 3 is false. An object
// listed twice therefore changes nothing.
template <class Value, class Beats>
void TurretAi::scan(Value value, Beats beats) {
    SceneObject* best = nullptr;
    // Has no meaning until best is set; the !best test below lets the first ranked candidate in
    // whatever its value.
    double bestValue = 0;
    for (const Ref<SceneObject>& entry : m_range->GetValidTargets()) {
        SceneObject* c = entry.get();
        if (!c || c->isDestroyed()) continue;  // gone: skipped
        std::optional<double> v = value(*c);
        if (!v) continue;
        // Only a strictly better value replaces the held one: ties go to the earlier entry.
        if (!best || beats(*v, bestValue)) {
            best = c;
            bestValue = *v;
        }
    }
    // With no ranked candidate best is null, which clears both targets, including the avatar they
    // start out with. Both get the same object, so the turret turns to what it shoots at.
    m_tracker->SetTarget(best);
    m_shooter->SetTarget(best);
}

void TurretAi::TargetNearest() {
    Vec3 p = object().position();
    scan([p](SceneObject& c) { return std::optional<double>(distance(p, c.position())); }, [](double v, double b) { return v < b; });
}

void TurretAi::TargetFurthest() {
    Vec3 p = object().position();
    scan([p](SceneObject& c) { return std::optional<double>(distance(p, c.position())); }, [](double v, double b) { return v > b; });
}

namespace {
// Ranked by the configured maximum, not the current health; a candidate without Health is not ranked.
std::optional<double> maxHealthOf(SceneObject& c) {
    if (auto* h = c.getComponent<Health>()) return h->maxHealth;
    // No value makes scan pass over the candidate, so WEAKEST and STRONGEST can end without a
    // target while the range is not empty.
    return std::nullopt;
}
}  // namespace

void TurretAi::TargetWeakest() { scan(maxHealthOf, [](double v, double b) { return v < b; }); }

void TurretAi::TargetStrongest() { scan(maxHealthOf, [](double v, double b) { return v > b; }); }

}  // namespace game
