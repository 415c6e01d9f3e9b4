// Checkpoint contacts: rewritten on entry and on every physics step the avatar stays inside.
#include "gameplay/Checkpoints.h"

#include "engine/core/Engine.h"
#include "gameplay/GameMaster.h"
#include "gameplay/TagLookup.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

ENG_COMPONENT(Checkpoints, eng::Component)

void Checkpoints::onFirstFrame() { m_GM = componentWithTag<GameMaster>("Danger"); }

void Checkpoints::onTriggerEnter(const Contact& contact) {
    const Vec3 before = m_GM->lastCheckpointPos3D;
    record3D(*contact.object);
    if (!(m_GM->lastCheckpointPos3D == before)) Feedback::raise(Cue::Checkpoint, object().position(), 0, &object());
}
void Checkpoints::onTriggerStay(const Contact& contact) { record3D(*contact.object); }
void Checkpoints::onTrigger2DEnter(const Contact2D& contact) { record2D(*contact.object); }
void Checkpoints::onTrigger2DStay(const Contact2D& contact) { record2D(*contact.object); }

void Checkpoints::record3D(const SceneObject& other) {
    if (!other.compareTag("Player")) return;
    // The checkpoint's own origin, where it is at this step, not the avatar's position.
    m_GM->lastCheckpointPos3D = object().position();
    logDebug("3D Is Working");
}

void Checkpoints::record2D(const SceneObject& other) {
    if (!other.compareTag("Player")) return;
    Vec3 p = object().position();
    m_GM->lastCheckpointPos = Vec2(p.x, p.y);
    logDebug("2D Is Working");
}

}  // namespace game
