// The in-level menu (tag "MainMenu"): pause and resume through the time scale, revive by rewarded
// video at the last checkpoint, restart, next level, and the ways out of the level.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace game {

class GameMaster;
class GameSceneManager;
class PlayerPos;

class MenuUSS final : public eng::Component {
public:
    // True between Pause and UnPause, for the whole run: only UnPause clears it. Nothing reads it.
    static bool GameIsPaused;
    eng::Ref<PlayerPos> RespPos;  // the avatar's respawn component; first frame and each revive
    eng::Ref<GameMaster> GM;      // the checkpoint holder (tag "Danger"), found when the menu is created
    eng::Ref<eng::SceneObject> pauseMenuUI;
    eng::Ref<eng::SceneObject> ResumeButton;
    eng::Ref<eng::SceneObject> PauseButton;
    // The panel's other buttons: no operation shows or hides them.
    eng::Ref<eng::SceneObject> MainMenuButton;
    eng::Ref<eng::SceneObject> NextLevelButton;
    eng::Ref<eng::SceneObject> ToLevelSelectButton;
    eng::Ref<eng::SceneObject> RetryButton;
    eng::Ref<eng::SceneObject> QuitButton;
    eng::Ref<eng::SceneObject> ADButton;  // revive by video
    // Scene names loaded by LevelLoad1..LevelLoad5.
    std::string Level1;
    std::string Level2;
    std::string Level3;
    std::string Level4;
    std::string Level5;
    // The level manager (tag "GM"), found on the first frame; a revive hands play back to it.
    eng::Ref<GameSceneManager> GSM;

    // --- bound to the menu's buttons; every scene change first sets the time scale to 1 ---
    void Pause();
    void UnPause();
    void ReviveAD();
    void Restart();
    void NextLevel();
    void MenuTo();
    void LevelSelectionTo();
    void LevelLoad1();
    void LevelLoad2();
    void LevelLoad3();
    void LevelLoad4();
    void LevelLoad5();
    void Quit();

    void onCreate() override;
    void onFirstFrame() override;

    static void reflect(eng::Reflector<MenuUSS>& r);

private:
    void loadLevelNamed(const std::string& name);

    static constexpr const char* kPlacement = "rewardedVideo";
};

}  // namespace game
