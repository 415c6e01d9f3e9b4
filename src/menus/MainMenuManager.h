// The main menu: shows the coin balance every frame, grants coins (one, or 50 with a rewarded
// video) and loads a level by name.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace eng {
class Label;
}

namespace game {

class MainMenuManager final : public eng::Component {
public:
    eng::Ref<eng::Label> currentCoinText;  // the balance, as a plain decimal

    // --- bound to the menu's buttons ---
    void IncrementCoins();
    // Shows the video when one is ready; the 50 coins are granted at once in every case.
    void IncrementCoinsByAd();
    // A plain load: the named scene replaces this one at the end of the frame.
    void LoadLevelByName(std::string levelName);

    void onFrame() override;

    static void reflect(eng::Reflector<MainMenuManager>& r);

private:
    static constexpr const char* kPlacement = "rewardedVideo";
    static constexpr int kCoinsPerVideo = 50;
};

}  // namespace game
