// The main menu's coin grants and level loads; the balance itself lives in the profile.
#include "menus/MainMenuManager.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/math/Text.h"
#include "engine/ui/Label.h"
#include "gameplay/GameMaster.h"
#include "profile/GameManager.h"

namespace game {

using namespace eng;

ENG_COMPONENT(MainMenuManager, eng::Component)

void MainMenuManager::reflect(Reflector<MainMenuManager>& r) {
    r.field("currentCoinText", &MainMenuManager::currentCoinText)
        .op("IncrementCoins", &MainMenuManager::IncrementCoins)
        .op("IncrementCoinsByAd", &MainMenuManager::IncrementCoinsByAd)
        .op("LoadLevelByName", &MainMenuManager::LoadLevelByName);
}

void MainMenuManager::IncrementCoins() { GameManager::addCoinsSaturating(1); }

void MainMenuManager::IncrementCoinsByAd() {
    auto& ads = rewardedVideo();
    if (ads.isReady(kPlacement)) ads.show(kPlacement);  // returns at once; not waited for
    GameManager::addCoinsSaturating(kCoinsPerVideo);
}

void MainMenuManager::LoadLevelByName(std::string levelName) {
    // A level chosen from a menu starts from its beginning, not at a checkpoint of an earlier try.
    GameMaster::startFromBeginning();
    engine().loadScene(std::string_view(levelName));
}

void MainMenuManager::onFrame() {
    // Never cached: a balance changed anywhere (store, profile reset) shows on the next frame.
    currentCoinText->setText(numberToText(GameManager::CoinCount()));
}

}  // namespace game
