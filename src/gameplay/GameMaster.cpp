// The checkpoint holder's lifetime across scene loads.
#include "gameplay/GameMaster.h"

#include "engine/core/Engine.h"

namespace game {

using namespace eng;

Ref<GameMaster> GameMaster::current;
std::string GameMaster::currentScene;
static StaticResetRegistrar s_resetHolder([] {
    GameMaster::current.reset();
    GameMaster::currentScene.clear();
});

ENG_COMPONENT(GameMaster, eng::Component)

void GameMaster::reflect(Reflector<GameMaster>& r) {
    r.field("lastCheckpointPos", &GameMaster::lastCheckpointPos)
        .field("lastCheckpointPos3D", &GameMaster::lastCheckpointPos3D)
        .field("instance", &GameMaster::instance)
        // Created before the rest of its scene, so the menu's, checkpoints' and respawn's lookups
        // by "Danger" already see the one holder that stays.
        .createOrder(-100);
}

void GameMaster::onCreate() {
    instance = Ref<GameMaster>(this);
    m_levelStart = lastCheckpointPos3D;
    const std::string& level = activeScene().name();
    GameMaster* survivor = current.get();
    if (survivor && survivor != this && !survivor->object().isDestroyed()) {
        if (currentScene == level) {
            // A reload of the survivor's own level: it keeps the checkpoint, this copy goes.
            // Marking makes tag lookups skip this object at once.
            destroy(object());
            return;
        }
        // Another level: its holder takes over with the positions its data gives.
        destroy(survivor->object().root());
    }
    current = Ref<GameMaster>(this);
    currentScene = level;
    object().setSurvivesLoad(true);
}

void GameMaster::startFromBeginning() {
    if (GameMaster* survivor = current.get(); survivor && !survivor->object().isDestroyed())
        destroy(survivor->object().root());
    current.reset();
    currentScene.clear();
}

void GameMaster::onDestroy() {
    if (current.get() == this) {
        current.reset();
        currentScene.clear();
    }
}

}  // namespace game
