// The checkpoint holder's lifetime across scene loads.
#include "gameplay/GameMaster.h"

#include "engine/core/Engine.h"

namespace game {

using namespace eng;

Ref<GameMaster> GameMaster::current;
std::string GameMaster::currentScene;
// Set by a level chosen from a menu; the next holder created takes over even in the same level.
static bool s_startFromBeginning = false;
static StaticResetRegistrar s_resetHolder([] {
    GameMaster::current.reset();
    GameMaster::currentScene.clear();
    s_startFromBeginning = false;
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
    bool fresh = s_startFromBeginning;
    s_startFromBeginning = false;
    if (survivor && survivor != this && !survivor->object().isDestroyed()) {
        if (currentScene == level && !fresh) {
            // A reload of the survivor's own level: it keeps the checkpoint, this copy goes.
            // Marking makes tag lookups skip this object at once.
            destroy(object());
            return;
        }
        // Another level, or a level chosen from a menu: its holder takes over with the positions its
        // data gives.
        destroy(survivor->object().root());
    }
    current = Ref<GameMaster>(this);
    currentScene = level;
    object().setSurvivesLoad(true);
}

void GameMaster::startFromBeginning() {
    // The survivor stays until the next level's holder is created: the current scene runs on until
    // the load, and its checkpoints and menu still use it.
    s_startFromBeginning = true;
}

void GameMaster::onDestroy() {
    if (current.get() == this) {
        current.reset();
        currentScene.clear();
    }
}

}  // namespace game
