// A coin: taken by the avatar or the orb, it leaves a dust cloud, adds the avatar's current worth
// to the level's shown score and advances the avatar's combo.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class GameSceneManager;
class PlayerController;

class CoinCollectable final : public eng::Component {
public:
    eng::TemplateRef dustCloud;         // effect spawned where the coin is taken
    eng::Ref<GameSceneManager> GSM;     // the level manager (tag "GM"), found on the first frame
    float scoreBonus = 20.3f;           // extra worth (whole part counts); zeroed on the first frame
    eng::Ref<PlayerController> player;  // the avatar (tag "Player"), found on the first frame

    void onFirstFrame() override;
    void onTriggerEnter(const eng::Contact& contact) override;

    static void reflect(eng::Reflector<CoinCollectable>& r);
};

}  // namespace game
