// Progress through the levels: stars, best times, unlocking and the coins a win pays.
#include "gameplay/LevelProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "profile/GameManager.h"

namespace game::LevelProgress {

using namespace eng;

namespace {
// A win is rated, its stars and best time are stored only where they improve on the level's
// record, and the score's whole part is then paid into the coin balance. Unlocking and the next
// level to play are worked out from the stored stars on each call, so no separate unlock flag has
// to be kept in step. The scene name is part of both keys, so a renamed scene starts with no
// progress.
std::string starsKey(std::string_view level) { return "Progress_" + std::string(level) + "_Stars"; }
std::string bestKey(std::string_view level) { return "Progress_" + std::string(level) + "_BestMs"; }
}  // namespace

std::vector<std::string> playingOrder() {
    std::vector<std::string> order;
    if (SceneSource* src = engine().sceneSource())
        for (int i = kFirstLevelIndex; i < src->sceneCount(); ++i) order.push_back(src->nameAt(i));
    return order;
}

int stars(std::string_view level) {
    int s = preferences().getInt(starsKey(level));
    return s < 0 ? 0 : s > 3 ? 3 : s;
}

float bestTime(std::string_view level) {
    auto key = bestKey(level);
    // A stored 0 ms is a valid best, so only the key's absence or a negative value means there is
    // none.
    if (!preferences().hasKey(key)) return -1.f;
    int ms = preferences().getInt(key);
    return ms < 0 ? -1.f : static_cast<float>(ms) / 1000.f;
}

bool isUnlocked(const std::vector<std::string>& order, size_t index) {
    if (index >= order.size()) return false;
    // Index 0 is tested first, which keeps index - 1 from wrapping round.
    return index == 0 || stars(order[index - 1]) > 0;
}

std::string firstUnfinished(const std::vector<std::string>& order) {
    for (const auto& name : order)
        if (stars(name) == 0) return name;
    return order.empty() ? std::string() : order.back();
}

int starsFor(float seconds, bool fromStart, float score, float parTime, float parScore) {
    // A win is worth at least one star, so 0 stored stars can stand for "never won".
    int s = 1;
    if (fromStart && parTime > 0.f && seconds <= parTime) ++s;
    if (parScore > 0.f && score >= parScore) ++s;
    return s;
}

int saturatingAdd(int balance, long long amount) {
    // Summed in 64 bits so the limits are tested before narrowing: 2147483600 + 100 gives
    // 2147483647.
    long long sum = static_cast<long long>(balance) + amount;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

WinResult recordWin(std::string_view level, float seconds, bool fromStart, float score, float parTime,
                    float parScore) {
    WinResult r;
    r.stars = starsFor(seconds, fromStart, score, parTime, parScore);
    auto& prefs = preferences();
    if (r.stars > stars(level)) prefs.setInt(starsKey(level), r.stars);
    if (fromStart && std::isfinite(seconds) && seconds >= 0.f) {
        // Whole milliseconds; times beyond about 24 days are held at the largest value.
        double ms = std::round(static_cast<double>(seconds) * 1000.0);
        // The limit is tested before the cast, as converting an out-of-range double to int is
        // undefined.
        int stored = ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
        float best = bestTime(level);
        // Compared in stored milliseconds, not float seconds; an equal time is no new best.
        if (best < 0.f || stored < prefs.getInt(bestKey(level))) {
            prefs.setInt(bestKey(level), stored);
            r.newBest = true;
        }
    }
    // The score's whole part, never negative; the balance stops at the largest int.
    long long pay = std::isfinite(score) && score > 0.f ? static_cast<long long>(std::min(score, 2.0e9f)) : 0;
    int before = GameManager::CoinCount();
    int after = saturatingAdd(before, pay);
    GameManager::CoinCount(after);
    // Reports what the balance really gained: 100 paid onto 2147483600 counts as 47.
    r.coinsPaid = static_cast<int>(std::min<long long>(static_cast<long long>(after) - before, INT_MAX));
    return r;
}

std::string formatTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
    // Rounding to tenths comes before the split so that it carries: 59.96 s becomes 600 tenths and
    // reads "1:00.0", not "0:60.0".
    long long tenths = std::llround(static_cast<double>(seconds) * 10.0);
    long long minutes = tenths / 600;
    long long rest = tenths % 600;
    std::string secs = std::to_string(rest / 10);
    if (secs.size() < 2) secs = "0" + secs;
    return std::to_string(minutes) + ":" + secs + "." + std::to_string(rest % 10);
}

std::string starText(int stars) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < stars ? "\xE2\x98\x85" : "\xE2\x98\x86";
    return s;
}

}  // namespace game::LevelProgress
