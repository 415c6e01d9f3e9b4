// The in-level menu's operations.
#include "menus/MenuUSS.h"

#include "engine/ads/RewardedVideo.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/GameMaster.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/PlayerPos.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Runs the in-level menu: it pauses by setting the time scale to 0, revives the avatar at the last
// checkpoint when a rewarded video is ready, and loads other scenes. GM is found on creation,
// RespPos and GSM on the first frame, before the buttons use them. The paused flag is static and
// so shared by all instances; Pause sets it and UnPause clears it. Each scene load here first puts
// the time scale back to 1, so the next scene doesn't start frozen.
bool MenuUSS::GameIsPaused = false;
static StaticResetRegistrar s_resetPaused([] { MenuUSS::GameIsPaused = false; });

ENG_COMPONENT(MenuUSS, eng::Component)

void MenuUSS::reflect(Reflector<MenuUSS>& r) {
    r.field("RespPos", &MenuUSS::RespPos)
        .field("GM", &MenuUSS::GM)
        .field("pauseMenuUI", &MenuUSS::pauseMenuUI).required()
        .field("ResumeButton", &MenuUSS::ResumeButton).required()
        .field("PauseButton", &MenuUSS::PauseButton).required()
        .field("MainMenuButton", &MenuUSS::MainMenuButton)
        .field("NextLevelButton", &MenuUSS::NextLevelButton)
        .field("ToLevelSelectButton", &MenuUSS::ToLevelSelectButton)
        .field("RetryButton", &MenuUSS::RetryButton)
        .field("QuitButton", &MenuUSS::QuitButton)
        .field("ADButton", &MenuUSS::ADButton).required()
        .field("Level1", &MenuUSS::Level1)
        .field("Level2", &MenuUSS::Level2)
        .field("Level3", &MenuUSS::Level3)
        .field("Level4", &MenuUSS::Level4)
        .field("Level5", &MenuUSS::Level5)
        .field("GSM", &MenuUSS::GSM)
        .op("Pause", &MenuUSS::Pause)
        .op("UnPause", &MenuUSS::UnPause)
        .op("ReviveAD", &MenuUSS::ReviveAD)
        .op("Restart", &MenuUSS::Restart)
        .op("NextLevel", &MenuUSS::NextLevel)
        .op("MenuTo", &MenuUSS::MenuTo)
        .op("LevelSelectionTo", &MenuUSS::LevelSelectionTo)
        .op("LevelLoad1", &MenuUSS::LevelLoad1)
        .op("LevelLoad2", &MenuUSS::LevelLoad2)
        .op("LevelLoad3", &MenuUSS::LevelLoad3)
        .op("LevelLoad4", &MenuUSS::LevelLoad4)
        .op("LevelLoad5", &MenuUSS::LevelLoad5)
        .op("Quit", &MenuUSS::Quit)
        .needsTagged<GameMaster>("Danger")
        .needsTagged<PlayerPos>("Player");
}

void MenuUSS::onCreate() { GM = componentWithTag<GameMaster>("Danger"); }

// Puts the menu in its playing state, whatever the time scale or the visibility of these objects
// was before.
void MenuUSS::onFirstFrame() {
    RespPos = componentWithTag<PlayerPos>("Player");
    // GSM is not among the tagged needs listed in reflect, and ReviveAD tests it before use.
    GSM = componentWithTag<GameSceneManager>("GM");
    PauseButton->setActive(true);
    ADButton->setActive(false);
    setTimeScale(1.f);
    pauseMenuUI->setActive(false);
}

void MenuUSS::Pause() {
    pauseMenuUI->setActive(true);
    // Scaled frame time becomes 0, so movers that multiply by it, such as the patrol hazards, add
    // no push while paused.
    setTimeScale(0.f);
    GameIsPaused = true;
    PauseButton->setActive(false);
}

// Reverses the four changes made by Pause; a change added to one needs its counterpart in the
// other.
void MenuUSS::UnPause() {
    PauseButton->setActive(true);
    pauseMenuUI->setActive(false);
    GameIsPaused = false;
    setTimeScale(1.f);
}

// Revives within the running scene, without a reload, so time, menu, buttons, position, gravity
// and the level manager are each put back by hand. Readiness is tested before any of that is
// touched.
void MenuUSS::ReviveAD() {
    RespPos = componentWithTag<PlayerPos>("Player");
    auto& ads = rewardedVideo();
    if (!ads.isReady(kPlacement)) return;  // the lost level stays open with its menu
    ads.show(kPlacement);                  // returns at once; how the video ends is not looked at
    setTimeScale(1.f);
    pauseMenuUI->setActive(false);
    PauseButton->setActive(true);
    ResumeButton->setActive(true);
    ADButton->setActive(false);
    RespPos->playerGO->setPosition(GM->lastCheckpointPos3D);
    // Checkpoints stand on floors: the avatar comes back with gravity pulling down, as at a level's
    // start; with gravity still inverted it would fall off into the sky again at once.
    if (Vec3 g = PhysicsWorld::gravity(); g.y > 0.f) PhysicsWorld::setGravity(g * -1.f);
    // Play goes on: the level manager leaves its ended state.
    if (GSM) GSM->Resume();
}

void MenuUSS::Restart() {
    GM->lastCheckpointPos = Vec2(0.f, 0.f);
    setTimeScale(1.f);
    engine().loadScene(activeScene().buildIndex());  // swaps at the end of this frame
    // Still acts on the old scene, because the load above waits for the end of the frame.
    pauseMenuUI->setActive(false);
}

void MenuUSS::NextLevel() {
    setTimeScale(1.f);
    // The build order decides which level is next: from index 4 this loads 5.
    engine().loadSceneAsync(activeScene().buildIndex() + 1);
}

void MenuUSS::MenuTo() {
    setTimeScale(1.f);
    // A fixed build index: the scene meant here has to stay first in the build order.
    engine().loadScene(0);
}

void MenuUSS::LevelSelectionTo() {
    setTimeScale(1.f);
    // Fixed in the same way, to the second scene.
    engine().loadScene(1);
}

// Shared by the five LevelLoad operations, which take no argument and pass their own reflected
// scene name.
void MenuUSS::loadLevelNamed(const std::string& name) {
    setTimeScale(1.f);
    GameMaster::startFromBeginning();  // a level chosen by name starts from its beginning
    engine().loadScene(std::string_view(name));
}

void MenuUSS::LevelLoad1() { loadLevelNamed(Level1); }
void MenuUSS::LevelLoad2() { loadLevelNamed(Level2); }
void MenuUSS::LevelLoad3() { loadLevelNamed(Level3); }
void MenuUSS::LevelLoad4() { loadLevelNamed(Level4); }
void MenuUSS::LevelLoad5() { loadLevelNamed(Level5); }

void MenuUSS::Quit() { engine().quit(); }

}  // namespace game
