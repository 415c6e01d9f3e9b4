// The player's profile: coin balance, equipped cannon and ownership of the 64 cannons, kept in the
// preference store and offered as class-level properties that read and write it directly.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

#define GAME_CANNON_NUMBERS(X)                                                                             \
    X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17)    \
    X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33)      \
    X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46) X(47) X(48) X(49)      \
    X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63)

class GameManager : public eng::Component {
public:
    static constexpr int kCannonCount = 64;

    // The singleton slot; a destroyed holder reads as empty.
    static eng::Ref<GameManager> instance;

    // --- class-level properties: every access is one call to the preference store ---
    static int CoinCount();
    static void CoinCount(int value);
    static int CANNON_INDEX_CHECK();
    static void CANNON_INDEX_CHECK(int value);
#define GAME_DECLARE_BUYABLE(N)               \
    static int Buyable_##N##_Check();         \
    static void Buyable_##N##_Check(int value);
    GAME_CANNON_NUMBERS(GAME_DECLARE_BUYABLE)
#undef GAME_DECLARE_BUYABLE

    // Adds a payout (or, negative, a price) to the coin balance, stopping at 2,147,483,647 and at
    // -2,147,483,648 instead of overflowing; returns the new balance. Every grant of coins goes
    // through here (the +1 button, the +50 video, later payouts).
    static int addCoinsSaturating(int amount);
    // The same sum on plain numbers.
    static constexpr int saturatingCoinSum(int balance, int amount) {
        const long long sum = static_cast<long long>(balance) + amount;
        return sum > kMaxCoins ? kMaxCoins : sum < kMinCoins ? kMinCoins : static_cast<int>(sum);
    }
    static constexpr int kMaxCoins = 2147483647;
    static constexpr int kMinCoins = -2147483647 - 1;

    // Ownership by cannon number 0..63, for code that holds a number rather than a name.
    static int BuyableCheck(int cannon);
    static void BuyableCheck(int cannon, int value);
    // "Buyable_" followed by the number: the ownership key and the catalogue template's name.
    static std::string ownershipKey(int cannon);

    // Deletes every key of the preference store (bound to a control in scene data).
    void ResetValues();

    void onCreate() override;
    void onFirstFrame() override;

    static void reflect(eng::Reflector<GameManager>& r);

private:
    void MakeSingleton();

    static constexpr const char* CANNON_INDEX = "Cannon Index";
#define GAME_DECLARE_KEY(N) static constexpr const char* Buyable_##N = "Buyable_" #N;
    GAME_CANNON_NUMBERS(GAME_DECLARE_KEY)
#undef GAME_DECLARE_KEY
};

}  // namespace game
