// Profile properties, the singleton slot and the first-run defaults.
#include "profile/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"

namespace game {

using eng::preferences;

// Coins, the equipped cannon and ownership live in the preference store; the static accessors go
// straight to it and never consult the singleton slot. The component claims that slot at creation
// and seeds a store without the first-run marker on its first frame. Ownership can be reached by
// named property or by number, and both routes meet at the same keys.
eng::Ref<GameManager> GameManager::instance;
static eng::StaticResetRegistrar s_resetInstance([] { GameManager::instance.reset(); });

ENG_COMPONENT(GameManager, eng::Component)

void GameManager::reflect(eng::Reflector<GameManager>& r) { r.op("ResetValues", &GameManager::ResetValues); }

int GameManager::CoinCount() { return preferences().getInt("CoinCount"); }
void GameManager::CoinCount(int value) { preferences().setInt("CoinCount", value); }

int GameManager::addCoinsSaturating(int amount) {
    // A balance of 2,147,483,600 plus 100 is stored and returned as 2,147,483,647.
    const int balance = saturatingCoinSum(CoinCount(), amount);
    CoinCount(balance);
    return balance;
}
int GameManager::CANNON_INDEX_CHECK() { return preferences().getInt(CANNON_INDEX); }
void GameManager::CANNON_INDEX_CHECK(int value) { preferences().setInt(CANNON_INDEX, value); }

#define GAME_DEFINE_BUYABLE(N)                                                          \
    int GameManager::Buyable_##N##_Check() { return preferences().getInt(Buyable_##N); } \
    void GameManager::Buyable_##N##_Check(int value) { preferences().setInt(Buyable_##N, value); }
GAME_CANNON_NUMBERS(GAME_DEFINE_BUYABLE)
#undef GAME_DEFINE_BUYABLE

std::string GameManager::ownershipKey(int cannon) { return "Buyable_" + std::to_string(cannon); }

// The key built for 5 is "Buyable_5", the one Buyable_5_Check uses; the number itself is not
// range-checked here.
int GameManager::BuyableCheck(int cannon) { return preferences().getInt(ownershipKey(cannon)); }
void GameManager::BuyableCheck(int cannon, int value) { preferences().setInt(ownershipKey(cannon), value); }

// The first-run marker goes too, so the defaults return only when a holder next runs its first
// frame.
void GameManager::ResetValues() { preferences().deleteAll(); }

void GameManager::onCreate() { MakeSingleton(); }

void GameManager::MakeSingleton() {
    if (instance && !instance->object().isDestroyed()) {
        // A second holder removes its whole object, with every other component on it.
        eng::destroy(object());
        return;
    }
    instance = eng::Ref<GameManager>(this);
}

void GameManager::onFirstFrame() {
    auto& prefs = preferences();
    if (prefs.hasKey("HasPlayedBefore")) return;
    prefs.setInt("HasPlayedBefore", 0);  // only its presence matters
    prefs.setInt("CoinCount", 0);
    prefs.setInt(Buyable_0, 1);
    // Starts at 1 because cannon 0 was just granted; the equipped index gets no default here.
    for (int n = 1; n < kCannonCount; ++n) prefs.setInt(ownershipKey(n), 0);
}

}  // namespace game
