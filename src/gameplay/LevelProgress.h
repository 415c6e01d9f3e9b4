// What the player has done in each level, kept in the preference store under keys of the game's own:
// "Progress_<scene>_Stars" (0 never won, 1 to 3) and "Progress_<scene>_BestMs" (best winning time from
// the level's start, in milliseconds). The levels are the build's scenes from index 2 on, in playing
// order; a level is unlocked when it is the first or the one before it has been won.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct WinResult {
    int stars = 0;        // earned by this win, 1 to 3
    bool newBest = false; // this win's time replaced the stored best (or was the first timed win)
    int coinsPaid = 0;    // added to the coin balance (after saturation)
};

namespace LevelProgress {

inline constexpr int kFirstLevelIndex = 2;  // build index of the first level

// The levels in playing order (from the engine's build order).
std::vector<std::string> playingOrder();

int stars(std::string_view level);          // 0 when never won
// Best time in seconds from the level's start; negative when there is none.
float bestTime(std::string_view level);
bool isUnlocked(const std::vector<std::string>& order, size_t index);
// The first level not yet won; the last level when every one is won; "" for an empty order.
std::string firstUnfinished(const std::vector<std::string>& order);

// Stars for a win: one for winning, one for a time within parTime (only counted from the level's
// start, and only when a par is set), one for a score of at least parScore (when set).
int starsFor(float seconds, bool fromStart, float score, float parTime, float parScore);

// Records a win: keeps the higher stars, the faster time from the start, and pays the score into the
// coin balance, saturating at the largest balance.
WinResult recordWin(std::string_view level, float seconds, bool fromStart, float score, float parTime,
                    float parScore);

// "1:05.3": minutes, seconds and tenths.
std::string formatTime(float seconds);
// "★★☆" for 2 of 3.
std::string starText(int stars);

// Adds to a balance without passing the largest or smallest int.
int saturatingAdd(int balance, long long amount);

}  // namespace LevelProgress
}  // namespace game
