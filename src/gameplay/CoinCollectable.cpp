// Taking a coin.
#include "gameplay/CoinCollectable.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TagLookup.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

ENG_COMPONENT(CoinCollectable, eng::Component)

void CoinCollectable::reflect(Reflector<CoinCollectable>& r) {
    r.field("dustCloud", &CoinCollectable::dustCloud)
        .field("GSM", &CoinCollectable::GSM)
        .field("scoreBonus", &CoinCollectable::scoreBonus)
        .field("player", &CoinCollectable::player);
}

void CoinCollectable::onFirstFrame() {
    scoreBonus = 0.f;
    player = componentWithTag<PlayerController>("Player");
    GSM = componentWithTag<GameSceneManager>("GM");
}

void CoinCollectable::onTriggerEnter(const Contact& contact) {
    const SceneObject& other = *contact.object;
    if (!other.compareTag("Player") && !other.compareTag("Orb")) return;
    // A level without an effect template still counts the coin.
    if (dustCloud) instantiate(*dustCloud, object().position(), eulerDeg(Vec3(0.f, 90.f, 90.f)));
    destroy(object());  // gone at the end of the frame; no further contacts reach it
    const int worth = static_cast<int>(scoreBonus) + static_cast<int>(player->score);
    GSM->scoreMultiplier += static_cast<float>(worth);
    player->AddScore(player->score);
    Feedback::raise(Cue::Coin, object().position(), worth, &object());
}

}  // namespace game
