// The equipped cannon in a level.
#include "store/GameplayManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "profile/GameManager.h"
#include "store/CannonArray.h"

namespace game {

using namespace eng;

ENG_COMPONENT(GameplayManager, eng::Component)

void GameplayManager::reflect(Reflector<GameplayManager>&) {}

void GameplayManager::onCreate() {
    CannonArray* catalogue = findFirst<CannonArray>();
    if (!catalogue) return;
    const int index = GameManager::CANNON_INDEX_CHECK();
    // An index outside the catalogue (a hand-edited or damaged profile) places no cannon.
    if (index < 0 || index >= catalogue->count()) return;
    const TemplateRef& cannon = catalogue->cannonPrefabs[static_cast<size_t>(index)];
    if (!cannon) return;
    instantiate(*cannon, cannon->root().localPosition(), cannon->root().localRotation());
}

}  // namespace game
