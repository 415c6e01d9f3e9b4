// Placing the avatar at the start of a level.
#include "gameplay/PlayerPos.h"

#include "gameplay/GameMaster.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

ENG_COMPONENT(PlayerPos, eng::Component)

void PlayerPos::reflect(Reflector<PlayerPos>& r) { r.field("playerGO", &PlayerPos::playerGO); }

void PlayerPos::onFirstFrame() {
    playerGO = objectWithTag("Player");
    m_GM = componentWithTag<GameMaster>("Danger");
    // Rotation and velocity stay as they are.
    playerGO->setPosition(m_GM->lastCheckpointPos3D);
}

}  // namespace game
